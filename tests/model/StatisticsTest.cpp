// Peak, valley and average over a time span on the recording interval's grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "model/Statistics.h"
#include "model/TableCells.h"
#include "tests/fixtures/RecordFixtures.h"

namespace qrb {
namespace {

using test::RawRecords;

// Base second of every recording here; with a one-second interval, T0 + n is the time of record n.
constexpr int64_t T0 = 1'700'000'000;

// Record k holds 10·(k + 1) in channel 0 and 10·(k + 1) + 1 in channel 1.
RawRecords Ramp(int count) {
    RawRecords records;
    // Rising values make the first step the valley and the last the peak, and the two channels
    // differ by one so their rows can be told apart; eleven records give 10 … 110 in channel 0,
    // summing to 660.
    for (int k = 0; k < count; ++k) records.push_back({int16_t(10 * (k + 1)), int16_t(10 * (k + 1) + 1)});
    return records;
}

// Runs the whole span in one slice: an unlimited step budget must finish it, which Advance reports
// by returning true.
StatisticsRun Finished(const Recording& r, int64_t start, int64_t end,
                       StatisticsRun::Channels channels = StatisticsRun::Channels::Shown) {
    StatisticsRun run(r, start, end, channels);
    EXPECT_TRUE(run.Advance(UINT64_MAX));
    return run;
}

class Statistics : public ::testing::Test {
protected:
    test::TempDir dir;
    Recording r;
};

TEST_F(Statistics, GridStepsAndDivisor) {
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, Ramp(11), T0, 1));
    struct Case {
        const char* name;
        int64_t start, end;
        uint64_t steps;
        int64_t divisor;
        double sum, peak, valley;
        uint64_t samples;
    };
    // Steps count every grid point from start to end inclusive, but the divisor comes from the
    // span alone, (end − start) / interval + 1: −5 / 1 + 1 = −4 when the end comes first, and 1
    // for an instant that finds no sample and whose sum stays 0.
    const Case cases[] = {
        {"ten seconds at 1 s", T0, T0 + 10, 11, 11, 660, 110, 10, 11},
        {"start equals end", T0 + 3, T0 + 3, 1, 1, 40, 40, 40, 1},
        {"an instant in no run", T0 - 5, T0 - 5, 1, 1, 0, 0, 0, 0},
        {"end before start", T0 + 5, T0, 0, -4, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        StatisticsRun run = Finished(r, c.start, c.end);
        EXPECT_EQ(run.StepsTaken(), c.steps) << c.name;
        EXPECT_EQ(run.AverageDivisor(), c.divisor) << c.name;
        ASSERT_EQ(run.Results().size(), 2u);
        EXPECT_EQ(run.StepsWithSample(), c.samples) << c.name;
        EXPECT_EQ(run.Results()[0].sum, c.sum) << c.name;
        // Peak and valley are compared only when a step found a sample.
        if (c.samples > 0) {
            EXPECT_EQ(run.Results()[0].peak, c.peak) << c.name;
            EXPECT_EQ(run.Results()[0].valley, c.valley) << c.name;
        }
        // Progress ends at 100 even for spans that took no step.
        EXPECT_EQ(run.Progress(), 100) << c.name;
    }
}

TEST_F(Statistics, RowTextsInChannelDecimals) {
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, Ramp(11), T0, 1));
    // Decimals scale the raw value only for display: channel 1's raw 11 … 111 sum to 671, and 671
    // / 11 = 61 is shown as 6.1, while channel 0 keeps no decimals.
    r.channels[1].decimals = 1;
    std::vector<StatisticsRowTexts> rows = Finished(r, T0, T0 + 10).RowTexts();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].tag, "CH1");
    EXPECT_EQ(rows[0].peak, "110");
    EXPECT_EQ(rows[0].valley, "10");
    EXPECT_EQ(rows[0].average, "60");
    EXPECT_EQ(rows[1].tag, "CH2");
    EXPECT_EQ(rows[1].peak, "11.1");  // raw 111 at one decimal
    EXPECT_EQ(rows[1].valley, "1.1");
    EXPECT_EQ(rows[1].average, "6.1");
}

// No step, or no step that found a sample: "---" in all three columns.
TEST_F(Statistics, ChannelsWithoutSamplesShowDashes) {
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, Ramp(11), T0, 1));
    r.channels[1].decimals = 2;
    const StatisticsRowTexts dashes{"CH1", kUndecodableText, kUndecodableText, kUndecodableText};
    // The spans are an end before its start, a span after the last record and one before the
    // first; start − T0 names the failing case, and channel 1's decimals must not change the
    // dashes.
    for (auto [start, end] : {std::pair(T0 + 1, T0), std::pair(T0 + 20, T0 + 30), std::pair(T0 - 9, T0 - 1)}) {
        std::vector<StatisticsRowTexts> rows = Finished(r, start, end).RowTexts();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].peak, dashes.peak) << start - T0;
        EXPECT_EQ(rows[0].valley, dashes.valley) << start - T0;
        EXPECT_EQ(rows[0].average, dashes.average) << start - T0;
        EXPECT_EQ(rows[1].average, dashes.average) << start - T0;
    }
}

// Steps at start + ⌊k · 0.5⌋: 0, 0, 1, 1, 2, 2, 3, 3, each the record nearest its second.
TEST_F(Statistics, HalfSecondIntervalTakesEightValuesAndDividesBySeven) {
    // Seven records at 0.5 s cover T0 … T0+3, but only those at whole seconds (records 0, 2, 4 and
    // 6, holding 10, 30, 50 and 70) are looked up, each by two steps, so the sum is 320, while the
    // divisor is 3 / 0.5 + 1 = 7 rather than the 8 steps.
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, Ramp(7), T0, 0.5));
    StatisticsRun run = Finished(r, T0, T0 + 3);
    EXPECT_EQ(run.StepsTaken(), 8u);
    EXPECT_EQ(run.AverageDivisor(), 7);
    EXPECT_EQ(run.Results()[0].sum, 2.0 * (10 + 30 + 50 + 70));
    EXPECT_EQ(run.RowTexts()[0].average, "46");  // 320 / 7 = 45.71
}

TEST_F(Statistics, StepsInAGapAddNothing) {
    // Records at T0 … T0+4 and T0+10 … T0+14; nothing from T0+5 to T0+9.
    RawRecords records = Ramp(10);
    // Segments are listed newest first; the first field is a byte offset into the records, four
    // bytes per record of two 16-bit channels, so the later stretch starts at record 5.
    ASSERT_TRUE(test::OpenRecords(r, dir, records, {{5 * 4, T0 + 10, 5, 1}, {0, T0, 5, 1}}, T0, T0 + 14));
    StatisticsRun run = Finished(r, T0, T0 + 14);
    EXPECT_EQ(run.StepsTaken(), 15u);
    // Steps at T0+5 … T0+9 land in no segment and count neither in the sum nor in the divisor.
    EXPECT_EQ(run.StepsInNoRun(), 5u);
    EXPECT_EQ(run.Results()[0].sum, 550);  // 10 … 100
    EXPECT_EQ(run.Results()[0].peak, 100);
    EXPECT_EQ(run.Results()[0].valley, 10);
    EXPECT_EQ(run.SampleDivisor(), 10);      // 15 less the five steps in the gap
    EXPECT_EQ(run.RowTexts()[0].average, "55");
}

// Computed on the exponent clamped into the range, shown as 10 raised to it: the average is the
// geometric mean.
TEST_F(Statistics, LogChannelShowsPowersOfTen) {
    // With two decimals the raw values read as exponents −3, −1, 2 and 9.
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, {{-300}, {-100}, {200}, {900}}, T0, 1));
    r.channels[0].logScale = 1;
    r.channels[0].decimals = 2;
    r.channels[0].rangeLow = -4;
    r.channels[0].rangeHigh = 2;
    StatisticsRowTexts row = Finished(r, T0, T0 + 1).RowTexts().at(0);
    // Over the first two seconds, peak and valley are 10^−1 and 10^−3, and the average exponent is
    // (−3 + −1) / 2 = −2.
    EXPECT_EQ(row.peak, "1.0E-1");
    EXPECT_EQ(row.valley, "1.0E-3");
    EXPECT_EQ(row.average, "1.0E-2");
    row = Finished(r, T0 + 2, T0 + 3).RowTexts().at(0);
    EXPECT_EQ(row.peak, "1.0E+2");  // 9.00 held to the range's top, 2
    // Both 2 and the clamped 9 give exponent 2, so the average is 10^2 as well.
    EXPECT_EQ(row.average, "1.0E+2");
}

// ---- Against a brute-force computation --------------------------------------------------------

// Stretches of records written every `interval` seconds from `start`, oldest first. Record k of
// the recording holds Linear(k) in channel 0 and Exponent(k) in channel 1, a log channel (two
// decimals, range −4 … 2, so that the first and last exponents are clamped).
struct Stretch {
    int64_t start;
    uint32_t count;
    double interval;
};
using Layout = std::vector<Stretch>;

int16_t Linear(size_t k) { return int16_t(10 * (k + 1)); }
// Record 0 reads −4.50, below the range's −4, and each record climbs by 0.75, so record 9 already
// reads 2.25, above the range's top.
int16_t Exponent(size_t k) { return int16_t(-450 + 75 * int(k)); }

const Layout kGapAt1s = {{T0, 5, 1}, {T0 + 10, 5, 1}};            // nothing from T0+5 to T0+9
const Layout kGapAtHalfSecond = {{T0, 7, 0.5}, {T0 + 6, 5, 0.5}};  // nothing from T0+3.5 to T0+5.5

bool OpenLayout(Recording& r, const test::TempDir& dir, const Layout& layout) {
    RawRecords records;
    std::vector<test::SegmentSpec> segments;  // newest first
    int64_t last = 0;
    for (const Stretch& s : layout) {
        // Each stretch goes to the front so that segments end up newest first; its byte offset
        // counts four bytes for every record written before it.
        segments.insert(segments.begin(), {uint32_t(records.size() * 4), s.start, s.count, s.interval});
        // Indices run on across stretches, so record k of the recording holds Linear(k) and
        // Exponent(k) whichever stretch it falls in.
        for (uint32_t i = 0; i < s.count; ++i) records.push_back({Linear(records.size()), Exponent(records.size())});
        // The last record's time, truncated to a whole second; only the final stretch's value
        // survives the loop, e.g. T0 + 6 + int(4 · 0.5) = T0 + 8 for the half-second layout.
        last = s.start + int64_t(double(s.count - 1) * s.interval);
    }
    if (!test::OpenRecords(r, dir, records, segments, layout.front().start, last)) return false;
    // Channel 1 becomes the log channel, with the same range that ValuesAtSeconds clamps to.
    r.channels[1].logScale = 1;
    r.channels[1].decimals = 2;
    r.channels[1].rangeLow = -4;
    r.channels[1].rangeHigh = 2;
    return true;
}

// What each channel is at a whole second, read off the layout: the record written at that second.
std::map<int64_t, std::array<double, 2>> ValuesAtSeconds(const Layout& layout) {
    std::map<int64_t, std::array<double, 2>> values;
    size_t k = 0;
    for (const Stretch& s : layout) {
        for (uint32_t i = 0; i < s.count; ++i, ++k) {
            const double time = double(s.start) + i * s.interval;
            // Records between whole seconds are left out, since grid steps are whole seconds and
            // never land on them; a 0.5 s stretch contributes every other record.
            if (time == std::floor(time))
                values[int64_t(time)] = {double(Linear(k)), std::clamp(Exponent(k) / 100.0, -4.0, 2.0)};
        }
    }
    return values;
}

// Every grid step looked up in the layout's seconds; the texts as the list shows them.
std::vector<StatisticsRowTexts> BruteForceRows(const Layout& layout, int64_t start, int64_t end) {
    const auto values = ValuesAtSeconds(layout);
    const double interval = layout.front().interval;
    std::array<double, 2> sum{}, peak{-INFINITY, -INFINITY}, valley{INFINITY, INFINITY};
    int64_t steps = 0, found = 0;
    for (int64_t k = 0;; ++k) {
        // Truncating k · interval keeps steps on whole seconds: at 0.5 s, k = 0 … 7 give offsets
        // 0, 0, 1, 1, 2, 2, 3, 3.
        const int64_t t = start + int64_t(double(k) * interval);
        // An end before the start breaks at once, leaving zero steps and no sample.
        if (t > end) break;
        ++steps;
        auto at = values.find(t);
        if (at == values.end()) continue;
        ++found;
        for (size_t c = 0; c < 2; ++c) {
            sum[c] += at->second[c];
            peak[c] = std::max(peak[c], at->second[c]);
            valley[c] = std::min(valley[c], at->second[c]);
        }
    }
    // The span's step count less the steps that found no value; acrossTheGap gives 14 + 1 − 5 =
    // 10, the SampleDivisor of StepsInAGapAddNothing.
    int64_t divisor = int64_t(double(end - start) / interval) + 1 - (steps - found);
    // A count below one falls back to the found count; in endBeforeStart −4 becomes 0, and those
    // rows are dashes anyway.
    if (divisor < 1) divisor = found;
    auto text = [](size_t c, double v) {
        // Going through float first gives the single-precision value the list shows, as
        // AverageTextGoesThroughSinglePrecision checks.
        const double shown = double(float(v));
        return c == 0 ? FormatFixed(shown, 0) : FormatExponential(std::pow(10.0, shown));
    };
    std::vector<StatisticsRowTexts> rows;
    for (size_t c = 0; c < 2; ++c) {
        const std::string tag = "CH" + std::to_string(c + 1);
        // When no step found a value, both rows show dashes in all three columns, as the run shows
        // them.
        if (found == 0) rows.push_back({tag, kUndecodableText, kUndecodableText, kUndecodableText});
        else rows.push_back({tag, text(c, peak[c]), text(c, valley[c]), text(c, sum[c] / double(divisor))});
    }
    return rows;
}

struct BruteForceCase {
    const char* name;
    const Layout* layout;
    int64_t start, end;
    // Whether the run's first row should show values rather than dashes.
    bool anySample;
};

const BruteForceCase kBruteForceCases[] = {
    {"acrossTheGap", &kGapAt1s, T0, T0 + 14, true},
    {"fromInsideTheGapToAfterIt", &kGapAt1s, T0 + 7, T0 + 12, true},
    {"whollyInTheGap", &kGapAt1s, T0 + 5, T0 + 9, false},
    {"pastTheEnd", &kGapAt1s, T0 + 12, T0 + 40, true},
    {"whollyAfterTheEnd", &kGapAt1s, T0 + 15, T0 + 25, false},
    {"fromBeforeTheStart", &kGapAt1s, T0 - 5, T0 + 2, true},
    {"oneInstant", &kGapAt1s, T0 + 11, T0 + 11, true},
    {"endBeforeStart", &kGapAt1s, T0 + 5, T0, false},
    {"halfSecondWithoutAGap", &kGapAtHalfSecond, T0, T0 + 3, true},
    {"halfSecondAcrossTheGap", &kGapAtHalfSecond, T0, T0 + 8, true},
    {"halfSecondWhollyInTheGap", &kGapAtHalfSecond, T0 + 4, T0 + 5, false},
};

class StatisticsAgainstBruteForce : public ::testing::TestWithParam<BruteForceCase> {};

TEST_P(StatisticsAgainstBruteForce, RowTextsAgree) {
    const BruteForceCase& c = GetParam();
    test::TempDir dir;
    Recording r;
    // Each case writes its own recording in a fresh folder, as this parameterised test has no
    // Statistics fixture.
    ASSERT_TRUE(OpenLayout(r, dir, *c.layout));
    const std::vector<StatisticsRowTexts> expected = BruteForceRows(*c.layout, c.start, c.end);
    const std::vector<StatisticsRowTexts> rows = Finished(r, c.start, c.end).RowTexts();
    ASSERT_EQ(rows.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(rows[i].tag, expected[i].tag);
        EXPECT_EQ(rows[i].peak, expected[i].peak) << i;
        EXPECT_EQ(rows[i].valley, expected[i].valley) << i;
        EXPECT_EQ(rows[i].average, expected[i].average) << i;
    }
    // Checks the run against the case's own flag, so a run and a brute force that both show dashes
    // where values are due still fail.
    EXPECT_EQ(rows[0].peak != kUndecodableText, c.anySample);
}

// Test names come from the case names, which gtest accepts only when they are letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Spans, StatisticsAgainstBruteForce, ::testing::ValuesIn(kBruteForceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Statistics, HiddenChannelHasNoRowUnlessAllAreAsked) {
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, {{1, 2, 3}}, T0, 1));
    // Hiding channel 1 drops its row, but the other rows keep their own numbers, CH1 and CH3.
    r.channels[1].shown = 0;
    std::vector<StatisticsRowTexts> shown = Finished(r, T0, T0).RowTexts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].tag, "CH1");
    EXPECT_EQ(shown[1].tag, "CH3");
    // Channels::All ignores the shown flag and gives a row for each of the three channels.
    EXPECT_EQ(Finished(r, T0, T0, StatisticsRun::Channels::All).RowTexts().size(), 3u);
}

// 0.1 and 0.8 average 0.45000000000000001 in double precision ("0.5"), but 0.44999999 in
// single precision, which the list shows.
TEST_F(Statistics, AverageTextGoesThroughSinglePrecision) {
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, {{1}, {8}}, T0, 1));
    r.channels[0].decimals = 1;
    // Raw 1 and 8 at one decimal are 0.1 and 0.8, averaged over a divisor of 2.
    EXPECT_EQ(Finished(r, T0, T0 + 1).RowTexts().at(0).average, "0.4");
}

TEST_F(Statistics, UnusableIntervalIsRefused) {
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, Ramp(3), T0, 1));
    // Zero, negative and NaN intervals are all refused; each run is built after its interval is
    // set.
    for (double interval : {0.0, -1.0, std::nan("")}) {
        r.history.interval = interval;
        StatisticsRun run(r, T0, T0 + 2);
        EXPECT_FALSE(run.HasUsableInterval()) << interval;
        // A refused interval still finishes at once, taking no step.
        EXPECT_TRUE(run.Advance(10));
        EXPECT_EQ(run.StepsTaken(), 0u);
    }
}

TEST_F(Statistics, SlicesGoOnWhereTheyStoppedAndReportProgress) {
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, Ramp(11), T0, 1));
    StatisticsRun run(r, T0, T0 + 10);
    EXPECT_EQ(run.Progress(), 0);
    // Each Advance takes at most the given number of steps and returns false while steps remain;
    // the third call ends after the eleventh.
    EXPECT_FALSE(run.Advance(5));
    // 50 matches five of the span's ten seconds passed, not 5 of 11 steps, which would be 45.
    EXPECT_EQ(run.Progress(), 50);
    EXPECT_FALSE(run.Advance(5));
    EXPECT_TRUE(run.Advance(5));
    EXPECT_EQ(run.StepsTaken(), 11u);
    EXPECT_EQ(run.Results()[0].sum, 660);
}

// Spans far beyond any recording neither overflow nor wrap: the grid keeps advancing.
TEST_F(Statistics, FarTimesDoNotOverflow) {
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, Ramp(3), T0, 1));
    // The span INT64_MIN … INT64_MAX does not fit in int64_t, yet a 1000-step budget still stops
    // unfinished after exactly 1000 steps, with a positive divisor.
    StatisticsRun run(r, INT64_MIN, INT64_MAX);
    EXPECT_FALSE(run.Advance(1000));
    EXPECT_EQ(run.StepsTaken(), 1000u);
    EXPECT_GT(run.AverageDivisor(), 0);
    StatisticsRun wide(r, T0, T0 + (int64_t(1) << 32) + 5);  // low 32 bits of the span: 5
    // A divisor cut to 32 bits would read 6; the full span gives 2^32 + 5 + 1.
    EXPECT_EQ(wide.AverageDivisor(), (int64_t(1) << 32) + 6);
}

}  // namespace
}  // namespace qrb
