/*
 * Builds a recording on disk for the curve tests, plus small event and pixel helpers. The
 * constructor writes the plan's raw values as back-to-back records into a "HistData" part of a
 * generated file, opens and recognises that file, fills in the device and channel settings, then
 * builds the history store from the plan's segments and binds it to that part. SetLabels fills the
 * label store in memory only. The pixel helpers scan rectangles and columns clipped to the image.
 */
#include "tests/views/curve/CurveFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QString>
#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "model/FileImage.h"

namespace qrb::test {

CurveRecording::CurveRecording(const CurvePlan& plan) : interval_(plan.interval) {
    // Record length in bytes, two per channel: four channels give 8-byte records.
    const size_t length = size_t(plan.channels) * 2;
    ByteImage data(plan.samples * length);
    for (uint32_t k = 0; k < plan.samples; ++k)
        for (int c = 0; c < plan.channels; ++c)
            data.U16(k * length + size_t(c) * 2, plan.raw ? plan.raw(k, c) : uint16_t(k * 100 + uint32_t(c) * 1000));
    std::string path = dir.Write("curve.QRB", BuildQuinmorFile("QGMV100", {{"HistData", data.bytes}}));
    recording.filePath = path;
    // On failure the constructor returns before `loaded` is set, so tests can detect an unusable
    // file.
    if (!recording.container.Open(path) || !recording.container.Recognise()) return;
    recording.config.deviceType = plan.deviceType;
    recording.config.channelCount = uint16_t(plan.channels);
    recording.config.interval = plan.interval;
    for (int c = 0; c < plan.channels; ++c) {
        ChannelInfo& channel = recording.channels[c];
        channel.shown = 1;
        channel.rangeLow = 0;
        channel.rangeHigh = 100;
        channel.decimals = 1;
        SetField(channel.tag, QString::asprintf("CH%02d", c + 1).toStdU16String());
        SetField(channel.unit, u"u");
    }
    std::vector<SegmentSpec> segments = plan.segments;
    // With no segments given, one run of every sample starts at kCurveT0.
    if (segments.empty()) segments.push_back({0, kCurveT0, plan.samples, plan.interval});
    int64_t last = 0, first = INT64_MAX;
    for (const SegmentSpec& s : segments) {
        first = std::min(first, s.startTime);
        // A segment's last time is its start plus (count - 1) intervals: 101 samples every 10 s
        // end 1000 s after the start.
        last = std::max(last, s.startTime + int64_t(double(s.count - 1) * s.interval));
    }
    BuildStore(recording.history, segments, first, last, uint16_t(length));
    recording.history.part = recording.container.FindPart("HistData");
    recording.loaded = true;
}

void CurveRecording::SetLabels(const std::vector<std::pair<int64_t, std::string>>& labels) {
    LabelStore& store = recording.labels;
    store.part = recording.history.part;
    store.count = 0;
    for (const auto& [time, text] : labels) {
        TimeLabel& label = store.labels[store.count++];
        // Resetting the label first leaves the final byte zero, because `copy` writes no
        // terminator and stops one byte short.
        label = TimeLabel{};
        label.time = time;
        text.copy(label.text, sizeof label.text - 1);
    }
}

void SendMouseMove(QWidget& widget, QPoint point, Qt::MouseButtons buttons) {
    // The event's own button is NoButton, as for any move; `buttons` carries the held state.
    QMouseEvent move(QEvent::MouseMove, point, widget.mapToGlobal(point), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

void DragWithLeftButton(QWidget& widget, QPoint from, QPoint to) {
    // The first move puts the cursor at `from`, so the widget sees the press where it saw the
    // pointer.
    SendMouseMove(widget, from);
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, from);
    SendMouseMove(widget, to, Qt::LeftButton);
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, to);
}

bool AnyPixel(const QImage& image, QRect rect, QColor colour) {
    return AnyPixelWhere(image, rect, [colour](QColor c) { return c == colour; });
}

bool AnyPixelWhere(const QImage& image, QRect rect, const std::function<bool(QColor)>& test) {
    // Clipping to the image keeps the scan from reading pixels outside it.
    rect &= image.rect();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (test(PixelColour(image, x, y))) return true;
    return false;
}

QRect PixelsNear(const QImage& image, QRect rect, QColor colour, int skipRow) {
    auto near = [colour](QColor pixel) {
        return std::abs(pixel.red() - colour.red()) <= 60 && std::abs(pixel.green() - colour.green()) <= 60 &&
               std::abs(pixel.blue() - colour.blue()) <= 60;
    };
    // The box starts empty and grows by each matching pixel, so no match returns an empty rect.
    QRect box;
    rect &= image.rect();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (y != skipRow && near(PixelColour(image, x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

int CountInColumn(const QImage& image, int x, int top, int bottom, QColor colour) {
    int n = 0;
    // Both bounds are clamped to the image, so rows off either end are skipped.
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) n += PixelColour(image, x, y) == colour;
    return n;
}

}  // namespace qrb::test
