#pragma once
// A recording for the data table's tests, built in code: four channels (device type 5) sampled
// every 10 seconds, channels 0 and 2 with F0 columns and a total F0 column. The raw value of
// channel c at sample k is 320·k + c (k < 100), shown with no decimals, so each cell is distinct.
#include <QImage>
#include <QRect>
#include <cstdint>

#include "model/Recording.h"
#include "tests/fixtures/Fixtures.h"

class QWidget;

namespace qrb::test {

constexpr int64_t kTableT0 = 1'700'000'000 - 8 * 3600;  // first sample, UTC (TZ=Asia/Shanghai)
constexpr int kTableChannels = 4;
constexpr uint32_t kF0OnChannels0And2 = 0b10101;  // the highest bit stands for the total

class TableRecording {
public:
    explicit TableRecording(uint32_t samples = 10, uint32_t f0Mask = kF0OnChannels0And2);
    bool Loaded() const { return loaded_; }
    Recording recording;

private:
    TempDir dir_;
    bool loaded_ = false;
};

// Raw (and shown) value of channel c at sample index k.
constexpr int SampleValue(int k, int c) { return 320 * k + c; }

// Pixels of `area` in `image` for which `test` holds.
template <typename Test>
int CountPixels(const QImage& image, const QRect& area, Test test) {
    int count = 0;
    QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x) count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}
inline bool IsRed(const QColor& c) { return c.red() > 180 && c.green() < 110 && c.blue() < 110; }
inline bool IsDark(const QColor& c) { return c.red() < 140 && c.green() < 140 && c.blue() < 140; }

// A pointer move with no button held, as the window system sends it.
void Hover(QWidget* widget, QPoint at);

}  // namespace qrb::test
