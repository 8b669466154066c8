/*
 * Shows a scrollable print preview of one page at a time. SetPages supplies the page count, a
 * drawing callback, the page layout and a printer resolution. Each page is drawn in printer pixels
 * into an image whose scale fits the paper in the viewport, multiplied by 2 to the power of the
 * zoom level. PagePicture caches that image per page and size. Every change goes through Changed,
 * which resets the scroll bars, repaints and emits ViewChanged. PageImage renders the same page at
 * a chosen resolution.
 */
#include "export/CPreviewView.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace qrb {

namespace {

constexpr int kGap = 12;     // grey around the page
constexpr int kShadow = 4;
const QColor kBackground(128, 128, 128);
const QColor kShadowColour(64, 64, 64);

}  // namespace

CPreviewView::CPreviewView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void CPreviewView::SetPages(int pageCount, PageDrawer draw, const QPageLayout& layout, int resolution) {
    // A negative count means no pages. Resolution is kept at least 1 because PageImage divides by
    // it, and each new page set starts at page 1.
    pageCount_ = std::max(pageCount, 0);
    draw_ = std::move(draw);
    layout_ = layout;
    resolution_ = std::max(resolution, 1);
    currentPage_ = 1;
    Changed();
}

void CPreviewView::SetCurrentPage(int page) {
    // Pages are limited to 1..pageCount, or 1 when there are none. An unchanged page returns
    // without repainting or emitting a signal.
    page = std::clamp(page, 1, std::max(pageCount_, 1));
    if (page == currentPage_) return;
    currentPage_ = page;
    Changed();
}

void CPreviewView::SetZoomLevel(int level) {
    level = std::clamp(level, 0, kMaxZoomLevel);
    if (level == zoomLevel_) return;
    zoomLevel_ = level;
    Changed();
}

PageSurface CPreviewView::PrinterSurface() const {
    const QRect printable = layout_.paintRectPixels(resolution_);
    // As a printer reports itself: its printable width in pixels over that in whole millimetres.
    const int widthMm = int(std::lround(layout_.paintRect(QPageLayout::Millimeter).width()));
    // With a printable area 4961 px wide and 210 mm wide, k is about 23.6 pixels per millimetre. A
    // zero width falls back to resolution/25.4, so 600 gives the same 23.6.
    const float k = widthMm > 0 ? float(printable.width()) / float(widthMm) : float(resolution_) / 25.4f;
    return PageSurface{printable.size(), k};
}

QSize CPreviewView::PaperPixels() const { return layout_.fullRectPixels(resolution_).size(); }

double CPreviewView::Scale() const {
    const QSize paper = PaperPixels();
    // Empty paper gives scale 0, so the on-screen page is empty and PagePicture draws nothing.
    if (paper.isEmpty()) return 0;
    const QSize room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
    // The smaller of the two ratios fits the whole paper inside the viewport minus the gaps. A
    // viewport smaller than the gaps clamps the fit to 0. Each zoom level doubles the fit, so
    // level 2 shows four times the fitted size.
    const double fit = std::max(0.0, std::min(double(room.width()) / paper.width(), double(room.height()) / paper.height()));
    return fit * std::pow(2.0, zoomLevel_);
}

QSize CPreviewView::PageSizeOnScreen() const {
    const double s = Scale();
    const QSize paper = PaperPixels();
    return QSize(int(paper.width() * s), int(paper.height() * s));
}

const QImage& CPreviewView::PagePicture() {
    const QSize size = PageSizeOnScreen();
    if (size.isEmpty() || pageCount_ <= 0 || !draw_) {
        picture_ = QImage();
        picturePage_ = 0;
        return picture_;
    }
    // The cache holds only while both the page and the size match. A resize or a zoom change
    // alters the size and forces a redraw, which pagesDrawn_ counts.
    if (picturePage_ == currentPage_ && picture_.size() == size) return picture_;
    picture_ = DrawPage(Scale());
    picturePage_ = currentPage_;
    ++pagesDrawn_;
    return picture_;
}

QImage CPreviewView::DrawPage(double scale) const {
    const QSize paper = PaperPixels();
    const QSize size(int(paper.width() * scale), int(paper.height() * scale));
    if (size.isEmpty() || pageCount_ <= 0 || !draw_) return QImage();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The printer's page in printer pixels, scaled: pens, fonts and millimetres as on paper.
    const QRect printable = layout_.paintRectPixels(resolution_);
    // The scale is set before the translate, so the offset to the printable area is in printer
    // pixels. The callback draws from that area's origin and is clipped to it, which leaves the
    // margins white.
    painter.scale(scale, scale);
    painter.translate(printable.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), printable.size()));
    draw_(painter, PrinterSurface(), currentPage_, pageCount_);
    painter.end();
    return image;
}

QImage CPreviewView::PageImage(double minimumDotsPerInch) const {
    const double dotsPerInch = std::max(DotsPerInch(), minimumDotsPerInch);
    // The scale is the target dots per inch over the layout's resolution: 300 over a resolution of
    // 600 gives half size.
    QImage image = DrawPage(dotsPerInch / resolution_);
    // At 300 dots per inch this gives 300/0.0254, about 11811 dots per metre, stored so the image
    // carries its resolution.
    const int dotsPerMeter = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

void CPreviewView::Changed() {
    UpdateScrollBars();
    viewport()->update();
    Q_EMIT ViewChanged();
}

void CPreviewView::UpdateScrollBars() {
    const QSize page = PageSizeOnScreen() + QSize(2 * kGap, 2 * kGap);
    const QSize view = viewport()->size();
    // The range is how far the page plus its gaps exceeds the view, and 0 when the page fits.
    horizontalScrollBar()->setRange(0, std::max(0, page.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, page.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

void CPreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), kBackground);
    const QImage& page = PagePicture();
    if (page.isNull()) return;
    const QSize view = viewport()->size();
    // Centred while it fits, else scrolled.
    auto origin = [](int pageSide, int viewSide, int scrolled) {
        // A page of 800 in a view of 600 gets a range of 224. Scrolled fully, its origin is 12-224
        // = -212, so its far edge lands at 588 and leaves the 12-pixel gap.
        return pageSide + 2 * kGap <= viewSide ? (viewSide - pageSide) / 2 : kGap - scrolled;
    };
    const QPoint at(origin(page.width(), view.width(), horizontalScrollBar()->value()),
                    origin(page.height(), view.height(), verticalScrollBar()->value()));
    // The shadow sits behind the page, offset 4 pixels right and down.
    painter.fillRect(QRect(at + QPoint(kShadow, kShadow), page.size()), kShadowColour);
    painter.drawImage(at, page);
}

void CPreviewView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A resize changes the fit scale. The cached picture no longer matches and is redrawn at the
    // next paint, but no ViewChanged is emitted here.
    UpdateScrollBars();
}

// paintEvent reads the scroll values itself, so a repaint is all scrolling needs.
void CPreviewView::scrollContentsBy(int, int) { viewport()->update(); }

}  // namespace qrb
