/*
 * Paints the MDI area's background itself: a flat grey fill with the title drawn twice, a dark
 * green copy offset two pixels under the bright one, giving a shadow. Title changes and resizes
 * repaint the viewport.
 */
#include "app/CBkWnd.h"

#include <QPainter>
#include <QResizeEvent>

#include "ui/Fonts.h"

namespace qrb {

CBkWnd::CBkWnd(QWidget* parent) : QMdiArea(parent) {
    setBackground(BackgroundColour());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QFont CBkWnd::TitleFont() { return PixelFont(QStringLiteral("Microsoft YaHei"), 32); }

void CBkWnd::SetTitle(const QString& title) {
    title_ = title;
    viewport()->update();
}

void CBkWnd::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), BackgroundColour());
    p.setFont(TitleFont());
    QFontMetrics metrics(p.font());
    // Text is placed by its top-left corner, as the platform's text output does by default.
    int baseline = metrics.ascent();
    p.setPen(ShadowColour());
    // The shadow is drawn first so that the title drawn after it covers it.
    p.drawText(12, 12 + baseline, title_);
    p.setPen(TitleColour());
    p.drawText(10, 10 + baseline, title_);
}

void CBkWnd::resizeEvent(QResizeEvent* event) {
    QMdiArea::resizeEvent(event);
    // The fill covers the whole viewport rectangle, so every resize repaints it.
    viewport()->update();
}

}  // namespace qrb
