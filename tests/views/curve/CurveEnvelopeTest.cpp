// The min/max envelope: a spike no column's own sample falls on shows at its full height in the plot,
// in the overview band and on the printed page, while the rest of the picture stays the
// point-sampled one; and for random
// data every column's topmost and bottommost curve pixel are those of a drawing of every sample,
// across a gap between runs, for a log channel, an inverted range, a wide pen, and beside records
// that cannot be read (those columns stay point-sampled).
#include <gtest/gtest.h>

#include <QPainter>
#include <random>

#include "model/HistorySummary.h"
#include "tests/views/ViewTestSupport.h"
#include "tests/views/curve/CurveFixture.h"
#include "ui/AppSettings.h"
#include "ui/PageMetrics.h"
#include "views/curve/CurveCanvas.h"
#include "views/curve/CurvePainters.h"
#include "views/curve/CurveRender.h"
#include "views/curve/CurveValues.h"
#include "views/curve/PrintedCurvePage.h"

namespace qrb {
namespace {

using test::CurvePlan;
using test::CurveRecording;
using test::PixelColour;

const QColor kRed(255, 0, 0);
const QColor kOverviewLine(191, 191, 191);

// The topmost and bottommost row of column x holding the colour; {-1, -1} when none does.
std::pair<int, int> RowsOfColour(const QImage& image, int x, QColor colour) {
    std::pair<int, int> rows{-1, -1};
    for (int y = 0; y < image.height(); ++y) {
        if (PixelColour(image, x, y) != colour) continue;
        if (rows.first < 0) rows.first = y;
        rows.second = y;
    }
    return rows;
}

// Settings for a curve of channel 0 in pure red with a pen `lineWidth` wide.
void RedCurve(AppSettings& settings, int lineWidth, bool envelope) {
    settings.ResetCurveSettings();
    settings.curve.lineWidth = lineWidth;
    settings.curve.channelColour[0] = 0x0000FF;
    settings.curveEnvelope = envelope;
}

// ---- A spike between the columns' samples ---------------------------------------------------------

constexpr uint32_t kMillion = 1'000'000;
constexpr uint16_t kFlat = 10'000, kSpike = 60'000;

class EnvelopeSpike : public ::testing::Test {
protected:
    EnvelopeSpike() : fixture(Plan()) {
        for (bool on : {false, true}) {
            AppSettings& s = settings[on];
            RedCurve(s, 1, on);
            PrepareCurveCanvas(canvas[on], fixture.recording, s, kDefaultCurveClient);
        }
        // The spike lies half-way between the samples two columns show.
        const ColumnMapping plot = canvas[1].PlotMapping();
        spikeColumn = 600;
        spike = (plot.SampleAt(spikeColumn) + plot.SampleAt(spikeColumn + 1)) / 2;
        spikeIndex = spike - fixture.SampleOf(0);
    }
    static CurvePlan Plan() {
        CurvePlan plan;
        plan.channels = 1;
        plan.samples = kMillion;
        plan.interval = 1;
        plan.raw = [](uint32_t k, int) { return k == SpikeIndexFor() ? kSpike : kFlat; };
        return plan;
    }
    // Where the fixture puts the spike: computed once from the mapping of a canvas of the default
    // client (its plot is 1142 columns wide, the band 1196).
    static uint32_t SpikeIndexFor() {
        const ColumnMapping plot{0, kMillion - 1, kDefaultCurveClient.width() - 58};
        return (plot.SampleAt(600) + plot.SampleAt(601)) / 2;
    }

    CurveRecording fixture;
    AppSettings settings[2];
    CurveCanvas canvas[2];
    int spikeColumn = 0;
    SampleNumber spike = 0;
    uint32_t spikeIndex = 0;
};

TEST_F(EnvelopeSpike, ShowsInThePlotAndTheOverviewOnlyWithTheEnvelope) {
    ASSERT_EQ(spikeIndex, SpikeIndexFor());
    const QImage& off = canvas[0].Buffer(CurveBuffer::PlotImage);
    const QImage& on = canvas[1].Buffer(CurveBuffer::PlotImage);
    const ValueBand band = ValueBand::OnScreen(on.height());
    const int flatRow = band.YOfFraction(kFlat / 65535.0), spikeRow = band.YOfFraction(kSpike / 65535.0);
    EXPECT_GT(canvas[1].LastPlot().summarised, 1000);

    // Point-sampled, no column shows the spike; with the envelope its column rises to it.
    EXPECT_EQ(RowsOfColour(off, spikeColumn, kRed), std::make_pair(flatRow, flatRow));
    EXPECT_EQ(RowsOfColour(on, spikeColumn, kRed), std::make_pair(spikeRow, flatRow));
    // Elsewhere the flat curve is drawn as without the envelope, pixel for pixel.
    for (int x = 0; x < on.width(); ++x) {
        if (x >= spikeColumn - 1 && x <= spikeColumn + 1) continue;
        for (int y = 0; y < on.height(); ++y)
            ASSERT_EQ(on.pixel(x, y), off.pixel(x, y)) << "column " << x << " row " << y;
    }

    // The overview band of the whole recording: the same.
    const QImage& overviewOff = canvas[0].Buffer(CurveBuffer::OverviewImage);
    const QImage& overviewOn = canvas[1].Buffer(CurveBuffer::OverviewImage);
    const ColumnMapping whole{fixture.SampleOf(0), fixture.SampleOf(kMillion - 1), overviewOn.width()};
    const int column = whole.ColumnReaching(spike, {});
    const int bandHeight = overviewOn.height();
    const ValueBand overviewBand{0, bandHeight};
    const int flatY = overviewBand.YOfFraction(kFlat / 65535.0), spikeY = overviewBand.YOfFraction(kSpike / 65535.0);
    EXPECT_EQ(RowsOfColour(overviewOff, column, kOverviewLine), std::make_pair(flatY, flatY));
    EXPECT_EQ(RowsOfColour(overviewOn, column, kOverviewLine), std::make_pair(spikeY, flatY));
    EXPECT_EQ(overviewOn.copy(0, 0, column - 1, bandHeight), overviewOff.copy(0, 0, column - 1, bandHeight));
}

// The printed page draws the same envelope with its own pen and columns.
TEST_F(EnvelopeSpike, ShowsOnThePrintedPageOnlyWithTheEnvelope) {
    for (bool on : {false, true}) {
        settings[on].ResetPrintSettings();
        settings[on].print.colourMode = 0;
        QImage page = test::PageImage(297, 210, 150);
        QPainter painter(&page);
        const PrintedCurveLayout layout = DrawPrintedCurvePage(painter, SurfaceOf(page), PrintSourceOf(canvas[on]));
        painter.end();
        const QRect area = layout.curve;
        const ValueBand band = ValueBand::OnPaper(area.height(), layout.page);
        const ColumnMapping mapping{canvas[on].View().firstSample, canvas[on].View().lastSample, area.width()};
        const int x = area.left() + mapping.ColumnReaching(spike, {});
        int top = area.bottom();
        for (int column = x - 4; column <= x + 4; ++column) {
            const int row = RowsOfColour(page.copy(area), column - area.left(), kRed).first;
            if (row >= 0) top = std::min(top, area.top() + row);
        }
        const int penHalf = 2;  // the page's pen: 4 pixels for line width 1
        const int flatY = area.top() + band.YOfFraction(kFlat / 65535.0);
        const int spikeY = area.top() + band.YOfFraction(kSpike / 65535.0);
        EXPECT_EQ(top, on ? spikeY - penHalf : flatY - penHalf) << on;
    }
}

// ---- Random data against a drawing of every sample ----------------------------------------------

// A random walk with rare spikes, raw values 0 … 65535 (device type 2) or ±100 (device type 0),
// the same for every case.
struct RandomCase {
    const char* name;
    uint8_t deviceType = 2;
    int lineWidth = 1;
    uint32_t samples = 150'000;
    uint32_t readable = UINT32_MAX;  // records the file holds; the others lie past its end
    bool gap = false;                // two runs a day apart
    std::function<void(Recording&, AppSettings&)> configure;
};

void PrintTo(const RandomCase& c, std::ostream* os) { *os << c.name; }

uint16_t RandomRaw(uint32_t k, uint8_t deviceType) {
    static std::vector<uint16_t> walk;
    static uint8_t madeFor = 255;
    if (madeFor != deviceType || k >= walk.size()) {
        std::mt19937 random(4711);
        walk.assign(400'000, 0);
        // Steps of a few pixels, so that a sample more or less in a column shows.
        int level = deviceType == 0 ? 0 : 30000;
        const int low = deviceType == 0 ? -100 : 0, high = deviceType == 0 ? 100 : 65535;
        const int step = deviceType == 0 ? 3 : 1000;
        for (uint16_t& raw : walk) {
            level = std::clamp(level + int(random() % uint32_t(2 * step + 1)) - step, low, high);
            raw = uint16_t(random() % 3000 == 0 ? low + int(random() % uint32_t(high - low + 1)) : level);
        }
        madeFor = deviceType;
    }
    return walk[k];
}

const RandomCase kRandomCases[] = {
    {.name = "onePixelPen"},
    // The screen's default pen. (Qt draws a short vertical line of an odd width of 3 or more a
    // pixel wider than a long one, so with such pens a drawing of every sample is not a union of
    // strokes that any summary could match pixel for pixel.)
    {.name = "twoPixelPen", .lineWidth = 2},
    {.name = "acrossAGapBetweenRuns", .gap = true},
    {.name = "logChannelOnAVacuumScale",
     .configure =
         [](Recording& r, AppSettings& s) {
             r.channels[0].logScale = 1;
             r.channels[0].rangeLow = -4;
             r.channels[0].rangeHigh = 2;
             s.curve.scale1Mode = 1;
             s.curve.scale1Vacuum = 1;
             s.curve.scale1Low = -4;
             s.curve.scale1High = 2;
         }},
    {.name = "invertedRangeSignedValues",
     .deviceType = 0,
     .configure =
         [](Recording& r, AppSettings&) {
             r.channels[0].decimals = 0;
             r.channels[0].rangeLow = 100;
             r.channels[0].rangeHigh = -100;
         }},
    {.name = "invertedRangeOnAValueScale",
     .configure =
         [](Recording& r, AppSettings& s) {
             r.channels[0].rangeLow = 100;
             r.channels[0].rangeHigh = 0;
             s.curve.scale1Mode = 1;
         }},
    {.name = "recordsPastTheFileEnd", .samples = 150'000, .readable = 100'000},
};

class EnvelopeOfRandomData : public ::testing::TestWithParam<RandomCase> {};

// Draws every readable sample of the mapping's window as the curve would be drawn with one point
// per sample: at its column, joined in order, the last column showing the last sample.
QImage EverySample(QSize size, const ColumnMapping& mapping, ValueBand band, const Recording& recording,
                   const ChannelCurve& curve, bool plotFraction, const QPen& pen) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::vector<QPoint> points;
    std::vector<uint8_t> record(recording.history.RecordLength());
    auto rowOf = [&] {
        const int16_t raw = RecordColumn(record.data(), record.size(), curve.channel);
        return band.YOfFraction(plotFraction ? curve.PlotFraction(raw) : curve.RangeFraction(raw));
    };
    for (SampleNumber n = mapping.first; n <= mapping.last; ++n) {
        const int x = mapping.ColumnReaching(n, {});
        if (x >= 0 && recording.history.RecordAtSample(n, record)) points.emplace_back(x, rowOf());
    }
    if (recording.history.RecordAtSample(mapping.last, record)) points.emplace_back(mapping.width - 1, rowOf());
    std::vector<QPoint> pairs;
    for (size_t k = 0; k + 1 < points.size(); ++k) pairs.insert(pairs.end(), {points[k], points[k + 1]});
    QPainter painter(&image);
    painter.setPen(pen);
    painter.drawLines(pairs.data(), int(pairs.size() / 2));
    return image;
}

TEST_P(EnvelopeOfRandomData, EveryColumnReachesTheExtremesOfEverySample) {
    const RandomCase& c = GetParam();
    CurvePlan plan;
    plan.channels = 1;
    plan.samples = std::min(c.samples, c.readable);
    plan.interval = 1;
    plan.deviceType = c.deviceType;
    plan.raw = [&c](uint32_t k, int) { return RandomRaw(k, c.deviceType); };
    const int64_t t0 = test::kCurveT0;
    if (c.gap) plan.segments = {{c.samples / 2 * 2, t0 + c.samples / 2 + 86400, c.samples / 2, 1}, {0, t0, c.samples / 2, 1}};
    else if (c.readable < c.samples) plan.segments = {{0, t0, c.samples, 1}};
    CurveRecording fixture(plan);
    Recording& recording = fixture.recording;
    ASSERT_EQ(recording.history.runs.size(), c.gap ? 2u : 1u);

    AppSettings settings[2];
    CurveCanvas canvas[2];
    for (bool on : {false, true}) {
        RedCurve(settings[on], c.lineWidth, on);
        if (c.configure) c.configure(recording, settings[on]);
        PrepareCurveCanvas(canvas[on], recording, settings[on], QSize(800, 600));
    }
    ASSERT_NE(recording.summary.Ready(), nullptr);
    const QImage& plot = canvas[1].Buffer(CurveBuffer::PlotImage);
    const QImage& pointSampled = canvas[0].Buffer(CurveBuffer::PlotImage);
    const ColumnMapping mapping = canvas[1].PlotMapping();
    const ValueBand band = ValueBand::OnScreen(plot.height());
    const ChannelCurve curve(recording, settings[1].curve, 0);
    const QImage every = EverySample(plot.size(), mapping, band, recording, curve, true,
                                     CurvePen(kRed, settings[1].curve.lineWidth));

    // Columns whose samples cannot all be read are point-sampled (away from the joins beside them).
    // The part's directory entry still follows the records written, so a few more read.
    int damagedFrom = plot.width();
    std::vector<uint8_t> record(recording.history.RecordLength());
    for (SampleNumber n = mapping.first; n <= mapping.last; ++n)
        if (!recording.history.RecordAtSample(n, record)) {
            damagedFrom = mapping.ColumnReaching(n, {});
            break;
        }
    for (int x = 0; x < plot.width(); ++x) {
        if (x >= damagedFrom - 1 && x <= damagedFrom + 1) continue;
        const QImage& want = x < damagedFrom ? every : pointSampled;
        ASSERT_EQ(RowsOfColour(plot, x, kRed), RowsOfColour(want, x, kRed)) << "column " << x;
    }
    // Every column before the damage covers many samples; the last shows the last sample alone.
    EXPECT_EQ(canvas[1].LastPlot().summarised, std::min(damagedFrom, plot.width() - 1));

    // Through the painter (a printer, a PDF page) the strokes fill the same pixels they are written
    // with on a plain image.
    QImage plain(plot.size(), QImage::Format_RGB32), throughPainter = plain;
    for (QImage* image : {&plain, &throughPainter}) {
        image->fill(Qt::white);
        QPainter painter(image);
        if (image == &throughPainter) painter.setClipRect(image->rect());
        PlotScratch scratch;
        const QPen pen = CurvePen(kRed, settings[1].curve.lineWidth);
        DrawCurves(painter, image->rect(), band, mapping, 1, recording, &curve, &pen, 1, scratch,
                   recording.summary.Ready());
    }
    EXPECT_EQ(plain, throughPainter);

    // The overview band of the whole recording, with the band's own mapping and fraction.
    if (c.readable < c.samples) return;
    const QImage& overview = canvas[1].Buffer(CurveBuffer::OverviewImage);
    const ColumnMapping whole{SampleNumber(recording.history.FirstSample()), SampleNumber(recording.history.LastSample()),
                              overview.width()};
    const QImage everyInBand = EverySample(overview.size(), whole, ValueBand{0, overview.height()}, recording, curve,
                                           false, QPen(kOverviewLine, 1));
    for (int x = 0; x < overview.width(); ++x)
        ASSERT_EQ(RowsOfColour(overview, x, kOverviewLine), RowsOfColour(everyInBand, x, kOverviewLine)) << "column " << x;
}

INSTANTIATE_TEST_SUITE_P(Cases, EnvelopeOfRandomData, ::testing::ValuesIn(kRandomCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace qrb
