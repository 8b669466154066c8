// Linear history layouts: one header and one stretch of records (HDV2001, HDV2000, HDV0000), and
// the headerless DTDV100 layout that the configuration describes.
#include <algorithm>
#include <bit>
#include <cmath>

#include "model/HistoryReaders.h"

namespace qrb::history {

namespace {

// Where a linear layout keeps its fields; the layouts differ only in these.
struct LinearLayout {
    uint32_t copySize;    // bytes of one header copy, its check in the last byte
    int copies;           // a second copy follows the first, read when the first fails its check
    uint32_t dataOffset;  // first record, from the start of the part
    uint32_t headerSize;  // the store's headerSize
    size_t startAt, endAt, countAt, intervalAt;
    bool milliseconds;    // 32-bit interval in milliseconds, else 16-bit seconds
    size_t recordLengthAt, channelsAt;
    bool paged;           // records packed in 512-byte pages
    bool columnMasks;     // named column masks at 24 name the F0 columns
    bool anchoredAtEnd;   // the start is derived from the end and the count; nothing is refused
};

constexpr LinearLayout kHdv2001{64, 2, 128, 128, 8, 12, 16, 20, true, 60, 61, true, true, false};
constexpr LinearLayout kHdv2000{32, 2, 64, 64, 8, 12, 16, 20, true, 24, 26, false, false, false};
constexpr LinearLayout kHdv0000{64, 1, 4160, 64, 8, 12, 16, 20, false, 24, 22, false, false, true};

constexpr size_t kMaskCountAt = 24;
constexpr size_t kMasksAt = 28;
constexpr size_t kMaskEntrySize = 8;
constexpr size_t kMaskNameSize = 4;
constexpr uint32_t kMaxMasks = 4;  // the entries between byte 28 and the record length at 60
constexpr uint32_t kPageSize = 512;
constexpr uint32_t kDtdRecordLength = 32;

// The recorder keeps the interval in milliseconds and converts it in single precision.
double MillisecondsToSeconds(uint32_t milliseconds) { return double(float(milliseconds) * 0.001f); }

// Seconds of record `count - 1` after the first, truncated; a configuration's interval may be
// any double (negative, infinite, NaN in a damaged image), so the span saturates far beyond any
// 32-bit time instead of overflowing.
int64_t SpanOfRecords(uint32_t count, double interval) {
    constexpr double kLongest = 1.0e18;
    double span = count == 0 ? 0 : std::trunc(double(count - 1) * interval);
    if (std::isnan(span)) return 0;  // a damaged interval; the caller refuses it
    return int64_t(std::clamp(span, -kLongest, kLongest));
}

// The entry named "F0" lists the channels with an F0 column as set bits; the highest listed bit
// stands for the total column, which follows the listed ones.
void ReadF0Columns(ByteReader& header, HistoryStore& store) {
    uint32_t masks = std::min(header.U32(kMaskCountAt), kMaxMasks);
    for (uint32_t i = 0; i < masks; ++i) {
        size_t entry = kMasksAt + kMaskEntrySize * i;
        if (header.Text(entry, kMaskNameSize) != "F0") continue;
        uint32_t mask = header.U32(entry + kMaskNameSize);
        int listed = 0;
        for (int bit = 0; bit < kMaxExtraColumns; ++bit)
            if (mask & (1u << bit)) store.extraColumnIds[listed++] = uint8_t(bit);
        store.extraColumnCount = listed > 0 ? uint32_t(listed - 1) : 0;
        return;
    }
}

bool ReadLinear(HistoryInput& in, const LinearLayout& layout) {
    HistoryStore& store = in.store;
    ByteReader header;
    for (int copy = 0; copy < layout.copies && !header.size(); ++copy) {
        uint64_t at = uint64_t(copy) * layout.copySize;
        if (CheckHolds(in.bytes, at, layout.copySize)) header = in.bytes.Sub(size_t(at), layout.copySize);
    }
    if (!header.size()) return false;

    uint32_t start = header.U32(layout.startAt);
    uint32_t end = header.U32(layout.endAt);
    uint32_t count = header.U32(layout.countAt);
    double interval = layout.milliseconds ? MillisecondsToSeconds(header.U32(layout.intervalAt))
                                          : double(header.U16(layout.intervalAt));
    uint32_t recordLength = header.U8(layout.recordLengthAt);

    HistorySegment segment;
    if (layout.anchoredAtEnd) {
        segment.endTime = HistoryInput::FromPartTime(end);
        segment.startTime = segment.endTime - SpanOfRecords(count, interval);
        store.firstTime = segment.startTime;
        store.lastTime = segment.endTime;
    } else {
        store.firstTime = HistoryInput::FromPartTime(start);
        store.lastTime = HistoryInput::FromPartTime(end);
        int64_t lastRecord = end >= kUnsetEndTime ? int64_t(start) + SpanOfRecords(count, interval) : int64_t(end);
        if (recordLength == 0 || !(interval > 0) || count == 0 || int64_t(start) > lastRecord) return false;
        segment.startTime = store.firstTime;
        segment.endTime = store.firstTime + (lastRecord - int64_t(start));
    }

    store.interval = interval;
    store.recordLength = uint16_t(recordLength);
    store.headerSize = layout.headerSize;
    store.pageMode = layout.paged ? 1 : 0;
    if (layout.columnMasks) {
        store.extraColumnBase = header.U8(layout.channelsAt);
        ReadF0Columns(header, store);
    }

    segment.dataOffset = layout.dataOffset;
    segment.recordLength = uint16_t(recordLength);
    segment.channelCount = header.U8(layout.channelsAt);
    segment.interval = interval;
    segment.count = count;
    uint64_t available = in.Size() > layout.dataOffset ? in.Size() - layout.dataOffset : 0;
    FitToCapacity(segment, RecordCapacity(available, recordLength, layout.paged));
    if (layout.paged) {
        uint32_t perPage = kPageSize / recordLength;
        segment.dataSize = recordLength * (segment.count % perPage) + (segment.count / perPage) * kPageSize;
    } else {
        segment.dataSize = uint32_t(std::min<uint64_t>(uint64_t(segment.count) * recordLength, UINT32_MAX));
    }
    return AppendIfAny(store, segment);
}

}  // namespace

bool ReadHdv2001(HistoryInput& in) { return ReadLinear(in, kHdv2001); }
bool ReadHdv2000(HistoryInput& in) { return ReadLinear(in, kHdv2000); }
bool ReadHdv0000(HistoryInput& in) { return ReadLinear(in, kHdv0000); }

// The configuration gives the times, already in UTC, the count and the interval.
bool ReadDtdv100(HistoryInput& in) {
    HistoryStore& store = in.store;
    const DeviceConfig& config = in.recording.config;
    double interval = config.interval;
    uint32_t count = config.sampleCount;
    int64_t start = config.startTime;
    int64_t end = config.endTime >= kUnsetEndTime ? start + SpanOfRecords(count, interval) : int64_t(config.endTime);
    if (!(interval > 0) || !std::isfinite(interval) || count == 0 || start > end) return false;

    store.firstTime = start;
    store.lastTime = config.endTime;
    store.interval = interval;
    store.recordLength = kDtdRecordLength;
    store.headerSize = 0;

    HistorySegment segment;
    segment.dataOffset = 0;
    segment.recordLength = kDtdRecordLength;
    segment.channelCount = config.channelCount;
    segment.interval = interval;
    segment.startTime = start;
    segment.endTime = end;
    segment.count = count;
    FitToCapacity(segment, RecordCapacity(in.Size(), kDtdRecordLength, false));
    segment.dataSize = segment.count * kDtdRecordLength;
    return AppendIfAny(store, segment);
}

}  // namespace qrb::history
