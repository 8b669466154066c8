// Lookups of the history store over hand-made segments.
#include <gtest/gtest.h>

#include "tests/fixtures/Fixtures.h"

namespace qrb {
namespace {

using test::BuildStore;

constexpr int64_t T0 = 1'700'000'000;

TEST(HistoryStore, SingleSegmentNumbersDownFromNewest) {
    HistoryStore store;
    BuildStore(store, {{0, T0, 100}}, T0, T0 + 990);
    EXPECT_EQ(store.FirstSample(), 1'000'000'000 - 100);
    EXPECT_EQ(store.LastSample(), 999'999'999);
    ASSERT_EQ(store.runs.size(), 1u);
    EXPECT_EQ(store.TimeOfSample(999'999'999), T0 + 990);
    EXPECT_EQ(store.TimeOfSample(999'999'900), T0);
}

TEST(HistoryStore, RangeIsNarrowedToTheSegments) {
    HistoryStore store;
    BuildStore(store, {{0, T0, 100}}, T0 - 5000, T0 + 50000);
    EXPECT_EQ(store.FirstTime(), T0);
    EXPECT_EQ(store.LastTime(), T0 + 990);
}

TEST(HistoryStore, ClippedRangeGivesVisibleSamples) {
    HistoryStore store;
    BuildStore(store, {{0, T0, 100}}, T0 + 95, T0 + 500);
    const HistoryRun& run = store.runs[0];
    EXPECT_EQ(run.visibleStart, T0 + 95);
    EXPECT_EQ(run.visibleEnd, T0 + 500);
    EXPECT_EQ(run.visibleFirst, 999'999'900u + 10);  // 9.5 intervals round to 10
    EXPECT_EQ(run.visibleLast, 999'999'900u + 50);
    EXPECT_EQ(store.FirstSample(), int32_t(999'999'910));
}

struct RunCase {
    const char* name;
    std::vector<test::SegmentSpec> segments;  // newest first
    size_t runs;
};

class RunBuilding : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunBuilding, JoinsOnlyTouchingSegmentsOfOneInterval) {
    const RunCase& c = GetParam();
    HistoryStore store;
    BuildStore(store, c.segments, 0, INT64_MAX / 2);
    EXPECT_EQ(store.runs.size(), c.runs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunBuilding,
    ::testing::Values(RunCase{"touching", {{1000, T0 + 100, 10}, {0, T0, 10}}, 1},
                      RunCase{"gapOfOneMoreSecond", {{1000, T0 + 101, 10}, {0, T0, 10}}, 2},
                      RunCase{"overlapping", {{1000, T0 + 90, 10}, {0, T0, 10}}, 2},
                      RunCase{"otherInterval", {{1000, T0 + 100, 10, 5}, {0, T0, 10}}, 2},
                      RunCase{"threeWithGapInMiddle", {{2000, T0 + 500, 10}, {1000, T0 + 100, 10}, {0, T0, 10}}, 2},
                      RunCase{"emptySegmentEndsTheWalk", {{1000, T0 + 100, 10}, {0, T0, 0}, {500, T0 - 500, 10}}, 1}),
    [](const auto& info) { return info.param.name; });

TEST(HistoryStore, TouchingSegmentsFormOneRunWithBothMembers) {
    HistoryStore store;
    BuildStore(store, {{1000, T0 + 100, 10}, {0, T0, 10}}, T0, T0 + 190);
    ASSERT_EQ(store.runs.size(), 1u);
    const HistoryRun& run = store.runs[0];
    EXPECT_EQ(run.members.size(), 2u);
    EXPECT_EQ(run.startTime, T0);
    EXPECT_EQ(run.endTime, T0 + 190);
    EXPECT_EQ(run.firstSample, 999'999'980u);
    EXPECT_EQ(run.lastSample, 999'999'999u);
    // The older segment holds the lower numbers and the earlier times.
    EXPECT_EQ(store.SampleAtTime(&run, T0 + 90), int32_t(999'999'989));
    EXPECT_EQ(store.SampleAtTime(&run, T0 + 100), int32_t(999'999'990));
    EXPECT_EQ(store.TimeOfSample(999'999'989), T0 + 90);
}

TEST(HistoryStore, ManyTouchingMembersResolveEverySampleAndTime) {
    // 40 segments of 7 records each, touching: one run; every sample maps to its own time.
    std::vector<test::SegmentSpec> specs;
    for (int i = 39; i >= 0; --i) specs.push_back({uint32_t(i * 7 * 16), T0 + 70 * i, 7});
    HistoryStore store;
    BuildStore(store, specs, T0, T0 + 70 * 40 - 10);
    ASSERT_EQ(store.runs.size(), 1u);
    ASSERT_EQ(store.runs[0].members.size(), 40u);
    const HistoryRun* run = &store.runs[0];
    for (int k = 0; k < 280; ++k) {
        SampleNumber n = 999'999'720u + SampleNumber(k);
        ASSERT_EQ(store.TimeOfSample(n), T0 + 10 * k) << k;
        ASSERT_EQ(store.SampleAtTime(run, T0 + 10 * k), int32_t(n)) << k;
        ASSERT_EQ(store.SampleAtTime(run, T0 + 10 * k + 4), int32_t(n)) << k;  // between records: nearest
    }
}

class GapLookup : public ::testing::Test {
protected:
    // Older run T0 .. T0+90, newer run T0+1000 .. T0+1090.
    void SetUp() override { BuildStore(store, {{1000, T0 + 1000, 10}, {0, T0, 10}}, T0, T0 + 1090); }
    HistoryStore store;
};

TEST_F(GapLookup, ModesInAGap) {
    ASSERT_EQ(store.runs.size(), 2u);
    const HistoryRun* newer = &store.runs[0];
    const HistoryRun* older = &store.runs[1];
    for (int64_t t : {T0 + 100, T0 + 500, T0 + 999}) {
        store.lastRunIndex = -1;
        EXPECT_EQ(store.FindRunByTime(t, LookupMode::Next), newer) << t;
        store.lastRunIndex = -1;
        EXPECT_EQ(store.FindRunByTime(t, LookupMode::Previous), older) << t;
        EXPECT_EQ(store.FindRunByTime(t, LookupMode::Exact), nullptr) << t;
    }
}

TEST_F(GapLookup, WithinARunAndItsLastInterval) {
    EXPECT_EQ(store.FindRunByTime(T0 + 50, LookupMode::Exact), &store.runs[1]);
    // A time up to one interval after the last record still belongs to the run.
    EXPECT_EQ(store.FindRunByTime(T0 + 99, LookupMode::Exact), &store.runs[1]);
    EXPECT_EQ(store.FindRunByTime(T0 + 1090, LookupMode::Exact), &store.runs[0]);
}

TEST_F(GapLookup, OutsideTheStoreIsNoneInEveryMode) {
    for (LookupMode mode : {LookupMode::Exact, LookupMode::Next, LookupMode::Previous}) {
        EXPECT_EQ(store.FindRunByTime(T0 - 1, mode), nullptr);
        EXPECT_EQ(store.FindRunByTime(T0 + 1091, mode), nullptr);
    }
}

TEST_F(GapLookup, CacheNeverChangesAnAnswer) {
    const HistoryRun* first = store.FindRunByTime(T0 + 1050, LookupMode::Exact);
    EXPECT_EQ(store.lastRunIndex, 0);
    EXPECT_EQ(store.FindRunByTime(T0 + 10, LookupMode::Exact), &store.runs[1]);
    EXPECT_EQ(store.FindRunByTime(T0 + 1050, LookupMode::Exact), first);
}

TEST_F(GapLookup, SnapTimeAndSampleLookups) {
    EXPECT_EQ(store.SnapTime(T0 + 500, LookupMode::Next), T0 + 1000);
    EXPECT_EQ(store.SnapTime(T0 + 500, LookupMode::Previous), T0 + 90);
    EXPECT_EQ(store.SnapTime(T0 + 500, LookupMode::Exact), 0);
    EXPECT_EQ(store.SnapTime(T0 + 14, LookupMode::Exact), T0 + 10);
    EXPECT_EQ(store.SnapTime(T0 + 15, LookupMode::Exact), T0 + 20);  // halves round away from zero
    EXPECT_EQ(store.FindRunBySample(999'999'995), &store.runs[0]);
    EXPECT_EQ(store.FindRunBySample(999'999'985), &store.runs[1]);
    EXPECT_EQ(store.TimeOfSample(999'999'985), T0 + 50);
    EXPECT_EQ(store.TimeOfSample(999'999'990), T0 + 1000);
}

// A run the store's time range cuts off entirely (its header's range ends before the newest
// segment, or starts after the oldest) is never an answer: the lookups find the runs that show.
struct CutOffCase {
    const char* name;
    std::vector<test::SegmentSpec> segments;  // newest first
    size_t shownRun;                           // the run that shows the range [T0, T0 + 90]
    friend void PrintTo(const CutOffCase& c, std::ostream* os) { *os << c.name; }
};

class CutOffRuns : public ::testing::TestWithParam<CutOffCase> {};

TEST_P(CutOffRuns, LookupsAnswerTheRunsThatShow) {
    const CutOffCase& c = GetParam();
    HistoryStore store;
    BuildStore(store, c.segments, T0, T0 + 90);
    ASSERT_EQ(store.runs.size(), 2u);
    const HistoryRun* shown = &store.runs[c.shownRun];
    EXPECT_EQ(store.TimeOfSample(SampleNumber(store.FirstSample())), T0);
    EXPECT_EQ(store.TimeOfSample(SampleNumber(store.LastSample())), T0 + 90);
    for (LookupMode mode : {LookupMode::Exact, LookupMode::Next, LookupMode::Previous})
        for (int64_t t : {T0, T0 + 45, T0 + 90}) {
            store.lastRunIndex = -1;
            EXPECT_EQ(store.FindRunByTime(t, mode), shown) << int(mode) << " " << t;
        }
    for (SampleNumber n = SampleNumber(store.FirstSample()); n <= SampleNumber(store.LastSample()); ++n)
        EXPECT_EQ(store.FindRunBySample(n), shown) << n;
    // The cut-off run's own numbers find the run that shows, never the cut-off one.
    const HistoryRun& cut = store.runs[1 - c.shownRun];
    EXPECT_EQ(store.FindRunBySample(cut.firstSample), shown);
    EXPECT_EQ(store.FindRunBySample(cut.lastSample), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutOffRuns,
    ::testing::Values(CutOffCase{"newestAfterTheRange", {{10, T0 + 9000, 5}, {0, T0, 10}}, 1},
                      CutOffCase{"oldestBeforeTheRange", {{9000, T0, 10}, {0, T0 - 9000, 5}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HistoryStore, EmptyStoreAnswersNone) {
    HistoryStore store;
    BuildStore(store, {}, 0, 0);
    int16_t raw = 7;
    uint8_t record[16];
    EXPECT_EQ(store.FirstSample(), -1);
    EXPECT_EQ(store.LastSample(), -1);
    EXPECT_EQ(store.FindRunByTime(0, LookupMode::Next), nullptr);
    EXPECT_EQ(store.FindRunBySample(5), nullptr);
    EXPECT_FALSE(store.RawAtSample(0, 5, raw));
    EXPECT_FALSE(store.RawAtTime(0, 0, raw));
    EXPECT_FALSE(store.RecordAtSample(5, record));
    EXPECT_EQ(store.TimeOfSample(5), 0);
    EXPECT_EQ(store.SnapTime(0, LookupMode::Next), 0);
    EXPECT_EQ(store.ReadRecordsFrom(0, record), 0);
}

TEST(HistoryStore, ExtraColumns) {
    HistoryStore store;
    EXPECT_EQ(store.ExtraColumn(0), -1);
    store.extraColumnBase = 8;
    store.extraColumnCount = 2;
    store.extraColumnIds[0] = 0;
    store.extraColumnIds[1] = 3;
    EXPECT_EQ(store.ExtraColumn(0), 8);
    EXPECT_EQ(store.ExtraColumn(3), 9);
    EXPECT_EQ(store.ExtraColumn(kTotalF0Id), 10);
    EXPECT_EQ(store.ExtraColumn(1), -1);
}

// Sample reads go to a real mapped file: record k of a segment holds column c = 100·k + c.
class SampleReads : public ::testing::Test {
protected:
    static constexpr uint16_t kRecordLength = 16;

    void Open(uint32_t pageMode, uint32_t records) {
        ByteImage data;
        for (uint32_t k = 0; k < records; ++k) {
            size_t base = pageMode ? (k / 32) * 512 + (k % 32) * kRecordLength : k * kRecordLength;
            for (int c = 0; c < kRecordLength / 2; ++c) data.I16(base + 2 * c, int16_t(100 * k + c));
        }
        path = dir.Write("store.QRB", BuildQuinmorFile("X", {{"HistData", data.bytes}}));
        ASSERT_TRUE(container.Open(path));
        ASSERT_TRUE(container.Recognise());
        store.container = &container;
        store.part = container.FindPart("HistData");
        ASSERT_NE(store.part, nullptr);
        store.pageMode = pageMode;
    }

    test::TempDir dir;
    std::string path;
    ContainerFile container;
    HistoryStore store;
};

TEST_F(SampleReads, RawByNumberAndTime) {
    Open(0, 20);
    BuildStore(store, {{160, T0 + 100, 10}, {0, T0, 10}}, T0, T0 + 190, kRecordLength);
    store.part = container.FindPart("HistData");
    int16_t raw = 0;
    ASSERT_TRUE(store.RawAtSample(3, 999'999'980, raw));  // oldest sample: record 0 of the older segment
    EXPECT_EQ(raw, 3);
    ASSERT_TRUE(store.RawAtSample(2, 999'999'991, raw));  // record 1 of the newer segment (record 11)
    EXPECT_EQ(raw, 1102);
    ASSERT_TRUE(store.RawAtTime(1, T0 + 50, raw));
    EXPECT_EQ(raw, 501);
    ASSERT_TRUE(store.RawAtTime(1, T0 + 54, raw));  // rounds to record 5
    EXPECT_EQ(raw, 501);
    ASSERT_TRUE(store.RawAtSample(0, 5, raw));  // below the range: clamped to the first sample
    EXPECT_EQ(raw, 0);
}

TEST_F(SampleReads, TimesBetweenTwoMembersReadTheNearestRecordNeverPastASegment) {
    // Two touching segments of 10 records each: T0 … T0+90 at offset 0 (records 0-9 of the file),
    // T0+100 … T0+190 at offset 320 (records 20-29). Record 10 of the older one is not part of
    // either: in a ring block those bytes are the block's trailer.
    Open(0, 30);
    BuildStore(store, {{320, T0 + 100, 10}, {0, T0, 10}}, T0, T0 + 190, kRecordLength);
    store.part = container.FindPart("HistData");
    const HistoryRun* run = &store.runs[0];
    int16_t raw = 0;
    ASSERT_TRUE(store.RawAtTime(0, T0 + 94, raw));
    EXPECT_EQ(raw, 900);  // the older segment's last record
    ASSERT_TRUE(store.RawAtTime(0, T0 + 95, raw));
    EXPECT_EQ(raw, 2000);  // half-way: the newer segment's first record
    EXPECT_EQ(store.SampleAtTime(run, T0 + 94), int32_t(999'999'989));
    EXPECT_EQ(store.SampleAtTime(run, T0 + 95), int32_t(999'999'990));
    EXPECT_EQ(store.SnapTime(T0 + 96, LookupMode::Exact), T0 + 100);
    std::vector<uint8_t> buffer(kMaxRecordsPerCopy * kRecordLength);
    EXPECT_EQ(store.ReadRecordsFrom(T0 + 85, buffer), 1);  // rounds to record 9: one left in its segment
    EXPECT_EQ(store.ReadRecordsFrom(T0 + 95, buffer), 10);
}

TEST(HistoryStore, RecordsLessThanASecondApartAreFoundUpToTheLastOne) {
    HistoryStore store;
    BuildStore(store, {{0, T0, 21, 0.5}}, T0, T0 + 10);
    EXPECT_NE(store.FindRunByTime(T0 + 10, LookupMode::Exact), nullptr);
    EXPECT_EQ(store.FindRunByTime(T0 + 11, LookupMode::Exact), nullptr);
    EXPECT_EQ(store.SampleAtTime(&store.runs[0], T0 + 10), int32_t(999'999'999));
}

// Every lookup by time at the last record's whole second (the segment's endTime) and after it.
struct LastSecondCase {
    const char* name;
    double interval;
    uint32_t count;
    int64_t end;          // endTime - T0
    int64_t recordAtEnd;  // the record written at endTime itself
    int copied;           // records from it to the segment's end
};

void PrintTo(const LastSecondCase& c, std::ostream* os) { *os << c.name; }

class LastSecond : public SampleReads, public ::testing::WithParamInterface<LastSecondCase> {};

TEST_P(LastSecond, LookupsByTime) {
    const LastSecondCase& c = GetParam();
    Open(0, c.count);
    BuildStore(store, {{0, T0, c.count, c.interval}}, T0, T0 + 1000, kRecordLength);
    store.part = container.FindPart("HistData");
    const int64_t end = T0 + c.end;
    ASSERT_EQ(store.LastTime(), end);
    const HistoryRun* run = &store.runs[0];
    // The range's end answers the last record; its time is the end second.
    EXPECT_EQ(store.SampleAtTime(run, end), int32_t(kNewestSampleNumber));
    EXPECT_EQ(store.TimeOfSample(kNewestSampleNumber), end);
    for (LookupMode mode : {LookupMode::Exact, LookupMode::Next, LookupMode::Previous})
        EXPECT_EQ(store.SnapTime(end, mode), end);
    // A value at the end second is the record written at that second; a copy from it runs to
    // the segment's last record.
    int16_t raw = 0;
    ASSERT_TRUE(store.RawAtTime(0, end, raw));
    EXPECT_EQ(raw, 100 * c.recordAtEnd);
    std::vector<uint8_t> buffer(kMaxRecordsPerCopy * kRecordLength);
    EXPECT_EQ(store.ReadRecordsFrom(end, buffer), c.copied);
    int16_t first = 0;
    std::memcpy(&first, buffer.data(), 2);
    EXPECT_EQ(first, 100 * c.recordAtEnd);
    // After the end second: outside the store.
    EXPECT_EQ(store.SampleAtTime(run, end + 1), int32_t(kNewestSampleNumber));  // clamped into the run
    for (LookupMode mode : {LookupMode::Exact, LookupMode::Next, LookupMode::Previous})
        EXPECT_EQ(store.SnapTime(end + 1, mode), 0);
    EXPECT_FALSE(store.RawAtTime(0, end + 1, raw));
    EXPECT_EQ(store.ReadRecordsFrom(end + 1, buffer), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LastSecond,
                         ::testing::Values(LastSecondCase{"half", 0.5, 30, 14, 28, 2},
                                           LastSecondCase{"quarter", 0.25, 20, 4, 16, 4},
                                           LastSecondCase{"second", 1, 15, 14, 14, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SampleReads, RecordAtSampleGivesTimeAndNumber) {
    Open(0, 10);
    BuildStore(store, {{0, T0, 10}}, T0, T0 + 90, kRecordLength);
    store.part = container.FindPart("HistData");
    uint8_t record[kRecordLength];
    int64_t time = 0;
    SampleNumber number = 0;
    ASSERT_TRUE(store.RecordAtSample(999'999'994, record, &time, &number));
    EXPECT_EQ(time, T0 + 40);
    EXPECT_EQ(number, 999'999'994u);
    int16_t first;
    std::memcpy(&first, record, 2);
    EXPECT_EQ(first, 400);
}

TEST_F(SampleReads, PagedRecordsSkipThePageTail) {
    // 20-byte records: 25 per 512-byte page, the last 12 bytes of each page unused.
    ByteImage data;
    data.I16(24 * 20 + 2, 2401);  // record 24, column 1
    data.I16(512 + 2, 2501);      // record 25 opens the second page
    data.I16(500 + 2, -1);        // page tail: never read
    path = dir.Write("tail.QRB", BuildQuinmorFile("X", {{"HistData", data.bytes}}));
    ASSERT_TRUE(container.Open(path) && container.Recognise());
    store.container = &container;
    BuildStore(store, {{0, T0, 26}}, T0, T0 + 250, 20);
    store.part = container.FindPart("HistData");
    store.pageMode = 1;
    int16_t raw = 0;
    ASSERT_TRUE(store.RawAtSample(1, 999'999'974 + 24, raw));
    EXPECT_EQ(raw, 2401);
    ASSERT_TRUE(store.RawAtSample(1, 999'999'974 + 25, raw));
    EXPECT_EQ(raw, 2501);
}

TEST_F(SampleReads, ThirtyTwoByteRecordsHoldSixteenPerPage) {
    ByteImage data;
    data.I16(512, 4242);  // record 16 starts at byte 512 of the segment
    data.I16(15 * 32, 1515);
    path = dir.Write("paged.QRB", BuildQuinmorFile("X", {{"HistData", data.bytes}}));
    ASSERT_TRUE(container.Open(path) && container.Recognise());
    store.container = &container;
    BuildStore(store, {{0, T0, 17}}, T0, T0 + 160, 32);
    store.part = container.FindPart("HistData");
    store.pageMode = 1;
    int16_t raw = 0;
    ASSERT_TRUE(store.RawAtSample(0, 999'999'983 + 16, raw));
    EXPECT_EQ(raw, 4242);
    ASSERT_TRUE(store.RawAtSample(0, 999'999'983 + 15, raw));
    EXPECT_EQ(raw, 1515);
}

TEST_F(SampleReads, ReadRecordsFromStopsAtSegmentEndAndAt240) {
    Open(0, 300);
    BuildStore(store, {{0, T0, 300}}, T0, T0 + 2990, kRecordLength);
    store.part = container.FindPart("HistData");
    std::vector<uint8_t> buffer(kMaxRecordsPerCopy * kRecordLength);
    EXPECT_EQ(store.ReadRecordsFrom(T0, buffer), 240);
    EXPECT_EQ(store.ReadRecordsFrom(T0 + 2900, buffer), 10);
    int16_t first;
    std::memcpy(&first, buffer.data(), 2);
    EXPECT_EQ(first, 29000);
    EXPECT_EQ(store.ReadRecordsFrom(T0 - 10, buffer), 0);
}

TEST_F(SampleReads, ReadsPastTheFileEndFail) {
    // The segment claims 10 records; the file ends after record 4 (the part's 16-byte directory
    // entry follows its 4 records).
    Open(0, 4);
    BuildStore(store, {{0, T0, 10}}, T0, T0 + 90, kRecordLength);
    store.part = container.FindPart("HistData");
    const SampleNumber first = 999'999'990;
    int16_t raw = 0;
    ASSERT_TRUE(store.RawAtSample(1, first + 3, raw));  // control: the last record of the part
    EXPECT_EQ(raw, 301);
    raw = 1234;
    EXPECT_FALSE(store.RawAtSample(1, first + 5, raw));
    EXPECT_FALSE(store.RawAtSample(0, first + 9, raw));
    EXPECT_EQ(raw, 1234);  // left as it was
    EXPECT_FALSE(store.RawAtTime(0, T0 + 50, raw));
    uint8_t record[kRecordLength];
    EXPECT_TRUE(store.RecordAtSample(first + 3, record));
    EXPECT_FALSE(store.RecordAtSample(first + 5, record));
    // A copy ends before the first record it cannot read.
    std::vector<uint8_t> buffer(kMaxRecordsPerCopy * kRecordLength);
    EXPECT_EQ(store.ReadRecordsFrom(T0 + 20, buffer), 3);  // records 2, 3 and 4
    EXPECT_EQ(store.ReadRecordsFrom(T0 + 50, buffer), 0);
}

}  // namespace
}  // namespace qrb
