#pragma once
// The history curve control: the overview band with the view marker, the plot of the view window,
// the value scales, and the mouse: hit zones frozen while a button is held, marker jump and drag,
// panning in the plot, wheel zoom, the cursor with its data readout, and the plot's context menu.
// Its picture is a CurveCanvas; the control lays it out after a resize, copies it to the screen and
// turns mouse events into the canvas's operations.
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/PageMetrics.h"
#include "ui/PrintedPages.h"
#include "views/curve/CurveCanvas.h"

class QMenu;
class QPainter;

namespace qrb {

class CRecordingEditor;
class Recording;

class CHistCurveCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CHistCurveCtrl(QWidget* parent = nullptr);

    // A recording given later (a window's files linked anew) is laid out and drawn at the next paint.
    void SetRecording(const Recording* recording);
    const Recording* GetRecording() const { return canvas_.GetRecording(); }
    CurveCanvas& Canvas() { return canvas_; }
    const CurveCanvas& Canvas() const { return canvas_; }

    // What a paint does first while the layout is invalid (before the first paint and after a
    // resize): lay out for the current size and draw everything.
    void EnsureLaidOut();
    bool LayoutValid() const { return layoutValid_; }

    // The view window as the printed curve page on a page surface (a printer's page, a PDF page,
    // an image), laid out for the surface's pixels per millimetre, which the control keeps.
    void PrintTo(QPainter& painter, const PageSurface& surface);
    float PixelsPerMm() const { return pixelsPerMm_; }
    // The printed page as the view window, settings, shown channels and labels stand now; none
    // without a recording.
    std::unique_ptr<PrintedPages> PrintSnapshot();

    void FullRedraw();
    void RedrawView(int step) { canvas_.RedrawView(step); }
    void SetViewTimes(int64_t t1, int64_t t2) { canvas_.SetViewTimes(t1, t2); }
    void Zoom(float f) { canvas_.Zoom(f); }

    // What changes the recording's time labels (the recording window, through the page). Without
    // it the menu does not offer adding a label (3) or the label manager (4). The menu's tracking
    // and the label dialogs run while the editor holds the recording.
    void SetEditor(CRecordingEditor* editor) { editor_ = editor; }

    // The plot's context menu, in the interface language: commands 0 to 4 as the menu's actions
    // (their data is the command), then the measuring cursors (checked while shown), the view's
    // export as CSV, copying and saving the control's picture, and the min/max envelope, checked
    // while it is on.
    QMenu* CreateContextMenu(QWidget* parent) const;
    // Set start or end time at the cursor's time, switch the cursor, add a label at the cursor's
    // time (redrawn when the dialog ends with OK), the label manager (redrawn when it closes);
    // show or hide the measuring cursors, export the view window as CSV, copy or save the picture;
    // switch the envelope (stored in the run's settings, then every curve redrawn).
    void OnMenuCommand(int command);

    // The control's picture without the cursor line and readout (the measuring cursors stay).
    QImage PictureWithoutCursor();
    // The measuring cursor a press at a client point would grab, -1 when none.
    int MeasuringCursorUnder(QPoint point) const;
    int DraggedMeasuringCursor() const { return draggedCursor_; }

    // The status bar's message while the envelope waits for its summary ("…: 40 %"), empty else.
    QString EnvelopeStatusText() const;

    HitZone Zone() const { return canvas_.hitZone; }
    bool TrackingEnabled() const { return trackingEnabled_; }

    // The mouse state every curve control of the program shares.
    struct SharedState {
        bool markerHover = false;
        int dragAnchor = -1;
        ReadoutFlip readoutFlip;
    };
    static SharedState& Shared();

Q_SIGNALS:
    // The view window changed: the page copies its times into the pickers.
    void ViewChanged();
    // The envelope was switched from the menu: every open curve is to take it up (when nothing
    // listens, the control redraws itself).
    void EnvelopeSwitched();
    // The measuring cursors were shown, hidden or moved: the page measures again.
    void MeasuringCursorsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int BandX(int clientX) const { return clientX - canvas_.Areas().band.left(); }
    void ShowContextMenu(QPoint globalPosition);
    void Hold(const std::function<void()>& steps);
    bool AddLabelAtCursor();
    void ManageLabels();
    void SwitchEnvelope();
    // The summary the envelope waited for is built: everything is drawn again.
    void OnEnvelopeEnded();
    // Shows the envelope's progress in the main window's status bar while the summary is built,
    // and takes its message away after.
    void ShowEnvelopeStatus();

    CurveCanvas canvas_;
    CRecordingEditor* editor_ = nullptr;
    bool layoutValid_ = false;
    bool trackingEnabled_ = true;
    QPoint pressPoint_{-1, -1};
    int draggedCursor_ = -1;  // the measuring cursor the left button holds
    bool painting_ = false;
    float pixelsPerMm_ = 0;
    QTimer envelopeStatus_;
    QString shownStatus_;
    // Lives as long as the control: the summary's news, posted from its build thread, finds the
    // control only while it is there.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qrb
