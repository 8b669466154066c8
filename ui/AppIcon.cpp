/*
 * Draws the program's icons with QPainter on transparent pixmaps, all in one 32 × 32 coordinate
 * space. AppIcon paints the trend sheet at four sizes and scales the painter so the same
 * coordinates fill each pixmap. ToolbarIcon paints one 32 × 32 image chosen by command number and
 * gives a null icon for a number it does not know. Every pixmap gets a fresh painter, so no
 * drawing inherits a pen or brush from another. Later shapes in a Draw function cover earlier
 * ones, so the order of the calls shapes the picture.
 */
#include "ui/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "resources/ResourceIds.h"

namespace qrb {

namespace {

// Every Draw function uses coordinates inside 0..32 of this square; AppIcon divides each pixmap
// side by it to get the painter's scale.
constexpr int kSide = 32;

// A new QPixmap's contents are undefined, so the fill gives every pixel outside the drawn shapes a
// transparent background.
QPixmap Canvas() {
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Round caps and joins round off line ends and polyline corners; widths are in drawing units, so
// they grow and shrink with the scale AppIcon sets.
QPen Pen(QColor colour, qreal width = 2) { return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void DrawTrendSheet(QPainter& p) {
    p.setPen(Pen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(250, 250, 245));
    p.drawRoundedRect(QRectF(3.5, 4.5, 25, 23), 2, 2);
    p.setPen(Pen(QColor(200, 200, 200), 1));
    // The rules fall at y = 10, 15 and 20; the next step, 25, passes the limit of 24.
    for (int y = 10; y <= 24; y += 5) p.drawLine(QPointF(6, y), QPointF(26, y));
    QPainterPath curve;
    curve.moveTo(6, 20);
    curve.cubicTo(10, 8, 14, 24, 18, 14);
    curve.cubicTo(21, 8, 24, 12, 26, 9);
    p.setPen(Pen(QColor(200, 40, 40), 2));
    // The brush still holds the sheet colour here; without NoBrush, drawPath would fill the area
    // the open curve encloses. The second curve inherits this NoBrush.
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    QPainterPath second;
    second.moveTo(6, 24);
    second.cubicTo(12, 22, 18, 25, 26, 18);
    p.setPen(Pen(QColor(30, 110, 200), 2));
    p.drawPath(second);
}

// The front flap is drawn after the folder's back, so it covers the back's lower part.
void DrawOpen(QPainter& p) {
    p.setPen(Pen(QColor(150, 110, 20), 1.5));
    p.setBrush(QColor(240, 200, 90));
    p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(12, 8), QPointF(14, 11), QPointF(28, 11), QPointF(28, 26),
                             QPointF(3, 26)}));
    p.setBrush(QColor(252, 224, 130));
    p.drawPolygon(QPolygonF({QPointF(7, 15), QPointF(31, 15), QPointF(27, 26), QPointF(3, 26)}));
}

// Paper in, printer body, paper out, in that order: the output sheet (y 19..29) covers the bottom
// of the body (y 12..24).
void DrawPrint(QPainter& p) {
    p.setPen(Pen(QColor(70, 70, 70), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(QColor(150, 155, 165));
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 19, 14, 10));
    p.setPen(Pen(QColor(120, 120, 120), 1));
    p.drawLine(QPointF(11, 23), QPointF(21, 23));
    p.drawLine(QPointF(11, 26), QPointF(19, 26));
    // NoPen leaves the round light without an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 200, 60));
    p.drawEllipse(QPointF(25, 16), 1.5, 1.5);
}

void DrawSheetExport(QPainter& p) {
    p.setPen(Pen(QColor(30, 110, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 3.5, 20, 25));
    p.setPen(Pen(QColor(120, 170, 130), 1));
    // Four rules at y = 9, 14, 19 and 24; the badge drawn below covers their left ends.
    for (int y = 9; y <= 24; y += 5) p.drawLine(QPointF(9, y), QPointF(28, y));
    p.drawLine(QPointF(18, 4), QPointF(18, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(33, 115, 70));
    p.drawRect(QRectF(2, 9, 15, 15));
    p.setPen(Pen(Qt::white, 2.5));
    p.drawLine(QPointF(5.5, 12.5), QPointF(13.5, 20.5));
    p.drawLine(QPointF(13.5, 12.5), QPointF(5.5, 20.5));
}

// The handle is drawn first so the lens covers its inner end: the lens spans 4..22 and the handle
// starts at 19, 19. `plus` adds the vertical stroke that turns the minus sign into a plus.
void DrawMagnifier(QPainter& p, bool plus) {
    p.setPen(Pen(QColor(60, 60, 60), 3));
    p.drawLine(QPointF(19, 19), QPointF(28, 28));
    p.setPen(Pen(QColor(40, 80, 150), 2));
    p.setBrush(QColor(220, 235, 255));
    p.drawEllipse(QPointF(13, 13), 9, 9);
    p.setPen(Pen(QColor(30, 30, 30), 2.5));
    p.drawLine(QPointF(8.5, 13), QPointF(17.5, 13));
    if (plus) p.drawLine(QPointF(13, 8.5), QPointF(13, 17.5));
}

void DrawHide(QPainter& p) {
    QPainterPath eye;
    eye.moveTo(2, 16);
    // Two quadratic curves, from (2, 16) over to (30, 16) and back below, make the eye's outline.
    eye.quadTo(16, 3, 30, 16);
    eye.quadTo(16, 29, 2, 16);
    p.setPen(Pen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(eye);
    p.setBrush(QColor(50, 110, 180));
    p.drawEllipse(QPointF(16, 16), 5, 5);
    p.setPen(Pen(QColor(200, 30, 30), 3));
    p.drawLine(QPointF(5, 28), QPointF(27, 4));
}

void DrawMonitor(QPainter& p) {
    p.setPen(Pen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(30, 40, 50));
    p.drawRoundedRect(QRectF(2.5, 4.5, 27, 19), 2, 2);
    p.setBrush(QColor(120, 120, 120));
    p.drawRect(QRectF(11, 24, 10, 3));
    p.drawRect(QRectF(8, 27, 16, 2));
    p.setPen(Pen(QColor(80, 230, 80), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(5, 15), QPointF(10, 15), QPointF(13, 8), QPointF(17, 20), QPointF(20, 13),
                              QPointF(27, 13)}));
}

// Arc angles are in sixteenths of a degree, counted anticlockwise: the left arc runs from 100°
// through 120° to 220°, and the right one from −40° to 80°.
void DrawAlarm(QPainter& p) {
    QPainterPath bell;
    bell.moveTo(6, 23);
    bell.cubicTo(9, 20, 8, 8, 16, 6);
    bell.cubicTo(24, 8, 23, 20, 26, 23);
    bell.closeSubpath();
    p.setPen(Pen(QColor(150, 90, 0), 1.5));
    p.setBrush(QColor(250, 190, 40));
    p.drawPath(bell);
    // The clapper keeps the bell's pen and brush.
    p.drawEllipse(QPointF(16, 26), 3, 2.5);
    p.setPen(Pen(QColor(220, 40, 40), 2));
    p.drawArc(QRectF(1, 6, 8, 12), 100 * 16, 120 * 16);
    p.drawArc(QRectF(23, 6, 8, 12), -40 * 16, 120 * 16);
}

void DrawPower(QPainter& p) {
    p.setPen(Pen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(240, 240, 240));
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.setPen(Pen(QColor(160, 110, 0), 1));
    p.setBrush(QColor(255, 205, 30));
    p.drawPolygon(QPolygonF({QPointF(18, 4), QPointF(9, 18), QPointF(15, 18), QPointF(13, 28), QPointF(23, 13),
                             QPointF(17, 13)}));
}

void DrawLog(QPainter& p) {
    p.setPen(Pen(QColor(70, 70, 70), 1.5));
    p.setBrush(Qt::white);
    // The vertices (21, 3) and (27, 9) cut off the top right corner of the page.
    p.drawPolygon(QPolygonF({QPointF(6, 3), QPointF(21, 3), QPointF(27, 9), QPointF(27, 29), QPointF(6, 29)}));
    p.setPen(Pen(QColor(90, 120, 170), 1.5));
    // Lines at y = 11, 15, 19 and 23; 27 passes the limit of 25.
    for (int y = 11; y <= 25; y += 4) p.drawLine(QPointF(10, y), QPointF(23, y));
}

void DrawSettings(QPainter& p) {
    p.setPen(Pen(QColor(70, 70, 70), 1));
    QColor knobs[3] = {QColor(200, 60, 60), QColor(60, 160, 60), QColor(60, 90, 200)};
    int positions[3] = {20, 10, 16};
    for (int i = 0; i < 3; ++i) {
        // The sliders stand at x = 7, 16 and 25; each knob is an 8 × 6 box centred on
        // positions[i], so the third knob spans x 21..29.
        int x = 7 + i * 9;
        p.setPen(Pen(QColor(90, 90, 90), 2));
        p.drawLine(QPointF(x, 4), QPointF(x, 28));
        p.setPen(Pen(QColor(50, 50, 50), 1));
        p.setBrush(knobs[i]);
        p.drawRoundedRect(QRectF(x - 4, positions[i] - 3, 8, 6), 1.5, 1.5);
    }
}

}  // namespace

QIcon AppIcon() {
    QIcon icon;
    // Each size is painted at its own resolution rather than scaled from one image.
    for (int side : {16, 32, 48, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // For example, side 48 gives a scale of 1.5, so the 32-unit drawing fills 48 pixels.
        p.scale(side / qreal(kSide), side / qreal(kSide));
        DrawTrendSheet(p);
        // Painting ends before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon ToolbarIcon(int id) {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (id) {
    case command::OpenHistoryFile: DrawOpen(p); break;
    case command::PrintPreview: DrawPrint(p); break;
    case command::ExportExcel: DrawSheetExport(p); break;
    case command::ZoomInCurve: DrawMagnifier(p, true); break;
    case command::ZoomOutCurve: DrawMagnifier(p, false); break;
    case command::HideCurves: DrawHide(p); break;
    case command::LiveMonitor: DrawMonitor(p); break;
    case command::AlarmRecords: DrawAlarm(p); break;
    case command::PowerFailureRecords: DrawPower(p); break;
    case command::OperationLog: DrawLog(p); break;
    case command::DisplaySettings: DrawSettings(p); break;
    // On this return the painter is destroyed, which ends its painting on the discarded pixmap.
    default: return QIcon();
    }
    p.end();
    return QIcon(pixmap);
}

}  // namespace qrb
