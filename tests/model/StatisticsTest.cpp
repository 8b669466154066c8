// Peak, valley and average over a time span on the recording interval's grid.
#include <gtest/gtest.h>

#include <cmath>

#include "model/Statistics.h"
#include "tests/fixtures/RecordFixtures.h"

namespace qrb {
namespace {

using test::RawRecords;

constexpr int64_t T0 = 1'700'000'000;

// Record k holds 10·(k + 1) in channel 0 and 10·(k + 1) + 1 in channel 1.
RawRecords Ramp(int count) {
    RawRecords records;
    for (int k = 0; k < count; ++k) records.push_back({int16_t(10 * (k + 1)), int16_t(10 * (k + 1) + 1)});
    return records;
}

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
    };
    const Case cases[] = {
        {"ten seconds at 1 s", T0, T0 + 10, 11, 11, 660, 110, 10},
        {"start equals end", T0 + 3, T0 + 3, 1, 1, 40, 40, 40},
        {"an instant in no run", T0 - 5, T0 - 5, 1, 1, 0, 0, 0},
        {"end before start", T0 + 5, T0, 0, -4, 0, kStatisticsPeakStart, kStatisticsValleyStart},
    };
    for (const Case& c : cases) {
        StatisticsRun run = Finished(r, c.start, c.end);
        EXPECT_EQ(run.StepsTaken(), c.steps) << c.name;
        EXPECT_EQ(run.AverageDivisor(), c.divisor) << c.name;
        ASSERT_EQ(run.Results().size(), 2u);
        EXPECT_EQ(run.Results()[0].sum, c.sum) << c.name;
        EXPECT_EQ(run.Results()[0].peak, c.peak) << c.name;
        EXPECT_EQ(run.Results()[0].valley, c.valley) << c.name;
        EXPECT_EQ(run.Progress(), 100) << c.name;
    }
}

TEST_F(Statistics, RowTextsInChannelDecimals) {
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, Ramp(11), T0, 1));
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

TEST_F(Statistics, EndBeforeStartShowsTheStartingValuesAndNoAverage) {
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, Ramp(11), T0, 1));
    r.channels[1].decimals = 2;
    std::vector<StatisticsRowTexts> rows = Finished(r, T0 + 1, T0).RowTexts();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].peak, "-2000000");
    EXPECT_EQ(rows[0].valley, "2000000");
    EXPECT_EQ(rows[0].average, "");  // divisor ⌊−1 / 1⌋ + 1 = 0
    EXPECT_EQ(rows[1].peak, "-2000000.00");
    EXPECT_EQ(rows[1].valley, "2000000.00");
}

// Steps at start + ⌊k · 0.5⌋: 0, 0, 1, 1, 2, 2, 3, 3, each the record nearest its second.
TEST_F(Statistics, HalfSecondIntervalTakesEightValuesAndDividesBySeven) {
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, Ramp(7), T0, 0.5));
    StatisticsRun run = Finished(r, T0, T0 + 3);
    EXPECT_EQ(run.StepsTaken(), 8u);
    EXPECT_EQ(run.AverageDivisor(), 7);
    EXPECT_EQ(run.Results()[0].sum, 2.0 * (10 + 30 + 50 + 70));
    EXPECT_EQ(run.RowTexts()[0].average, "46");  // 320 / 7 = 45.71
}

TEST_F(Statistics, StepsInAGapCountZero) {
    // Records at T0 … T0+4 and T0+10 … T0+14; nothing from T0+5 to T0+9.
    RawRecords records = Ramp(10);
    ASSERT_TRUE(test::OpenRecords(r, dir, records, {{5 * 4, T0 + 10, 5, 1}, {0, T0, 5, 1}}, T0, T0 + 14));
    StatisticsRun run = Finished(r, T0, T0 + 14);
    EXPECT_EQ(run.StepsTaken(), 15u);
    EXPECT_EQ(run.Results()[0].sum, 550);  // 10 … 100, with five zeros between
    EXPECT_EQ(run.Results()[0].peak, 100);
    EXPECT_EQ(run.Results()[0].valley, 0);
    EXPECT_EQ(run.RowTexts()[0].average, "37");  // 550 / 15
}

TEST_F(Statistics, LogChannelOnItsExponent) {
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, {{-300}, {-100}}, T0, 1));
    r.channels[0].logScale = 1;
    r.channels[0].decimals = 2;
    r.channels[0].rangeLow = -4;
    r.channels[0].rangeHigh = 2;
    StatisticsRowTexts row = Finished(r, T0, T0 + 1).RowTexts().at(0);
    EXPECT_EQ(row.peak, "-1.00");
    EXPECT_EQ(row.valley, "-3.00");
    EXPECT_EQ(row.average, "-2.00");
}

TEST_F(Statistics, HiddenChannelHasNoRowUnlessAllAreAsked) {
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, {{1, 2, 3}}, T0, 1));
    r.channels[1].shown = 0;
    std::vector<StatisticsRowTexts> shown = Finished(r, T0, T0).RowTexts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].tag, "CH1");
    EXPECT_EQ(shown[1].tag, "CH3");
    EXPECT_EQ(Finished(r, T0, T0, StatisticsRun::Channels::All).RowTexts().size(), 3u);
}

// 0.1 and 0.8 average 0.45000000000000001 in double precision ("0.5"), but 0.44999999 in
// single precision, which the list shows.
TEST_F(Statistics, AverageTextGoesThroughSinglePrecision) {
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, {{1}, {8}}, T0, 1));
    r.channels[0].decimals = 1;
    EXPECT_EQ(Finished(r, T0, T0 + 1).RowTexts().at(0).average, "0.4");
}

TEST_F(Statistics, UnusableIntervalIsRefused) {
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, Ramp(3), T0, 1));
    for (double interval : {0.0, -1.0, std::nan("")}) {
        r.history.interval = interval;
        StatisticsRun run(r, T0, T0 + 2);
        EXPECT_FALSE(run.HasUsableInterval()) << interval;
        EXPECT_TRUE(run.Advance(10));
        EXPECT_EQ(run.StepsTaken(), 0u);
    }
}

TEST_F(Statistics, SlicesGoOnWhereTheyStoppedAndReportProgress) {
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, Ramp(11), T0, 1));
    StatisticsRun run(r, T0, T0 + 10);
    EXPECT_EQ(run.Progress(), 0);
    EXPECT_FALSE(run.Advance(5));
    EXPECT_EQ(run.Progress(), 50);
    EXPECT_FALSE(run.Advance(5));
    EXPECT_TRUE(run.Advance(5));
    EXPECT_EQ(run.StepsTaken(), 11u);
    EXPECT_EQ(run.Results()[0].sum, 660);
}

// Spans far beyond any recording neither overflow nor wrap: the grid keeps advancing.
TEST_F(Statistics, FarTimesDoNotOverflow) {
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, Ramp(3), T0, 1));
    StatisticsRun run(r, INT64_MIN, INT64_MAX);
    EXPECT_FALSE(run.Advance(1000));
    EXPECT_EQ(run.StepsTaken(), 1000u);
    EXPECT_GT(run.AverageDivisor(), 0);
    StatisticsRun wide(r, T0, T0 + (int64_t(1) << 32) + 5);  // low 32 bits of the span: 5
    EXPECT_EQ(wide.AverageDivisor(), (int64_t(1) << 32) + 6);
}

}  // namespace
}  // namespace qrb
