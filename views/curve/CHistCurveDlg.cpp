#include "views/curve/CHistCurveDlg.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>

#include "model/Recording.h"
#include "model/SegmentWriter.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/AppSettings.h"
#include "ui/BackgroundJob.h"
#include "ui/FileErrors.h"
#include "ui/MessageBox.h"
#include "views/curve/CHistCurveCtrl.h"
#include "views/curve/CMeasurePanel.h"

namespace qrb {

namespace {

constexpr float kToolbarZoom = 0.1f;
constexpr int kBandDialogUnits = 24;
// The measurement panel takes a third of the page's height, within these bounds.
constexpr int kMeasurePanelMinimum = 120;
constexpr int kMeasurePanelMaximum = 240;

// Shows the message a span the segment writer refuses gets and answers true; false for a span it
// takes.
bool RefuseSegmentSpan(QWidget* parent, SegmentSpanFault fault) {
    switch (fault) {
    case SegmentSpanFault::None: return false;
    case SegmentSpanFault::EndBeforeStart: return RefuseSpanFault(parent, PickedSpan::Fault::EndBeforeStart);
    case SegmentSpanFault::NoSamples: ShowMessage(parent, LoadText(text::SegmentSpanHoldsNoSamples)); return true;
    }
    return false;
}

}  // namespace

bool OffersSegmentExport(const Recording& recording) {
    // A KOVUX file's header may forbid the export; a linked recording offers it when no file does.
    for (const Recording* file : recording.Files()) {
        const ContainerFile& container = file->container;
        const uint16_t exportWord = uint16_t(container.kovuxHeader[24] | (container.kovuxHeader[25] << 8));
        if (container.brand == "KOVUX" && exportWord == 0xFFFF) return false;
    }
    return true;
}

CHistCurveDlg::CHistCurveDlg(QWidget* parent) : CRecordingPage(parent) {
    setObjectName(QStringLiteral("page%1").arg(resource::CurvePageDialog));
    setAutoFillBackground(true);
    controls_.Build(this, resource::CurvePageDialog);

    QWidget* place = controls_.Control(control::CurveControl);
    auto* layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    curve_ = new CHistCurveCtrl(place);
    layout->addWidget(curve_);
    connect(curve_, &CHistCurveCtrl::ViewChanged, this, &CHistCurveDlg::SyncPickers);
    connect(curve_, &CHistCurveCtrl::EnvelopeSwitched, this, &CRecordingPage::DisplaySettingsChanged);
    measure_ = new CMeasurePanel(this);
    measure_->hide();
    connect(curve_, &CHistCurveCtrl::MeasuringCursorsChanged, this, &CHistCurveDlg::UpdateMeasurement);

    start_ = LocalTimePickers(Picker(control::CurveStartDate), Picker(control::CurveStartClock));
    end_ = LocalTimePickers(Picker(control::CurveEndDate), Picker(control::CurveEndClock));
    connect(controls_.Get<QPushButton>(control::CurveQuery), &QPushButton::clicked, this, &CHistCurveDlg::Query);
    connect(controls_.Get<QPushButton>(control::CurveSegmentExport), &QPushButton::clicked, this,
            &CHistCurveDlg::ExportSegment);
}

QDateTimeEdit* CHistCurveDlg::Picker(int id) const { return controls_.Get<QDateTimeEdit>(id); }

void CHistCurveDlg::SetRecording(const Recording* recording) {
    CRecordingPage::SetRecording(recording);
    curve_->SetRecording(recording);
    measure_->SetRecording(recording);
    if (!recording) return;
    controls_.Control(control::CurveSegmentExport)->setEnabled(OffersSegmentExport(*recording));
    const HistoryStore& store = recording->history;
    if (store.HasSamples()) curve_->SetViewTimes(store.FirstTime(), store.LastTime());
    SyncPickers();
    // Measuring cursors shown over the window's files before they were linked anew measure again.
    UpdateMeasurement();
}

void CHistCurveDlg::SetEditor(CRecordingEditor* editor) {
    CRecordingPage::SetEditor(editor);
    curve_->SetEditor(editor);
}

void CHistCurveDlg::CurveSettingsChanged() {
    curve_->FullRedraw();
    curve_->update();
    // The shown channels may have changed.
    UpdateMeasurement();
}

void CHistCurveDlg::UpdateMeasurement() {
    const CurveCanvas& canvas = curve_->Canvas();
    const bool shown = canvas.MeasuringCursorsShown();
    if (shown != !measure_->isHidden()) {
        measure_->setVisible(shown);
        LayoutControls();
    }
    if (shown) measure_->Measure(canvas.MeasuringCursorTime(0), canvas.MeasuringCursorTime(1));
}

std::pair<int64_t, int64_t> CHistCurveDlg::ShownTimeSpan() const {
    // Without samples the view window has no times: the pickers show the starting span.
    if (recording_ && !recording_->history.HasSamples()) return CRecordingPage::ShownTimeSpan();
    const ViewWindow& view = curve_->Canvas().View();
    return {view.startTime, view.endTime};
}

std::unique_ptr<PrintedPages> CHistCurveDlg::PrintSnapshot() const { return curve_->PrintSnapshot(); }

// ---- Pickers ------------------------------------------------------------------------------------

void CHistCurveDlg::SyncPickers() {
    const auto [start, end] = ShownTimeSpan();
    start_.Show(start);
    end_.Show(end);
}

void CHistCurveDlg::Query() {
    if (!recording_) return;
    const PickedSpan span = PickSpan(start_, end_);
    // An end before the start is no fault here: such a query changes nothing (below).
    if (span.fault == PickedSpan::Fault::NotATime) {
        RefuseSpanFault(this, span.fault);
        return;
    }
    int64_t start = span.start, end = span.end;
    // A query that changes nothing leaves the pickers as they are; any other shows the new window.
    // A recording without samples has no window to show.
    if (!recording_->history.HasSamples() || !HoldQueryToRecording(recording_->history, start, end)) return;
    curve_->SetViewTimes(start, end);
    curve_->RedrawView(1);
    SyncPickers();
}

void CHistCurveDlg::OnZoomIn() {
    curve_->Zoom(-kToolbarZoom);
}

void CHistCurveDlg::OnZoomOut() {
    curve_->Zoom(kToolbarZoom);
}

// ---- Segment export -----------------------------------------------------------------------------

QString CHistCurveDlg::ExportFileName(int64_t start) {
    const QDateTime t = QDateTime::fromSecsSinceEpoch(start);
    return QString::asprintf("%d-%02d-%02d %02d-%02d-%02d.QRB", t.date().year(), t.date().month(), t.date().day(),
                             t.time().hour(), t.time().minute(), t.time().second());
}

void CHistCurveDlg::ExportSegment() {
    if (!recording_) return;
    const PickedSpan span = PickSpan(start_, end_);
    if (RefuseSpanFault(this, span.fault) ||
        RefuseSegmentSpan(this, CheckSegmentSpan(*recording_, span.start, span.end)))
        return;
    const QString last = Settings().GetLastFilePath();
    const QString folder = last.isEmpty() ? QString() : QFileInfo(last).absolutePath();
    QString path;
    RunModal([&] {
        path = AskSaveFile(this, {.title = QStringLiteral("Data Export"),
                                  .proposedName = ExportFileName(span.start),
                                  .folder = folder,
                                  .filters = QStringLiteral("Paperless Recorder Data(*.QRB)"),
                                  .defaultSuffix = QStringLiteral("QRB")});
    });
    if (!path.isEmpty()) ExportSegmentTo(path, span.start, span.end);
}

namespace {

// Why an export failed: the program's words for a file error it knows, else the writer's.
QString SegmentFailureReason(const SegmentWriteResult& result) {
    return result.error != 0 ? FileErrorText(result.error) : QString::fromStdString(result.message);
}

}  // namespace

void CHistCurveDlg::ExportSegmentTo(const QString& path, int64_t start, int64_t end) {
    if (!recording_ || RefuseSegmentSpan(this, CheckSegmentSpan(*recording_, start, end))) return;
    RunModal([&] {
        // The writer works on its own thread; the dialog shows its progress, can cancel it, and
        // stays until the writer has stopped (a file it did not finish stays as it was).
        SegmentWriteResult result;
        const Recording& recording = *recording_;
        const std::string target = QFile::encodeName(path).toStdString();
        const std::optional<QString> failure =
            RunWithProgressDialog(this, LoadText(text::SegmentExportProgress), LoadText(text::SegmentExportCancel),
                                  [&](BackgroundJob::Counts& counts) {
                                      result = WriteSegment(recording, target, start, end,
                                                            [&](uint64_t written, uint64_t total) {
                                                                counts.done = written;
                                                                counts.total = total;
                                                                return !counts.cancel;
                                                            });
                                  });
        if (failure) {
            ShowMessage(this, FormatText(LoadText(text::SegmentExportFailed), {*failure}));
            return;
        }
        if (result.ok) {
            ReportExported(path);
            return;
        }
        if (RefuseSegmentSpan(this, result.spanFault)) return;
        if (result.error == ECANCELED) ShowMessage(this, LoadText(text::SegmentExportCancelled), MessageKind::Information);
        else ShowMessage(this, FormatText(LoadText(text::SegmentExportFailed), {SegmentFailureReason(result)}));
    });
}

void CHistCurveDlg::ReportExported(const QString& path) {
    // The main window's status bar says so, as it tells what the window shows.
    if (auto* main = qobject_cast<QMainWindow*>(window()))
        main->statusBar()->showMessage(FormatText(LoadText(text::SegmentExportDone), {QDir::toNativeSeparators(path)}));
}

// ---- Layout and keys ----------------------------------------------------------------------------

void CHistCurveDlg::LayoutControls() {
    const int band = DialogUnitsToPixels(0, 0, 0, kBandDialogUnits, controls_.Units()).height();
    if (band == 0 || !controls_.Template()) return;
    const int bottom = height();
    const int panel = measure_->isHidden() ? 0 : std::clamp(height() / 3, kMeasurePanelMinimum, kMeasurePanelMaximum);
    const int curveHeight = std::max(bottom - band - panel, 0);
    measure_->setGeometry(0, curveHeight, width(), std::max(bottom - band - curveHeight, 0));
    for (const ControlTemplate& c : controls_.Template()->controls) {
        QWidget* widget = controls_.Control(c.id);
        if (c.id == control::CurveControl) {
            widget->setGeometry(0, 0, width(), curveHeight);
            continue;
        }
        widget->move(widget->x(), bottom - band / 2 - widget->height() / 2);
    }
}

void CHistCurveDlg::resizeEvent(QResizeEvent* event) {
    CRecordingPage::resizeEvent(event);
    LayoutControls();
}

void CHistCurveDlg::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape are no dialog keys on the page: they neither close nor trigger anything.
    if (IsDialogKey(event)) event->accept();
    else CRecordingPage::keyPressEvent(event);
}

CRecordingPage* CreateCurvePage(QWidget* parent) { return new CHistCurveDlg(parent); }

}  // namespace qrb
