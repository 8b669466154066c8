#pragma once
// A colour button: a swatch in a black frame that opens the colour chooser when clicked. The
// owning dialog reads and sets its colour directly.
#include <QAbstractButton>
#include <cstdint>

#include "ui/Colours.h"

namespace qrb {

class CClrBtn : public QAbstractButton {
    Q_OBJECT
public:
    explicit CClrBtn(QWidget* parent = nullptr);

    uint32_t Colour() const { return colour_; }
    void SetColour(uint32_t colour);

Q_SIGNALS:
    // The user chose a colour in the chooser.
    void ColourChosen(uint32_t colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override { return QSize(40, 22); }

private:
    void ChooseColour();

    uint32_t colour_ = 0x000000FF;  // red until the owner sets one
};

}  // namespace qrb
