#pragma once
// The scale of a printed page: device pixels per millimetre of whatever it is drawn on (a
// printer, a PDF writer, an image of known resolution).
class QPaintDevice;

namespace qrb {

// The device's width in pixels over its width in millimetres, in single precision as the printed
// pages compute it; from its resolution when it reports no size in millimetres.
float PixelsPerMm(const QPaintDevice& device);

}  // namespace qrb
