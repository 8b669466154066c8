#pragma once
// The print preview window: a top-level window with the preview bar (template 109) over a preview
// of the pages of a recording window's curve page (one landscape page) or data page (portrait
// pages of 50 rows). Each page is drawn by the page's own control, on the preview's printer, on the
// printer the print dialog chose, or into a PDF file. From here the user prints (the window then
// closes), pages through, zooms, closes, saves the visible preview as an image or all pages as PDF.
//
// The recording window owns its previews: it closes them when it closes. While a dialog of the
// preview is open the recording window waits with its own closing (its page's modal holder).
#include <QPointer>
#include <QPrinter>
#include <QWidget>
#include <functional>

#include "export/PrintJob.h"
#include "ui/TemplateDialog.h"

namespace qrb {

class CPreviewView;
class CRecordingPage;

class CPrintFrame : public QWidget {
    Q_OBJECT
public:
    // `owner`: the recording window, shown again when the preview goes; `page`: its curve or data
    // page, whose control draws the pages.
    CPrintFrame(QWidget* owner, CRecordingPage* page, PrintKind kind, int pageCount);
    ~CPrintFrame() override;

    // Sets the orientation of the kind in the application's printer settings, lays the preview's
    // pages out and shows the window maximized.
    void StartPreview();

    PrintKind Kind() const { return kind_; }
    int PageCount() const { return pageCount_; }
    CPreviewView* View() const { return view_; }
    const TemplateControls& Bar() const { return bar_; }
    const QPrinter& PreviewPrinter() const { return printer_; }

    // Page `page` of the pages on a page surface, as the recording window's page prints it; nothing
    // when the page is gone.
    void DrawPage(QPainter& painter, const PageSurface& surface, int page, int pageCount);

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

    QPointer<QWidget> owner_;
    QPointer<CRecordingPage> page_;
    PrintKind kind_;
    int pageCount_;
    QPrinter printer_{QPrinter::HighResolution};  // the page the preview shows
    TemplateControls bar_;
    CPreviewView* view_ = nullptr;
};

}  // namespace qrb
