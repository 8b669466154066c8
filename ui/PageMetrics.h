#pragma once
// The surface a printed page is drawn on: its size in device pixels and the device's pixels per
// millimetre. A printer's page, a PDF page or an image give theirs; the print preview draws a
// printer's page scaled down to the screen and names the printer's surface.
#include <QSize>

class QPaintDevice;

namespace qrb {

// Lengths on a printed page: n millimetres are trunc(n × k) device pixels, k the device's pixels
// per millimetre (in single precision, as the page computes it once).
struct PageScale {
    float pixelsPerMm = 1;
    int Mm(double n) const { return int(float(n) * pixelsPerMm); }
};

struct PageSurface {
    QSize pixels;
    float pixelsPerMm = 1;

    PageScale Scale() const { return PageScale{pixelsPerMm}; }
};

// The device's width in pixels over its width in millimetres, in single precision as the printed
// pages compute it; from its resolution when it reports no size in millimetres.
float PixelsPerMm(const QPaintDevice& device);
PageSurface SurfaceOf(const QPaintDevice& device);

}  // namespace qrb
