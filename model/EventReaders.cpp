// The recorder's event parts: alarm list, power-failure records and operation log share one
// layout (a header, 16 recent entries kept outside the ring, a ring of 256 entries); the
// accumulation report is a plain table of 32 totals.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "model/Recording.h"

namespace qrb {

namespace {

constexpr size_t kEventHeaderSize = 24;
constexpr size_t kEventEntrySize = 16;
constexpr size_t kRecentEntryBase = 8;  // recent entry k (k = 1 … 16) lies at 8 + 16·k
constexpr size_t kRingBase = 280;
constexpr int kRingSlots = 256;
constexpr size_t kAccumBytes = sizeof(double) * kMaxChannels;

// Some recorders write the header check as the one's complement of the sum.
bool EventHeaderHolds(const ByteReader& part) {
    if (!part.Has(0, kEventHeaderSize)) return false;
    uint8_t sum = part.Sum(0, kEventHeaderSize);
    return sum == 0 || sum == 0xFF;
}

// A six-byte device time (year − 2000, month, day, hour, minute, second); false when a field is
// out of range, so that a damaged or never written entry is not taken for a date.
bool ReadDeviceTime(ByteReader& entry, size_t offset, int64_t& time) {
    int yy = entry.U8(offset), mo = entry.U8(offset + 1), dd = entry.U8(offset + 2);
    int hh = entry.U8(offset + 3), mi = entry.U8(offset + 4), ss = entry.U8(offset + 5);
    if (!entry.ok() || yy > 99 || mo < 1 || mo > 12 || dd < 1 || dd > 31 || hh > 23 || mi > 59 || ss > 59)
        return false;
    time = MakeDeviceTime(yy, mo, dd, hh, mi, ss);
    return true;
}

bool DecodeEntry(ByteReader& entry, AlarmEntry& out) {
    if (!ReadDeviceTime(entry, 0, out.time)) return false;
    out.kind = entry.U8(6);
    out.channel = entry.U8(7);
    out.value = entry.U8(8);
    out.state = entry.U8(9);
    return true;
}

bool DecodeEntry(ByteReader& entry, PowerEntry& out) {
    return ReadDeviceTime(entry, 0, out.offTime) && ReadDeviceTime(entry, 6, out.onTime);
}

bool DecodeEntry(ByteReader& entry, LogEntry& out) {
    if (!ReadDeviceTime(entry, 0, out.time)) return false;
    out.code = entry.U8(6);
    return true;
}

// Reads the list newest first: the recent entries from the highest slot down, then the ring
// backwards from the slot before the one the recorder writes next. An entry outside the part
// counts as invalid. The list holds min(total, 256) entries; a header whose recent count exceeds
// its total contributes only `total` recent entries.
template <typename Entry>
bool ReadEventList(const Recording& recording, const CQRBXDocPart& part, EventList<Entry>& list) {
    list.count = 0;
    list.ringPosition = 0;
    list.recentCount = 0;
    ByteReader bytes = recording.container.PartBytes(part);
    if (!EventHeaderHolds(bytes)) return false;
    uint16_t total = bytes.U16(0);
    list.ringPosition = bytes.U16(2);
    list.recentCount = bytes.U8(4);
    int wanted = std::min<int>(total, kMaxEvents);
    int recent = std::min<int>(list.recentCount, wanted);

    int taken = 0;
    auto take = [&](size_t offset) {
        ByteReader entry = bytes.Sub(offset, kEventEntrySize);
        Entry decoded{};
        if (!entry.Has(0, kEventEntrySize) || !DecodeEntry(entry, decoded)) return false;
        list.entries[taken++] = decoded;
        return true;
    };
    for (int k = list.recentCount; k > list.recentCount - recent; --k) {
        if (!take(kRecentEntryBase + kEventEntrySize * size_t(k))) {
            list.count = uint16_t(taken);
            return false;
        }
    }
    int position = list.ringPosition % kRingSlots;
    for (int m = 1; taken < wanted; ++m) {
        int slot = ((position - m % kRingSlots) % kRingSlots + kRingSlots) % kRingSlots;
        if (!take(kRingBase + kEventEntrySize * size_t(slot))) {
            list.count = uint16_t(taken);
            return false;
        }
    }
    list.count = uint16_t(taken);
    return true;
}

}  // namespace

bool ReadAlarms(Recording& recording, const CQRBXDocPart& part) {
    recording.alarms.loaded = false;
    bool complete = ReadEventList(recording, part, recording.alarms);
    recording.alarms.loaded = complete;
    return complete;
}

bool ReadPowerRecords(Recording& recording, const CQRBXDocPart& part) {
    return ReadEventList(recording, part, recording.powerRecords);
}

bool ReadSystemLog(Recording& recording, const CQRBXDocPart& part) {
    return ReadEventList(recording, part, recording.systemLog);
}

// The first 256 bytes hold the 32 totals; a shorter part leaves the missing totals at 0.
bool ReadAccumReport(Recording& recording, const CQRBXDocPart& part) {
    AccumReport& report = recording.accumReport;
    ByteReader bytes = recording.container.PartBytes(part);
    uint8_t raw[kAccumBytes] = {};
    bytes.Copy(0, raw, std::min(bytes.size(), kAccumBytes));
    std::memcpy(report.values, raw, kAccumBytes);
    report.loaded = true;
    return true;
}

int LogEventTextId(const EventList<LogEntry>& log, int index, LogEntry* entry) {
    static const int kTextIds[] = {121, 122, 123, 124, 125, 126, 127, 130, 106, 118, 139, 140, 141, 142};
    if (index < 0 || index >= log.count || index >= kMaxEvents) return 0;
    if (entry) *entry = log.entries[index];
    uint32_t code = log.entries[index].code;
    return code < std::size(kTextIds) ? kTextIds[code] : kUnknownEventTextId;
}

int AlarmKindTextId(uint32_t kind) {
    static const int kTextIds[] = {105, 107, 108, 109};  // low, high, low-low, high-high
    return kind >= 1 && kind <= std::size(kTextIds) ? kTextIds[kind - 1] : 0;
}

int AlarmStateTextId(uint32_t state) {
    if (state == 0) return 183;  // cleared
    if (state == 1) return 110;  // raised
    return 0;
}

}  // namespace qrb
