// Ring history layouts (HDV0001, HDV0002, HDV1000): a header and 4 KiB blocks that the recorder
// overwrites in a circle. Block 0 is the block being written; blocks 1 … N form the ring, and
// the ring is walked backwards in time from the block written just before the current one.
// Only the header and one trailer per block are read.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "model/ConfigurationConversions.h"  // the recorders' interval table
#include "model/HistoryReaders.h"

namespace qrb::history {

namespace {

constexpr uint32_t kBlockSize = 4096;
constexpr int kAbsent = -1;

enum class Plausible {
    AfterYear2000,   // both times later than 2000-01-01 00:00 local time
    NearStoreRange,  // within one block's time span of the store's range
};

enum class Overlap {
    OnlyOlder,  // a block must end before the newer segment starts
    Trim,       // a block reaching into the newer segment keeps only its older records
};

// Where a ring layout keeps its fields; the three layouts differ only in these.
struct RingLayout {
    uint32_t headerSize;        // its check in the last byte
    size_t startAt, endAt, currentBlockAt;
    int ringSizeAt;             // 16-bit number of ring blocks, or absent
    int intervalAt;             // 16-bit seconds, or absent
    int channelCountAt;         // 8-bit channel count for the configuration, or absent
    int channelsPerRecordAt;    // 8-bit values per record, or absent (records of 16 bytes)
    uint32_t trailerAt;         // block offset of the trailer; the records fill the bytes before it
    uint32_t trailerSize;       // its check in the last byte
    int intervalIndexAt;        // trailer: index into the interval table, or absent
    int intervalSecondsAt;      // trailer: 16-bit seconds, or absent
    int trailerChannelsAt;      // trailer: channel columns, or absent (8)
    int trailerRecordLengthAt;  // trailer: record length, or absent (16)
    Plausible plausible;
    Overlap overlap;
    bool walkRingSize;          // the walk takes the ring size, less block 0 when it was valid
};

constexpr RingLayout kHdv0001{32, 0, 4, 16, kAbsent, kAbsent, kAbsent, kAbsent, 4020, 16,
                              12, kAbsent, kAbsent, kAbsent, Plausible::AfterYear2000, Overlap::OnlyOlder, false};
constexpr RingLayout kHdv0002{64, 8, 12, 26, 30, 34, kAbsent, kAbsent, 4020, 16,
                              12, kAbsent, kAbsent, kAbsent, Plausible::NearStoreRange, Overlap::Trim, false};
constexpr RingLayout kHdv1000{64, 8, 12, 26, 30, 34, 36, 37, 3840, 24,
                              kAbsent, 14, 16, 18, Plausible::NearStoreRange, Overlap::Trim, true};

constexpr size_t kTrailerStartAt = 0;
constexpr size_t kTrailerEndAt = 4;
constexpr size_t kTrailerBlockNumberAt = 8;
constexpr uint16_t kRingRecordLength = 16;
constexpr uint16_t kRingChannels = 8;

struct Ring {
    const RingLayout& layout;
    HistoryInput& in;
    uint32_t blocks = 0;  // N
    uint16_t currentBlock = 0;
    int64_t year2000 = 0;

    uint64_t BlockOffset(uint32_t b) const { return layout.headerSize + uint64_t(kBlockSize) * b; }
};

// The block's segment as its trailer describes it, fitted into the block's records; count 0
// when the trailer cannot describe records (unknown interval, end before start).
HistorySegment BlockSegment(const Ring& ring, ByteReader& trailer, uint64_t blockOffset) {
    const RingLayout& layout = ring.layout;
    const HistoryStore& store = ring.in.store;
    HistorySegment segment;
    segment.dataOffset = uint32_t(blockOffset);
    segment.dataSize = kBlockSize;
    segment.recordLength = layout.trailerRecordLengthAt == kAbsent ? kRingRecordLength
                                                                  : trailer.U8(size_t(layout.trailerRecordLengthAt));
    segment.channelCount = layout.trailerChannelsAt == kAbsent ? kRingChannels
                                                               : trailer.U8(size_t(layout.trailerChannelsAt));
    if (layout.intervalIndexAt != kAbsent) {
        segment.interval = IntervalFromTable(trailer.U8(size_t(layout.intervalIndexAt)));
    } else {
        segment.interval = trailer.U16(size_t(layout.intervalSecondsAt));
    }
    uint32_t start = trailer.U32(kTrailerStartAt);
    uint32_t end = trailer.U32(kTrailerEndAt);
    segment.startTime = HistoryInput::FromPartTime(start);
    segment.endTime = HistoryInput::FromPartTime(end);
    uint64_t count = CountFromTimes(segment.startTime, segment.endTime, segment.interval);
    segment.count = uint32_t(std::min<uint64_t>(count, UINT32_MAX));
    // Reads use the store's record length, so it decides how many records the block holds.
    FitToCapacity(segment, RecordCapacity(layout.trailerAt, store.recordLength, false));
    return segment;
}

// Judged on the trailer's times as written, before the block is fitted to its records.
bool IsPlausible(const Ring& ring, ByteReader& trailer) {
    uint32_t start = trailer.U32(kTrailerStartAt);
    uint32_t end = trailer.U32(kTrailerEndAt);
    if (start > end) return false;
    if (ring.layout.plausible == Plausible::AfterYear2000)
        return int64_t(start) > ring.year2000 && int64_t(end) > ring.year2000;
    const HistoryStore& store = ring.in.store;
    int64_t span = int64_t(kBlockSize / store.recordLength) * int64_t(store.interval);
    return HistoryInput::FromPartTime(start) >= store.firstTime - span &&
           HistoryInput::FromPartTime(end) <= store.lastTime + span;
}

// Relates a ring block to the newer segment appended last; false when the block is not kept.
bool FitBelowNewer(const Ring& ring, HistorySegment& segment) {
    const HistoryStore& store = ring.in.store;
    if (store.segments.empty()) return true;
    int64_t newerStart = store.segments.back().startTime;
    if (ring.layout.overlap == Overlap::OnlyOlder) return segment.endTime < newerStart;
    if (newerStart > segment.endTime) return true;
    if (newerStart <= segment.startTime) return false;
    // Keep the records that lie before the newer segment's start, and nothing past them.
    double records = std::ceil(double(newerStart - segment.startTime) / segment.interval);
    segment.count = uint32_t(std::min<double>(records, segment.count));
    segment.endTime = segment.startTime + int64_t(std::trunc(double(segment.count - 1) * segment.interval));
    return segment.count > 0;
}

void TakeInterval(HistoryStore& store, const HistorySegment& segment) {
    if (store.interval == 0 && segment.count > 0) store.interval = segment.interval;
}

bool ReadRing(HistoryInput& in, const RingLayout& layout) {
    HistoryStore& store = in.store;
    ByteReader header = in.bytes.Sub(0, layout.headerSize);
    if (!CheckHolds(in.bytes, 0, layout.headerSize)) return false;

    store.firstTime = HistoryInput::FromPartTime(header.U32(layout.startAt));
    store.lastTime = HistoryInput::FromPartTime(header.U32(layout.endAt));
    store.recordLength = layout.channelsPerRecordAt == kAbsent
                             ? kRingRecordLength
                             : uint16_t(2 * header.U8(size_t(layout.channelsPerRecordAt)));
    // Records of no bytes cannot be read.
    if (store.recordLength == 0) return false;
    store.headerSize = layout.headerSize;
    if (layout.intervalAt != kAbsent) store.interval = header.U16(size_t(layout.intervalAt));
    if (layout.channelCountAt != kAbsent && in.recording.config.channelCount == 0)
        in.recording.config.channelCount = std::min<uint16_t>(header.U8(size_t(layout.channelCountAt)), kMaxChannels);
    store.totalSamples = 0;

    Ring ring{layout, in};
    ring.year2000 = MakeDeviceTime(0, 1, 1, 0, 0, 0);
    ring.currentBlock = header.U16(layout.currentBlockAt);
    uint64_t fit = in.Size() >= layout.headerSize + kBlockSize
                       ? (in.Size() - layout.headerSize - kBlockSize) / kBlockSize
                       : 0;
    uint32_t ringSize = layout.ringSizeAt == kAbsent ? UINT32_MAX : header.U16(size_t(layout.ringSizeAt));
    ring.blocks = uint32_t(std::min<uint64_t>(fit, ringSize));
    store.blockCount = ring.blocks;

    // Block 0: its records use up their numbers even when the block is not kept.
    bool blockZeroValid = false;
    uint64_t trailerAt = ring.BlockOffset(0) + layout.trailerAt;
    if (CheckHolds(in.bytes, trailerAt, layout.trailerSize)) {
        blockZeroValid = true;
        ByteReader trailer = in.bytes.Sub(size_t(trailerAt), layout.trailerSize);
        HistorySegment segment = BlockSegment(ring, trailer, ring.BlockOffset(0));
        // A block 0 never written (all zero passes the check) or with impossible times holds no
        // records; keeping it would narrow the store's range to nothing.
        if (segment.count > 0 && IsPlausible(ring, trailer)) {
            if (trailer.U16(kTrailerBlockNumberAt) == ring.currentBlock) {
                TakeInterval(store, segment);
                AppendIfAny(store, segment);
            } else {
                store.TakeSampleNumbers(segment.count);
            }
        }
    }

    if (ring.blocks == 0) return true;
    uint64_t walks = ring.blocks;
    if (layout.walkRingSize) walks = std::min<uint64_t>(walks, ringSize - (blockZeroValid ? 1 : 0));
    uint32_t b = ring.currentBlock;
    for (uint64_t step = 0; step < walks; ++step) {
        b %= ring.blocks;
        b = (b + ring.blocks - 1) % ring.blocks;
        uint64_t blockOffset = ring.BlockOffset(b + 1);
        trailerAt = blockOffset + layout.trailerAt;
        if (!CheckHolds(in.bytes, trailerAt, layout.trailerSize)) continue;
        ByteReader trailer = in.bytes.Sub(size_t(trailerAt), layout.trailerSize);
        HistorySegment segment = BlockSegment(ring, trailer, blockOffset);
        if (segment.count == 0 || !IsPlausible(ring, trailer) || !FitBelowNewer(ring, segment)) continue;
        TakeInterval(store, segment);
        if (!AppendIfAny(store, segment)) break;  // the store is full
    }
    return true;
}

}  // namespace

bool ReadHdv0001(HistoryInput& in) { return ReadRing(in, kHdv0001); }
bool ReadHdv0002(HistoryInput& in) { return ReadRing(in, kHdv0002); }
bool ReadHdv1000(HistoryInput& in) { return ReadRing(in, kHdv1000); }

}  // namespace qrb::history
