#pragma once
// The surface a printed page is drawn on: its size in device pixels and the device's pixels per
// millimetre. A printer's page, a PDF page or an image give theirs; the print preview draws a
// printer's page scaled down to the screen and names the printer's surface.
#include <QSize>

class QPaintDevice;

namespace qrb {

struct PageSurface {
    QSize pixels;
    float pixelsPerMm = 1;
};

// The device's width in pixels over its width in millimetres, in single precision as the printed
// pages compute it; from its resolution when it reports no size in millimetres.
float PixelsPerMm(const QPaintDevice& device);
PageSurface SurfaceOf(const QPaintDevice& device);

}  // namespace qrb
