// The curve control's geometry: areas, scale ticks and their labels, time columns, the column to
// sample mapping with the plot's column steps, the marker's rectangle, hit zones and the readout box.
#include <gtest/gtest.h>

#include "model/Recording.h"
#include "tests/fixtures/Fixtures.h"
#include "ui/AppSettings.h"
#include "views/curve/CurveGeometry.h"

namespace qrb {
namespace {

CurveDisplaySettings DefaultCurveSettings() {
    AppSettings settings;
    settings.ResetCurveSettings();
    return settings.curve;
}

// ---- Areas ------------------------------------------------------------------------------------

TEST(CurveAreasTest, LayoutWithAndWithoutTheSecondScale) {
    const CurveAreas one = LayoutCurveAreas(QSize(800, 600), false);
    EXPECT_EQ(one.band, QRect(2, 2, 796, 50));
    EXPECT_EQ(one.scale1, QRect(2, 54, 50, 544));
    EXPECT_EQ(one.plot, EdgeRect(54, 54, 796, 598));
    EXPECT_TRUE(one.scale2.isEmpty());

    const CurveAreas two = LayoutCurveAreas(QSize(800, 600), true);
    EXPECT_EQ(two.plot, EdgeRect(54, 54, 746, 598));
    EXPECT_EQ(two.scale2, EdgeRect(748, 54, 798, 598));
    EXPECT_EQ(one.plot.width() - two.plot.width(), 50);
    EXPECT_EQ(two.plot.height(), two.scale1.height());

    // A client too small for the areas gives empty ones, never inverted ones.
    const CurveAreas tiny = LayoutCurveAreas(QSize(30, 20), true);
    EXPECT_TRUE(tiny.plot.isEmpty());
    EXPECT_GE(tiny.scale1.height(), 0);
}

// ---- Value band and scales --------------------------------------------------------------------

TEST(ValueBandTest, FractionsAndDivisionsOnScreen) {
    const ValueBand band = ValueBand::OnScreen(544);  // rows 7 … 507
    EXPECT_EQ(band.YOfFraction(0), 507);
    EXPECT_EQ(band.YOfFraction(1), 7);
    EXPECT_EQ(band.YOfFraction(0.5), 257);
    EXPECT_EQ(band.YOfFraction(std::nan("")), 507);
    EXPECT_GT(band.YOfFraction(1e300), -3000);  // held off the band, not overflowing
    EXPECT_EQ(band.YOfDivision(3, 7), int(507.0 - 3 * 500.0 / 7));
}

struct TickCase {
    const char* name;
    int divisions;
    std::vector<int> labelled;  // ticks with a label
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

std::vector<int> Every(int step, int last) {
    std::vector<int> ticks;
    for (int i = 0; i <= last; i += step) ticks.push_back(i);
    if (ticks.back() != last) ticks.push_back(last);
    return ticks;
}

class ScaleTickThinning : public ::testing::TestWithParam<TickCase> {};

TEST_P(ScaleTickThinning, LabelsTheEndsAndEveryKthTick) {
    const TickCase& c = GetParam();
    const ValueBand band = ValueBand::OnScreen(544);
    std::vector<ScaleTick> ticks = ScaleTicks(band, c.divisions, 0, 100, true, false);
    ASSERT_EQ(ticks.size(), size_t(c.divisions + 1));
    std::vector<int> labelled;
    for (int i = 0; i <= c.divisions; ++i) {
        EXPECT_EQ(ticks[size_t(i)].y, band.YOfDivision(i, c.divisions)) << i;
        if (!ticks[size_t(i)].text.isEmpty()) labelled.push_back(i);
    }
    EXPECT_EQ(labelled, c.labelled);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaleTickThinning,
                         ::testing::Values(TickCase{"ten", 10, Every(1, 10)}, TickCase{"twentyFive", 25, Every(1, 25)},
                                           TickCase{"thirtyOne", 31, Every(2, 31)},
                                           TickCase{"fifty", 50, Every(2, 50)},
                                           TickCase{"sixtyOne", 61, Every(4, 61)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScaleLabelsTest, PercentValueAndVacuumTexts) {
    CurveDisplaySettings s = DefaultCurveSettings();
    const ScaleGeometry percent = LayoutScale(ScaleSide::Left, QSize(50, 544), s, 0);
    std::vector<QString> texts;
    for (const ScaleTick& t : percent.ticks) texts.push_back(t.text);
    EXPECT_EQ(texts, (std::vector<QString>{"0%", "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%",
                                           "100%"}));
    // Scale 2 has no percent form.
    const ScaleGeometry second = LayoutScale(ScaleSide::Right, QSize(50, 544), s, 0);
    EXPECT_EQ(second.ticks.front().text, QStringLiteral("0.00"));
    EXPECT_EQ(second.ticks.back().text, QStringLiteral("100.00"));

    s.scale1Mode = 1;
    s.scale1Low = -2.5f;
    s.scale1High = 2.5f;
    s.valueGridCount = 2;
    const ScaleGeometry value = LayoutScale(ScaleSide::Left, QSize(50, 544), s, 0);
    EXPECT_EQ(value.ticks[1].text, QStringLiteral("0.00"));
    EXPECT_EQ(value.ticks[0].text, QStringLiteral("-2.50"));
    s.scale1Vacuum = 1;
    s.scale1Low = -5;
    s.scale1High = 1;
    const ScaleGeometry vacuum = LayoutScale(ScaleSide::Left, QSize(50, 544), s, 0);
    EXPECT_EQ(vacuum.ticks[0].text, QStringLiteral("1.0E-5"));
    EXPECT_EQ(vacuum.ticks[2].text, QStringLiteral("1.0E+1"));
}

TEST(ScaleLabelsTest, TicksFontAndBoxesBySide) {
    CurveDisplaySettings s = DefaultCurveSettings();
    SetField(s.scale1Unit, u"℃");
    const ScaleGeometry left = LayoutScale(ScaleSide::Left, QSize(50, 544), s, 0);
    EXPECT_EQ(left.tickLength, 8);
    EXPECT_EQ(left.TickStart(), 42);
    EXPECT_EQ(left.TickEnd(), 50);
    EXPECT_EQ(left.fontPixels, 12);
    EXPECT_EQ(left.fontFace, QStringLiteral("simsun"));
    EXPECT_EQ(left.LabelBox(100), EdgeRect(0, 94, 42, 106));
    EXPECT_EQ(left.unitBox, EdgeRect(0, 514, 50, 544));
    EXPECT_EQ(left.unit, QStringLiteral("℃"));
    const ScaleGeometry right = LayoutScale(ScaleSide::Right, QSize(50, 544), s, 0);
    EXPECT_EQ(right.TickStart(), 0);
    EXPECT_EQ(right.TickEnd(), 8);
    EXPECT_EQ(right.LabelBox(100), EdgeRect(8, 94, 50, 106));
    EXPECT_TRUE(right.unit.isEmpty());
    // The Russian interface: "Arial" at 1.2 times the height.
    const ScaleGeometry russian = LayoutScale(ScaleSide::Left, QSize(50, 544), s, 3);
    EXPECT_EQ(russian.fontPixels, 14);
    EXPECT_EQ(russian.fontFace, QStringLiteral("Arial"));
}

// A grid finer than the band's rows keeps one tick per row, both ends labelled, and stays quick.
TEST(ScaleLabelsTest, DivisionsBeyondTheRowsStayBounded) {
    const ValueBand band = ValueBand::OnScreen(544);
    std::vector<ScaleTick> ticks = ScaleTicks(band, 2'000'000'000, 0, 100, true, false);
    ASSERT_LE(ticks.size(), size_t(band.bottom - band.top + 2));
    EXPECT_EQ(ticks.front().y, band.bottom);
    EXPECT_EQ(ticks.back().y, band.top);
    EXPECT_EQ(ticks.back().text, QStringLiteral("100%"));
    for (size_t i = 1; i + 1 < ticks.size(); ++i) EXPECT_LT(ticks[i].y, ticks[i - 1].y);
    EXPECT_EQ(DivisionRows(band, 0).size(), 2u);  // at least one division
}

// ---- Time axis --------------------------------------------------------------------------------

struct TimeColumnCase {
    const char* name;
    int width;
    int count;
    std::vector<int> xs;
    std::vector<int> labelled;
};

void PrintTo(const TimeColumnCase& c, std::ostream* os) { *os << c.name; }

std::vector<int> Range(int from, int to, int step) {
    std::vector<int> v;
    for (int x = from; x <= to; x += step) v.push_back(x);
    return v;
}

class ScreenTimeGrid : public ::testing::TestWithParam<TimeColumnCase> {};

TEST_P(ScreenTimeGrid, ColumnsAndLabels) {
    const TimeColumnCase& c = GetParam();
    std::vector<int> xs, labelled;
    for (const TimeColumn& column : ScreenTimeColumns(c.width, c.count)) {
        xs.push_back(column.x);
        if (column.labelled) labelled.push_back(column.x);
    }
    EXPECT_EQ(xs, c.xs);
    EXPECT_EQ(labelled, c.labelled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenTimeGrid,
    ::testing::Values(TimeColumnCase{"thousandPixels", 1000, 20, Range(50, 950, 50), Range(50, 950, 50)},
                      // s = 20: the line at 20 is too near the start for a label; then every third.
                      // The column at 380 lies within 24 pixels of the right edge: nothing there.
                      TimeColumnCase{"fourHundredPixels", 400, 20, Range(20, 360, 20), Range(40, 340, 60)},
                      // s = round(41.4) = 41: the tenth column, at 410, is 4 pixels from the edge.
                      TimeColumnCase{"nearTheRightEdge", 414, 10, Range(41, 369, 41), Range(41, 369, 82)},
                      TimeColumnCase{"noDivisions", 400, 0, {}, {}},
                      // More divisions than pixels: every column on x = 0, one line without a label.
                      TimeColumnCase{"finerThanPixels", 400, 2'000'000'000, {0}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimeAxisTest, PaperColumnsAreNotRounded) {
    std::vector<int> xs, labelled;
    for (const TimeColumn& c : PaperTimeColumns(1000, 30, 40)) {
        xs.push_back(c.x);
        if (c.labelled) labelled.push_back(c.x);
    }
    ASSERT_EQ(xs.size(), 28u);  // the 29th, at 966, lies within half a label of the edge
    EXPECT_EQ(xs[0], 33);  // trunc(1000 / 30)
    EXPECT_EQ(xs[1], 66);
    EXPECT_EQ(labelled.front(), 66);  // 33 is not more than 40 from the start
    EXPECT_LT(PaperTimeColumns(100, 1'000'000'000, 5).size(), 101u);
}

TEST(TimeAxisTest, DateAndTimeTexts) {
    const int64_t t = 1709597229;  // 2024-03-05 08:07:09 in Shanghai
    EXPECT_EQ(TimeAxisDateText(t), QStringLiteral("24-03-05"));
    EXPECT_EQ(TimeAxisClockText(t), QStringLiteral("08:07:09"));
}

// ---- Columns and samples ----------------------------------------------------------------------

struct PlotColumnsCase {
    const char* name;
    uint32_t span;
    int width;
    int step;
    std::vector<int> columns;
    std::vector<uint32_t> samples;  // sample of each column, from the window's first
};

void PrintTo(const PlotColumnsCase& c, std::ostream* os) { *os << c.name; }

class PlotColumns : public ::testing::TestWithParam<PlotColumnsCase> {};

TEST_P(PlotColumns, ColumnsDrawnAndTheirSamples) {
    const PlotColumnsCase& c = GetParam();
    const SampleNumber first = 999'000'000;
    const ColumnMapping mapping{first, first + c.span, c.width};
    const int step = PlotColumnStep(mapping, c.step);
    std::vector<int> columns;
    std::vector<uint32_t> samples;
    for (int x = 0; x >= 0; x = NextPlotColumn(x, step, c.width)) {
        columns.push_back(x);
        samples.push_back(mapping.SampleAt(x) - first);
    }
    if (!c.columns.empty()) {
        EXPECT_EQ(columns, c.columns);
    }
    EXPECT_EQ(samples, c.samples);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlotColumns,
    ::testing::Values(PlotColumnsCase{"threeSamplesOnSixHundred", 3, 600, 1, {0, 200, 400, 599}, {0, 1, 2, 3}},
                      PlotColumnsCase{"noSampleSpan", 0, 600, 1, {0, 599}, {0, 0}},
                      PlotColumnsCase{"panEveryFifthColumn", 100000, 12, 5, {0, 5, 10, 11}, {0, 41667, 83334, 100000}},
                      PlotColumnsCase{"dragEveryTenthColumn", 100000, 12, 10, {0, 10, 11}, {0, 83334, 100000}},
                      // Fewer samples than pixels: the drag step does not apply.
                      PlotColumnsCase{"spreadWhileDragging", 4, 8, 10, {0, 2, 4, 6, 7}, {0, 1, 2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColumnMappingTest, StaysInsideTheWindow) {
    const ColumnMapping large{1000, 1000 + 9'999'999, 1866};
    EXPECT_EQ(large.SampleAt(0), 1000u);
    EXPECT_EQ(large.SampleAt(1865), 1000u + 9'999'999);
    EXPECT_EQ(large.SampleAt(1866), 1000u + 9'999'999);  // the cursor may stand on the right edge
    for (int x = 1; x < 1866; ++x) ASSERT_GE(large.SampleAt(x), large.SampleAt(x - 1));
    // A window whose end lies before its start shows its start.
    const ColumnMapping inverted{500, 400, 100};
    EXPECT_EQ(inverted.SampleAt(0), 500u);
    EXPECT_EQ(inverted.SampleAt(99), 500u);
    EXPECT_EQ(PlotColumnStep(inverted, 1), 100);
}

// The column holding a sample, checked against the ranges the mapping gives each column.
TEST(ColumnMappingTest, ScreenRuleGivesTheFirstColumnWhoseRangeHoldsASample) {
    struct Window {
        SampleNumber first, last;
        int width;
    };
    for (Window w : {Window{100, 102, 600}, Window{0, 9999, 640}, Window{7, 7, 50}, Window{0, 600, 601}}) {
        const ColumnMapping mapping{w.first, w.last, w.width};
        auto start = [&](int k) {  // column k's start; the column before the last ends past the last sample
            return k >= w.width - 1 ? uint64_t(w.last) + 1 : uint64_t(mapping.SampleAt(k));
        };
        for (SampleNumber n = w.first; n <= w.last + 1; ++n) {
            int expected = -1;
            for (int x = 0; x < w.width - 1 && expected < 0; ++x)
                if (start(x) <= n && n < start(x + 1)) expected = x;
            ASSERT_EQ(mapping.ColumnReaching(n, {}), expected)
                << w.first << ".." << w.last << " on " << w.width << ": " << n;
        }
        EXPECT_EQ(mapping.ColumnReaching(w.first - 1, {}), w.first ? -1 : mapping.ColumnReaching(w.first - 1, {}));
    }
    // Three samples on 600 pixels stand where the plot draws them; the last one in the column
    // before the last, the only one whose range reaches it.
    const ColumnMapping three{100, 102, 600};
    EXPECT_EQ(three.ColumnReaching(100, {}), 199);
    EXPECT_EQ(three.ColumnReaching(101, {}), 399);
    EXPECT_EQ(three.ColumnReaching(102, {}), 598);
    EXPECT_EQ(three.ColumnReaching(103, {}), -1);
    EXPECT_EQ(ColumnMapping({100, 102, 1}).ColumnReaching(100, {}), -1);
}

// The printed page's search (the columns its curves are drawn at, each reaching the next one's
// first sample) against the ranges the mapping gives those columns; the screen's rule is its
// first row.
TEST(ColumnMappingTest, ColumnReachingASampleLooksOnlyAtTheDrawnColumns) {
    struct Case {
        SampleNumber first, last;
        int width;
        LabelColumnRule rule;
    };
    const Case cases[] = {{100, 102, 600, {1, false}}, {100, 102, 600, {300, true}}, {0, 9999, 640, {1, true}},
                          {0, 600, 601, {1, true}},     {7, 7, 50, {50, true}},      {0, 99, 600, {6, true}},
                          {0, 5000, 333, {3, false}},   {0, 5000, 333, {1, true}}};
    for (const Case& c : cases) {
        const ColumnMapping mapping{c.first, c.last, c.width};
        auto start = [&](int k) { return k >= c.width - 1 ? uint64_t(c.last) + 1 : uint64_t(mapping.SampleAt(k)); };
        for (SampleNumber n = c.first; n <= c.last + 1; ++n) {
            int expected = -1;
            for (int x = 0; x < c.width - 1 && expected < 0 && n <= c.last; x += c.rule.step) {
                const uint64_t next = start(x + c.rule.step);
                if (start(x) <= n && (c.rule.includeNextStart ? n <= next : n < next)) expected = x;
            }
            ASSERT_EQ(mapping.ColumnReaching(n, c.rule), expected)
                << c.first << ".." << c.last << " on " << c.width << " every " << c.rule.step << ": " << n;
        }
    }
    // Three samples on a 600-pixel page, drawn at columns 0 and 300: the middle sample is column
    // 300's first, which column 0 reaches too; the screen puts each sample where its range ends.
    const ColumnMapping three{100, 102, 600};
    EXPECT_EQ(three.ColumnReaching(100, {300, true}), 0);
    EXPECT_EQ(three.ColumnReaching(101, {300, true}), 0);
    EXPECT_EQ(three.ColumnReaching(102, {300, true}), 300);
    EXPECT_EQ(three.ColumnReaching(103, {300, true}), -1);  // past the window
    EXPECT_EQ(three.ColumnReaching(101, {}), 399);
    EXPECT_EQ(three.ColumnReaching(101, {}), 399);
}

// A label's column: the sample its time gives, a time in a gap taking the next run's first
// sample; none before the view's first sample or after the recording.
TEST(ColumnMappingTest, LabelColumnTakesTheNextSampleOfATimeInAGap) {
    const int64_t t0 = 1'700'000'000;
    HistoryStore store;
    // Samples s0 … s0 + 49 from t0, s0 + 50 … s0 + 99 from t0 + 1000, every 10 s.
    test::BuildStore(store, {{8000, t0 + 1000, 50, 10}, {0, t0, 50, 10}}, t0, t0 + 1490);
    const SampleNumber s0 = SampleNumber(store.FirstSample());
    const ColumnMapping whole{s0, s0 + 99, 1000};  // sample s0 + n from column 10 × n
    const ColumnMapping later{s0 + 50, s0 + 99, 1000};
    struct Case {
        const char* name;
        const ColumnMapping& mapping;
        int64_t time;
        int column;
    };
    const Case cases[] = {
        {"a sample's time", whole, t0 + 200, 209},
        {"nearer the next sample", whole, t0 + 207, 219},
        {"in the gap", whole, t0 + 700, 509},
        {"the recording's last time", whole, t0 + 1490, 998},
        {"after the recording", whole, t0 + 1500, -1},
        {"before the view", later, t0 + 200, -1},
        {"in the gap before the view", later, t0 + 700, 19},
    };
    for (const Case& c : cases) EXPECT_EQ(LabelColumn(store, c.mapping, c.time), c.column) << c.name;
}

// ---- Marker, zones, readout -------------------------------------------------------------------

TEST(MarkerTest, RectangleTruncatesItsEdges) {
    EXPECT_EQ(MarkerRect(10.7f, 100.2f, 50), EdgeRect(10, 3, 100, 47));
}

TEST(HitTestTest, ZonesByArea) {
    const CurveAreas areas = LayoutCurveAreas(QSize(800, 600), true);
    const float left = 100.6f, right = 300.9f;  // band pixels 100 … 299
    struct {
        QPoint point;
        HitZone zone;
    } const cases[] = {
        {{2 + 50, 20}, ZoneOverview},  {{2 + 100, 20}, ZoneMarker}, {{2 + 299, 51}, ZoneMarker},
        {{2 + 300, 20}, ZoneOverview}, {{1, 20}, ZoneNone},         {{2, 54}, ZoneScale},
        {{53, 300}, ZoneNone},         {{54, 54}, ZonePlot},        {{745, 597}, ZonePlot},
        {{746, 300}, ZoneNone},        {{760, 300}, ZoneNone},      {{400, 598}, ZoneNone},
    };
    for (const auto& c : cases) EXPECT_EQ(HitTest(areas, left, right, c.point), c.zone) << c.point.x() << "," << c.point.y();
}

TEST(ReadoutGeometryTest, ColumnsRowsAndCells) {
    ReadoutFlip flip;
    const ReadoutGeometry five = PlaceReadout(QPoint(100, 50), 5, QSize(700, 500), flip);
    EXPECT_EQ(five.columns, 1);
    EXPECT_EQ(five.columnWidth, 190);
    EXPECT_EQ(five.box, QRect(101, 50, 190, 6 * 18));
    EXPECT_EQ(five.Cell(4), QRect(101, 50 + 5 * 18, 190, 18));

    const ReadoutGeometry twenty = PlaceReadout(QPoint(100, 50), 20, QSize(700, 500), flip);
    EXPECT_EQ(twenty.columns, 2);
    EXPECT_EQ(twenty.rows, 16);
    EXPECT_EQ(twenty.columnWidth, 100);
    EXPECT_EQ(twenty.box, QRect(101, 50, 200, 17 * 18));
    EXPECT_EQ(twenty.Cell(16), QRect(201, 68, 100, 18));  // the 17th entry heads the second column
    EXPECT_EQ(twenty.Cell(19), QRect(201, 68 + 3 * 18, 100, 18));
}

// The box flips to the other side once it would reach an edge, and back only at the far edge.
TEST(ReadoutGeometryTest, FlipsWithHysteresis) {
    ReadoutFlip flip;
    const QSize plot(600, 400);
    struct Step {
        QPoint point;
        int boxLeft, boxTop;
        bool flippedLeft, flippedAbove;  // for the next box
    } const steps[] = {
        {{400, 100}, 401, 100, false, false},
        {{409, 100}, 410, 100, true, false},   // reaches the right edge: the next box flips
        {{409, 100}, 218, 100, true, false},
        {{300, 100}, 109, 100, true, false},   // still left of the cursor
        {{191, 100}, 0, 100, false, false},    // touches the left edge: back to the right
        {{191, 100}, 192, 100, false, false},
        {{191, 363}, 192, 292, false, true},   // into the bottom 37 rows: the next box goes above;
                                               // this one is raised to stay inside
        {{191, 300}, 192, 192, false, true},
        {{191, 115}, 192, 7, false, true},
        {{191, 7}, 192, 0, false, false},      // its bottom reaches the top 7 rows: back below;
                                               // this one is lowered to stay inside
        {{191, 7}, 192, 7, false, false},
    };
    for (const Step& s : steps) {
        const ReadoutGeometry g = PlaceReadout(s.point, 5, plot, flip);
        EXPECT_EQ(g.box.left(), s.boxLeft) << s.point.x() << "," << s.point.y();
        EXPECT_EQ(g.box.top(), s.boxTop) << s.point.x() << "," << s.point.y();
        EXPECT_EQ(flip.left, s.flippedLeft) << s.point.x() << "," << s.point.y();
        EXPECT_EQ(flip.above, s.flippedAbove) << s.point.x() << "," << s.point.y();
    }
    EXPECT_TRUE(OverTimeLabels(371, 400));
    EXPECT_FALSE(OverTimeLabels(370, 400));
}

// A box the flip rule would put past an edge of the plot goes to the other side of the cursor
// line and is raised or lowered, so it lies wholly inside the plot beside the line.
struct EdgeCase {
    const char* name;
    QPoint cursor;
    ReadoutFlip flip;  // as the previous box left it
    int channels;
    QPoint boxAt;
};

class ReadoutAtTheEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(ReadoutAtTheEdges, StaysInsideThePlotBesideTheCursorLine) {
    const EdgeCase& e = GetParam();
    const QSize plot(600, 400);
    ReadoutFlip flip = e.flip;
    const ReadoutGeometry g = PlaceReadout(e.cursor, e.channels, plot, flip);
    EXPECT_EQ(g.box.topLeft(), e.boxAt);
    EXPECT_TRUE(QRect(QPoint(0, 0), plot).contains(g.box)) << g.box.x() << "," << g.box.y();
    EXPECT_TRUE(g.box.right() < e.cursor.x() || g.box.left() > e.cursor.x());
}

// 16 channels: 190 × 306; 20 channels: 200 × 306; 5 channels: 190 × 108.
INSTANTIATE_TEST_SUITE_P(Edges, ReadoutAtTheEdges,
                         ::testing::Values(EdgeCase{"fits", {100, 50}, {}, 16, {101, 50}},
                                           EdgeCase{"right", {590, 50}, {}, 16, {399, 50}},
                                           EdgeCase{"rightTwoColumns", {500, 50}, {}, 20, {299, 50}},
                                           EdgeCase{"left", {10, 50}, {true, false}, 16, {11, 50}},
                                           EdgeCase{"bottom", {100, 360}, {}, 16, {101, 94}},
                                           EdgeCase{"top", {100, 20}, {false, true}, 5, {101, 0}},
                                           EdgeCase{"bottomRight", {590, 360}, {}, 16, {399, 94}},
                                           EdgeCase{"topLeft", {10, 20}, {true, true}, 16, {11, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plot smaller than the box: the box's top-left corner stays in the plot.
TEST(ReadoutGeometryTest, BoxLargerThanThePlotStartsAtItsCorner) {
    ReadoutFlip flip;
    EXPECT_EQ(PlaceReadout(QPoint(100, 60), 16, QSize(150, 100), flip).box.topLeft(), QPoint(0, 0));
}

}  // namespace
}  // namespace qrb
