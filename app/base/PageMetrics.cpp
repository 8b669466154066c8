/*
 * Measures a paint device's pixels per millimetre.
 */
#include "PageMetrics.h"

#include <QPaintDevice>

namespace qrb {

float PixelsPerMm(const QPaintDevice& device) {
    if (device.widthMM() > 0 && device.width() > 0) return float(device.width()) / float(device.widthMM());
    // At 96 dpi this gives 96 / 25.4 ≈ 3.78.
    return float(device.logicalDpiX()) / 25.4f;
}

}  // namespace qrb
