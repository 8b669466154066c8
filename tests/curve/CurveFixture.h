#pragma once
// Recordings for the curve's tests, built in code: records of chosen raw values every few
// seconds, so a sample's place in the value band follows from its raw value.
#include <QColor>
#include <QImage>
#include <cstdint>
#include <functional>
#include <vector>

#include "Fixtures.h"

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
    SampleNumber SampleOf(uint32_t k) const { return SampleNumber(recording.history.FirstSample()) + k; }

    TempDir dir;
    Recording recording;

private:
    double interval_;
};

// The colour of a pixel without its alpha byte.
inline QColor PixelColour(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)).toRgb(); }
// Whether any pixel of `rect` has the colour, or passes the test.
bool AnyPixel(const QImage& image, QRect rect, QColor colour);
bool AnyPixelWhere(const QImage& image, QRect rect, const std::function<bool(QColor)>& test);

}  // namespace qrb::test
