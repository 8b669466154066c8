#pragma once
// The print preview's view: one page at a time, drawn when it comes into view exactly as the
// printer prints it, scaled down to the screen: the whole page fitted into the view, or closer in
// two steps of 2 ×, scrolling where the page is larger than the view. Showing a page costs what
// printing that page costs, however many pages the print has.
#include <QAbstractScrollArea>
#include <QImage>
#include <QPageLayout>

#include "export/PrintJob.h"
#include "ui/PageMetrics.h"

namespace qrb {

class CPreviewView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kMaxZoomLevel = 2;

    explicit CPreviewView(QWidget* parent = nullptr);

    // The pages: how many, who draws them, and the printer's page at the printer's resolution.
    void SetPages(int pageCount, PageDrawer draw, const QPageLayout& layout, int resolution);
    int PageCount() const { return pageCount_; }
    int CurrentPage() const { return currentPage_; }
    // Held to 1 … PageCount().
    void SetCurrentPage(int page);
    // 0: the whole page in view; 1 and 2: twice and four times as close.
    int ZoomLevel() const { return zoomLevel_; }
    void SetZoomLevel(int level);

    // The printer's surface a page is drawn on: its printable area and pixels per millimetre.
    PageSurface PrinterSurface() const;
    // The current page as shown, at its size on the screen; drawn anew when the page, the zoom or
    // the view's size changed.
    const QImage& PagePicture();
    // The whole current page drawn as the preview draws it, at the preview's zoom but at least
    // `minimumDotsPerInch`: what "save image" saves. The image knows its resolution.
    QImage PageImage(double minimumDotsPerInch) const;
    // The resolution the preview shows the page at, in dots per inch of the paper.
    double DotsPerInch() const { return Scale() * resolution_; }
    int PagesDrawn() const { return pagesDrawn_; }

Q_SIGNALS:
    // The page or the zoom changed.
    void ViewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Screen pixels per printer pixel.
    double Scale() const;
    QSize PaperPixels() const;
    QSize PageSizeOnScreen() const;
    // The current page at `scale` screen pixels per printer pixel.
    QImage DrawPage(double scale) const;
    void UpdateScrollBars();
    void Changed();

    int pageCount_ = 0;
    int currentPage_ = 1;
    int zoomLevel_ = 0;
    PageDrawer draw_;
    QPageLayout layout_;
    int resolution_ = 72;
    QImage picture_;
    int picturePage_ = 0;  // the page the picture shows, 0 for none
    int pagesDrawn_ = 0;
};

}  // namespace qrb
