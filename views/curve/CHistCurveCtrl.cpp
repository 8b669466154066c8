/*
 * Turns widget events into operations on a CurveCanvas, which owns the picture, the layout and the
 * view window. Layout is lazy: a new recording or a resize only marks it invalid, and the next
 * paint, print, snapshot or picture request lays out for the current size and redraws everything.
 * A left press freezes the hit zone until release, and mouse moves use one static state that every
 * curve control shares. Menu tracking and the dialogs run through Hold, which goes through the
 * editor's HoldWhile when an editor is set. The envelope's end is posted to the application
 * object's thread and runs only while the alive_ token still exists.
 */
#include "views/curve/CHistCurveCtrl.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QWheelEvent>
#include <memory>
#include <utility>

#include "model/Recording.h"
#include "resources/LanguageTables.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/AppSettings.h"
#include "ui/MessageBox.h"
#include "ui/RecordingEditor.h"
#include "views/curve/CAddLabelDlg.h"
#include "views/curve/CLabelManageDlg.h"
#include "views/curve/PrintedCurvePage.h"
#include "views/curve/ViewExport.h"

namespace qrb {

namespace {

// One wheel notch passes +0.05 (wheel turned up) or -0.05 (turned down) to the canvas's Zoom.
constexpr float kWheelZoom = 0.05f;
// While the envelope's summary is built, the status text is refreshed at this interval until it
// comes back empty.
constexpr int kEnvelopeStatusMilliseconds = 250;

// These values are both the positions of the first five menu items and the data of their actions.
enum MenuCommand { kSetStartTime = 0, kSetEndTime = 1, kToggleCursor = 2, kAddLabel = 3, kManageLabels = 4 };

}  // namespace

// Function-local static: one state for every control, created on the first call.
CHistCurveCtrl::SharedState& CHistCurveCtrl::Shared() {
    static SharedState state;
    return state;
}

CHistCurveCtrl::CHistCurveCtrl(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    // The plot's menu is opened on the right button's release; no other menu goes up the parents.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // All controls point at the same readout flip, so the readout flips alike in each of them.
    canvas_.readoutFlip = &Shared().readoutFlip;
    // An update requested while paintEvent is laying out would schedule one more paint; the
    // running paint copies the picture after the layout anyway.
    canvas_.presented = [this](const QRect& part) {
        if (!painting_) update(part);
    };
    canvas_.viewChanged = [this] { Q_EMIT ViewChanged(); };
    // The weak pointer expires when the control is destroyed with alive_, so a queued call
    // arriving later does nothing instead of touching a deleted control.
    canvas_.envelopeEnded = [this, alive = std::weak_ptr<int>(alive_)] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive] {
                if (alive.lock()) OnEnvelopeEnded();
            },
            Qt::QueuedConnection);
    };
    // The timer is started and stopped only by ShowEnvelopeStatus.
    envelopeStatus_.setInterval(kEnvelopeStatusMilliseconds);
    connect(&envelopeStatus_, &QTimer::timeout, this, &CHistCurveCtrl::ShowEnvelopeStatus);
    canvas_.measuringChanged = [this] { Q_EMIT MeasuringCursorsChanged(); };
}

void CHistCurveCtrl::SetRecording(const Recording* recording) {
    canvas_.SetRecording(recording);
    // No layout here: the next paint lays out, at whatever size the widget has then.
    layoutValid_ = false;
    update();
}

void CHistCurveCtrl::EnsureLaidOut() {
    // Without a recording the layout stays invalid, so a later paint tries again.
    if (layoutValid_ || !canvas_.GetRecording()) return;
    canvas_.Layout(size());
    layoutValid_ = true;
    FullRedraw();
}

void CHistCurveCtrl::FullRedraw() {
    canvas_.FullRedraw();
    // A full redraw may start or end the envelope's wait, so the status bar is brought up to date.
    ShowEnvelopeStatus();
}

void CHistCurveCtrl::PrintTo(QPainter& painter, const PageSurface& surface) {
    // The page prints the view window and the channels of the last layout.
    EnsureLaidOut();
    // Nothing is printed, and pixelsPerMm_ keeps its last value, when there is no recording or
    // layout.
    if (!canvas_.GetRecording() || !canvas_.IsLaidOut()) return;
    pixelsPerMm_ = DrawPrintedCurvePage(painter, surface, PrintSourceOf(canvas_)).page.pixelsPerMm;
}

std::unique_ptr<PrintedPages> CHistCurveCtrl::PrintSnapshot() {
    EnsureLaidOut();
    if (!canvas_.GetRecording() || !canvas_.IsLaidOut()) return nullptr;
    return std::make_unique<PrintedCurvePages>(PrintSourceOf(canvas_));
}

void CHistCurveCtrl::paintEvent(QPaintEvent* event) {
    painting_ = true;
    EnsureLaidOut();
    painting_ = false;
    QPainter painter(this);
    const QImage& picture = canvas_.Picture();
    // No picture yet: the exposed part is filled with the palette's button colour.
    if (picture.isNull()) {
        painter.fillRect(event->rect(), palette().button());
        return;
    }
    // Only the exposed rectangle is copied, at the same coordinates in the picture and on the
    // widget.
    painter.drawImage(event->rect(), picture, event->rect());
}

void CHistCurveCtrl::resizeEvent(QResizeEvent*) { layoutValid_ = false; }

// ---- Mouse --------------------------------------------------------------------------------------

void CHistCurveCtrl::mousePressEvent(QMouseEvent* event) {
    // Only a left press counts, and only once the canvas is laid out.
    if (event->button() != Qt::LeftButton || !canvas_.IsLaidOut()) return;
    const QPoint point = event->position().toPoint();
    // trackingEnabled_ is false from a left press until the left release, so the zone taken here
    // stays fixed for the whole drag.
    if (trackingEnabled_) {
        pressPoint_ = point;
        canvas_.hitZone = HitTest(canvas_.Areas(), canvas_.View().markerLeft, canvas_.View().markerRight, point);
        trackingEnabled_ = false;
        // A press over a measuring cursor in the plot grabs it; -1 means the drag pans instead.
        draggedCursor_ = canvas_.hitZone == ZonePlot ? MeasuringCursorUnder(point) : -1;
    }
    if (canvas_.hitZone == ZoneOverview) {
        // A press in the overview band moves the marker to the pressed band position at once.
        canvas_.MoveMarker(float(BandX(point.x())), true);
        canvas_.RedrawView(1);
    }
}

void CHistCurveCtrl::mouseReleaseEvent(QMouseEvent* event) {
    // The right button uses the last zone found by a move or press, and opens the menu only over
    // the plot.
    if (event->button() == Qt::RightButton) {
        if (canvas_.hitZone == ZonePlot) ShowContextMenu(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    trackingEnabled_ = true;
    // The press point is reset so that a later drag takes a fresh anchor.
    pressPoint_.setX(-1);
    // A measuring cursor was dragged over the plot image: the curves stay as they are.
    if (std::exchange(draggedCursor_, -1) >= 0) return;
    // The marker is drawn highlighted after a drag in it, plain after one in the plot; either way
    // the plot is drawn again at every column.
    if (canvas_.hitZone == ZoneMarker || canvas_.hitZone == ZonePlot) canvas_.RedrawView(1);
}

void CHistCurveCtrl::mouseMoveEvent(QMouseEvent* event) {
    // The wheel goes to the widget under the mouse, so the control need not take the keyboard focus
    // (which would pull it out of a date picker being typed into).
    if (!canvas_.IsLaidOut()) return;
    const QPoint point = event->position().toPoint();
    // True only while the left button alone is held; with another button also held, a move is no
    // drag.
    const bool leftOnly = event->buttons() == Qt::LeftButton;
    // A drag keeps the zone of its press.
    if (!(leftOnly && !trackingEnabled_))
        canvas_.hitZone = HitTest(canvas_.Areas(), canvas_.View().markerLeft, canvas_.View().markerRight, point);
    if (canvas_.hitZone == ZoneMarker) setCursor(Qt::OpenHandCursor);
    else if (canvas_.hitZone == ZonePlot && (draggedCursor_ >= 0 || MeasuringCursorUnder(point) >= 0))
        setCursor(Qt::SizeHorCursor);
    else unsetCursor();

    // The shared flag makes the marker highlight switch only once on entering and once on leaving.
    SharedState& shared = Shared();
    if (canvas_.hitZone == ZoneMarker && !shared.markerHover) {
        canvas_.DrawMarker(true);
        shared.markerHover = true;
    } else if (canvas_.hitZone != ZoneMarker && shared.markerHover) {
        canvas_.DrawMarker(false);
        shared.markerHover = false;
    }

    if (canvas_.hitZone == ZoneMarker) {
        if (leftOnly) {
            // The anchor keeps the grab offset: a press at band x 130 with markerLeft 100 gives
            // 30, so a move to band x 150 puts the marker's left at 120.
            if (shared.dragAnchor == -1) shared.dragAnchor = int(float(BandX(pressPoint_.x())) - canvas_.View().markerLeft);
            canvas_.MoveMarker(float(BandX(point.x()) - shared.dragAnchor), false);
        } else {
            shared.dragAnchor = -1;
        }
    } else if (canvas_.hitZone == ZonePlot) {
        if (leftOnly && draggedCursor_ >= 0) {
            // Cursor positions are plot-relative columns.
            canvas_.MoveMeasuringCursor(draggedCursor_, point.x() - canvas_.Areas().plot.left());
            canvas_.DrawCursor(&point);
        } else if (leftOnly) {
            if (shared.dragAnchor == -1) shared.dragAnchor = pressPoint_.x();
            const int width = std::max(canvas_.Areas().plot.width(), 1);
            // Example: anchor 200, mouse at 190, plot 500 wide, view length 3600 pans by
            // 10/500×3600 = 72; dragging left pans forward. Moving the anchor to the mouse makes
            // each move pan only by its own distance.
            canvas_.Pan(float(shared.dragAnchor - point.x()) / float(width) * canvas_.View().Length());
            shared.dragAnchor = point.x();
        } else {
            // No button held: the cursor line and readout follow the mouse.
            shared.dragAnchor = -1;
            canvas_.DrawCursor(&point);
        }
    }
}

void CHistCurveCtrl::wheelEvent(QWheelEvent* event) {
    const int delta = int16_t(event->angleDelta().y());
    // A horizontal wheel is not the wheel the curve zooms with.
    if (delta == 0 || (canvas_.hitZone != ZoneMarker && canvas_.hitZone != ZonePlot)) return;
    canvas_.Zoom(delta > 0 ? kWheelZoom : -kWheelZoom);
}

// ---- Context menu -------------------------------------------------------------------------------

QMenu* CHistCurveCtrl::CreateContextMenu(QWidget* parent) const {
    auto* menu = new QMenu(parent);
    const int language = canvas_.Language();
    // Without a sample there is no time to take, mark, measure or export (it would say 1970).
    const bool hasSamples = GetRecording() && GetRecording()->history.HasSamples();
    // The commands that need a time taken from the samples.
    const auto needsSamples = [](int command) {
        return command == kSetStartTime || command == kSetEndTime || command == kAddLabel ||
               command == command::CurveAbCursors || command == command::CurveExportViewCsv ||
               command == command::CurveSavePicture;
    };
    for (int command = 0; command < kCurveMenuItemCount; ++command) {
        QAction* action = menu->addAction(QString::fromUtf8(CurveMenuText(language, command, canvas_.cursorEnabled)));
        action->setData(command);
        // The two label commands need an editor, and some commands need samples: with an editor
        // but no samples, adding a label is disabled and managing labels enabled.
        action->setEnabled((editor_ || (command != kAddLabel && command != kManageLabels)) &&
                           (hasSamples || !needsSamples(command)));
    }
    menu->addSeparator();
    struct Item {
        int command;
        int text;
    };
    for (Item item : {Item{command::CurveAbCursors, text::CurveMenuAbCursors},
                      Item{command::CurveExportViewCsv, text::CurveMenuExportCsv},
                      Item{command::CurveCopyPicture, text::CurveMenuCopyPicture},
                      Item{command::CurveSavePicture, text::CurveMenuSavePicture}}) {
        QAction* action = menu->addAction(LoadText(item.text));
        action->setData(item.command);
        action->setEnabled(hasSamples || !needsSamples(item.command));
        if (item.command == command::CurveAbCursors) {
            action->setCheckable(true);
            action->setChecked(canvas_.MeasuringCursorsShown());
        }
    }
    // A display option of every curve, apart from this curve's own commands.
    menu->addSeparator();
    // The envelope item is always enabled.
    QAction* envelope = menu->addAction(LoadText(text::CurveEnvelope));
    envelope->setData(command::CurveEnvelope);
    envelope->setCheckable(true);
    envelope->setChecked(canvas_.EnvelopeOn());
    return menu;
}

int CHistCurveCtrl::MeasuringCursorUnder(QPoint point) const {
    int columns[CurveCanvas::kMeasuringCursors];
    for (int i = 0; i < CurveCanvas::kMeasuringCursors; ++i) columns[i] = canvas_.MeasuringCursorColumn(i);
    // MeasuringCursorAt gets the plot-relative x and each cursor's column.
    return MeasuringCursorAt(point.x() - canvas_.Areas().plot.left(), columns, CurveCanvas::kMeasuringCursors);
}

QImage CHistCurveCtrl::PictureWithoutCursor() {
    EnsureLaidOut();
    // Drawing the cursor with no point removes the cursor line and readout from the picture before
    // it is copied.
    canvas_.DrawCursor(nullptr);
    return canvas_.Picture().copy();
}

void CHistCurveCtrl::ShowContextMenu(QPoint globalPosition) {
    int command = -1;
    auto track = [&] {
        // The menu has no parent; the unique_ptr deletes it once tracking ends.
        std::unique_ptr<QMenu> menu(CreateContextMenu(nullptr));
        if (QAction* chosen = menu->exec(globalPosition)) command = chosen->data().toInt();
    };
    Hold(track);
    // The command runs after the hold has ended, so its own Hold calls are not nested inside the
    // menu's.
    if (command >= 0) OnMenuCommand(command);
}

void CHistCurveCtrl::Hold(const std::function<void()>& steps) {
    // Without an editor the steps run directly.
    editor_ ? editor_->HoldWhile(steps) : steps();
}

bool CHistCurveCtrl::AddLabelAtCursor() {
    CAddLabelDlg dialog(editor_, canvas_.cursorTime, this);
    int result = QDialog::Rejected;
    Hold([&] { result = dialog.exec(); });
    // True only when the dialog closed with OK; the caller then redraws the view.
    return result == QDialog::Accepted;
}

void CHistCurveCtrl::ManageLabels() {
    // Dereferences editor_: OnMenuCommand calls this only when editor_ is set.
    CLabelManageDlg dialog(*editor_, this);
    Hold([&] { dialog.exec(); });
}

void CHistCurveCtrl::OnMenuCommand(int command) {
    const ViewWindow& view = canvas_.View();
    // The cases that break end at RedrawView(1) below; the cases that return leave the plot as it
    // is.
    switch (command) {
    case kSetStartTime: canvas_.SetViewTimes(canvas_.cursorTime, view.endTime); break;
    case kSetEndTime: canvas_.SetViewTimes(view.startTime, canvas_.cursorTime); break;
    case kToggleCursor: canvas_.cursorEnabled = !canvas_.cursorEnabled; break;
    case kAddLabel:
        // A cancelled or refused label leaves the view undrawn.
        if (!editor_ || !AddLabelAtCursor()) return;
        break;
    case kManageLabels:
        if (!editor_) return;
        ManageLabels();
        break;
    case command::CurveEnvelope: SwitchEnvelope(); return;
    case command::CurveAbCursors:
        // Drawn over the plot image: the curves are not plotted again.
        canvas_.ShowMeasuringCursors(!canvas_.MeasuringCursorsShown());
        canvas_.DrawCursor(nullptr);
        return;
    case command::CurveExportViewCsv:
        if (const Recording* recording = GetRecording()) {
            // The span is copied so the export uses the view window as it was when the command was
            // chosen.
            const int64_t start = view.startTime, end = view.endTime;
            Hold([&] { ExportViewCsv(this, *recording, start, end); });
        }
        return;
    case command::CurveCopyPicture: CopyPicture(PictureWithoutCursor()); return;
    case command::CurveSavePicture: {
        // Taken before the save dialog opens, so the saved picture shows the plot as it was when
        // chosen.
        const QImage picture = PictureWithoutCursor();
        const QString name = ViewFileName(view.startTime, QStringLiteral("png"));
        Hold([&] { SavePicture(this, picture, name); });
        return;
    }
    default: return;
    }
    canvas_.RedrawView(1);
}

// ---- Envelope -----------------------------------------------------------------------------------

void CHistCurveCtrl::SwitchEnvelope() {
    AppSettings& settings = Settings();
    // Toggled first because SaveCurveEnvelope stores the current value; a failed save toggles it
    // back.
    settings.curveEnvelope = !settings.curveEnvelope;
    // A switch that did not reach the settings file is not taken, as the settings dialogs do.
    if (!settings.SaveCurveEnvelope()) {
        settings.curveEnvelope = !settings.curveEnvelope;
        ShowMessage(this, settings.SaveFailureText(), MessageKind::Error);
        return;
    }
    // A listener (the page) redraws every curve; with no listener only this control redraws.
    if (isSignalConnected(QMetaMethod::fromSignal(&CHistCurveCtrl::EnvelopeSwitched))) Q_EMIT EnvelopeSwitched();
    else FullRedraw();
}

void CHistCurveCtrl::OnEnvelopeEnded() {
    // With the layout invalid, the next paint redraws everything anyway, so only the status is
    // updated.
    if (layoutValid_) FullRedraw();
    else ShowEnvelopeStatus();
}

QString CHistCurveCtrl::EnvelopeStatusText() const {
    const Recording* recording = canvas_.GetRecording();
    if (!recording || !canvas_.EnvelopePending()) return QString();
    const uint64_t total = recording->summary.SamplesTotal();
    // Example: 300 of 1200 samples done gives 25; a total of 0 gives 0 instead of a division by
    // zero.
    const int percent = total ? int(recording->summary.SamplesDone() * 100 / total) : 0;
    return FormatText(LoadText(text::EnvelopeBuilding), {percent});
}

void CHistCurveCtrl::ShowEnvelopeStatus() {
    const QString text = EnvelopeStatusText();
    // An empty text stops the refresh timer; a non-empty one starts it unless it is already
    // running.
    if (text.isEmpty()) envelopeStatus_.stop();
    else if (!envelopeStatus_.isActive()) envelopeStatus_.start();
    auto* main = qobject_cast<QMainWindow*>(window());
    // Unchanged text is not shown again, so a tick with the same progress leaves the status bar
    // alone.
    if (!main || text == shownStatus_) return;
    QStatusBar* bar = main->statusBar();
    // Only the control's own message is replaced or taken away.
    if (!text.isEmpty()) bar->showMessage(text);
    else if (bar->currentMessage() == shownStatus_) bar->clearMessage();
    shownStatus_ = text;
}

}  // namespace qrb
