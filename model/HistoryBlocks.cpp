// The HDXV100 layout written by segment export: a header, then blocks of records each closed by
// a trailer. The trailers are walked from the end of the part, so the last block is the newest.
#include <algorithm>

#include "model/HistoryReaders.h"

namespace qrb::history {

namespace {

constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kTrailerSize = 16;

constexpr size_t kStartAt = 8;
constexpr size_t kEndAt = 12;
constexpr size_t kIntervalAt = 16;
constexpr size_t kChannelsAt = 18;
constexpr size_t kRecordLengthAt = 20;

constexpr size_t kTrailerStartAt = 0;
constexpr size_t kTrailerEndAt = 4;
constexpr size_t kTrailerSizeAt = 8;
constexpr size_t kTrailerIntervalAt = 12;

}  // namespace

bool ReadHdxv100(HistoryInput& in) {
    HistoryStore& store = in.store;
    if (!CheckHolds(in.bytes, 0, kHeaderSize)) return false;
    ByteReader header = in.bytes.Sub(0, kHeaderSize);
    store.firstTime = HistoryInput::FromPartTime(header.U32(kStartAt));
    store.lastTime = HistoryInput::FromPartTime(header.U32(kEndAt));
    store.interval = header.U16(kIntervalAt);
    store.extraColumnBase = header.U8(kChannelsAt);
    store.recordLength = header.U8(kRecordLengthAt);
    store.headerSize = kHeaderSize;
    store.totalSamples = 0;
    // Records of no bytes cannot be read.
    if (store.recordLength == 0) return false;

    // Every step moves at least one trailer towards the header, so the walk ends.
    int64_t p = int64_t(in.Size()) - kTrailerSize;
    while (p >= int64_t(kHeaderSize)) {
        if (!CheckHolds(in.bytes, uint64_t(p), kTrailerSize)) break;
        ByteReader trailer = in.bytes.Sub(size_t(p), kTrailerSize);
        uint32_t size = trailer.U32(kTrailerSizeAt);
        if (int64_t(size) > p - int64_t(kHeaderSize)) break;  // its records would start inside the header
        uint32_t start = trailer.U32(kTrailerStartAt);
        uint32_t end = trailer.U32(kTrailerEndAt);
        uint16_t interval = trailer.U16(kTrailerIntervalAt);
        if (interval == 0 || start > end) break;  // times that describe no records end the walk

        HistorySegment segment;
        segment.dataOffset = uint32_t(p - size);
        segment.dataSize = size;
        segment.recordLength = store.recordLength;
        segment.channelCount = uint16_t(store.extraColumnBase);
        segment.interval = interval;
        segment.startTime = HistoryInput::FromPartTime(start);
        segment.endTime = HistoryInput::FromPartTime(end);
        segment.count = uint32_t(std::min<uint64_t>(CountFromTimes(segment.startTime, segment.endTime, interval),
                                                    UINT32_MAX));
        FitToCapacity(segment, RecordCapacity(size, store.recordLength, false));
        if (!AppendIfAny(store, segment)) break;  // the store is full
        p = int64_t(segment.dataOffset) - kTrailerSize;
    }
    return true;
}

}  // namespace qrb::history
