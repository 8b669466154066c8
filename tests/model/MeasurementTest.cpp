// The measuring cursors' numbers against a brute-force pass over every sample: values at A and B,
// and minimum, maximum, mean and count of every sample from A to B, across a gap between runs, on
// a log channel and a clamped one, over a damaged tail of records, with A after B, for both
// recorder families, and over a long stretch that the walk counts by raw value; the same through
// the summary pyramid, whose blocks give everything but a stretch with a record that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/Measurement.h"
#include "tests/fixtures/RecordFixtures.h"

namespace qrb {
namespace {

using test::RawRecords;

constexpr int64_t T0 = 1'700'000'000;
constexpr int kChannels = 3;
constexpr uint32_t kOlder = 60, kNewer = 60;
constexpr uint32_t kUnreadableTail = 6;  // records the newer segment claims past the file's end
constexpr int64_t kNewerStart = T0 + 1000;

// Channel 0 a signed ramp, channel 1 a log channel (exponents -5.00 … -0.01), channel 2 steps
// partly outside its range (clamped).
RawRecords Records(uint32_t count) {
    RawRecords records;
    for (uint32_t k = 0; k < count; ++k)
        records.push_back({int16_t(10 * int(k) - 200), int16_t(-500 + int(k * 37 % 500)), int16_t(k % 7 * 100)});
    return records;
}

constexpr int kAllChannels[kChannels] = {0, 1, 2};

std::vector<ValueSummary> BruteForce(const Recording& r, int64_t a, int64_t b) {
    return test::EverySampleSummaries(r, a, b, kAllChannels);
}

void ExpectSameSpans(const Measurement& m, const std::vector<ValueSummary>& expected, const std::string& name) {
    ASSERT_EQ(m.channels.size(), expected.size()) << name;
    for (size_t c = 0; c < expected.size(); ++c) {
        const ValueSummary& got = m.channels[c].span;
        EXPECT_EQ(got.count, expected[c].count) << name << " channel " << c;
        if (expected[c].Empty()) continue;
        EXPECT_EQ(got.min, expected[c].min) << name << " channel " << c;
        EXPECT_EQ(got.max, expected[c].max) << name << " channel " << c;
        EXPECT_NEAR(got.Mean(), expected[c].Mean(), 1e-9 * std::max(1.0, std::fabs(expected[c].Mean())))
            << name << " channel " << c;
    }
}

class MeasurementTest : public ::testing::TestWithParam<uint8_t> {
protected:
    void SetUp() override {
        const RawRecords records = Records(kOlder + kNewer);
        const uint32_t length = 2 * kChannels;
        // Newest first: the newer segment claims records past the end of the file.
        ASSERT_TRUE(test::OpenRecords(r, dir, records,
                                      {{kOlder * length, kNewerStart, kNewer + kUnreadableTail, 10},
                                       {0, T0, kOlder, 10}},
                                      T0, kNewerStart + int64_t(kNewer + kUnreadableTail - 1) * 10));
        r.config.deviceType = GetParam();
        r.channels[0].decimals = 1;
        r.channels[1].logScale = 1;
        r.channels[1].decimals = 2;
        r.channels[1].rangeLow = -6;
        r.channels[1].rangeHigh = 0;
        r.channels[2].rangeLow = 0;
        r.channels[2].rangeHigh = 300;
    }

    // The value of record k's channel c as the table shows it.
    double TableValue(uint32_t k, int c) const { return TableValueDecoder(r, c)(Records(k + 1)[k][size_t(c)]); }

    test::TempDir dir;
    Recording r;
};

TEST_P(MeasurementTest, SpansAgreeWithEverySample) {
    struct Case {
        const char* name;
        int64_t a, b;
        uint64_t samples;  // sample numbers from the first to the last sample
    };
    const int64_t last = r.history.LastTime();
    const Case cases[] = {
        {"inside one run", T0 + 50, T0 + 300, 26},
        {"across the gap", T0 + 100, kNewerStart + 200, 71},
        {"A after B", kNewerStart + 200, T0 + 100, 71},
        {"A in the gap", T0 + 700, kNewerStart + 50, 6},
        {"over the unreadable tail", kNewerStart + 500, last, 16},
        {"one sample", T0 + 40, T0 + 40, 1},
        {"nothing between", T0 + 700, T0 + 800, 0},
    };
    for (const Case& c : cases) {
        const Measurement m = Measure(r, c.a, c.b, kAllChannels);
        EXPECT_EQ(m.a, std::min(c.a, c.b)) << c.name;
        EXPECT_EQ(m.b, std::max(c.a, c.b)) << c.name;
        EXPECT_TRUE(m.summarized) << c.name;
        EXPECT_EQ(m.SampleCount(), c.samples) << c.name;
        ExpectSameSpans(m, BruteForce(r, c.a, c.b), c.name);
    }
    // Through the pyramid: stretches over the damaged tail are walked.
    ASSERT_TRUE(r.summary.BuildNow());
    for (const Case& c : cases) {
        Measurement m = MeasureAtCursors(r, c.a, c.b, kAllChannels);
        EXPECT_TRUE(SummarizeMeasurement(r, m, PyramidOrWalk())) << c.name;
        ExpectSameSpans(m, BruteForce(r, c.a, c.b), std::string("pyramid, ") + c.name);
    }
}

TEST_P(MeasurementTest, ValuesAtTheCursorsAreTheRecordsThere) {
    const Measurement m = Measure(r, kNewerStart + 30, T0 + 120, kAllChannels);
    for (int c = 0; c < kChannels; ++c) {
        const ChannelMeasurement& channel = m.channels[size_t(c)];
        ASSERT_TRUE(channel.atA && channel.atB) << c;
        EXPECT_EQ(*channel.atA, TableValue(12, c)) << c;
        EXPECT_EQ(*channel.atB, TableValue(kOlder + 3, c)) << c;
        EXPECT_EQ(*channel.Difference(), TableValue(kOlder + 3, c) - TableValue(12, c)) << c;
    }
    // A time between the runs has no value; a record past the file's end neither.
    const Measurement gap = Measure(r, T0 + 700, r.history.LastTime(), kAllChannels);
    EXPECT_FALSE(gap.channels[0].atA);
    EXPECT_FALSE(gap.channels[0].atB);
    EXPECT_FALSE(gap.channels[0].Difference());
}

TEST_P(MeasurementTest, TextsAreTheTables) {
    const Measurement m = Measure(r, T0, T0 + 20, kAllChannels);
    const MeasurementTexts ramp = TextsOf(r, m.channels[0]);
    const MeasurementTexts log = TextsOf(r, m.channels[1]);
    if (GetParam() == 0) {
        // Records 0 … 2 of the ramp: -200, -190, -180 at one decimal.
        EXPECT_EQ(ramp.atA, "-20.0");
        EXPECT_EQ(ramp.atB, "-18.0");
        EXPECT_EQ(ramp.difference, "2.0");
        EXPECT_EQ(ramp.min, "-20.0");
        EXPECT_EQ(ramp.max, "-18.0");
        EXPECT_EQ(ramp.mean, "-19.0");
        // 10^-5.00 and 10^-4.26.
        EXPECT_EQ(log.atA, "1.0E-5");
        EXPECT_EQ(log.atB, "5.5E-5");
    }
    EXPECT_EQ(log.min, FormatExponential(m.channels[1].span.min));
    const MeasurementTexts none = TextsOf(r, Measure(r, T0 + 700, T0 + 800, kAllChannels).channels[2]);
    EXPECT_EQ(none.atA, "---");
    EXPECT_EQ(none.min, "---");
    EXPECT_EQ(none.mean, "---");
}

INSTANTIATE_TEST_SUITE_P(Families, MeasurementTest, ::testing::Values(uint8_t(0), uint8_t(2)),
                         [](const auto& info) { return info.param == 0 ? "Signed" : "RangeFraction"; });

// Two runs of 20,000 samples, so that stretches cover whole blocks of the pyramid's levels and
// partial ends on both sides of the gap: a channel in its range, a log channel and a clamped one,
// in both families (values rounded to the channel's decimals in the range-fraction family).
TEST(PyramidOrWalk, AgreesWithEverySampleOverBlocksAndTheGap) {
    constexpr uint32_t kRun = 20'000;
    constexpr int64_t kLaterRun = T0 + 100'000;
    RawRecords records;
    for (uint32_t k = 0; k < 2 * kRun; ++k)
        records.push_back({int16_t(int(k * 7919 % 4001) - 2000), int16_t(int(k % 1000) - 500), int16_t(k % 7 * 100)});
    const struct Case {
        const char* name;
        int64_t a, b;
    } cases[] = {
        {"inside a block", T0 + 10, T0 + 100},
        {"over many blocks", T0 + 77, T0 + 19'000},
        {"across the gap", T0 + 5'000, kLaterRun + 15'000},
        {"B in the gap", T0 + 3'000, T0 + 50'000},
        {"everything", T0, kLaterRun + kRun - 1},
    };
    for (const uint8_t family : {uint8_t(0), uint8_t(2)}) {
        test::TempDir dir;
        Recording r;
        ASSERT_TRUE(test::OpenRecords(r, dir, records, {{kRun * 2 * kChannels, kLaterRun, kRun, 1}, {0, T0, kRun, 1}},
                                      T0, kLaterRun + kRun - 1));
        r.config.deviceType = family;
        r.channels[0].decimals = 1;
        r.channels[0].rangeLow = -1000;
        r.channels[0].rangeHigh = 1000;
        r.channels[1].logScale = 1;
        r.channels[1].decimals = 2;
        r.channels[1].rangeLow = -6;
        r.channels[1].rangeHigh = 2;
        r.channels[2].rangeHigh = 300;
        ASSERT_TRUE(r.summary.BuildNow());
        for (const Case& c : cases) {
            Measurement m = MeasureAtCursors(r, c.a, c.b, kAllChannels);
            EXPECT_TRUE(SummarizeMeasurement(r, m, PyramidOrWalk())) << c.name;
            ExpectSameSpans(m, BruteForce(r, c.a, c.b), std::string(c.name) + (family ? ", range fraction" : ", signed"));
        }
    }
}

// A stretch long enough that the walk counts raw values before decoding them, and a cancel.
TEST(SampleWalk, LongStretchCountedByValueAgreesAndCancels) {
    test::TempDir dir;
    Recording r;
    RawRecords records;
    for (uint32_t k = 0; k < 70'000; ++k) records.push_back({int16_t(k * 7919 % 65536), int16_t(k % 1000 - 500)});
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, records, T0, 1));
    r.channels[1].logScale = 1;
    r.channels[1].decimals = 2;
    const int channels[] = {0, 1};
    const Measurement m = Measure(r, T0, r.history.LastTime(), channels);
    EXPECT_EQ(m.SampleCount(), 70'000u);
    const std::vector<ValueSummary> expected = BruteForce(r, T0, r.history.LastTime());
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(m.channels[size_t(c)].span.count, 70'000u);
        EXPECT_EQ(m.channels[size_t(c)].span.min, expected[size_t(c)].min);
        EXPECT_EQ(m.channels[size_t(c)].span.max, expected[size_t(c)].max);
        EXPECT_NEAR(m.channels[size_t(c)].span.Mean(), expected[size_t(c)].Mean(), 1e-9);
    }
    Measurement cancelled = MeasureAtCursors(r, T0, r.history.LastTime(), channels);
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(SummarizeMeasurement(r, cancelled, SampleWalk(), &cancel));
    EXPECT_FALSE(cancelled.summarized);
}

}  // namespace
}  // namespace qrb
