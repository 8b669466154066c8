/*
 * Builds a made-up week-long recording as the bytes of a KOVUX file. Sixteen channel signals are
 * sampled every 10 s, skipping two gaps, and packed into 4 KiB history blocks. While sampling,
 * limit watches collect alarm raise and clear events. The gaps also become power-failure entries,
 * and an operation log, accumulation totals and time labels are added. Each part goes into a slot
 * of a KovuxFileSpec that BuildKovuxFile lays out. Times go through localtime_r and TimeZoneBias,
 * so the bytes depend on the machine's time zone, and label texts depend on its code page.
 */
#include "model/DemoRecording.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

#include "model/FileImage.h"
#include "model/Recording.h"
#include "model/Text.h"

namespace qrb {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kChannels = 16;
constexpr int64_t kInterval = 10;
constexpr int64_t kHour = 3600;
// kWeek / kInterval gives 604800 / 10 = 60480 sample steps.
constexpr int64_t kWeek = 7 * 24 * kHour;

// Configuration layout QDMV24.
constexpr size_t kConfigSize = 6448;
constexpr size_t kIntervalIndexAt = 27;
constexpr uint8_t kTenSecondsIndex = 3;
constexpr size_t kDeviceNameAt = 38;
constexpr size_t kRecordsAt = 84;
constexpr size_t kRecordSize = 164;
constexpr size_t kLimitsAt = 5460;
constexpr size_t kLimitSize = 24;

// History layout HDV1000: 4 KiB blocks, records before a 24-byte trailer at 3,840.
constexpr size_t kHistoryHeaderSize = 64;
constexpr size_t kBlockSize = 4096;
constexpr size_t kTrailerAt = 3840;
constexpr size_t kRecordLength = 2 * kChannels;
// 3840 / 32 = 120 records of 16 two-byte channels fit before each block's trailer.
constexpr size_t kRecordsPerBlock = kTrailerAt / kRecordLength;

constexpr size_t kEventPartSize = 4376;
constexpr int kRecentSlots = 16;
constexpr int kRingSlots = 256;

// Deterministic noise in [-1, 1] for channel c at record i.
double Noise(int c, int64_t i) {
    // A pure function of c and i, so every build gives the same noise. x % 20001 spans 0 … 20000;
    // for example 15000 becomes 0.5.
    uint64_t x = uint64_t(i) * 0x9E3779B97F4A7C15ull + uint64_t(c + 1) * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    return double(x % 20001) / 10000.0 - 1.0;
}

// A sine with its period in hours, shifted by phase. With period 24 and phase 6 it peaks at hour
// 12, where sin(2π·6/24) = 1.
double Wave(double hours, double period, double phase = 0) { return std::sin(2 * kPi * (hours - phase) / period); }

// Triangle wave between 0 and 1.
double Triangle(double hours, double period) {
    // p rises from 0 to 1 over the period. The result climbs 0→1 in the first half and falls back
    // in the second; for example p = 0.75 gives 0.5.
    double p = std::fmod(hours, period) / period;
    return p < 0.5 ? 2 * p : 2 - 2 * p;
}

// One row per channel, written into the configuration by BuildConfiguration and sampled by its
// signal. The four limits matter only where alarmCheck is set; the zeros elsewhere never get a
// watch.
struct DemoChannel {
    const char16_t* tag;
    const char16_t* unit;
    uint8_t decimals;
    double low, high;  // a log-scale channel gives exponents
    bool logScale;
    bool alarmCheck;
    double high2, high1, low1, low2;
    double (*signal)(double hours, double noise);
};

const DemoChannel kDemoChannels[kChannels] = {
    {u"炉膛温度", u"℃", 1, 0, 1200, false, true, 1050, 980, 600, 400, [](double h, double n) {
         // Between hours 80 and 84 a half-sine takes up to 420 off, peaking at hour 82 where the
         // label is placed. This drags the value from about 950 to under 580, past the 600 low
         // limit but above 400.
         double dip = (h > 80 && h < 84) ? 420 * std::sin(kPi * (h - 80) / 4) : 0;  // burner trip
         return 850 + 120 * Wave(h, 24, 6) + 40 * Wave(h, 3.1) + 5 * n - dip;
     }},
    {u"TT-102", u"℃", 1, 0, 1200, false, false, 0, 0, 0, 0,
     [](double h, double n) { return 780 + 100 * Wave(h, 24, 6.5) + 4 * n; }},
    {u"环境温度", u"℃", 1, -50, 150, false, false, 0, 0, 0, 0,
     [](double h, double n) { return 18 + 8 * Wave(h, 24, 8) + 0.3 * n; }},
    {u"PT-201", u"MPa", 3, 0, 2.5, false, true, 2.2, 2.0, 0.5, 0.3,
     [](double h, double n) { return 1.62 + 0.28 * Wave(h, 6) + 0.14 * Wave(h, 24, 3) + 0.02 * n; }},
    {u"PT-202", u"kPa", 1, -100, 100, false, false, 0, 0, 0, 0,
     [](double h, double n) { return -60 + 10 * Wave(h, 9) + 0.8 * n; }},
    {u"FT-301", u"m3/h", 1, 0, 500, false, false, 0, 0, 0, 0,
     [](double h, double n) { return 320 + 60 * Wave(h, 24, 4) + 8 * n; }},
    {u"FT-302", u"t/h", 2, 0, 50, false, false, 0, 0, 0, 0,
     [](double h, double n) { return 18 + 5 * Wave(h, 12) + 0.5 * n; }},
    {u"LT-401", u"%", 1, 0, 100, false, true, 95, 85, 20, 10,
     [](double h, double n) { return 12 + 80 * Triangle(h, 30) + 0.4 * n; }},
    // Vacuum chamber: pumped down from atmosphere for 30 hours, then vented, every 36 hours.
    {u"真空度", u"Pa", 2, -4, 2, true, false, 0, 0, 0, 0, [](double h, double n) {
         double t = std::fmod(h, 36);
         // Over 30 h the exponent falls from 2 toward 2 − 5.6 = −3.6 with a 3-hour time constant.
         // It then climbs linearly back to 2 over 1.5 h. Both branches give −3.6 at t = 30, so the
         // curve has no jump there.
         double exponent = t < 30 ? 2 - 5.6 * (1 - std::exp(-t / 3)) : -3.6 + 5.6 * std::min(1.0, (t - 30) / 1.5);
         return exponent + 0.02 * n;
     }},
    {u"AT-601", u"PH", 2, 0, 14, false, false, 0, 0, 0, 0,
     [](double h, double n) { return 7.2 + 0.3 * Wave(h, 24, 2) + 0.05 * n; }},
    {u"AT-602", u"%O2", 2, 0, 25, false, false, 0, 0, 0, 0,
     [](double h, double n) { return 3.5 + 1.2 * Wave(h, 5) + 0.1 * n; }},
    {u"CT-701", u"uS/cm", 0, 0, 2000, false, false, 0, 0, 0, 0,
     [](double h, double n) { return 850 + 150 * Wave(h, 48) + 10 * n; }},
    {u"ST-801", u"rpm", 0, 0, 3000, false, false, 0, 0, 0, 0,
     [](double h, double n) { return (std::fmod(h, 24) < 20 ? 1480 : 960) + 12 * n; }},
    {u"JT-901", u"kW", 1, 0, 800, false, false, 0, 0, 0, 0,
     [](double h, double n) { return 450 + 120 * Wave(h, 24, 5) + 10 * n; }},
    {u"TT-104", u"℃", 1, 0, 400, false, true, 350, 300, 50, 20,
     [](double h, double n) { return 240 + 72 * Wave(h, 17) + 2 * n; }},
    {u"RH-001", u"%RH", 1, 0, 100, false, false, 0, 0, 0, 0,
     [](double h, double n) { return 55 + 15 * Wave(h, 24, 10) + 0.5 * n; }},
};

// Fixed point with `decimals` digits: 2.2 at 3 decimals gives 2200, and −50 at 1 decimal gives
// −500.
int32_t Scaled(double v, int decimals) { return int32_t(std::llround(v * std::pow(10.0, decimals))); }

std::vector<uint8_t> BuildConfiguration() {
    ByteImage c(kConfigSize);
    c.U8(0, kChannels);  // the channel count is the sum of bytes 0, 1 and 3
    // The interval is stored as an index into the recorder's interval list, not as seconds.
    c.U8(kIntervalIndexAt, kTenSecondsIndex);
    c.Text(kDeviceNameAt, "KX3000-DEMO", 16);
    for (int i = 0; i < kChannels; ++i) {
        const DemoChannel& ch = kDemoChannels[i];
        size_t r = kRecordsAt + kRecordSize * size_t(i);
        // Each channel has a 164-byte record from byte 84 and a 24-byte limit record from byte
        // 5460.
        c.I32(r, Scaled(ch.low, ch.decimals)).I32(r + 4, Scaled(ch.high, ch.decimals));
        c.Text(r + 14, WideToUtf8(ch.tag), 24).Text(r + 39, WideToUtf8(ch.unit), 18);
        c.U8(r + 58, ch.decimals).U8(r + 59, 1).U8(r + 61, ch.logScale ? 1 : 0);
        size_t l = kLimitsAt + kLimitSize * size_t(i);
        c.I32(l, Scaled(ch.high2, ch.decimals)).I32(l + 4, Scaled(ch.high1, ch.decimals));
        c.I32(l + 8, Scaled(ch.low1, ch.decimals)).I32(l + 12, Scaled(ch.low2, ch.decimals));
        c.U8(l + 18, ch.alarmCheck ? 1 : 0);
    }
    return c.bytes;
}

// Recorder time (local wall clock) of a time in the store.
uint32_t PartTime(int64_t t) { return uint32_t(t + TimeZoneBias(t)); }

// Six-byte device time of t.
std::vector<uint8_t> DeviceTimeBytes(int64_t t) {
    // tm_year counts from 1900, so subtracting 100 gives year − 2000: 2024 → 124 → 24. localtime_r
    // makes the fields local time.
    time_t value = time_t(t);
    struct tm local{};
    localtime_r(&value, &local);
    return {uint8_t(local.tm_year - 100), uint8_t(local.tm_mon + 1), uint8_t(local.tm_mday),
            uint8_t(local.tm_hour),       uint8_t(local.tm_min),     uint8_t(local.tm_sec)};
}

struct Gap {
    int64_t from, to;  // no records in [from, to)
};

struct Event {
    int64_t time;
    std::vector<uint8_t> bytes;  // 16 bytes
};

// An event part as a recorder leaves it: the newest `recent` entries outside the ring, the
// others in the ring from slot 0 on, the ring position at the slot written next.
std::vector<uint8_t> BuildEventPart(std::vector<Event> events, int recent) {
    // Events arrive oldest first, so dropping from the front keeps the newest kMaxEvents.
    const int keep = kMaxEvents;
    if (int(events.size()) > keep) events.erase(events.begin(), events.end() - keep);
    recent = std::min({recent, int(events.size()), kRecentSlots});
    int inRing = int(events.size()) - recent;
    ByteImage part(kEventPartSize);
    // Ring entries start at byte 280, 16 bytes each. Once more than 256 are in the ring, j % 256
    // lets later entries overwrite earlier ones.
    for (int j = 0; j < inRing; ++j) part.Bytes(280 + 16 * size_t(j % kRingSlots), events[size_t(j)].bytes);
    // Recent entry k lies at 8 + 16·k, oldest in slot 1 and newest in the highest slot, the order
    // the reader walks backwards. Example: 5 events with recent 2 put events 0–2 in ring slots
    // 0–2, set the ring position to 3, and put events 3 and 4 in recent slots 1 and 2.
    for (int k = 1; k <= recent; ++k) part.Bytes(8 + 16 * size_t(k), events[size_t(inRing + k - 1)].bytes);
    part.U16(0, uint16_t(events.size())).U16(2, uint16_t(inRing % kRingSlots)).U8(4, uint8_t(recent));
    // Byte 23 makes bytes 0–23 sum to 0 mod 256, which EventHeaderHolds accepts.
    part.Check(23, 0, 23);
    return part.bytes;
}

Event AlarmEvent(int64_t t, uint8_t kind, uint8_t channel, uint8_t state) {
    ByteImage e(16);
    // Layout: device time, then kind at 6, channel at 7, value 0 at 8, and state at 9 (1 raised, 0
    // cleared).
    e.Bytes(0, DeviceTimeBytes(t)).U8(6, kind).U8(7, channel).U8(8, 0).U8(9, state);
    return {t, e.bytes};
}

// Alarm raise and clear events of one limit, with a hysteresis of 1 % of the range.
struct LimitWatch {
    int channel;
    uint8_t kind;  // 1 low, 2 high, 3 low-low, 4 high-high
    double limit;
    bool high;
    bool raised = false;

    // Each watch keeps its own raised flag, so its events alternate raise, clear. A raised alarm
    // clears only once the value is more than `hysteresis` back inside. Example: LT-401 with high1
    // 85 and range 100 raises at v ≥ 85 and clears at v < 84.
    void See(int64_t t, double v, double hysteresis, std::vector<Event>& alarms) {
        bool beyond = high ? v >= limit : v <= limit;
        bool back = high ? v < limit - hysteresis : v > limit + hysteresis;
        if (!raised && beyond) {
            raised = true;
            alarms.push_back(AlarmEvent(t, kind, uint8_t(channel), 1));
        } else if (raised && back) {
            raised = false;
            alarms.push_back(AlarmEvent(t, kind, uint8_t(channel), 0));
        }
    }
};

struct Block {
    int64_t first = 0, last = 0;
    std::vector<uint8_t> records;
};

}  // namespace

std::vector<uint8_t> BuildDemoRecording(DemoFacts* facts) {
    const int64_t start = MakeDeviceTime(24, 3, 4, 8, 0, 0);
    // Half-open gaps: from 30.5 h to 33 h, and from 100 h 10 min to 100 h 40 min after start.
    const Gap gaps[] = {{start + 30 * kHour + 1800, start + 33 * kHour},
                        {start + 100 * kHour + 600, start + 100 * kHour + 2400}};
    auto inGap = [&](int64_t t) {
        return std::any_of(std::begin(gaps), std::end(gaps), [t](const Gap& g) { return t >= g.from && t < g.to; });
    };

    std::vector<LimitWatch> watches;
    // Four watches for each alarm-checked channel: 4 channels give 16 watches.
    for (int c = 0; c < kChannels; ++c) {
        const DemoChannel& ch = kDemoChannels[c];
        if (!ch.alarmCheck) continue;
        watches.push_back({c, 2, ch.high1, true});
        watches.push_back({c, 4, ch.high2, true});
        watches.push_back({c, 1, ch.low1, false});
        watches.push_back({c, 3, ch.low2, false});
    }

    std::vector<Block> blocks;
    std::vector<Event> alarms;
    double accumulated[kChannels] = {};
    uint32_t samples = 0;
    int64_t previous = 0;
    for (int64_t i = 0; i < kWeek / kInterval; ++i) {
        int64_t t = start + i * kInterval;
        if (inGap(t)) continue;
        // A new block starts when there is none yet, when one holds 120 records, or after a gap.
        // Each block therefore covers consecutive samples from `first` to `last`.
        if (blocks.empty() || blocks.back().records.size() >= kRecordsPerBlock * kRecordLength ||
            t != previous + kInterval) {
            blocks.push_back({t, t, {}});
        }
        Block& block = blocks.back();
        // Hours come from i, not t, so the signals keep running through gaps as if time passed.
        double hours = double(i * kInterval) / kHour;
        for (int c = 0; c < kChannels; ++c) {
            const DemoChannel& ch = kDemoChannels[c];
            double v = std::clamp(ch.signal(hours, Noise(c, i)), ch.low, ch.high);
            double fraction = (v - ch.low) / (ch.high - ch.low);
            // The clamped value maps linearly onto 0 … 65535 and is stored low byte first.
            // Example: PT-202 at −60 in −100…100 gives a fraction of 0.2 and raw 13107.
            uint16_t raw = uint16_t(std::lround(std::clamp(fraction, 0.0, 1.0) * 65535));
            block.records.push_back(uint8_t(raw));
            block.records.push_back(uint8_t(raw >> 8));
            // Integrates value × hours: a flow in m3/h summed over 10/3600 h steps yields m3.
            accumulated[c] += v * kInterval / kHour;
            for (LimitWatch& w : watches)
                if (w.channel == c) w.See(t, v, (ch.high - ch.low) / 100, alarms);
        }
        block.last = t;
        previous = t;
        ++samples;
    }

    // History: complete blocks in ring slots 1 … N (oldest first), the newest, unfinished block
    // in block 0 as the one being written. The ring size counts block 0 too.
    const size_t ringBlocks = blocks.size() - 1;
    ByteImage history(kHistoryHeaderSize + kBlockSize * (ringBlocks + 1));
    // Header fields: tag, first and last sample in local time, ring block count at 26, ring size
    // at 30, interval at 34, channel counts at 36 and 37, and a check byte at 63 over bytes 0–62.
    history.Text(0, "HDV1000", 8).U32(8, PartTime(blocks.front().first)).U32(12, PartTime(blocks.back().last));
    history.U16(26, uint16_t(ringBlocks)).U16(30, uint16_t(ringBlocks + 1)).U16(34, kInterval);
    history.U8(36, kChannels).U8(37, kChannels).Check(63, 0, 63);
    for (size_t b = 0; b < blocks.size(); ++b) {
        bool current = b + 1 == blocks.size();
        // The newest block goes at position 0; block b otherwise sits at slot b + 1, oldest first.
        size_t at = kHistoryHeaderSize + kBlockSize * (current ? 0 : b + 1);
        size_t trailer = at + kTrailerAt;
        history.Bytes(at, blocks[b].records);
        history.U32(trailer, PartTime(blocks[b].first)).U32(trailer + 4, PartTime(blocks[b].last));
        history.U16(trailer + 8, uint16_t(b)).U16(trailer + 14, kInterval);
        history.U8(trailer + 16, kChannels).U8(trailer + 18, kRecordLength).Check(trailer + 23, trailer, 23);
    }

    std::vector<Event> power;
    for (const Gap& g : gaps) {
        ByteImage e(16);
        // Off time is 6 s after the last sample before the gap (from − 10 + 4); on time is 17 s
        // before the first sample after it.
        e.Bytes(0, DeviceTimeBytes(g.from - kInterval + 4)).Bytes(6, DeviceTimeBytes(g.to - 17));
        power.push_back({g.from, e.bytes});
    }

    // One operation of every code, and one code the recorder's newer firmware writes.
    std::vector<Event> log;
    // Code 20 lies past the 14 codes LogEventTextId names, so it reads as an unknown event.
    const uint8_t codes[] = {0, 2, 1, 4, 5, 3, 6, 7, 9, 10, 11, 12, 13, 8, 20};
    for (size_t k = 0; k < std::size(codes); ++k) {
        // Entries are 11 h apart, plus 7 min 13 s; the last one (k = 14) still falls within the
        // week.
        int64_t t = start + int64_t(k) * 11 * kHour + 7 * 60 + 13;
        ByteImage e(16);
        e.Bytes(0, DeviceTimeBytes(t)).U8(6, codes[k]);
        log.push_back({t, e.bytes});
    }

    std::vector<double> totals(kChannels, 0.0);
    for (int c : {5, 6, 13}) totals[size_t(c)] = std::round(accumulated[c] * 1000) / 1000;  // m3, t, kWh

    struct DemoLabel {
        int64_t time;
        const char16_t* text;
    };
    const DemoLabel labels[] = {{start + 1800, u"开炉"},
                                {gaps[0].from - kInterval, u"停电"},
                                {gaps[0].to, u"来电恢复"},
                                {start + 82 * kHour, u"燃烧器跳闸"},
                                {start + 6 * 24 * kHour + 2 * kHour, u"Maintenance check"}};
    ByteImage extension(kExtensionPartSize);
    int labelCount = 0;
    for (const DemoLabel& label : labels) {
        std::string text;
        // A label that cannot be converted to the 8-bit code page, or that is too long, is
        // skipped. This changes labelCount and the facts.
        if (!WideToAnsi(label.text, text) || text.size() > size_t(kLabelTextMaxUsed)) continue;
        size_t at = 16 + size_t(kLabelRecordSize) * size_t(labelCount++);
        // Records start at byte 16: an 8-byte time, then the text field.
        extension.I64(at, label.time).Text(at + 8, text, kLabelTextBytes);
    }
    extension.U16(0, uint16_t(labelCount)).U16(2, kLabelRecordSize).Check(15, 0, 15);

    KovuxFileSpec plan;
    plan.configTag = "QDMV24";
    plan.slots[0] = BuildConfiguration();
    plan.slots[1] = history.bytes;
    plan.slots[2] = BuildEventPart(power, 0);
    // Alarms keep their 2 newest entries outside the ring and the log its newest 1; power entries
    // all go in the ring.
    plan.slots[3] = BuildEventPart(alarms, 2);
    plan.slots[4] = BuildEventPart(log, 1);
    ByteImage accum;
    for (size_t c = 0; c < totals.size(); ++c) accum.F64(8 * c, totals[c]);
    // Only 16 totals are written; Resize pads zero totals up to kMaxChannels, the size
    // ReadAccumReport reads.
    accum.Resize(8 * kMaxChannels);
    plan.slots[5] = accum.bytes;
    plan.slots[6] = extension.bytes;

    if (facts) {
        facts->firstTime = blocks.front().first;
        facts->lastTime = blocks.back().last;
        facts->samples = samples;
        facts->gaps = int(std::size(gaps));
        // Matches what BuildEventPart keeps after dropping the oldest entries.
        facts->alarms = std::min<int>(int(alarms.size()), kMaxEvents);
        facts->powerFailures = int(power.size());
        facts->logEntries = int(log.size());
        facts->labels = labelCount;
    }
    return BuildKovuxFile(plan);
}

}  // namespace qrb
