#pragma once
// Recordings for the curve's tests, built in code: records of chosen raw values every few
// seconds, so a sample's place in the value band follows from its raw value.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/fixtures/Fixtures.h"

namespace qrb::test {

// 2024-03-05 08:07:09 in Shanghai (the tests run with TZ=Asia/Shanghai).
constexpr int64_t kCurveT0 = 1709597229;

struct CurvePlan {
    int channels = 4;
    uint32_t samples = 101;
    double interval = 10;
    // Device type 2: a sample's range fraction is raw / 65535.
    uint8_t deviceType = 2;
    // Raw value of channel c in record k; a rising ramp per channel by default.
    std::function<uint16_t(uint32_t k, int c)> raw;
    // The store's segments (newest first); empty: one segment of every sample from kCurveT0.
    std::vector<SegmentSpec> segments;
};

// A recording over a file whose history part holds the plan's records one after another; every
// channel is shown, with range 0 to 100, one decimal, tag "CHnn" and unit "u".
class CurveRecording {
public:
    explicit CurveRecording(const CurvePlan& plan = {});
    CurveRecording(const CurveRecording&) = delete;

    int64_t TimeOf(uint32_t k) const { return kCurveT0 + int64_t(double(k) * interval_); }
    // Time labels in memory, the store counted as bound to a label part (drawing reads no more of
    // it); texts in the 8-bit code page. Nothing is written.
    void SetLabels(const std::vector<std::pair<int64_t, std::string>>& labels);
    SampleNumber SampleOf(uint32_t k) const { return SampleNumber(recording.history.FirstSample()) + k; }

    TempDir dir;
    Recording recording;

private:
    double interval_;
};

// A mouse move with the given buttons held, delivered to the widget as the window system would;
// a drag with the left button from one point to another (move, press, move, release).
void SendMouseMove(QWidget& widget, QPoint point, Qt::MouseButtons buttons = Qt::NoButton);
void DragWithLeftButton(QWidget& widget, QPoint from, QPoint to);

// The colour of a pixel without its alpha byte.
inline QColor PixelColour(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)).toRgb(); }
// Whether any pixel of `rect` has the colour, or passes the test.
bool AnyPixel(const QImage& image, QRect rect, QColor colour);
bool AnyPixelWhere(const QImage& image, QRect rect, const std::function<bool(QColor)>& test);
// The bounding box of the pixels in `rect` of the colour or near it (a text's smoothed edge on a
// light background: every component within 60), leaving out row `skipRow` (a curve's).
QRect PixelsNear(const QImage& image, QRect rect, QColor colour, int skipRow = -1);
// How many pixels of column x from row top up to (not including) bottom have the colour.
int CountInColumn(const QImage& image, int x, int top, int bottom, QColor colour);

}  // namespace qrb::test
