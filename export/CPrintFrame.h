#pragma once
// The print preview window: a top-level window with the preview bar (template 109) over a preview
// of the pages of a recording window's curve page (one landscape page) or data page (portrait
// pages of 50 rows). The pages are those the page had when the preview opened (its snapshot):
// the preview, the printer the print dialog chose, a PDF file and a saved image all get the same
// pages, whatever the recording window shows later. From here the user prints (the window then
// closes), pages through, zooms, closes, saves the current page as an image or all pages as PDF.
//
// The recording window owns its previews: it closes them when it goes, however it goes. While a
// dialog of the preview is open the recording window waits with its own closing (its page's modal
// holder). A preview whose page is gone prints, writes and saves nothing.
#include <QPointer>
#include <QPrinter>
#include <QWidget>
#include <functional>
#include <memory>

#include "export/PrintJob.h"
#include "ui/TemplateDialog.h"

namespace qrb {

class CPreviewView;
class CRecordingPage;

class CPrintFrame : public QWidget {
    Q_OBJECT
public:
    // `owner`: the recording window, shown again when the preview goes; `page`: its curve or data
    // page, whose printed pages as they stand now the preview keeps.
    CPrintFrame(QWidget* owner, CRecordingPage* page, PrintKind kind);
    ~CPrintFrame() override;

    // Sets the orientation of the kind in the application's printer settings, lays the preview's
    // pages out and shows the window maximized.
    void StartPreview();

    PrintKind Kind() const { return kind_; }
    int PageCount() const { return pageCount_; }
    CPreviewView* View() const { return view_; }
    const TemplateControls& Bar() const { return bar_; }
    const QPrinter& PreviewPrinter() const { return printer_; }

    // Page `page` of the kept pages on a page surface; nothing when the recording window's page is
    // gone.
    void DrawPage(QPainter& painter, const PageSurface& surface, int page, int pageCount);
    // Whether the pages can still be drawn: the recording window's page (and with it its recording)
    // is still there.
    bool SourceAlive() const;

    // The bar's commands.
    void Print();
    void PreviousPage();
    void NextPage();
    void ZoomIn();
    void ZoomOut();
    void SaveImage();
    void SavePdf();

    // The print dialog (tests answer it): true to print with the printer as the dialog left it.
    using PrintDialogRunner = std::function<bool(QPrinter& printer, QWidget* parent, int pageCount)>;
    static PrintDialogRunner SetPrintDialogRunner(PrintDialogRunner runner);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildBar(QWidget* bar);
    void UpdateBar();
    // Runs steps with modal windows while the recording window holds itself.
    void HoldWhile(const std::function<void()>& steps);
    PageDrawer Drawer();
    QString AskPath(int titleControl, const QString& filter, const QString& suffix);
    // False, with the message that says so, when the pages cannot be drawn any more.
    bool CheckSourceAlive();

    QPointer<QWidget> owner_;
    QPointer<CRecordingPage> page_;
    std::unique_ptr<PrintedPages> pages_;
    PrintKind kind_;
    int pageCount_;
    QPrinter printer_{QPrinter::HighResolution};  // the page the preview shows
    TemplateControls bar_;
    CPreviewView* view_ = nullptr;
};

}  // namespace qrb
