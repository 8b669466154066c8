#pragma once
// The statistics dialog (142): peak, valley and average of every shown channel over the span in
// its pickers. "统计" walks the span in slices from the event loop, so the dialog stays responsive
// and its progress bar moves; closing the dialog ends the walk and discards it.
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "resources/ResourceIds.h"
#include "ui/LocalTimePickers.h"
#include "ui/TemplateDialog.h"

class QProgressBar;

namespace qrb {

class Recording;
class StatisticsRun;

class CStatisticDlg : public CTemplateDialog {
    Q_OBJECT
public:
    explicit CStatisticDlg(const Recording& recording, QWidget* parent = nullptr);
    ~CStatisticDlg() override;

    // Sets the start and end pickers to the span's times (local time).
    void SetSpan(int64_t start, int64_t end);
    // The span the pickers hold: the date of each date picker with the time of day of its time
    // picker; none when either makes no local time.
    std::optional<std::pair<int64_t, int64_t>> Span() const;

    // "统计": starts a walk over the pickers' span (refused with a message when the recording's
    // interval cannot advance the grid; nothing happens when the pickers make no local time); the
    // rows appear when it has ended.
    void Compute();
    // "复制": the list with its header line to the clipboard.
    void Copy() const;
    bool IsComputing() const { return sliceTimer_.isActive(); }

    QTreeWidget* List() const { return Get<QTreeWidget>(control::ReportList); }
    QProgressBar* ProgressBar() const;
    // "[first]\t\t=>\t\t[last]": the recording's range.
    QString RangeText() const;

    void done(int result) override;

private:
    void ComputeSlice();
    void ShowResults();
    void StopComputing();

    const Recording& recording_;
    LocalTimePickers start_, end_;
    std::unique_ptr<StatisticsRun> run_;
    QTimer sliceTimer_;
};

}  // namespace qrb
