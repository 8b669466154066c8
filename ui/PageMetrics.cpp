/*
 * Derives a device's page size and its pixels per millimetre.
 */
#include "ui/PageMetrics.h"

#include <QPaintDevice>

namespace qrb {

float PixelsPerMm(const QPaintDevice& device) {
    // For example, 2480 pixels over 210 mm give about 11.81; a device reporting only 96 dpi gives
    // about 3.78.
    if (device.widthMM() > 0 && device.width() > 0) return float(device.width()) / float(device.widthMM());
    return float(device.logicalDpiX()) / 25.4f;
}

PageSurface SurfaceOf(const QPaintDevice& device) {
    return PageSurface{QSize(device.width(), device.height()), PixelsPerMm(device)};
}

}  // namespace qrb
