// The history part's layout is chosen here, once: by the tag at the start of the part, or for
// an untagged part by the recorder family.
#include "model/HistoryReaders.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace qrb {

namespace history {

bool CheckHolds(const ByteReader& bytes, uint64_t offset, uint64_t length) {
    if (length == 0 || !bytes.Has(size_t(offset), size_t(length))) return false;
    uint8_t sum = bytes.Sum(size_t(offset), size_t(length));
    return sum == 0x00 || sum == 0xFF;
}

uint64_t CountFromTimes(int64_t start, int64_t end, double interval) {
    if (!(interval > 0) || !std::isfinite(interval) || end < start) return 0;
    double steps = std::trunc(double(end - start) / interval);
    if (steps >= 1.0e18) return uint64_t(1.0e18);
    return uint64_t(steps) + 1;
}

uint64_t RecordCapacity(uint64_t bytes, uint32_t recordLength, bool paged) {
    if (recordLength == 0) return 0;
    if (!paged) return bytes / recordLength;
    constexpr uint64_t kPage = 512;
    uint64_t perPage = kPage / recordLength;
    if (perPage == 0) return 0;
    return (bytes / kPage) * perPage + std::min(perPage, (bytes % kPage) / recordLength);
}

void FitToCapacity(HistorySegment& segment, uint64_t capacity) {
    if (capacity == 0) {
        segment.count = 0;
        return;
    }
    if (segment.count > capacity) segment.count = uint32_t(capacity);
    double lastRecord = double(capacity - 1) * segment.interval;
    if (double(segment.endTime - segment.startTime) > lastRecord)
        segment.endTime = segment.startTime + int64_t(std::trunc(lastRecord));
}

bool AppendIfAny(HistoryStore& store, const HistorySegment& segment) {
    if (segment.count == 0) return true;
    return store.AppendSegment(segment);
}

}  // namespace history

namespace {

using history::HistoryInput;

struct HistoryLayout {
    const char* tag;
    bool (*read)(HistoryInput&);
};

// Tagged layouts in the order their tags are tried.
constexpr HistoryLayout kTaggedLayouts[] = {
    {"HDV2001", history::ReadHdv2001}, {"HDV2000", history::ReadHdv2000}, {"HDV1000", history::ReadHdv1000},
    {"HDV0002", history::ReadHdv0002}, {"HDV0000", history::ReadHdv0000}, {"HDXV100", history::ReadHdxv100},
};
// An untagged part is a ring of the recorders that have a family code, else the headerless
// layout described by the configuration.
constexpr HistoryLayout kUntaggedRing{"HDV0001", history::ReadHdv0001};
constexpr HistoryLayout kUntaggedHeaderless{"DTDV100", history::ReadDtdv100};

constexpr size_t kTagArea = 64;

// The tag is looked for in the first 64 bytes, or in the whole part when it is shorter: an
// exported part of an empty span is its 32-byte header alone and must still read as exported.
const HistoryLayout& ChooseLayout(const ByteReader& bytes, uint8_t deviceType) {
    char head[kTagArea] = {};
    if (bytes.size() > 0) std::memcpy(head, bytes.data(), std::min(bytes.size(), kTagArea));
    std::string_view tag(head, strnlen(head, kTagArea));
    for (const HistoryLayout& layout : kTaggedLayouts)
        if (tag == layout.tag) return layout;
    return deviceType != 0 ? kUntaggedRing : kUntaggedHeaderless;
}

}  // namespace

bool ReadHistory(Recording& recording, const CQRBXDocPart& part) {
    HistoryStore& store = recording.history;
    store.Clear();
    store.part = &part;
    HistoryInput in{recording, store, recording.container.PartBytes(part)};
    const HistoryLayout& layout = ChooseLayout(in.bytes, recording.config.deviceType);
    std::strncpy(store.historyTag, layout.tag, sizeof store.historyTag - 1);
    if (!layout.read(in)) return false;
    store.Complete();
    return true;
}

}  // namespace qrb
