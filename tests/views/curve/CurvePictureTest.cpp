// The curve's composed picture, checked by the pixels the drawing rules fix: the overview band and
// the view marker's XOR colours, background, grid rows, a constant channel's row, a hidden channel,
// a value above the scale, the scales, the cursor erased, the second scale, and the plot's reads.
#include <gtest/gtest.h>

#include "tests/views/curve/CurveFixture.h"
#include "ui/AppSettings.h"
#include "views/curve/CurveCanvas.h"
#include "views/curve/CurvePainters.h"

namespace qrb {
namespace {

using test::AnyPixel;
using test::CurvePlan;
using test::CurveRecording;
using test::PixelColour;

const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kBlack(0, 0, 0);
const QColor kBackground(251, 251, 247), kGrid(30, 30, 30);
const QColor kBandGrey(64, 64, 64), kOverviewLine(191, 191, 191);
constexpr uint16_t kHalf = 32768;
constexpr uint16_t kNineTenths = 58982;

// Channel 0 constant at half its range (red), channel 1 hidden (green), channel 2 at twice the
// scale's high end (blue), channel 3 a ramp (black).
CurvePlan PictureRecording() {
    CurvePlan plan;
    plan.raw = [](uint32_t k, int c) -> uint16_t {
        switch (c) {
        case 0: return kHalf;
        case 1: return kNineTenths;
        case 2: return 65535;
        default: return uint16_t(k * 300);
        }
    };
    return plan;
}

class CurvePicture : public ::testing::Test {
protected:
    CurvePicture() : fixture(PictureRecording()) {
        Recording& r = fixture.recording;
        r.channels[1].shown = 0;
        r.channels[2].rangeHigh = 200;
        settings.ResetCurveSettings();
        CurveDisplaySettings& s = settings.curve;
        s.scale1Mode = 1;  // value scale 0 … 100
        s.gridLineStyle = 1;
        s.lineWidth = 1;
        s.channelColour[0] = 0x0000FF;
        s.channelColour[1] = 0x00FF00;
        s.channelColour[2] = 0xFF0000;
        s.channelColour[3] = 0x000000;
        canvas.SetSettings(&settings);
        canvas.SetRecording(&r);
        canvas.SetViewTimes(r.history.FirstTime(), r.history.LastTime());
        canvas.Layout(QSize(800, 600));
        canvas.FullRedraw();
    }

    const QImage& PlotImage() const { return canvas.Buffer(CurveBuffer::PlotImage); }
    ValueBand Band() const { return ValueBand::OnScreen(PlotImage().height()); }
    int RowOf(uint16_t raw) const { return Band().YOfFraction(raw / 65535.0); }
    int CountInRow(const QImage& image, int y, QColor colour) const {
        int n = 0;
        for (int x = 0; x < image.width(); ++x) n += PixelColour(image, x, y) == colour;
        return n;
    }

    CurveRecording fixture;
    AppSettings settings;
    CurveCanvas canvas;
};

TEST_F(CurvePicture, BackgroundGridAndCurveRows) {
    const QImage& plot = PlotImage();
    ASSERT_EQ(plot.size(), QSize(742, 544));
    EXPECT_EQ(PixelColour(plot, 5, 30), kBackground);
    // Grid rows at the scale's divisions, across the plot; none between them.
    // (Row 10 is the band's top, where channel 2 lies.)
    for (int i = 0; i < 10; ++i) EXPECT_EQ(PixelColour(plot, 400, Band().YOfDivision(i, 10)), kGrid) << i;
    EXPECT_NE(PixelColour(plot, 400, Band().YOfDivision(1, 10) - 3), kGrid);
    // The constant channel lies on its row from the first column to the last.
    const int half = RowOf(kHalf);
    EXPECT_EQ(PixelColour(plot, 0, half), kRed);
    EXPECT_EQ(PixelColour(plot, 741, half), kRed);
    EXPECT_GT(CountInRow(plot, half, kRed), 730);
    // A value above the scale's high end lies on the band's top row, never above it.
    EXPECT_GT(CountInRow(plot, 7, kBlue), 730);
    EXPECT_EQ(CountInRow(plot, 6, kBlue), 0);
    // The hidden channel is drawn nowhere.
    EXPECT_FALSE(AnyPixel(plot, plot.rect(), kGreen));
}

TEST_F(CurvePicture, OverviewBandAndTheMarkersXorColours) {
    const QImage& overview = canvas.Buffer(CurveBuffer::OverviewImage);
    ASSERT_EQ(overview.size(), QSize(796, 50));
    EXPECT_EQ(PixelColour(overview, 5, 15), kBandGrey);
    EXPECT_EQ(PixelColour(overview, 5, 24), kOverviewLine);  // channel 0 at half its range
    EXPECT_EQ(PixelColour(overview, 700, 0), kOverviewLine);  // channel 2 at its range's top
    EXPECT_EQ(CountInRow(overview, 5, kOverviewLine), 0);     // the hidden channel's row

    canvas.SetViewFractions(0.5f, 1.0f);
    canvas.DrawMarker(false);
    const QImage& band = canvas.Buffer(CurveBuffer::Band);
    EXPECT_EQ(PixelColour(band, 100, 15), kBandGrey);                  // outside the marker
    EXPECT_EQ(PixelColour(band, 700, 15), QColor(64, 64, 191));        // grey XOR blue
    EXPECT_EQ(qAlpha(band.pixel(700, 15)), 255);                       // and still opaque
    EXPECT_EQ(PixelColour(band, 700, 24), QColor(191, 191, 64));       // a line XOR blue
    EXPECT_EQ(PixelColour(band, 700, 1), kBandGrey);                   // above the marker's rows
    EXPECT_EQ(PixelColour(band, 398, 15), QColor(64, 64, 191));        // from trunc(markerLeft)
    EXPECT_EQ(PixelColour(band, 397, 15), kBandGrey);
    canvas.DrawMarker(true);
    EXPECT_EQ(PixelColour(band, 700, 15), QColor(64, 191, 191));  // grey XOR cyan
    // The whole picture holds the band at its place.
    EXPECT_EQ(PixelColour(canvas.Picture(), 702, 17), QColor(64, 191, 191));
}

TEST_F(CurvePicture, ScalesAndComposition) {
    const QImage& scale = canvas.Buffer(CurveBuffer::Scale1);
    const SystemColours& system = CurveSystemColours();
    ASSERT_EQ(scale.size(), QSize(50, 544));
    EXPECT_EQ(PixelColour(scale, 5, 300), system.buttonFace.toRgb());
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(PixelColour(scale, 49, Band().YOfDivision(i, 10)), system.buttonShadow.toRgb()) << i;
        EXPECT_EQ(PixelColour(scale, 42, Band().YOfDivision(i, 10)), system.buttonShadow.toRgb()) << i;
    }
    EXPECT_TRUE(canvas.Buffer(CurveBuffer::Scale2).isNull());
    const QImage& whole = canvas.Picture();
    EXPECT_EQ(PixelColour(whole, 54 + 5, 54 + 30), kBackground);
    EXPECT_EQ(PixelColour(whole, 54 + 741, 54 + RowOf(kHalf)), kRed);
    EXPECT_EQ(PixelColour(whole, 1, 300), system.buttonFace.toRgb());
}

// One record read per drawn column, for all channels together.
TEST_F(CurvePicture, OneRecordReadPerColumn) {
    EXPECT_EQ(canvas.LastPlot().columns, 107);  // 100 sample steps on 742 columns: x = 0, 7, … 735, 741
    EXPECT_EQ(canvas.LastPlot().recordsRead, canvas.LastPlot().columns);
    canvas.SetViewFractions(0.0f, 0.01f);  // one sample step on 742 columns
    canvas.RedrawView(1);
    EXPECT_EQ(canvas.LastPlot().columns, 2);
    EXPECT_EQ(canvas.LastPlot().recordsRead, 2);
}

TEST_F(CurvePicture, TheCursorIsErasedByPresentingThePlotImageAgain) {
    const QPoint point(54 + 300, 54 + 100);
    canvas.DrawCursor(&point);
    const QImage& plot = canvas.Buffer(CurveBuffer::Plot);
    EXPECT_NE(plot, PlotImage());
    EXPECT_EQ(PixelColour(plot, 300, 300), QColor(4, 4, 8));  // the line: the background's complement
    EXPECT_EQ(canvas.LastReadout().box, QRect(301, 100, 190, 4 * 18));
    EXPECT_EQ(PixelColour(plot, 302, 101), QColor(Qt::white));  // inside the box
    EXPECT_EQ(PixelColour(plot, 309, 126), kRed);               // channel 0's colour square
    EXPECT_EQ(canvas.cursorTime, fixture.TimeOf(40));           // column 300 of 101 samples on 742
    canvas.DrawCursor(nullptr);
    EXPECT_EQ(plot, PlotImage());
    EXPECT_EQ(canvas.Picture().copy(canvas.Areas().plot), PlotImage());
}

TEST_F(CurvePicture, TheSecondScaleNarrowsThePlot) {
    settings.curve.scale2Enabled = 1;
    canvas.FullRedraw();
    EXPECT_TRUE(canvas.SecondScaleShown());
    EXPECT_EQ(PlotImage().width(), 742 - 50);
    const QImage& scale2 = canvas.Buffer(CurveBuffer::Scale2);
    ASSERT_EQ(scale2.size(), QSize(50, 544));
    EXPECT_EQ(PixelColour(scale2, 0, Band().YOfDivision(3, 10)), CurveSystemColours().buttonShadow.toRgb());
    EXPECT_EQ(PixelColour(scale2, 7, Band().YOfDivision(3, 10)), CurveSystemColours().buttonShadow.toRgb());
    // Channel 2 on scale 2 (0 … 400): its value of 200 lies at half the band.
    settings.curve.channelScale[2] = 1;
    settings.curve.scale2High = 400;
    canvas.FullRedraw();
    EXPECT_GT(CountInRow(PlotImage(), Band().YOfFraction(0.5), kBlue), 680);
}

// An 800 × 600 canvas over the whole recording, drawn.
void DrawWholeRecording(CurveCanvas& canvas, const AppSettings& settings, const Recording& recording) {
    canvas.SetSettings(&settings);
    canvas.SetRecording(&recording);
    canvas.SetViewTimes(recording.history.FirstTime(), recording.history.LastTime());
    canvas.Layout(QSize(800, 600));
    canvas.FullRedraw();
}

// Records that cannot be read (here: the second half's data lies past the file's end) repeat the
// values of the last column that could be read.
TEST(CurvePictureReads, AnUnreadableRecordRepeatsThePreviousColumn) {
    CurvePlan plan;
    plan.channels = 1;
    plan.samples = 50;
    plan.raw = [](uint32_t k, int) { return uint16_t(k * 600); };
    plan.segments = {{100000, test::kCurveT0 + 500, 50, 10}, {0, test::kCurveT0, 50, 10}};
    CurveRecording fixture(plan);
    AppSettings settings;
    settings.ResetCurveSettings();
    settings.curve.lineWidth = 1;
    settings.curve.channelColour[0] = 0x0000FF;
    CurveCanvas canvas;
    DrawWholeRecording(canvas, settings, fixture.recording);
    const QImage& plot = canvas.Buffer(CurveBuffer::PlotImage);
    const int lastReadable = ValueBand::OnScreen(plot.height()).YOfFraction(49 * 600 / 65535.0);
    EXPECT_EQ(PixelColour(plot, plot.width() - 1, lastReadable), kRed);
    EXPECT_EQ(PixelColour(plot, plot.width() / 2 + 50, lastReadable), kRed);
}

}  // namespace
}  // namespace qrb

namespace qrb {
namespace {

// A recording without samples draws no curve, not a line at some raw value of 0; its time axis
// writes no times (they would say 1970, "-30-01-01") and its band shows no view marker. The same
// recording with its samples is the control.
TEST(CurvePictureReads, NoSamplesDrawNoCurveNoTimesAndNoMarker) {
    for (bool empty : {false, true}) {
        test::CurveRecording fixture;
        if (empty) fixture.recording.history.Clear();
        AppSettings settings;
        settings.ResetCurveSettings();
        settings.curve.channelColour[0] = 0x0000FF;
        CurveCanvas canvas;
        DrawWholeRecording(canvas, settings, fixture.recording);
        const QImage& plot = canvas.Buffer(CurveBuffer::PlotImage);
        const int axisTop = ValueBand::OnScreen(plot.height()).bottom + 1;
        const QRect axis(0, axisTop, plot.width(), plot.height() - axisTop);
        EXPECT_EQ(test::AnyPixel(plot, axis, ComplementOf(settings.curve.backgroundColour)), !empty) << empty;
        EXPECT_EQ(test::AnyPixel(canvas.Buffer(CurveBuffer::Band), canvas.Buffer(CurveBuffer::Band).rect(),
                                 QColor(64, 64, 191)),  // the band's grey XOR the marker's blue
                  !empty)
            << empty;
        EXPECT_EQ(test::AnyPixel(plot, plot.rect(), QColor(255, 0, 0)), !empty) << empty;
        if (empty) {
            EXPECT_EQ(canvas.LastPlot().recordsRead, 0);
        }
    }
}

}  // namespace
}  // namespace qrb
