// The summary pyramid: extremes and totals of any range equal those of every stored sample, in
// every layout the store reads, in both raw orders, across gaps and past damage; its memory stays
// within 1/32 of the history part; the recording builds it on a thread of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <random>

#include "model/HistorySummary.h"
#include "tests/fixtures/HistoryFixtures.h"
#include "tests/fixtures/RecordFixtures.h"

namespace qrb {
namespace {

using test::RawRecords;
using test::kPartT0;

constexpr int64_t T0 = 1'700'000'000;

// A value that is not linear in the raw value (as rounding, clamping or a log scale make it), so
// its sums cannot come from the raw sums.
double Curved(int channel, int16_t raw) { return std::sqrt(double(uint16_t(raw))) + channel; }

// What the per-sample lookups give for [first, last]: the extremes and sums of the samples the
// store reads as themselves (a number without a record of its own reads a neighbour's), in the
// raw order; Damaged when one of them cannot be read.
struct Expected {
    RangeStatus status = RangeStatus::Empty;
    std::vector<RawTotals> channels;
    uint64_t samples = 0;
};

Expected BruteForce(const HistoryStore& store, int channels, RawOrder order, SampleNumber first, SampleNumber last) {
    Expected e;
    e.channels.resize(size_t(channels));
    std::vector<uint8_t> record(store.RecordLength());
    for (uint64_t n = first; n <= last; ++n) {
        SamplePlace place;
        if (!store.PlaceOfSample(SampleNumber(n), place) || place.sample != n) continue;
        if (!store.RecordAtSample(SampleNumber(n), record)) return Expected{RangeStatus::Damaged, {}, 0};
        for (int c = 0; c < channels; ++c) {
            const int16_t raw = int16_t(record[2 * c] | (record[2 * c + 1] << 8));
            const int32_t value = order == RawOrder::Signed ? int32_t(raw) : int32_t(uint16_t(raw));
            RawTotals& t = e.channels[size_t(c)];
            auto valueOf = [order](int16_t r) { return order == RawOrder::Signed ? int32_t(r) : int32_t(uint16_t(r)); };
            if (e.samples == 0 || value < valueOf(t.low)) t.low = raw;
            if (e.samples == 0 || value > valueOf(t.high)) t.high = raw;
            t.sum += value;
            t.valueSum += Curved(c, raw);
        }
        ++e.samples;
        e.status = RangeStatus::Complete;
    }
    return e;
}

void ExpectRange(const HistorySummary& summary, SampleNumber first, SampleNumber last) {
    SCOPED_TRACE(testing::Message() << "samples " << first << " … " << last);
    const Expected want = BruteForce(summary.Store(), summary.Channels(), summary.Order(), first, last);
    std::vector<RawExtremes> extremes(size_t(summary.Channels()));
    std::vector<RawTotals> totals(size_t(summary.Channels()));
    uint64_t samples = 0;
    ASSERT_EQ(summary.Extremes(first, last, extremes), want.status);
    ASSERT_EQ(summary.Totals(first, last, totals, samples), want.status);
    if (want.status != RangeStatus::Complete) return;
    EXPECT_EQ(samples, want.samples);
    EXPECT_EQ(summary.StoredSamples(first, last), want.samples);
    for (size_t c = 0; c < want.channels.size(); ++c) {
        EXPECT_EQ(extremes[c].low, want.channels[c].low) << "channel " << c;
        EXPECT_EQ(extremes[c].high, want.channels[c].high) << "channel " << c;
        EXPECT_EQ(totals[c].low, want.channels[c].low) << "channel " << c;
        EXPECT_EQ(totals[c].high, want.channels[c].high) << "channel " << c;
        EXPECT_EQ(totals[c].sum, want.channels[c].sum) << "channel " << c;
        if (summary.HasValueSums()) {
            EXPECT_NEAR(totals[c].valueSum, want.channels[c].valueSum, 1e-9 * std::max(1.0, want.channels[c].valueSum))
                << "channel " << c;
        }
    }
}

// ---- Every layout: the summary reads what the per-sample lookups read --------------------------

struct LayoutCase {
    const char* name;
    std::function<std::vector<uint8_t>()> part;
    uint8_t deviceType;
};

std::vector<uint8_t> Ring(test::RingKind kind, uint16_t current, uint32_t blocks,
                          std::vector<test::RingBlockSpec> written) {
    test::RingHistorySpec plan;
    plan.kind = kind;
    plan.currentBlock = current;
    plan.blocks = blocks;
    plan.written = std::move(written);
    return test::BuildRingPart(plan);
}

const LayoutCase kLayouts[] = {
    {"pagedRecords", [] { return test::BuildHdv2001Part({.count = 70, .interval = 10000, .recordLength = 20, .channels = 10}); }, 5},
    {"linearUnsigned", [] { return test::BuildHdv2000Part({.count = 40, .interval = 10000}); }, 2},
    {"gapBetweenRuns", [] { return test::BuildHdxv100Part({.blocks = {{kPartT0, 10}, {kPartT0 + 1000, 5, 5}}}); }, 5},
    // Block 0 of another number is counted but not kept: numbers above the store without a record.
    {"ringBlockCountedNotKept",
     [] {
         return Ring(test::RingKind::Hdv0001, 1, 2,
                     {{0, kPartT0 + 200, kPartT0 + 290, 5}, {1, kPartT0 + 100, kPartT0 + 190}, {2, kPartT0, kPartT0 + 90}});
     },
     2},
    {"ringOfSeveralBlocks",
     [] {
         return Ring(test::RingKind::Hdv0001, 2, 4,
                     {{0, kPartT0 + 400, kPartT0 + 490, 2}, {2, kPartT0 + 300, kPartT0 + 390, 9},
                      {1, kPartT0 + 200, kPartT0 + 290, 9}, {4, kPartT0 + 100, kPartT0 + 190, 9},
                      {3, kPartT0, kPartT0 + 90, 9}});
     },
     3},
    // An older block overlapping a newer one is cut short: numbers inside the store without a record.
    {"ringWithATrimmedBlock",
     [] {
         return Ring(test::RingKind::Hdv0002, 3, 3,
                     {{3, kPartT0 + 300, kPartT0 + 390, 3}, {2, kPartT0 + 200, kPartT0 + 345},
                      {1, kPartT0 + 310, kPartT0 + 320}});
     },
     2},
    // The header counts more records than the part holds: the last ones lie past the file's end.
    {"cutPart", [] { return test::BuildHdv2000Part({.count = 30, .interval = 10000, .recordsWritten = 20}); }, 2},
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class SummaryOfLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SummaryOfLayouts, EveryRangeAgreesWithThePerSampleLookups) {
    const LayoutCase& c = GetParam();
    test::TempDir dir;
    Recording recording;
    const CQRBXDocPart* part = test::OpenHistoryPart(recording, dir, c.part());
    ASSERT_NE(part, nullptr);
    recording.config.deviceType = c.deviceType;
    ASSERT_TRUE(ReadHistory(recording, *part));
    const HistoryStore& store = recording.history;
    const RawOrder order = IsSignedFamily(c.deviceType) ? RawOrder::Signed : RawOrder::Unsigned;
    const auto summary = HistorySummary::Build(store, {store.RecordLength() / 2, order, Curved});
    ASSERT_NE(summary, nullptr);
    // Every range of the store, and ranges reaching past both of its ends.
    const SampleNumber first = SampleNumber(store.FirstSample()), last = SampleNumber(store.LastSample());
    for (SampleNumber a = first - 2; a <= last + 1; ++a)
        for (SampleNumber b = a; b <= last + 2; ++b) ExpectRange(*summary, a, b);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SummaryOfLayouts, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return info.param.name; });

// ---- Long recordings: whole blocks of every level ----------------------------------------------

// A slow random walk with rare spikes, so that blocks differ; values cross the signed and the
// unsigned order's ends.
RawRecords Walk(uint32_t seed, size_t count, int channels) {
    std::mt19937 random(seed);
    RawRecords records(count, std::vector<int16_t>(size_t(channels)));
    std::vector<int> level(size_t(channels), 0);
    for (size_t k = 0; k < count; ++k)
        for (int c = 0; c < channels; ++c) {
            level[size_t(c)] = std::clamp(level[size_t(c)] + int(random() % 201) - 100, -30000, 30000);
            const bool spike = random() % 5000 == 0;
            records[k][size_t(c)] = spike ? int16_t(random()) : int16_t(level[size_t(c)]);
        }
    return records;
}

struct LongCase {
    const char* name;
    uint8_t deviceType;
    RawOrder order;
};

class SummaryOfLongRecordings : public ::testing::TestWithParam<LongCase> {};

TEST_P(SummaryOfLongRecordings, RandomRangesAgreeWithEverySample) {
    const LongCase& c = GetParam();
    const uint32_t seed = 2305;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    constexpr uint32_t kOlder = 150'000, kNewer = 60'000;
    test::TempDir dir;
    Recording recording;
    // Two runs: the newer one starts a day after the older one ends, so a range may span the gap.
    ASSERT_TRUE(test::OpenRecords(recording, dir, Walk(seed, kOlder + kNewer, 3),
                                  {{kOlder * 6, T0 + kOlder + 86400, kNewer, 1}, {0, T0, kOlder, 1}}, T0,
                                  T0 + kOlder + 86400 + kNewer - 1));
    recording.config.deviceType = c.deviceType;
    ASSERT_EQ(recording.history.runs.size(), 2u);
    const auto summary = HistorySummary::Build(recording.history, {3, c.order, Curved});
    ASSERT_NE(summary, nullptr);
    ASSERT_GE(summary->Levels(), 3);
    EXPECT_EQ(summary->BlockSamples(0), HistorySummary::kFinestBlock);

    const SampleNumber first = SampleNumber(recording.history.FirstSample());
    const SampleNumber last = SampleNumber(recording.history.LastSample());
    std::mt19937 random(seed);
    for (int i = 0; i < 60; ++i) {
        const SampleNumber a = first + random() % (last - first + 1);
        const SampleNumber b = std::min<SampleNumber>(last, a + random() % (1u << (4 + random() % 15)));
        ExpectRange(*summary, a, b);
    }
    // Ranges on the edges of blocks of each level, and the whole store.
    for (int level = 0; level < summary->Levels(); ++level) {
        const SampleNumber block = SampleNumber(summary->BlockSamples(level));
        ExpectRange(*summary, first + block, first + 3 * block - 1);
        ExpectRange(*summary, first + block - 1, first + 2 * block);
    }
    ExpectRange(*summary, first, last);
}

INSTANTIATE_TEST_SUITE_P(Orders, SummaryOfLongRecordings,
                         ::testing::Values(LongCase{"signed", 0, RawOrder::Signed},
                                           LongCase{"unsigned", 2, RawOrder::Unsigned}),
                         [](const auto& info) { return info.param.name; });

// ---- Damage and memory --------------------------------------------------------------------------

class SummaryLimits : public ::testing::Test {
protected:
    test::TempDir dir;
    Recording recording;
};

TEST_F(SummaryLimits, RangesTouchingRecordsPastTheFileEndAreDamagedOthersAnswer) {
    constexpr uint32_t kWritten = 20'000, kClaimed = 30'000;
    ASSERT_TRUE(test::OpenRecords(recording, dir, Walk(7, kWritten, 2), {{0, T0, kClaimed, 1}}, T0, T0 + kClaimed - 1));
    const auto summary = HistorySummary::Build(recording.history, {2, RawOrder::Signed});
    ASSERT_NE(summary, nullptr);
    const SampleNumber first = SampleNumber(recording.history.FirstSample());
    std::vector<RawExtremes> extremes(2);
    EXPECT_EQ(summary->Extremes(first, first + kWritten - 1, extremes), RangeStatus::Complete);
    EXPECT_EQ(summary->Extremes(first, first + kClaimed - 1, extremes), RangeStatus::Damaged);
    // Around the file's end (the part's directory entry still follows the records written).
    ExpectRange(*summary, first + kWritten - 20, first + kWritten + 20);
    ExpectRange(*summary, first + 100, first + kWritten + 4000);
}

TEST_F(SummaryLimits, StaysWithinOneThirtySecondOfTheHistoryPart) {
    struct Case {
        const char* name;
        uint32_t written;
        uint32_t claimed;  // samples the store numbers (a damaged count may claim far more)
    };
    for (const Case& c : {Case{"every sample written", 400'000, 400'000},
                          Case{"a count far beyond the records", 400'000, 200'000'000}}) {
        SCOPED_TRACE(c.name);
        Recording r;
        ASSERT_TRUE(test::OpenRecords(r, dir, RawRecords(c.written, std::vector<int16_t>(3, 1)),
                                      {{0, T0, c.claimed, 1}}, T0, T0 + c.claimed - 1));
        const auto summary = HistorySummary::Build(r.history, {3, RawOrder::Signed, Curved});
        ASSERT_NE(summary, nullptr);
        EXPECT_LE(summary->MemoryBytes(), r.history.part->size / 32);
        std::vector<RawExtremes> extremes(3);
        const SampleNumber first = SampleNumber(r.history.FirstSample());
        EXPECT_EQ(summary->Extremes(first, first + c.written - 1, extremes), RangeStatus::Complete);
    }
}

TEST_F(SummaryLimits, NothingToSummarise) {
    // A store without samples, and a shape without channels.
    EXPECT_EQ(HistorySummary::Build(recording.history, {4, RawOrder::Signed}), nullptr);
    ASSERT_TRUE(test::OpenRecordsAt(recording, dir, RawRecords(10, std::vector<int16_t>(2, 5)), T0, 1));
    EXPECT_EQ(HistorySummary::Build(recording.history, {0, RawOrder::Signed}), nullptr);
    // More channels than the records hold: only those they hold.
    const auto summary = HistorySummary::Build(recording.history, {32, RawOrder::Signed});
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->Channels(), 2);
}

// ---- The recording's builder --------------------------------------------------------------------

class RecordingSummary : public ::testing::Test {
protected:
    // Waits for the listener's call (at most a few seconds).
    struct Signal {
        std::mutex mutex;
        std::condition_variable changed;
        int calls = 0;
        void Raise() {
            std::lock_guard lock(mutex);
            ++calls;
            changed.notify_all();
        }
        bool Wait() {
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, std::chrono::seconds(20), [this] { return calls > 0; });
        }
    };
    test::TempDir dir;
    Recording recording;
};

TEST_F(RecordingSummary, BuiltOnItsOwnThreadTheFirstTimeAskedAndTold) {
    ASSERT_TRUE(test::OpenRecordsAt(recording, dir, Walk(3, 50'000, 4), T0, 1));
    EXPECT_EQ(recording.summary.CurrentState(), SummaryBuilder::State::Idle);
    Signal ended;
    const HistorySummary* first = recording.summary.Request([&ended] { ended.Raise(); });
    if (!first) {
        ASSERT_TRUE(ended.Wait());
        EXPECT_EQ(ended.calls, 1);
    }
    ASSERT_EQ(recording.summary.CurrentState(), SummaryBuilder::State::Ready);
    const HistorySummary* summary = recording.summary.Request();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->Channels(), 4);
    EXPECT_EQ(summary->Order(), RawOrder::Signed);
    EXPECT_EQ(recording.summary.SamplesDone(), 50'000u);
    EXPECT_EQ(recording.summary.SamplesTotal(), 50'000u);
    EXPECT_EQ(recording.summary.BuildNow(), summary);
}

TEST_F(RecordingSummary, ClearingTheRecordingStopsTheBuild) {
    ASSERT_TRUE(test::OpenRecordsAt(recording, dir, Walk(4, 400'000, 8), T0, 1));
    recording.summary.Request([] {});
    recording.Clear();
    EXPECT_EQ(recording.summary.CurrentState(), SummaryBuilder::State::Idle);
    EXPECT_EQ(recording.summary.Ready(), nullptr);
    // Asked again after a new load, it is built for the new file.
    ASSERT_TRUE(test::OpenRecordsAt(recording, dir, Walk(5, 1000, 3), T0, 1));
    const HistorySummary* summary = recording.summary.BuildNow();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->Channels(), 3);
}

TEST_F(RecordingSummary, FamilyDecidesTheOrderAndF0ColumnsAreLeftOut) {
    const auto part = test::BuildHdv2001Part({.count = 50, .interval = 1000, .recordLength = 24, .channels = 8,
                                              .f0Mask = 0b1011});
    const CQRBXDocPart* historyPart = test::OpenHistoryPart(recording, dir, part);
    ASSERT_NE(historyPart, nullptr);
    recording.config.deviceType = 5;
    recording.config.channelCount = 12;  // as many as the record has columns
    ASSERT_TRUE(ReadHistory(recording, *historyPart));
    const HistorySummary* summary = recording.summary.BuildNow();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->Channels(), 8);
    EXPECT_EQ(summary->Order(), RawOrder::Signed);
}

TEST_F(RecordingSummary, ARecordingWithoutSamplesHasNone) {
    Signal ended;
    EXPECT_EQ(recording.summary.Request([&ended] { ended.Raise(); }), nullptr);
    ASSERT_TRUE(ended.Wait());
    EXPECT_EQ(recording.summary.CurrentState(), SummaryBuilder::State::Unavailable);
    EXPECT_EQ(recording.summary.BuildNow(), nullptr);
}

}  // namespace
}  // namespace qrb
