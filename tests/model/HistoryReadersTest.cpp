// Reading every history layout into the store: segments, runs, sample numbering and values read
// back from the mapped file; damaged headers and trailers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "tests/fixtures/ConfigFixtures.h"
#include "tests/fixtures/HistoryFixtures.h"

namespace qrb {
namespace {

using test::kPartT0;
using test::RingBlockSpec;
using test::RingKind;
using test::BuildHdv0000Part;
using test::BuildHdv2000Part;
using test::BuildHdv2001Part;
using test::BuildHdxv100Part;
using test::BuildRingPart;
using test::OpenHistoryPart;

// This must match the TZ the tests run under, because every part time written by the fixtures is
// local.
constexpr int64_t kBias = 8 * 3600;  // TZ=Asia/Shanghai
constexpr uint32_t kNewest = kNewestSampleNumber;

// Converts a local part time to the UTC value the store reports, e.g. kPartT0 becomes kPartT0
// minus 28800.
int64_t Utc(uint32_t partTime) { return int64_t(partTime) - kBias; }

// A segment as the test expects it, in part times.
struct Seg {
    uint32_t dataOffset;
    uint32_t start;
    uint32_t end;
    uint32_t count;
    // This is the number of the segment's newest record. The test derives the first number as
    // lastSample - count + 1.
    SampleNumber lastSample;
};

// Describes one history layout: the bytes to map, the configuration to apply before reading, and
// the tag, segments and run count the reader must produce.
struct LayoutCase {
    const char* name;
    std::function<std::vector<uint8_t>()> part;
    std::function<void(DeviceConfig&)> configure;  // the configuration the reader sees
    const char* tag;
    std::vector<Seg> segments;  // newest first
    // Runs are expected to join segments whose records follow on without a gap, and to split at
    // gaps.
    size_t runs;
};

void Family(DeviceConfig& c, uint8_t deviceType) { c.deviceType = deviceType; }

// Builds a ring-layout part with the given current block, block count and written blocks. A
// ringSize of 0 leaves the ring size to the builder.
std::vector<uint8_t> RingPart(RingKind kind, uint16_t current, uint32_t blocks, std::vector<RingBlockSpec> written,
                              uint16_t ringSize = 0) {
    test::RingHistorySpec plan;
    plan.kind = kind;
    plan.currentBlock = current;
    plan.blocks = blocks;
    plan.ringSize = ringSize;
    plan.written = std::move(written);
    return BuildRingPart(plan);
}

// Gives the byte offset of ring block b in the fixture layout, which is the dataOffset a segment
// read from that block must carry.
uint32_t Block(RingKind kind, uint32_t b) { return test::RingBlockOffset(kind, b); }

// Segments are listed newest first, and sample numbers count down from kNewestSampleNumber across
// them. In the first HDV2001, HDV2000 and HDV0000 cases each segment spans count - 1 intervals,
// e.g. 40 records at 10000 ms end 390 s after kPartT0. The HDXV100 cases expect touching blocks to
// join into one run and a 1000 s gap to split them into two.
const LayoutCase kLayoutCases[] = {
    {"hdv2001PagedRecords",
     [] { return BuildHdv2001Part({.count = 40, .interval = 10000}); },
     [](DeviceConfig& c) { Family(c, 5); }, "HDV2001",
     {{128, kPartT0, kPartT0 + 390, 40, kNewest}}, 1},
    {"hdv2000",
     [] { return BuildHdv2000Part({.count = 12, .interval = 10000, .recordLength = 20, .channels = 10}); },
     [](DeviceConfig& c) { Family(c, 2); }, "HDV2000",
     {{64, kPartT0, kPartT0 + 110, 12, kNewest}}, 1},
    {"hdv2000OnesComplementChecks",
     [] { return BuildHdv2000Part({.count = 5, .interval = 10000, .onesComplement = true}); },
     [](DeviceConfig& c) { Family(c, 2); }, "HDV2000",
     {{64, kPartT0, kPartT0 + 40, 5, kNewest}}, 1},
    {"hdv2000DamagedFirstHeaderReadsTheSecond",
     [] { return BuildHdv2000Part({.count = 7, .interval = 10000, .damageFirstHeader = true}); },
     [](DeviceConfig& c) { Family(c, 2); }, "HDV2000",
     {{64, kPartT0, kPartT0 + 60, 7, kNewest}}, 1},
    {"hdv2000EndNeverSet",
     [] { return BuildHdv2000Part({.end = 0xFFFFFFFF, .count = 9, .interval = 10000}); },
     [](DeviceConfig& c) { Family(c, 2); }, "HDV2000",
     {{64, kPartT0, kPartT0 + 80, 9, kNewest}}, 1},
    {"hdv0000AnchoredAtTheEnd",
     [] { return BuildHdv0000Part({.start = 1, .end = kPartT0 + 90, .count = 10, .interval = 10}); },
     [](DeviceConfig& c) { Family(c, 0); }, "HDV0000",
     {{4160, kPartT0, kPartT0 + 90, 10, kNewest}}, 1},
    {"hdv0001WalksBackFromTheCurrentBlock",
     [] {
         // Block 0 carries the current block's number 2 and is kept as the newest. The walk then
         // goes back from block 2 through 1 and wraps to 4 and 3, so each block's 10 records take
         // the next 10 numbers down.
         return RingPart(RingKind::Hdv0001, 2, 4,
                         {{0, kPartT0 + 400, kPartT0 + 490, 2}, {2, kPartT0 + 300, kPartT0 + 390, 9},
                          {1, kPartT0 + 200, kPartT0 + 290, 9}, {4, kPartT0 + 100, kPartT0 + 190, 9},
                          {3, kPartT0, kPartT0 + 90, 9}});
     },
     [](DeviceConfig& c) { Family(c, 2); }, "HDV0001",
     {{Block(RingKind::Hdv0001, 0), kPartT0 + 400, kPartT0 + 490, 10, kNewest},
      {Block(RingKind::Hdv0001, 2), kPartT0 + 300, kPartT0 + 390, 10, kNewest - 10},
      {Block(RingKind::Hdv0001, 1), kPartT0 + 200, kPartT0 + 290, 10, kNewest - 20},
      {Block(RingKind::Hdv0001, 4), kPartT0 + 100, kPartT0 + 190, 10, kNewest - 30},
      {Block(RingKind::Hdv0001, 3), kPartT0, kPartT0 + 90, 10, kNewest - 40}},
     1},
    {"hdv0001CurrentBlockZeroVisitsNToOne",
     [] {
         // Current block 0 makes the walk visit blocks 3, 2 and 1 after block 0. The 910 s gaps
         // between them split the history into 4 runs.
         return RingPart(RingKind::Hdv0001, 0, 3,
                         {{0, kPartT0 + 3000, kPartT0 + 3090, 0}, {3, kPartT0 + 2000, kPartT0 + 2090},
                          {2, kPartT0 + 1000, kPartT0 + 1090}, {1, kPartT0, kPartT0 + 90}});
     },
     [](DeviceConfig& c) { Family(c, 3); }, "HDV0001",
     {{Block(RingKind::Hdv0001, 0), kPartT0 + 3000, kPartT0 + 3090, 10, kNewest},
      {Block(RingKind::Hdv0001, 3), kPartT0 + 2000, kPartT0 + 2090, 10, kNewest - 10},
      {Block(RingKind::Hdv0001, 2), kPartT0 + 1000, kPartT0 + 1090, 10, kNewest - 20},
      {Block(RingKind::Hdv0001, 1), kPartT0, kPartT0 + 90, 10, kNewest - 30}},
     4},
    {"hdv0001BlockZeroOfAnotherNumberIsCountedNotKept",
     [] {
         // Block 0 carries 5 while the current block is 1, so it is not kept. Its 10 records still
         // take the newest numbers, which leaves block 1 ending at kNewest - 10.
         return RingPart(RingKind::Hdv0001, 1, 2,
                         {{0, kPartT0 + 200, kPartT0 + 290, 5}, {1, kPartT0 + 100, kPartT0 + 190},
                          {2, kPartT0, kPartT0 + 90}});
     },
     [](DeviceConfig& c) { Family(c, 2); }, "HDV0001",
     {{Block(RingKind::Hdv0001, 1), kPartT0 + 100, kPartT0 + 190, 10, kNewest - 10},
      {Block(RingKind::Hdv0001, 2), kPartT0, kPartT0 + 90, 10, kNewest - 20}},
     1},
    {"hdv0001SkipsBadChecksOldTimesAndOverlaps",
     [] {
         // Block 4 fails its trailer check, block 2 lies inside block 3's span, and block 1's
         // times fall before 2000, so only block 3 remains. Because skipped blocks take no numbers
         // here, block 3 ends at kNewest.
         return RingPart(RingKind::Hdv0001, 0, 4,
                         {{4, kPartT0 + 300, kPartT0 + 390, 0, 3, 10, true},  // damaged trailer
                          {3, kPartT0 + 200, kPartT0 + 290},
                          {2, kPartT0 + 250, kPartT0 + 260},                    // reaches into block 3
                          {1, 900'000'000, 900'000'090}});                      // before 2000
     },
     [](DeviceConfig& c) { Family(c, 2); }, "HDV0001",
     {{Block(RingKind::Hdv0001, 3), kPartT0 + 200, kPartT0 + 290, 10, kNewest}}, 1},
    {"hdv0001CapsABlockAtItsCapacity",
     [] { return RingPart(RingKind::Hdv0001, 0, 1, {{1, kPartT0, kPartT0 + 2990}}); },  // 300 records claimed
     [](DeviceConfig& c) { Family(c, 2); }, "HDV0001",
     {{Block(RingKind::Hdv0001, 1), kPartT0, kPartT0 + 2500, 251, kNewest}}, 1},
    {"hdv0002TrimsAnOverlappingOlderBlock",
     [] {
         // Block 2 claims an end of 345 s, past block 3's start at 300 s, so it is trimmed to 290
         // s and 10 records. Block 1 lies inside block 3's span and is dropped.
         return RingPart(RingKind::Hdv0002, 3, 3,
                         {{3, kPartT0 + 300, kPartT0 + 390, 3}, {2, kPartT0 + 200, kPartT0 + 345},
                          {1, kPartT0 + 310, kPartT0 + 320}});
     },
     [](DeviceConfig& c) { Family(c, 2); }, "HDV0002",
     {{Block(RingKind::Hdv0002, 3), kPartT0 + 300, kPartT0 + 390, 10, kNewest},
      {Block(RingKind::Hdv0002, 2), kPartT0 + 200, kPartT0 + 290, 10, kNewest - 10}},
     1},
    {"hdv0002SkipsABlockFarOutsideTheRange",
     [] {
         // Block 1's times are far before block 2's, so it is skipped and only block 2 remains.
         return RingPart(RingKind::Hdv0002, 0, 2,
                         {{2, kPartT0 + 10000, kPartT0 + 10090}, {1, 100'000'000, 100'000'090}});
     },
     [](DeviceConfig& c) { Family(c, 2); }, "HDV0002",
     {{Block(RingKind::Hdv0002, 2), kPartT0 + 10000, kPartT0 + 10090, 10, kNewest}}, 1},
    {"hdv1000WideRecords",
     [] {
         test::RingHistorySpec plan;
         plan.kind = RingKind::Hdv1000;
         plan.currentBlock = 1;
         plan.blocks = 3;
         plan.channelCount = 6;
         plan.channelsPerRecord = 6;
         // Six channels per record give 12-byte records. At the 5 s interval in the sixth field,
         // block 0 holds 4 records (200 to 215 s) and blocks 1 and 3 hold 20 records each.
         plan.written = {{0, kPartT0 + 200, kPartT0 + 215, 1, 0, 5}, {1, kPartT0 + 100, kPartT0 + 195, 0, 0, 5},
                         {3, kPartT0, kPartT0 + 95, 0, 0, 5}};
         return BuildRingPart(plan);
     },
     [](DeviceConfig& c) { Family(c, 2); }, "HDV1000",
     {{Block(RingKind::Hdv1000, 0), kPartT0 + 200, kPartT0 + 215, 4, kNewest},
      {Block(RingKind::Hdv1000, 1), kPartT0 + 100, kPartT0 + 195, 20, kNewest - 4},
      {Block(RingKind::Hdv1000, 3), kPartT0, kPartT0 + 95, 20, kNewest - 24}},
     1},
    {"hdxv100TouchingBlocksFormOneRun",
     [] { return BuildHdxv100Part({.blocks = {{kPartT0, 10}, {kPartT0 + 100, 5}}}); },
     [](DeviceConfig& c) { Family(c, 5); }, "HDXV100",
     {{32 + 160 + 16, kPartT0 + 100, kPartT0 + 140, 5, kNewest}, {32, kPartT0, kPartT0 + 90, 10, kNewest - 5}},
     1},
    {"hdxv100GapGivesTwoRuns",
     [] { return BuildHdxv100Part({.blocks = {{kPartT0, 10}, {kPartT0 + 1000, 5, 5}}}); },
     [](DeviceConfig& c) { Family(c, 5); }, "HDXV100",
     {{32 + 160 + 16, kPartT0 + 1000, kPartT0 + 1020, 5, kNewest}, {32, kPartT0, kPartT0 + 90, 10, kNewest - 5}},
     2},
    {"untaggedWithFamilyZeroIsHeaderless",
     [] { return test::BuildDtdv100Part(6, kPartT0, 30); },  // values keyed by kPartT0
     [](DeviceConfig& c) {
         // Family 0 with an untagged part makes the reader take start, end and count from the
         // configuration rather than from the part.
         c.deviceType = 0;
         c.interval = 30;
         // Configuration times are UTC already, so the segment's UTC start equals Utc(kPartT0) and
         // the expected part time stays kPartT0.
         c.startTime = uint32_t(Utc(kPartT0));  // already UTC
         // 6 samples at a 30 s interval span 5 × 30 = 150 s.
         c.endTime = uint32_t(Utc(kPartT0)) + 150;
         c.sampleCount = 6;
         c.channelCount = 16;
     },
     "DTDV100", {{0, kPartT0, kPartT0 + 150, 6, kNewest}}, 1},
};

// gtest prints the case by its name rather than dumping the struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class HistoryLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(HistoryLayouts, ReadsSegmentsRunsNumbersAndValues) {
    const LayoutCase& c = GetParam();
    test::TempDir dir;
    Recording recording;
    // The configuration is applied only after the part is opened and before ReadHistory, since
    // ReadHistory reads it.
    const CQRBXDocPart* part = OpenHistoryPart(recording, dir, c.part());
    ASSERT_NE(part, nullptr);
    c.configure(recording.config);
    ASSERT_TRUE(ReadHistory(recording, *part));

    const HistoryStore& store = recording.history;
    EXPECT_STREQ(store.historyTag, c.tag);
    EXPECT_EQ(store.part, part);
    ASSERT_EQ(store.SegmentCount(), int(c.segments.size()));
    for (size_t i = 0; i < c.segments.size(); ++i) {
        const Seg& want = c.segments[i];
        const HistorySegment& got = store.segments[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(got.dataOffset, want.dataOffset);
        EXPECT_EQ(got.startTime, Utc(want.start));
        EXPECT_EQ(got.endTime, Utc(want.end));
        EXPECT_EQ(got.count, want.count);
        EXPECT_EQ(got.lastSample, want.lastSample);
        EXPECT_EQ(got.firstSample, want.lastSample - want.count + 1);
        // The first, a middle and the last record of the segment, first and last column.
        int columns = store.RecordLength() / 2;
        // Columns are 16-bit values, so a 20-byte record has 10 columns.
        for (uint32_t k : {0u, want.count / 2, want.count - 1}) {
            for (int column : {0, columns - 1}) {
                int16_t raw = 0;
                ASSERT_TRUE(store.RawAtSample(column, got.firstSample + k, raw));
                // The fixture's value for record k depends on its part time, start + k × interval
                // truncated to whole seconds, and on the column.
                uint32_t written = want.start + uint32_t(std::trunc(k * got.interval));
                EXPECT_EQ(raw, test::FixtureSample(written, column)) << "record " << k << " column " << column;
            }
        }
    }
    EXPECT_EQ(store.runs.size(), c.runs);
    // The store's newest sample comes from the first segment, and its oldest from the last.
    EXPECT_EQ(store.LastSample(), int32_t(c.segments.front().lastSample));
    const Seg& oldest = c.segments.back();
    EXPECT_EQ(store.FirstSample(), int32_t(oldest.lastSample - oldest.count + 1));
}

INSTANTIATE_TEST_SUITE_P(Layouts, HistoryLayouts, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return info.param.name; });

// Declared here because the HistoryPart tests below call it before its definition.
void ExpectSegmentsInsidePart(const HistoryStore& store, uint64_t partSize);

// ---- Fields of single layouts ---------------------------------------------------------------

class HistoryPart : public ::testing::Test {
protected:
    // Opens the bytes as a history part, sets the device family and reads the part. Family 2 is
    // the default; the untagged, headerless cases pass 0.
    bool Read(const std::vector<uint8_t>& bytes, uint8_t deviceType = 2) {
        part = OpenHistoryPart(recording, dir, bytes);
        if (!part) return false;
        recording.config.deviceType = deviceType;
        return ReadHistory(recording, *part);
    }
    test::TempDir dir;
    Recording recording;
    const CQRBXDocPart* part = nullptr;
};

TEST_F(HistoryPart, Hdv2001F0MaskListsChannelsAndTheTotalColumn) {
    ASSERT_TRUE(Read(BuildHdv2001Part({.count = 3, .interval = 10000, .recordLength = 24, .channels = 8,
                                       .f0Mask = 0b1011}), 5));
    const HistoryStore& store = recording.history;
    EXPECT_EQ(store.pageMode, 1u);
    EXPECT_EQ(store.headerSize, 128u);
    EXPECT_EQ(store.extraColumnBase, 8u);
    EXPECT_EQ(store.extraColumnCount, 2u);
    EXPECT_EQ(store.extraColumnIds[0], 0);
    EXPECT_EQ(store.extraColumnIds[1], 1);
    EXPECT_EQ(store.extraColumnIds[2], 3);
    EXPECT_EQ(store.ExtraColumn(0), 8);
    EXPECT_EQ(store.ExtraColumn(1), 9);
    EXPECT_EQ(store.ExtraColumn(3), -1);
    EXPECT_EQ(store.ExtraColumn(kTotalF0Id), 10);
    int16_t raw = 0;
    ASSERT_TRUE(store.RawAtSample(store.ExtraColumn(kTotalF0Id), kNewest, raw));
    // With 3 records at 10 s, the newest record is written 20 s after kPartT0.
    EXPECT_EQ(raw, test::FixtureSample(kPartT0 + 20, 10));
}

TEST_F(HistoryPart, Hdv2001DataSizeCountsWholePages) {
    // 20-byte records: 25 per page; 60 records are two full pages and 10 records.
    ASSERT_TRUE(Read(BuildHdv2001Part({.count = 60, .interval = 1000, .recordLength = 20, .channels = 10})));
    // A 512-byte page holds 25 records of 20 bytes (500 bytes). 60 records fill two pages and
    // leave 10 records, 200 bytes, on the third.
    EXPECT_EQ(recording.history.segments[0].dataSize, 2u * 512 + 10 * 20);
    int16_t raw = 0;
    ASSERT_TRUE(recording.history.RawAtSample(9, kNewest, raw));
    // At 1000 ms per record, record 59 is the newest.
    EXPECT_EQ(raw, test::FixtureSample(kPartT0 + 59, 9));
}

TEST_F(HistoryPart, Hdv2000MillisecondIntervalInSinglePrecision) {
    ASSERT_TRUE(Read(BuildHdv2000Part({.count = 11, .interval = 100})));
    // The interval in milliseconds is scaled in single precision and compared exactly, so a double
    // product would fail.
    EXPECT_EQ(recording.history.Interval(), double(100.0f * 0.001f));
    // 10 intervals of the single-precision 0.1 s are cut to whole seconds, giving 1.
    EXPECT_EQ(recording.history.segments[0].endTime, Utc(kPartT0) + 1);  // 10 × 0.1 s, truncated
}

TEST_F(HistoryPart, Hdv2000EndNeverSetLeavesTheRangeToTheSegment) {
    ASSERT_TRUE(Read(BuildHdv2000Part({.end = 0xFFFFFFFF, .count = 4, .interval = 60000})));
    EXPECT_EQ(recording.history.FirstTime(), Utc(kPartT0));
    // With the header's end unset, the last time is that of the fourth record, 3 × 60 s = 180 s
    // after the start.
    EXPECT_EQ(recording.history.LastTime(), Utc(kPartT0 + 180));
}

TEST_F(HistoryPart, Hdv1000CopiesTheChannelCountOnlyWhenTheConfigurationHasNone) {
    test::RingHistorySpec plan{.kind = RingKind::Hdv1000, .blocks = 1, .channelCount = 6, .channelsPerRecord = 6};
    recording.config.channelCount = 0;
    ASSERT_TRUE(Read(BuildRingPart(plan)));
    // The channel count 6 is copied because the configuration had 0. The record length is then 6 ×
    // 2 = 12 bytes.
    EXPECT_EQ(recording.config.channelCount, 6);
    EXPECT_EQ(recording.history.RecordLength(), 12);
    EXPECT_EQ(recording.history.blockCount, 1u);

    Recording other;
    other.config.channelCount = 4;
    // A separate file name keeps the second part from replacing the first in the same directory.
    const CQRBXDocPart* otherPart = OpenHistoryPart(other, dir, BuildRingPart(plan), "other.QRB");
    ASSERT_TRUE(otherPart && ReadHistory(other, *otherPart));
    EXPECT_EQ(other.config.channelCount, 4);
}

TEST_F(HistoryPart, Hdv1000WalksTheRingSizeLessBlockZero) {
    // Ring size 2 with a valid block 0: one ring block is visited, the one before the current.
    test::RingHistorySpec plan{.kind = RingKind::Hdv1000, .currentBlock = 3, .ringSize = 2, .blocks = 3};
    // Block 0's number 9 does not match the current block 3, so block 0 is not kept. Its 4 records
    // (300 to 330 s at 10 s) still take the newest numbers.
    plan.written = {{0, kPartT0 + 300, kPartT0 + 330, 9, 0, 10},
                    {2, kPartT0 + 200, kPartT0 + 290, 0, 0, 10},
                    {1, kPartT0 + 100, kPartT0 + 190, 0, 0, 10}};
    ASSERT_TRUE(Read(BuildRingPart(plan)));
    const HistoryStore& store = recording.history;
    EXPECT_EQ(store.blockCount, 2u);  // the ring size is smaller than what the part holds
    ASSERT_EQ(store.SegmentCount(), 1);
    // 3 mod 2 is 1, one block back is ring block 1.
    EXPECT_EQ(store.segments[0].dataOffset, test::RingBlockOffset(RingKind::Hdv1000, 1));
    EXPECT_EQ(store.segments[0].lastSample, kNewest - 4);  // block 0 used up its numbers
}

TEST_F(HistoryPart, Hdv0001TakesTheIntervalOfTheFirstBlock) {
    ASSERT_TRUE(Read(RingPart(RingKind::Hdv0001, 0, 1, {{1, kPartT0, kPartT0 + 600, 0, 6}})));
    EXPECT_EQ(recording.history.Interval(), 60);
    EXPECT_EQ(recording.history.segments[0].count, 11u);
}

TEST_F(HistoryPart, HeaderRangeNarrowsToTheSegments) {
    // The header's 50 to 70 s range is narrower than the block's 0 to 90 s span, so the store's
    // range is cut to the header's.
    test::RingHistorySpec plan{.kind = RingKind::Hdv0002, .start = kPartT0 + 50, .end = kPartT0 + 70, .blocks = 1};
    plan.written = {{1, kPartT0, kPartT0 + 90}};
    ASSERT_TRUE(Read(BuildRingPart(plan)));
    const HistoryStore& store = recording.history;
    EXPECT_EQ(store.FirstTime(), Utc(kPartT0 + 50));
    EXPECT_EQ(store.LastTime(), Utc(kPartT0 + 70));
    // The block's 10 records start at kNewest - 9. At a 10 s interval, 50 s is record 5 and 70 s
    // is record 7.
    EXPECT_EQ(store.FirstSample(), int32_t(kNewest - 9 + 5));
    EXPECT_EQ(store.LastSample(), int32_t(kNewest - 9 + 7));
}

TEST_F(HistoryPart, UntaggedFamilyZeroWithoutCountFails) {
    // A configuration like QAMV10 carries no start, end or count.
    EXPECT_FALSE(Read(test::BuildDtdv100Part(10, 0, 10), 0));
    // Refusal still leaves the tag recorded, so callers can name the layout.
    EXPECT_STREQ(recording.history.historyTag, "DTDV100");
}

// Found by fuzzing: a damaged configuration image may carry any double as its interval.
TEST_F(HistoryPart, HeaderlessPartWithAnUnusableIntervalIsRefused) {
    // The configuration fields are set again on each pass so that only the interval differs
    // between reads.
    std::vector<uint8_t> part = test::BuildDtdv100Part(10, 0, 10);
    for (double interval : {-7.04e33, -1.0, std::nan(""), double(INFINITY), -double(INFINITY), 0.0}) {
        recording.config.interval = interval;
        recording.config.startTime = test::kPartT0;
        recording.config.endTime = 0xFFFFFFFF;  // never set: computed from count and interval
        recording.config.sampleCount = 10;
        EXPECT_FALSE(Read(part, 0)) << interval;
    }
}

TEST_F(HistoryPart, TagIsReadFromAPartShorterThan64Bytes) {
    // An exported part of an empty span (older exports wrote them) is its 32-byte header alone;
    // for family 0 too, whose untagged parts are headerless.
    for (uint8_t family : {2, 0}) {
        // Both families find the tag in a header-only part and load it with no segments.
        ASSERT_TRUE(Read(BuildHdxv100Part({.blocks = {}}), family)) << int(family);
        EXPECT_STREQ(recording.history.historyTag, "HDXV100");
        EXPECT_EQ(recording.history.SegmentCount(), 0);
    }
    std::vector<uint8_t> bytes = BuildHdv2000Part({.count = 1, .interval = 1000});
    bytes.resize(20);  // the header is cut: the layout is known and refuses it
    EXPECT_FALSE(Read(bytes, 2));
    EXPECT_STREQ(recording.history.historyTag, "HDV2000");
}

TEST_F(HistoryPart, BlankBlockZeroIsNotKept) {
    // The current block is 0 and block 0 was never written: all zero bytes pass the check.
    ASSERT_TRUE(Read(RingPart(RingKind::Hdv0001, 0, 2, {{2, kPartT0 + 100, kPartT0 + 190}, {1, kPartT0, kPartT0 + 90}})));
    // Block 0 is not kept and, unlike a numbered block 0, takes no numbers, so block 2 ends at
    // kNewest.
    const HistoryStore& store = recording.history;
    ASSERT_EQ(store.SegmentCount(), 2);
    EXPECT_EQ(store.segments[0].lastSample, kNewest);
    EXPECT_EQ(store.LastTime(), Utc(kPartT0 + 190));
    EXPECT_EQ(store.runs.size(), 1u);
}

TEST_F(HistoryPart, HeaderlessEndNeverSetComesFromTheCount) {
    DeviceConfig& c = recording.config;
    c.interval = 60;
    c.startTime = 1'600'000'000;
    c.endTime = 0xFFFFFFFF;
    c.sampleCount = 5;
    ASSERT_TRUE(Read(test::BuildDtdv100Part(5, kPartT0, 60), 0));
    // 5 samples at 60 s from 1,600,000,000 end 4 × 60 = 240 s later.
    EXPECT_EQ(recording.history.segments[0].endTime, 1'600'000'240);
    EXPECT_EQ(recording.history.LastTime(), 1'600'000'240);
    EXPECT_EQ(recording.history.RecordLength(), 32);
}

TEST_F(HistoryPart, HeaderlessHugeIntervalStaysInsideThePart) {
    DeviceConfig& c = recording.config;
    c.interval = 1e300;
    c.startTime = 1'600'000'000;
    c.endTime = 0xFFFFFFFF;
    // Record reach is bounded by the part's bytes, not by the configured count or interval, so the
    // segment holds only the 5 written records.
    c.sampleCount = 50;  // the part holds 5
    std::vector<uint8_t> bytes = test::BuildDtdv100Part(5, kPartT0, 60);
    ASSERT_TRUE(Read(bytes, 0));
    ASSERT_EQ(recording.history.SegmentCount(), 1);
    EXPECT_EQ(recording.history.segments[0].count, 5u);
    ExpectSegmentsInsidePart(recording.history, bytes.size());
}

TEST(HistoryLoad, UntaggedPartWithoutCountIsAHistoryError) {
    test::TempDir dir;
    Recording recording;  // no configuration part: family 0, no times or count
    // With no configuration part the family is 0 and there is no count, so the untagged history
    // cannot be sized.
    std::string path = dir.Write("u.QRB", BuildQuinmorFile("QAMV10", {{"HistData", test::BuildDtdv100Part(10, 0, 10)}}));
    EXPECT_EQ(LoadRecording(recording, path), LoadResult::BadHistory);
}

TEST(HistoryLoad, UntaggedPartAfterARealQamv10ConfigurationIsAHistoryError) {
    test::TempDir dir;
    Recording recording;
    std::vector<uint8_t> config = test::BuildQamv10Config(4).bytes;
    std::string path = dir.Write("q.QRB", BuildQuinmorFile("QAMV10", {{"Config", config},
                                                                       {"HistData", test::BuildDtdv100Part(10, 0, 10)}}));
    EXPECT_EQ(LoadRecording(recording, path), LoadResult::BadHistory);
    // LoadRecording has read the 4-channel configuration before refusing the history.
    EXPECT_EQ(recording.config.channelCount, 4);  // the configuration was read first
    EXPECT_STREQ(recording.history.historyTag, "DTDV100");
}

TEST(HistoryLoad, TaggedPartLoadsThroughTheLoader) {
    test::TempDir dir;
    Recording recording;
    // A tagged part sizes itself from its own header, so no configuration part is needed.
    std::string path = dir.Write("t.QRB", BuildQuinmorFile("QAMV10", {{"HistData", BuildHdv2000Part({.count = 3, .interval = 1000})}}));
    ASSERT_EQ(LoadRecording(recording, path), LoadResult::Loaded);
    EXPECT_EQ(recording.history.LastSample(), int32_t(kNewest));
}

// ---- Reads stay inside each record and segment ---------------------------------------------

TEST_F(HistoryPart, ColumnsPastTheRecordAreNotRead) {
    // Ring records hold 8 columns, whatever channel count the configuration states.
    ASSERT_TRUE(Read(RingPart(RingKind::Hdv0001, 0, 1, {{1, kPartT0, kPartT0 + 90}})));
    // The configured 16 channels do not widen the 8-column ring record.
    recording.config.channelCount = 16;
    int16_t raw = 0;
    EXPECT_TRUE(recording.history.RawAtSample(7, kNewest, raw));
    EXPECT_EQ(raw, test::FixtureSample(kPartT0 + 90, 7));
    // Column 8 is past the 16-byte record and is refused, as is column 12 through DecodeAtSample.
    EXPECT_FALSE(recording.history.RawAtSample(8, kNewest, raw));
    double value = 1;
    EXPECT_FALSE(recording.DecodeAtSample(12, kNewest, &value, nullptr));
}

TEST_F(HistoryPart, RecordCopyStopsAtTheSegmentsLastRecord) {
    // Two blocks of two records with a gap; a time half-way between the records of the older one
    // rounds up both to its second record and to one more record after it.
    ASSERT_TRUE(Read(BuildHdxv100Part({.blocks = {{kPartT0, 2}, {kPartT0 + 1000, 2}}}), 5));
    std::vector<uint8_t> buffer(kMaxRecordsPerCopy * 16);
    // Records lie at 0 and 10 s. 5 s rounds up to the second record, and the copy stops at the
    // segment's last record, so only 1 is copied.
    EXPECT_EQ(recording.history.ReadRecordsFrom(Utc(kPartT0 + 5), buffer), 1);
    int16_t first;
    std::memcpy(&first, buffer.data(), 2);
    EXPECT_EQ(first, test::FixtureSample(kPartT0 + 10, 0));
    // Starting at the first record, both records of the segment are copied and no records from the
    // later block follow.
    EXPECT_EQ(recording.history.ReadRecordsFrom(Utc(kPartT0), buffer), 2);
}

// ---- Refused parts: the control row must load --------------------------------------------

struct RefusedCase {
    // Each case builds a part and states whether ReadHistory must accept it under the given
    // family. The control case must load, so the refusals come from the damaged field alone.
    const char* name;
    std::function<std::vector<uint8_t>()> part;
    uint8_t deviceType;
    bool loads;
};

// Writes width bytes of value at offset at. It then recomputes the check byte at checkAt over the
// checked - 1 bytes before it, so the changed field, not a bad check, decides the outcome. For
// example, checkAt 31 and checked 32 cover bytes 0 to 30.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, uint32_t value, size_t width, size_t checkAt,
                             size_t checked) {
    ByteImage image;
    image.bytes = std::move(bytes);
    image.Put(at, &value, width);
    image.Check(checkAt, checkAt + 1 - checked, checked - 1);
    return image.bytes;
}

// An HDV2000 part whose two header copies both carry a changed field.
std::vector<uint8_t> Hdv2000With(size_t at, uint32_t value, size_t width) {
    // The part carries two 32-byte header copies at offsets 0 and 32, each ending in its check
    // byte. Both are patched so the reader cannot fall back to the second one.
    std::vector<uint8_t> bytes = BuildHdv2000Part({.count = 5, .interval = 1000});
    bytes = Patched(bytes, at, value, width, 31, 32);
    return Patched(bytes, 32 + at, value, width, 63, 32);
}

// The HDV2000 patches put 0 into the count (offset 16), the interval (20) and the record length
// (24). They also move the start (8) past the end of 5 records at 1 s.
const RefusedCase kRefusedCases[] = {
    {"control", [] { return BuildHdv2000Part({.count = 5, .interval = 1000}); }, 2, true},
    {"bothHeaderCopiesDamaged",
     [] {
         auto bytes = BuildHdv2000Part({.count = 5, .interval = 1000, .damageFirstHeader = true});
         // The first header is damaged by the builder, and the second copy's check byte is now off
         // too.
         bytes[63] += 2;  // a sum of 2: neither complement
         return bytes;
     },
     2, false},
    {"zeroCount", [] { return Hdv2000With(16, 0, 4); }, 2, false},
    {"zeroInterval", [] { return Hdv2000With(20, 0, 4); }, 2, false},
    {"zeroRecordLength", [] { return Hdv2000With(24, 0, 1); }, 2, false},
    {"startAfterEnd", [] { return Hdv2000With(8, kPartT0 + 1000, 4); }, 2, false},
    {"ringHeaderCheck",
     [] {
         auto bytes = RingPart(RingKind::Hdv0001, 0, 1, {{1, kPartT0, kPartT0 + 90}});
         bytes[31] += 2;  // a sum of 2: neither complement
         return bytes;
     },
     2, false},
    {"hdv1000NoValuesPerRecord",
     [] {
         test::RingHistorySpec plan{.kind = RingKind::Hdv1000, .blocks = 1};
         // The byte at 37 is zeroed inside the 64-byte ring header, and its check at 63 is
         // restored.
         return Patched(BuildRingPart(plan), 37, 0, 1, 63, 64);
     },
     2, false},
    {"hdxv100HeaderCheck",
     [] {
         auto bytes = BuildHdxv100Part({.blocks = {{kPartT0, 3}}});
         bytes[31] += 2;  // a sum of 2: neither complement
         return bytes;
     },
     2, false},
    {"hdxv100NoRecordLength", [] { return Patched(BuildHdxv100Part({.blocks = {{kPartT0, 3}}}), 20, 0, 1, 31, 32); },
     2, false},
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedHistory : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedHistory, LoadsOnlyWhenSound) {
    const RefusedCase& c = GetParam();
    test::TempDir dir;
    Recording recording;
    const CQRBXDocPart* part = OpenHistoryPart(recording, dir, c.part());
    ASSERT_NE(part, nullptr);
    recording.config.deviceType = c.deviceType;
    // The result must match the case exactly, so a bad part that loads and the control part
    // refused both fail.
    EXPECT_EQ(ReadHistory(recording, *part), c.loads);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedHistory, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return info.param.name; });

// ---- Hostile fields stay inside the part ----------------------------------------------------

// Every record a segment's times or count can reach lies inside the part.
void ExpectSegmentsInsidePart(const HistoryStore& store, uint64_t partSize) {
    // Every segment must have records, and its furthest record, reached either by count or by time
    // span over interval, must end within partSize.
    for (const HistorySegment& s : store.segments) {
        ASSERT_GT(s.count, 0u);
        // A non-positive interval lets no record be reached by time, so only the count bounds the
        // segment.
        int64_t lastByTime = s.interval > 0 ? std::llround(double(s.endTime - s.startTime) / s.interval) : 0;
        int64_t lastRecord = std::max<int64_t>(s.count - 1, lastByTime);
        uint64_t end;
        uint64_t length = store.RecordLength();
        if (store.pageMode == 1) {
            uint64_t perPage = 512 / length;
            // Paged records do not cross a 512-byte page. With 20-byte records there are 25 per
            // page, and record 59 ends 2 × 512 + 10 × 20 = 1224 bytes past the data offset.
            end = s.dataOffset + (uint64_t(lastRecord) / perPage) * 512 + (uint64_t(lastRecord) % perPage + 1) * length;
        } else {
            end = s.dataOffset + uint64_t(lastRecord + 1) * length;
        }
        EXPECT_LE(end, partSize) << "segment at " << s.dataOffset;
    }
}

struct HostileCase {
    const char* name;
    std::function<std::vector<uint8_t>()> part;
    int segments;
};

// Each case carries a field that reaches past the written bytes, such as counts of up to 4
// billion, an end far after the data or all mask bits set. The reader must still load the part,
// keep the stated number of segments and clamp each one to the part.
const HostileCase kHostileCases[] = {
    {"hdv2000CountBeyondThePart",
     [] { return BuildHdv2000Part({.count = 1'000'000'000, .interval = 1000, .recordsWritten = 10}); }, 1},
    {"hdv2000EndBeyondThePart",
     [] { return BuildHdv2000Part({.end = kPartT0 + 100000, .count = 10, .interval = 1000}); }, 1},
    {"hdv2001CountBeyondThePart",
     [] { return BuildHdv2001Part({.count = 4'000'000'000u, .interval = 1, .recordsWritten = 70}); }, 1},
    {"hdv0000CountBeyondThePart",
     [] { return BuildHdv0000Part({.end = kPartT0, .count = 100000, .interval = 1, .recordsWritten = 3}); }, 1},
    {"hdv2001ManyMasks",
     [] {
         auto bytes = BuildHdv2001Part({.count = 5, .interval = 1000});
         // The mask field at 24 is set in both 64-byte headers, and each check byte is restored.
         bytes = Patched(bytes, 24, 0xFFFFFFFF, 4, 63, 64);
         return Patched(bytes, 64 + 24, 0xFFFFFFFF, 4, 127, 64);
     },
     1},
    {"ringCurrentBlockFarPastTheRing",
     [] { return RingPart(RingKind::Hdv0001, 65535, 2, {{1, kPartT0 + 100, kPartT0 + 190}, {2, kPartT0, kPartT0 + 90}}); },
     2},
    {"ringUnknownIntervalIndex",
     [] { return RingPart(RingKind::Hdv0002, 0, 2, {{1, kPartT0, kPartT0 + 90, 0, 200}, {2, kPartT0 + 100, kPartT0 + 190}}); },
     1},
    {"ringZeroSecondInterval",
     [] {
         // Block 1 has a zero-second interval and is dropped, leaving block 2.
         test::RingHistorySpec plan{.kind = RingKind::Hdv1000, .ringSize = 3, .blocks = 2};
         plan.written = {{1, kPartT0, kPartT0 + 90, 0, 0, 0}, {2, kPartT0 + 100, kPartT0 + 190, 0, 0, 10}};
         return BuildRingPart(plan);
     },
     1},
    {"ringOfOneBlock", [] { return RingPart(RingKind::Hdv0001, 7, 1, {{1, kPartT0, kPartT0 + 90}}); }, 1},
    {"ringWithOnlyBlockZero", [] { return RingPart(RingKind::Hdv0001, 0, 0, {{0, kPartT0, kPartT0 + 90}}); }, 1},
    {"ringCutShort",
     [] {
         // Removing 100 bytes leaves only block 2 readable.
         auto bytes = RingPart(RingKind::Hdv0002, 0, 3, {{3, kPartT0 + 200, kPartT0 + 290}, {2, kPartT0 + 100, kPartT0 + 190}});
         bytes.resize(bytes.size() - 100);  // block 3 loses its trailer
         return bytes;
     },
     1},
    {"hdv1000WideRecordsCappedByTheBlock",
     [] {
         // 255 channels per record make each record wider than the block can hold many of, so the
         // count must be capped by the block's size.
         test::RingHistorySpec plan{.kind = RingKind::Hdv1000, .ringSize = 2, .blocks = 1, .channelsPerRecord = 255};
         plan.written = {{1, kPartT0, kPartT0 + 90, 0, 0, 10}};
         return BuildRingPart(plan);
     },
     1},
    {"hdxv100BlockSizeLargerThanThePart",
     [] {
         auto bytes = BuildHdxv100Part({.blocks = {{kPartT0, 3}, {kPartT0 + 100, 4}}});
         // The trailer that ends the part is 16 bytes. Its size field at +8 is set far past the
         // part, and no segment is expected to remain.
         size_t trailer = bytes.size() - 16;
         return Patched(bytes, trailer + 8, 0xFFFFFF00, 4, trailer + 15, 16);
     },
     0},
    {"hdxv100TimesBeyondTheBlock",
     [] {
         auto bytes = BuildHdxv100Part({.blocks = {{kPartT0, 3}, {kPartT0 + 100, 4}}});
         size_t trailer = bytes.size() - 16;
         // The trailer's time field at +4 is pushed 99999 s out. Both segments stay, but they are
         // clamped to the records the block holds.
         return Patched(bytes, trailer + 4, kPartT0 + 99999, 4, trailer + 15, 16);
     },
     2},
    {"hdxv100ZeroSizeBlock",
     [] {
         // An empty block gives no segment, so only the first remains.
         auto bytes = BuildHdxv100Part({.blocks = {{kPartT0, 3}, {kPartT0 + 100, 0}}});
         return bytes;
     },
     1},
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileHistory : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileHistory, SegmentsStayInsideThePart) {
    const HostileCase& c = GetParam();
    test::TempDir dir;
    Recording recording;
    std::vector<uint8_t> bytes = c.part();
    const CQRBXDocPart* part = OpenHistoryPart(recording, dir, bytes);
    ASSERT_NE(part, nullptr);
    recording.config.deviceType = 2;
    // Family 2 is fixed here, so every part is read through its tagged layout.
    ASSERT_TRUE(ReadHistory(recording, *part));
    EXPECT_EQ(recording.history.SegmentCount(), c.segments);
    ExpectSegmentsInsidePart(recording.history, bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileHistory, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return info.param.name; });

TEST(HistoryCapacity, SegmentsStopAtTheStoreCapacity) {
    // 16,001 exported blocks of one record each: only the newest 16,000 are kept.
    test::ExportHistorySpec plan;
    // kMaxSegments + 1 blocks, each of one record and 20 s apart. The oldest is dropped, so the
    // last kept segment starts 20 s after kPartT0.
    for (uint32_t i = 0; i <= uint32_t(kMaxSegments); ++i) plan.blocks.push_back({kPartT0 + 20 * i, 1});
    test::TempDir dir;
    Recording recording;
    const CQRBXDocPart* part = OpenHistoryPart(recording, dir, BuildHdxv100Part(plan));
    ASSERT_TRUE(part && ReadHistory(recording, *part));
    EXPECT_EQ(recording.history.SegmentCount(), kMaxSegments);
    EXPECT_EQ(recording.history.segments.back().startTime, Utc(kPartT0 + 20));
}

// ---- Seeded damage over every layout ----------------------------------------------------------

struct Protected {
    // An area's check byte is its last byte, so damage goes into the bytes before it and the check
    // is then recomputed.
    size_t at;
    size_t length;  // the check is the last byte
};

struct DamageSeed {
    const char* name;
    std::function<std::vector<uint8_t>()> part;
    std::vector<Protected> areas;  // headers and trailers
};

std::vector<DamageSeed> DamageSeeds() {
    using test::RingBlockOffset;
    // The current block is 1 and block 0 carries 1, so block 0 is kept as the newest and the walk
    // continues back through blocks 3 and 2.
    auto ring = [](RingKind kind) {
        test::RingHistorySpec plan{.kind = kind, .currentBlock = 1, .blocks = 3};
        plan.written = {{0, kPartT0 + 300, kPartT0 + 390, 1}, {1, kPartT0 + 200, kPartT0 + 290},
                        {3, kPartT0 + 100, kPartT0 + 190}, {2, kPartT0, kPartT0 + 90}};
        return BuildRingPart(plan);
    };
    auto trailers = [](RingKind kind, size_t header) {
        std::vector<Protected> areas{{0, header}};
        // The trailer sits at 3840 and is 24 bytes long in HDV1000 blocks; in the other ring
        // layouts it sits at 4020 and is 16 bytes long. Blocks 0 to 3 are all protected areas.
        size_t at = kind == RingKind::Hdv1000 ? 3840 : 4020, length = kind == RingKind::Hdv1000 ? 24 : 16;
        for (uint32_t b = 0; b <= 3; ++b) areas.push_back({RingBlockOffset(kind, b) + at, length});
        return areas;
    };
    // For HDXV100, the 32-byte header is followed by 10 records of 16 bytes and a 16-byte trailer
    // at 192. The second block's 5 records (80 bytes) follow, with its trailer at 192 + 16 + 80.
    return {
        {"hdv2001", [] { return BuildHdv2001Part({.count = 50, .interval = 1000, .f0Mask = 0b111}); }, {{0, 64}, {64, 64}}},
        {"hdv2000", [] { return BuildHdv2000Part({.count = 50, .interval = 1000}); }, {{0, 32}, {32, 32}}},
        {"hdv0000", [] { return BuildHdv0000Part({.count = 50, .interval = 1}); }, {{0, 64}}},
        {"hdv0001", [ring] { return ring(RingKind::Hdv0001); }, trailers(RingKind::Hdv0001, 32)},
        {"hdv0002", [ring] { return ring(RingKind::Hdv0002); }, trailers(RingKind::Hdv0002, 64)},
        {"hdv1000", [ring] { return ring(RingKind::Hdv1000); }, trailers(RingKind::Hdv1000, 64)},
        {"hdxv100", [] { return BuildHdxv100Part({.blocks = {{kPartT0, 10}, {kPartT0 + 100, 5}}}); },
         {{0, 32}, {32 + 160, 16}, {32 + 160 + 16 + 80, 16}}},
    };
}

TEST(HistoryDamage, SeededDamageNeverReachesOutsideThePart) {
    // The seed changes on every run and is printed with each failure so that the run can be
    // reproduced.
    const uint32_t seed = std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    test::TempDir dir;
    for (const DamageSeed& s : DamageSeeds()) {
        SCOPED_TRACE(s.name);
        const std::vector<uint8_t> original = s.part();
        for (int round = 0; round < 150; ++round) {
            ByteImage image;
            image.bytes = original;
            // Damage a few fields of one header or trailer and keep its check valid, so the
            // damage gets past the check; sometimes cut the part short as well.
            const Protected& area = s.areas[random() % s.areas.size()];
            // One to six bytes of the chosen area are overwritten, never the check byte itself.
            int damaged = 1 + int(random() % 6);
            for (int i = 0; i < damaged; ++i) {
                size_t at = area.at + random() % (area.length - 1);
                if (at < image.size()) image.bytes[at] = uint8_t(random());
            }
            image.Check(area.at + area.length - 1, area.at, area.length - 1);
            // One round in eight also cuts the part to between 1 byte and its whole length.
            if (random() % 8 == 0) image.bytes.resize(1 + random() % image.size());
            Recording recording;
            // Each round uses its own file name in the shared directory.
            const CQRBXDocPart* part = OpenHistoryPart(recording, dir, image.bytes, "d" + std::to_string(round) + ".QRB");
            ASSERT_NE(part, nullptr);
            // Family 0 sends untagged parts down the headerless path, so both paths see the
            // damage.
            recording.config.deviceType = uint8_t(random() % 2 ? 2 : 0);
            // Refusing a damaged part is acceptable; only parts that load must keep their segments
            // inside the bytes.
            if (!ReadHistory(recording, *part)) continue;
            ExpectSegmentsInsidePart(recording.history, image.size());
            const HistoryStore& store = recording.history;
            // FirstSample is negative when no segments remain, and then there is no sample to
            // read.
            if (store.FirstSample() < 0) continue;
            int16_t raw;
            // The results are ignored. These reads at both ends of the range, including column 31
            // which may lie past the record, must stay inside the mapped part.
            store.RawAtSample(0, SampleNumber(store.FirstSample()), raw);
            store.RawAtSample(31, SampleNumber(store.LastSample()), raw);
            store.TimeOfSample(SampleNumber(store.LastSample()));
        }
    }
}

}  // namespace
}  // namespace qrb
