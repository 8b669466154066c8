#pragma once
// The data page of a recording window: a tool band (start and end date and time, the row step,
// query, restore, ascending or descending) over the history data table. The page turns the band's
// inputs into the table's range, step and order.
#include <cstdint>
#include <utility>

#include "ui/LocalTimePickers.h"
#include "ui/RecordingPage.h"
#include "ui/TemplateDialog.h"

class QComboBox;
class QDateTimeEdit;
class QRadioButton;

namespace qrb {

class CHistDataCtrl;

class CHistDataDlg : public CRecordingPage {
    Q_OBJECT
public:
    explicit CHistDataDlg(QWidget* parent = nullptr);

    // The page starts over the whole recording: the pickers show its first and last time, the
    // step is "1", the order ascending, and the table's range is the whole store.
    void SetRecording(const Recording* recording) override;

    // Start and end of the last query or restore (the whole recording before the first).
    std::pair<int64_t, int64_t> ShownTimeSpan() const override;
    // The table's rows as they stand.
    const RowSet* ShownRows() const override;
    // Hidden or shown channels: the query runs again, so the table's columns follow the flags.
    void RecordingChanged(RecordingChange change) override;
    // The table's rows and columns as they stand, in printed pages of 50 rows.
    std::unique_ptr<PrintedPages> PrintSnapshot() const override;

    // Query: the range from the pickers and the step from the step box; the pickers then show
    // the combined times and the box a usable step. False, with the table as it was, when the
    // pickers give no local time.
    bool Query();
    // Restore: the whole recording with step 1; the order stays.
    void Restore();
    // The order radios: the table's order changes; the range and step stay.
    void ApplyOrder();

    CHistDataCtrl* Table() const { return table_; }
    const TemplateControls& Controls() const { return controls_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetupControls();
    void ShowTimes(int64_t start, int64_t end);
    void ApplyRange(int64_t start, int64_t end, uint32_t step);
    void LayOutBand();

    TemplateControls controls_;
    CHistDataCtrl* table_ = nullptr;
    LocalTimePickers start_, end_;
    QComboBox* stepBox_ = nullptr;
    QRadioButton* ascending_ = nullptr;
    QRadioButton* descending_ = nullptr;
    std::pair<int64_t, int64_t> shownSpan_{0, 0};
};

}  // namespace qrb
