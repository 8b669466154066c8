#pragma once
// The curve page of a recording window (dialog 132): the curve control above a band with the
// start and end date and time pickers, the query button and the segment export button. The
// pickers always show the control's view window; a query turns them into a view window, and
// segment export writes the pickers' span to a new history file.
#include <QDateTime>
#include <cstdint>

#include "ui/LocalTimePickers.h"
#include "ui/RecordingPage.h"
#include "ui/TemplateDialog.h"

class QDateTimeEdit;
class QPushButton;

namespace qrb {

class CHistCurveCtrl;
class CMeasurePanel;

class CHistCurveDlg : public CRecordingPage {
    Q_OBJECT
public:
    explicit CHistCurveDlg(QWidget* parent = nullptr);

    // Also the page's initialisation: the export button by the file's export word, and the view
    // window set to the whole recording.
    void SetRecording(const Recording* recording) override;
    // The curve control adds and manages time labels through the editor.
    void SetEditor(CRecordingEditor* editor) override;
    void CurveSettingsChanged() override;
    std::pair<int64_t, int64_t> ShownTimeSpan() const override;
    // One printed page: the view window as the curve control prints it.
    std::unique_ptr<PrintedPages> PrintSnapshot() const override;

    CHistCurveCtrl* CurveControl() const { return curve_; }
    // Below the curve while the measuring cursors are shown.
    CMeasurePanel* MeasurePanel() const { return measure_; }
    // The panel shown or hidden with the measuring cursors, measuring between them.
    void UpdateMeasurement();
    const TemplateControls& Controls() const { return controls_; }
    QDateTimeEdit* Picker(int id) const;

    // The view window's start and end shown in the pickers.
    void SyncPickers();
    // Query (1217): the pickers' span, held to the recording, becomes the view window; pickers
    // that make no local time change nothing.
    void Query();
    // Segment export (1169): a file name asked for, then the pickers' span written to it.
    void ExportSegment();
    // Writes the span to path with a progress dialog that can cancel; messages on failure, and
    // the written file named in the main window's status bar.
    void ExportSegmentTo(const QString& path, int64_t start, int64_t end);
    // Toolbar zoom (32890, 32891): the window shrinks or grows by 10 % of its length on each side.
    void OnZoomIn();
    void OnZoomOut();

    // "yyyy-mm-dd hh-mm-ss.QRB" of a start time, the export's proposed file name.
    static QString ExportFileName(int64_t start);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LayoutControls();
    void ReportExported(const QString& path);

    TemplateControls controls_;
    // The start's pickers (1211 date, 1214 time of day) and the end's (1215, 1216).
    LocalTimePickers start_, end_;
    CHistCurveCtrl* curve_ = nullptr;
    CMeasurePanel* measure_ = nullptr;
};

// Whether a recording's file offers segment export: the export word at file offset 24 of a KOVUX
// file is not 0xFFFF; files of the other kinds always do.
bool OffersSegmentExport(const Recording& recording);

}  // namespace qrb
