#pragma once
// A page of a recording window's tab control. The window hands each page its Recording once,
// right after creating it; the page and its controls only read it, and the window keeps the
// Recording alive until every page is gone. What changes a recording (time labels, the
// channels' shown flags) goes through the recording window.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "ui/PrintedPages.h"

namespace qrb {

class CRecordingEditor;
class Recording;
struct RowSet;
enum class RecordingChange;

class CRecordingPage : public QWidget {
    Q_OBJECT
public:
    explicit CRecordingPage(QWidget* parent = nullptr) : QWidget(parent) {}

    virtual void SetRecording(const Recording* recording) { recording_ = recording; }
    const Recording* GetRecording() const { return recording_; }
    // What changes the recording (labels, shown flags): the window hands it over with the recording.
    virtual void SetEditor(CRecordingEditor* editor) { editor_ = editor; }
    CRecordingEditor* Editor() const { return editor_; }

    // The curve display settings changed (display settings dialog, hand-over reload): repaint.
    virtual void CurveSettingsChanged() { update(); }

    // The recording was edited (channels hidden or shown, labels added, renamed or removed). By
    // default the page redraws everything as for new display settings; a page whose query depends
    // on the shown flags (the data page) runs it again here.
    virtual void RecordingChanged(RecordingChange) { CurveSettingsChanged(); }

    // The time span the page shows (first and last time), which the statistics start from: the
    // curve's view window, the data page's last query. The whole recording by default.
    virtual std::pair<int64_t, int64_t> ShownTimeSpan() const;
    // The rows the page shows, when it shows table rows (the data page); null otherwise.
    virtual const RowSet* ShownRows() const { return nullptr; }

    // The page's printed pages as they stand now, taken as a copy that later changes of the page
    // do not reach (a print preview keeps it). None by default.
    virtual std::unique_ptr<PrintedPages> PrintSnapshot() const { return nullptr; }

    // Runs steps that open modal windows (a file dialog, a progress dialog, a message, a menu)
    // while the recording window holds itself and its Recording: a close request waits until the
    // steps are done. A page without an editor just runs them.
    void RunModal(const std::function<void()>& steps) const;

Q_SIGNALS:
    // The page changed a display setting every curve reads (the curve's menu switched the
    // envelope): the recording window has every open curve take it up.
    void DisplaySettingsChanged();

protected:
    const Recording* recording_ = nullptr;
    CRecordingEditor* editor_ = nullptr;
};

// The span the pages and the statistics start from: the recording's first and last time. A
// recording without samples has no times of its own (its range may say 1970): the current day.
std::pair<int64_t, int64_t> StartingTimeSpan(const Recording& recording);

// The two pages of a recording window, in tab order: the curve page (dialog 132) and the data
// page (dialog 133). The libraries of the views define them; the recording window only asks.
CRecordingPage* CreateCurvePage(QWidget* parent);
CRecordingPage* CreateDataPage(QWidget* parent);

}  // namespace qrb
