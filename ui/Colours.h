#pragma once
// Colours as the settings store them (0x00BBGGRR: red in the low byte) and as Qt draws them.
#include <QColor>
#include <cstdint>

namespace qrb {

QColor ColourOf(uint32_t bgr);
uint32_t ColourValue(const QColor& colour);

}  // namespace qrb
