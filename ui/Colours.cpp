/*
 * Unpacks and packs the 0x00BBGGRR word; ColourOf ignores the top byte, and ColourValue leaves it
 * zero and drops alpha.
 */
#include "ui/Colours.h"

namespace qrb {

QColor ColourOf(uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

uint32_t ColourValue(const QColor& colour) {
    return uint32_t(colour.red()) | uint32_t(colour.green()) << 8 | uint32_t(colour.blue()) << 16;
}

}  // namespace qrb
