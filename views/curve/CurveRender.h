#pragma once
// The curve page's picture without a window: what the curve control shows in a client area of a
// given size after the page's initialisation and, optionally, a query, drawn by the same canvas
// and painters (qrbtool render). The cursor and readout are not in it.
#include <QImage>
#include <QSize>
#include <cstdint>
#include <optional>

namespace qrb {

class AppSettings;
class CurveCanvas;
class Recording;

// The client area qrbtool lays the curve page out in when asked for no other size: that of its
// render command's picture and of its printed curve page's view window.
constexpr QSize kDefaultCurveClient(1200, 700);

// The canvas as the curve page leaves it in a client area of that size: the view starts as the
// whole recording; a query of [from, to] (either end absent: the recording's) then sets it as the
// page's query does. With the settings' envelope on, the recording's summary is built first.
void PrepareCurveCanvas(CurveCanvas& canvas, const Recording& recording, const AppSettings& settings, QSize client,
                        std::optional<int64_t> from = std::nullopt, std::optional<int64_t> to = std::nullopt);

// Its picture.
QImage RenderCurvePicture(const Recording& recording, const AppSettings& settings, QSize client,
                          std::optional<int64_t> from = std::nullopt, std::optional<int64_t> to = std::nullopt);

}  // namespace qrb
