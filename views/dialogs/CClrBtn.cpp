/*
 * Draws the button as a colour swatch in a black frame, and on a click opens a colour dialog
 * starting at the current colour. An accepted choice is stored through SetColour and then
 * announced with ColourChosen.
 */
#include "views/dialogs/CClrBtn.h"

#include <QColorDialog>
#include <QPainter>

namespace qrb {

CClrBtn::CClrBtn(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &CClrBtn::ChooseColour);
}

void CClrBtn::SetColour(uint32_t colour) {
    // Only the low 24 bits are kept; the top byte is always cleared.
    colour_ = colour & 0x00FFFFFF;
    update();
}

void CClrBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect r = rect();
    // Pressed or focused, the swatch sits one pixel further in, on the button face.
    if (isDown() || hasFocus()) {
        painter.fillRect(r, palette().color(QPalette::Button));
        r.adjust(1, 1, -1, -1);
    }
    painter.setPen(Qt::black);
    // Shrunk by one on the right and bottom, so the one-pixel frame lies inside r.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.fillRect(r.adjusted(1, 1, -1, -1), ColourOf(colour_));
}

void CClrBtn::ChooseColour() {
    QColorDialog chooser(ColourOf(colour_), this);
    // A cancelled chooser leaves the colour as it was and emits nothing.
    if (chooser.exec() != QDialog::Accepted) return;
    SetColour(ColourValue(chooser.selectedColor()));
    // The signal carries the masked value stored by SetColour.
    Q_EMIT ColourChosen(colour_);
}

}  // namespace qrb
