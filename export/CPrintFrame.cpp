/*
 * Runs the print preview window. The constructor takes the recording page's snapshot of its
 * printed pages, builds the bar from its template and puts a CPreviewView under it. StartPreview
 * then hands the view the printer's layout and a drawer that goes back through DrawPage. The view,
 * the printer, the PDF and the saved image all draw through that drawer, which draws nothing once
 * the recording page or the snapshot is gone. Commands that open dialogs run inside HoldWhile so
 * the recording page is held while the dialogs are up. Print closes the window whatever happens,
 * and closing shows the owner's main window again.
 */
#include "export/CPrintFrame.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include "export/CPreviewView.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/AppIcon.h"
#include "ui/MessageBox.h"
#include "ui/RecordingPage.h"

namespace qrb {

namespace {

// A saved page is at least this sharp, however small the preview shows it.
constexpr double kSavedImageDotsPerInch = 150;

// The pages' progress in a dialog that can stop them; it shows only for a print that lasts.
class PagesProgress {
public:
    // The range 0 … 1 is only a start: the callback sets the maximum to the page total on each
    // call. Being window-modal, the dialog blocks only the preview, and with a minimum duration of
    // 500 ms it stays hidden for work Qt expects to finish sooner.
    explicit PagesProgress(QWidget* parent) : dialog_(QString(), LoadText(text::PrintCancel), 0, 1, parent) {
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(500);
    }
    PageProgress Callback() {
        // Called once per drawn page with the pages so far and the total. The maximum is set
        // before the value so that a value above the first maximum of 1 is not rejected. Returning
        // false, once cancel was pressed, asks PaintPages to stop.
        return [this](int drawn, int total) {
            dialog_.setMaximum(total);
            dialog_.setLabelText(FormatText(LoadText(text::PrintPagesProgress), {drawn, total}));
            dialog_.setValue(drawn);
            return !dialog_.wasCanceled();
        };
    }
    bool Cancelled() const { return dialog_.wasCanceled(); }

private:
    QProgressDialog dialog_;
};

// The standard dialog, limited to pages 1 … pageCount. It returns true when the user accepted it,
// with their choices left in `printer`.
bool RunPrintDialog(QPrinter& printer, QWidget* parent, int pageCount) {
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
}

// One runner for the whole process, empty until SetPrintDialogRunner fills it; while it is empty,
// Print falls back to RunPrintDialog.
CPrintFrame::PrintDialogRunner& PrintDialogHook() {
    static CPrintFrame::PrintDialogRunner runner;
    return runner;
}

}  // namespace

// Returns the runner it replaces so a caller can put it back; an empty runner brings the real
// dialog back.
CPrintFrame::PrintDialogRunner CPrintFrame::SetPrintDialogRunner(PrintDialogRunner runner) {
    return std::exchange(PrintDialogHook(), std::move(runner));
}

// Having no parent, the window is a top-level window of its own, and the owner is kept only as a
// guarded pointer. The page count is at least 1 even with no page or a snapshot of no pages, so
// the view always has a page to show.
CPrintFrame::CPrintFrame(QWidget* owner, CRecordingPage* page, PrintKind kind)
    : QWidget(nullptr, Qt::Window),
      owner_(owner),
      page_(page),
      pages_(page ? page->PrintSnapshot() : nullptr),
      kind_(kind),
      pageCount_(pages_ ? std::max(pages_->PageCount(), 1) : 1) {
    // Closing the window also deletes it, snapshot and view included.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(LoadText(text::PrintWindowTitle));
    setWindowIcon(AppIcon());
    // A starting size only; StartPreview replaces it with the screen's available area.
    setGeometry(0, 0, 800, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    BuildBar(bar);
    layout->addWidget(bar);
    view_ = new CPreviewView(this);
    // Stretch 1: the view takes all the height the fixed-height bar leaves.
    layout->addWidget(view_, 1);
    // Each page or zoom change the view reports brings the buttons' enabled states up to date.
    connect(view_, &CPreviewView::ViewChanged, this, &CPrintFrame::UpdateBar);
    // Escape closes the preview, as its close button does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
}

CPrintFrame::~CPrintFrame() = default;

void CPrintFrame::BuildBar(QWidget* bar) {
    bar_.Build(bar, resource::PreviewBarDialog);
    // Fixing the bar's height to its template's means resizing the window resizes only the view.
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
    // A command whose control the template lacks is left unconnected and so cannot be reached.
    for (const auto& [id, command] : commands) {
        if (auto* button = bar_.Get<QPushButton>(id)) connect(button, &QPushButton::clicked, this, command);
    }
}

void CPrintFrame::StartPreview() {
    // The orientation stays in the application's printer settings for the next print.
    SetPrintOrientation(kind_);
    // SetPrintOrientation must come first: the preview's printer then takes the name and layout
    // already in the kind's orientation, so the view shows the page as the next print lays it out.
    ApplyPrinterSettings(printer_);
    // Through Drawer() the view draws from the same snapshot that printing and PDF use.
    view_->SetPages(pageCount_, Drawer(), printer_.pageLayout(), printer_.resolution());
    // Without a window manager maximizing does nothing: take the screen's size first.
    if (QScreen* screen = this->screen()) setGeometry(screen->availableGeometry());
    showMaximized();
    UpdateBar();
}

// page_ is a QPointer that turns null once the recording page is destroyed; pages_ is null when
// there was no page at construction.
bool CPrintFrame::SourceAlive() const { return page_ && pages_; }

void CPrintFrame::DrawPage(QPainter& painter, const PageSurface& surface, int page, int pageCount) {
    if (SourceAlive()) pages_->DrawPage(painter, surface, page, pageCount);
}

bool CPrintFrame::CheckSourceAlive() {
    if (SourceAlive()) return true;
    ShowMessage(this, LoadText(text::PreviewSourceGone), MessageKind::Error);
    return false;
}

PageDrawer CPrintFrame::Drawer() {
    return [this](QPainter& painter, const PageSurface& surface, int page, int count) { DrawPage(painter, surface, page, count); };
}

// Previous and Next are off at the first and last page, and zoom in and out at levels
// kMaxZoomLevel and 0. With a single page, both page buttons are off.
void CPrintFrame::UpdateBar() {
    auto enable = [this](int id, bool on) {
        if (QWidget* button = bar_.Control(id)) button->setEnabled(on);
    };
    enable(control::PreviewPrevious, view_->CurrentPage() > 1);
    enable(control::PreviewNext, view_->CurrentPage() < view_->PageCount());
    enable(control::PreviewZoomIn, view_->ZoomLevel() < CPreviewView::kMaxZoomLevel);
    enable(control::PreviewZoomOut, view_->ZoomLevel() > 0);
}

void CPrintFrame::HoldWhile(const std::function<void()>& steps) {
    // Without a recording page there is nothing to hold, so the steps just run.
    if (page_) page_->RunModal(steps);
    else steps();
}

// ---- Bar commands -------------------------------------------------------------------------------

void CPrintFrame::Print() {
    // A preview whose source is gone shows the message and closes instead of staying open with
    // nothing to print.
    if (!CheckSourceAlive()) {
        close();
        return;
    }
    HoldWhile([this] {
        SetPrintOrientation(kind_);
        // A fresh printer for each print, so the dialog's choices do not touch printer_ and the
        // preview; only KeepPrinterSettings carries them on to the next print.
        QPrinter printer(QPrinter::HighResolution);
        ApplyPrinterSettings(printer);
        const PrintDialogRunner& hook = PrintDialogHook();
        // A cancelled dialog ends the steps here; the window still closes below.
        if (!(hook ? hook(printer, this, pageCount_) : RunPrintDialog(printer, this, pageCount_))) return;
        KeepPrinterSettings(printer);
        int first = 1, last = pageCount_;
        // Without a page range, pages 1 to pageCount print; PaintPages clamps a range that runs
        // past the pages.
        if (printer.printRange() == QPrinter::PageRange) {
            first = printer.fromPage();
            last = printer.toPage();
        }
        PagesProgress progress(this);
        const PagesResult printed = PaintPages(printer, first, last, pageCount_, Drawer(), progress.Callback());
        // When printing to a file, the failure message names the file, otherwise the printer.
        const QString name = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        // A print stopped from the progress dialog gives an empty text, so cancelling shows no
        // error.
        if (const QString failure = PrintFailureText(printed, name); !failure.isEmpty())
            ShowMessage(this, failure, MessageKind::Error);
    });
    // Printed or not, the preview has done its work.
    close();
}

void CPrintFrame::PreviousPage() { view_->SetCurrentPage(view_->CurrentPage() - 1); }

void CPrintFrame::NextPage() { view_->SetCurrentPage(view_->CurrentPage() + 1); }

void CPrintFrame::ZoomIn() { view_->SetZoomLevel(view_->ZoomLevel() + 1); }

void CPrintFrame::ZoomOut() { view_->SetZoomLevel(view_->ZoomLevel() - 1); }

QString CPrintFrame::AskPath(int titleControl, const QString& filter, const QString& suffix) {
    QString title = bar_.Text(titleControl);
    // The save dialog's title is the bar control's text without its ellipsis: a label "PDF..."
    // gives the title "PDF".
    title.remove(QStringLiteral("..."));
    return AskSaveFile(this, {.title = title,
                              .proposedName = ProposedPreviewName(QDateTime::currentDateTime()),
                              .filters = filter,
                              .defaultSuffix = suffix});
}

void CPrintFrame::SaveImage() {
    if (!CheckSourceAlive()) return;
    HoldWhile([&] {
        const QString path = AskPath(control::PreviewSaveImage, LoadText(text::PreviewImageFilter), QStringLiteral("png"));
        // The source is checked again after the file dialog, since the recording page may have
        // gone while it was open.
        if (path.isEmpty() || !CheckSourceAlive()) return;
        // The page itself, drawn as the preview draws it, sharp enough to read.
        const QImage image = view_->PageImage(kSavedImageDotsPerInch);
        if (image.isNull()) {
            ShowMessage(this, LoadText(text::PreviewNoDevice), MessageKind::Error);
            return;
        }
        QString error;
        // An unknown extension, or a failure with no words of its own, gets the generic failure
        // message; otherwise the writer's error text goes into the message.
        if (SaveImageByExtension(image, path, &error))
            ShowMessage(this, LoadText(text::PreviewImageSaved), MessageKind::Information);
        else if (error.isEmpty())
            ShowMessage(this, LoadText(text::PreviewImageFailed), MessageKind::Error);
        else
            ShowMessage(this, FormatText(LoadText(text::PreviewImageNotSaved), {error}), MessageKind::Error);
    });
}

void CPrintFrame::SavePdf() {
    if (!CheckSourceAlive()) return;
    HoldWhile([&] {
        const QString path = AskPath(control::PreviewPdf, LoadText(text::PreviewPdfFilter), QStringLiteral("pdf"));
        if (path.isEmpty() || !CheckSourceAlive()) return;
        QString error;
        PagesProgress progress(this);
        // All pages, laid out as the preview printer's page.
        const bool saved = WritePdf(path, printer_.pageLayout(), pageCount_, Drawer(), &error, progress.Callback());
        // A PDF stopped from the progress dialog ends without a message.
        if (!saved && progress.Cancelled()) return;
        if (saved) ShowMessage(this, LoadText(text::PreviewImageSaved), MessageKind::Information);
        else ShowMessage(this, FormatText(LoadText(text::PreviewPdfFailed), {error}), MessageKind::Error);
    });
}

void CPrintFrame::closeEvent(QCloseEvent* event) {
    // The main window is found through the owner's window(), and only while the owner still
    // exists.
    QWidget::closeEvent(event);
    // The recording window's main window comes back with the focus.
    if (QWidget* main = owner_ ? owner_->window() : nullptr) {
        main->show();
        main->raise();
        main->activateWindow();
    }
}

}  // namespace qrb
