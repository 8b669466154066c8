#include "CPrintFrame.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppIcon.h"
#include "CHistCurveCtrl.h"
#include "CHistCurveDlg.h"
#include "CHistDataCtrl.h"
#include "CHistDataDlg.h"
#include "MessageBox.h"
#include "RecordingPage.h"
#include "ResourceIds.h"
#include "Resources.h"

namespace qrb {

namespace {

constexpr int kMaxZoomLevel = 2;
constexpr double kZoomStep = 2.0;

QString ChooseSavePath(QWidget* parent, const QString& title, const QString& proposedName, const QString& filter,
                       const QString& defaultSuffix) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(defaultSuffix);
    // A name typed without extension takes that of the filter chosen.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
        const qsizetype star = chosen.indexOf(QStringLiteral("*."));
        if (star >= 0) dialog.setDefaultSuffix(chosen.mid(star + 2).section(QLatin1Char(')'), 0, 0));
    });
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent, int pageCount) {
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
}

CPrintFrame::PathChooser& PathChooserHook() {
    static CPrintFrame::PathChooser chooser;
    return chooser;
}

CPrintFrame::PrintDialogRunner& PrintDialogHook() {
    static CPrintFrame::PrintDialogRunner runner;
    return runner;
}

}  // namespace

CPrintFrame::PathChooser CPrintFrame::SetPathChooser(PathChooser chooser) {
    return std::exchange(PathChooserHook(), std::move(chooser));
}

CPrintFrame::PrintDialogRunner CPrintFrame::SetPrintDialogRunner(PrintDialogRunner runner) {
    return std::exchange(PrintDialogHook(), std::move(runner));
}

CPrintFrame::CPrintFrame(QWidget* owner, CRecordingPage* page, PrintKind kind, int pageCount)
    : QWidget(nullptr, Qt::Window), owner_(owner), page_(page), kind_(kind), pageCount_(std::max(pageCount, 1)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(LoadText(text::PrintWindowTitle));
    setWindowIcon(AppIcon());
    setGeometry(0, 0, 800, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    BuildBar(bar);
    layout->addWidget(bar);
    view_ = new QPrintPreviewWidget(&printer_, this);
    view_->setViewMode(QPrintPreviewWidget::SinglePageView);
    view_->setZoomMode(QPrintPreviewWidget::FitInView);
    layout->addWidget(view_, 1);
    connect(view_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        PaintPages(*printer, 1, pageCount_, pageCount_,
                   [this](QPainter& painter, const QPaintDevice& device, int page, int count) {
                       DrawPage(painter, device, page, count);
                   });
    });
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &CPrintFrame::UpdateBar);
}

CPrintFrame::~CPrintFrame() = default;

void CPrintFrame::BuildBar(QWidget* bar) {
    bar_.Build(bar, resource::PreviewBarDialog);
    bar->setFixedHeight(bar_.Size().height());
    const std::pair<int, std::function<void()>> commands[] = {
        {control::PreviewPrint, [this] { Print(); }},
        {control::PreviewPrevious, [this] { PreviousPage(); }},
        {control::PreviewNext, [this] { NextPage(); }},
        {control::PreviewZoomIn, [this] { ZoomIn(); }},
        {control::PreviewZoomOut, [this] { ZoomOut(); }},
        {control::PreviewClose, [this] { close(); }},
        {control::PreviewSaveImage, [this] { SaveImage(); }},
        {control::PreviewPdf, [this] { SavePdf(); }},
    };
    for (const auto& [id, command] : commands) {
        if (auto* button = bar_.Get<QPushButton>(id)) connect(button, &QPushButton::clicked, this, command);
    }
}

void CPrintFrame::StartPreview() {
    // The orientation stays in the application's printer settings for the next print.
    SetPrintOrientation(kind_);
    ApplyPrinterSettings(printer_);
    showMaximized();
    view_->updatePreview();
    UpdateBar();
}

void CPrintFrame::DrawPage(QPainter& painter, const QPaintDevice& device, int page, int pageCount) {
    if (!page_) return;
    if (kind_ == PrintKind::Curve) {
        if (auto* curve = qobject_cast<CHistCurveDlg*>(page_.data())) curve->CurveControl()->PrintTo(painter, device);
    } else if (auto* data = qobject_cast<CHistDataDlg*>(page_.data())) {
        data->Table()->PrintPage(painter, device, page, pageCount);
    }
}

void CPrintFrame::UpdateBar() {
    auto enable = [this](int id, bool on) {
        if (QWidget* button = bar_.Control(id)) button->setEnabled(on);
    };
    enable(control::PreviewPrevious, view_->currentPage() > 1);
    enable(control::PreviewNext, view_->currentPage() < view_->pageCount());
    enable(control::PreviewZoomIn, zoomLevel_ < kMaxZoomLevel);
    enable(control::PreviewZoomOut, zoomLevel_ > 0);
}

void CPrintFrame::HoldWhile(const std::function<void()>& steps) {
    if (page_) page_->RunModal(steps);
    else steps();
}

// ---- Bar commands -------------------------------------------------------------------------------

void CPrintFrame::Print() {
    HoldWhile([this] {
        SetPrintOrientation(kind_);
        QPrinter printer(QPrinter::HighResolution);
        ApplyPrinterSettings(printer);
        const PrintDialogRunner& hook = PrintDialogHook();
        if (!(hook ? hook(printer, this, pageCount_) : RunPrintDialog(printer, this, pageCount_))) return;
        KeepPrinterSettings(printer);
        int first = 1, last = pageCount_;
        if (printer.printRange() == QPrinter::PageRange) {
            first = printer.fromPage();
            last = printer.toPage();
        }
        PaintPages(printer, first, last, pageCount_, [this](QPainter& painter, const QPaintDevice& device, int page, int count) {
            DrawPage(painter, device, page, count);
        });
    });
    // Printed or not, the preview has done its work.
    close();
}

void CPrintFrame::PreviousPage() {
    view_->setCurrentPage(view_->currentPage() - 1);
    UpdateBar();
}

void CPrintFrame::NextPage() {
    view_->setCurrentPage(view_->currentPage() + 1);
    UpdateBar();
}

void CPrintFrame::ZoomIn() {
    if (zoomLevel_ >= kMaxZoomLevel) return;
    ++zoomLevel_;
    view_->zoomIn(kZoomStep);
    UpdateBar();
}

void CPrintFrame::ZoomOut() {
    if (zoomLevel_ <= 0) return;
    if (--zoomLevel_ == 0) view_->fitInView();
    else view_->zoomOut(kZoomStep);
    UpdateBar();
}

QString CPrintFrame::AskPath(int titleControl, const QString& filter, const QString& suffix) {
    QString title = bar_.Text(titleControl);
    title.remove(QStringLiteral("..."));
    const QString proposed = ProposedPreviewName(QDateTime::currentDateTime());
    const PathChooser& hook = PathChooserHook();
    return hook ? hook(this, title, proposed, filter, suffix) : ChooseSavePath(this, title, proposed, filter, suffix);
}

void CPrintFrame::SaveImage() {
    const QRect capture = PreviewCaptureRect(view_->size());
    if (capture.width() <= 0 || capture.height() <= 0) return;
    HoldWhile([&] {
        const QString path = AskPath(control::PreviewSaveImage, LoadText(text::PreviewImageFilter), QStringLiteral("png"));
        if (path.isEmpty()) return;
        const QImage image = view_->grab(capture).toImage();
        if (image.isNull()) {
            ShowMessage(this, LoadText(text::PreviewNoDevice), MessageKind::Error);
            return;
        }
        const bool saved = SaveImageByExtension(image, path);
        ShowMessage(this, LoadText(saved ? text::PreviewImageSaved : text::PreviewImageFailed),
                    saved ? MessageKind::Information : MessageKind::Error);
    });
}

void CPrintFrame::SavePdf() {
    HoldWhile([&] {
        const QString path = AskPath(control::PreviewPdf, LoadText(text::PreviewPdfFilter), QStringLiteral("pdf"));
        if (path.isEmpty()) return;
        QString error;
        const bool saved = WritePdf(path, printer_.pageLayout(), pageCount_,
                                    [this](QPainter& painter, const QPaintDevice& device, int page, int count) {
                                        DrawPage(painter, device, page, count);
                                    },
                                    &error);
        if (saved) ShowMessage(this, LoadText(text::PreviewImageSaved), MessageKind::Information);
        else ShowMessage(this, FormatText(LoadText(text::PreviewPdfFailed), {error}), MessageKind::Error);
    });
}

void CPrintFrame::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // The recording window's main window comes back with the focus.
    if (QWidget* main = owner_ ? owner_->window() : nullptr) {
        main->show();
        main->raise();
        main->activateWindow();
    }
}

}  // namespace qrb
