// The configuration readers: one table from the configuration tag to the family code and the
// reader; one generic reader over the layout descriptions; QDMV21's and QDMV23's choice of
// layout, the UTF-16 layouts of QFMV and the QGMV image beside it.
#include "model/ConfigurationReaders.h"

#include <algorithm>

#include "model/ConfigurationConversions.h"
#include "model/ConfigurationImage.h"
#include "model/ConfigurationLayouts.h"
#include "model/Recording.h"

namespace qrb {

namespace {

using namespace layout;

// Every layout offset equal to kAbsent (0xFFFF) means the layout does not carry that field.
bool Present(uint16_t offset) { return offset != kAbsent; }

int32_t ReadValue(ByteReader& b, size_t offset, Width width) {
    return width == Width::Int16 ? b.I16(offset) : b.I32(offset);
}

// SumN example: bytes 0, 1, 3 and 11 of 4, 2, 2 and 0 give 2 + 2 + 4 = 8. With byte 11 at 6, the
// result is 2 + 2 + 6 = 10.
uint16_t ReadChannelCount(ByteReader& b, const ConfigurationLayout& l) {
    switch (l.countForm) {
        case Count::Byte: return b.U8(l.count);
        case Count::ByteZeroIsSix: return b.U8(l.count) ? b.U8(l.count) : 6;
        case Count::SumN: return uint16_t(b.U8(1) + b.U8(3) + (b.U8(11) ? b.U8(11) : b.U8(0)));
        case Count::SumNPrime: return uint16_t(b.U8(0) + b.U8(1) + b.U8(3));
    }
    return 0;
}

double ReadInterval(ByteReader& b, const ConfigurationLayout& l) {
    // When a mode byte exists, it alone decides: 1 means read by count. Without a mode byte, the
    // count is used only when no index exists. kQamv1D therefore uses its count at 560, and
    // kQaxmv10 uses its table index at 83.
    bool byCount = Present(l.intervalMode) ? b.U8(l.intervalMode) == 1 : !Present(l.intervalIndex);
    return byCount ? IntervalByCount(b.U16(l.intervalCount)) : IntervalFromTable(b.U8(l.intervalIndex));
}

std::u16string ReadText(ByteReader& b, size_t base, const TextField& field, int channel) {
    // The unit byte indexes the chosen list. An index past that list's end gives an empty text.
    auto unit = [&](UnitList list) { return std::u16string(UnitText(list, b.U8(base + field.offset))); };
    switch (field.form) {
        case Text::None: return {};
        case Text::Ansi: return AnsiFieldText(b, base + field.offset, field.bytes, false);
        case Text::AnsiFixed: return AnsiFieldText(b, base + field.offset, field.bytes, true);
        case Text::Utf8: return Utf8FieldText(b, base + field.offset, field.bytes);
        case Text::ChannelNumber: return ChannelNumberTag(channel);
        case Text::UnitListA: return unit(UnitList::A);
        case Text::UnitListB: return unit(UnitList::B);
        case Text::UnitListC: return unit(UnitList::C);
        case Text::UnitListD: return unit(UnitList::D);
        case Text::Celsius: return u"℃";
    }
    return {};
}

// Applied to tags and the device name, never to units.
std::u16string Traditional(std::u16string text, bool traditional) {
    return traditional ? ToTraditionalChinese(text) : text;
}

// Passed to SetField as the character limit for each channel's tag and unit.
constexpr size_t kMaxTagCharacters = 16;
constexpr size_t kMaxUnitCharacters = 16;

void ReadChannel(ByteReader& b, const ConfigurationLayout& l, int i, bool traditional, ChannelInfo& ch) {
    const RecordLayout& r = l.record;
    size_t base = l.records + size_t(l.recordSize) * i;
    // Decimals are read first because the ranges and limits below are scaled by them. When the
    // layout has no decimals field, the value is 0 and values stay unscaled.
    ch.decimals = Present(r.decimals) ? b.U8(base + r.decimals) : 0;
    // In kRecordQamv, a kind byte of 11 at offset 12 takes the ranges from offsets 4 and 6 instead
    // of 0 and 2.
    bool second = Present(r.signalKind) && b.U8(base + r.signalKind) >= 10;
    ch.rangeLow = ScaleByDecimals(ReadValue(b, base + (second ? r.rangeLowAlt : r.rangeLow), r.width), ch.decimals);
    ch.rangeHigh = ScaleByDecimals(ReadValue(b, base + (second ? r.rangeHighAlt : r.rangeHigh), r.width), ch.decimals);
    SetField(ch.tag, Traditional(ReadText(b, base, r.tag, i), traditional), kMaxTagCharacters);
    SetField(ch.unit, ReadText(b, base, r.unit, i), kMaxUnitCharacters);
    switch (r.shownForm) {
        case Shown::Always: ch.shown = 1; break;
        case Shown::Byte: ch.shown = b.U8(base + r.shown); break;
        // A byte of 2 hides the channel, and any other value shows it.
        case Shown::NotTwo: ch.shown = b.U8(base + r.shown) != 2; break;
    }
    switch (r.logForm) {
        case LogScale::None: ch.logScale = 0; break;
        case LogScale::Byte: ch.logScale = b.U8(base + r.logScale); break;
        // Values above 2 become 0, so only 0, 1 and 2 survive.
        case LogScale::ByteUpToTwo: ch.logScale = b.U8(base + r.logScale) > 2 ? 0 : b.U8(base + r.logScale); break;
        case LogScale::FlagPlusOne:
            // A non-zero flag with a scale byte of 1 gives 2. A zero flag gives 0 whatever the
            // scale byte holds.
            ch.logScale = b.U8(base + r.logFlag) ? uint8_t(b.U8(base + r.logScale) + 1) : 0;
            break;
    }
    if (Present(r.inputKind)) {
        ch.inputKind = b.U8(base + r.inputKind);
        // Input kind 3 with a sub-kind byte of 2 gives 5. Kinds above 4 give 0 without reading the
        // sub-kind byte.
        ch.inputSubKind = ch.inputKind <= 4 ? uint8_t(b.U8(base + r.inputSubKind) + ch.inputKind) : 0;
    }

    const LimitLayout& m = l.limit;
    // No limit bytes are read for this layout.
    if (m.fixed) {
        ch.limitHigh1 = ch.limitHigh2 = 1372.0f;
        ch.limitLow1 = ch.limitLow2 = 0.0f;
        ch.alarmCheck = 1;
        return;
    }
    size_t limit = l.limits + size_t(l.limitSize) * i;
    // Limits are scaled by the same decimals as the channel's ranges.
    auto value = [&](uint16_t offset) { return ScaleByDecimals(ReadValue(b, limit + offset, m.width), ch.decimals); };
    ch.limitHigh2 = value(m.high2);
    ch.limitHigh1 = value(m.high1);
    ch.limitLow1 = value(m.low1);
    ch.limitLow2 = value(m.low2);
    // A check byte or code the layout lacks keeps the channel's earlier value.
    if (Present(m.alarmCheck)) ch.alarmCheck = b.U8(limit + m.alarmCheck);
    for (int k = 0; k < 4; ++k) {
        if (Present(m.codes[k])) ch.limitCodes[k] = b.U8(limit + m.codes[k]);
    }
}

// The generic reader of the 16-bit and 32-bit layouts.
bool ReadLayout(Recording& recording, ByteReader& part, const ConfigurationLayout& l) {
    if (!part.Has(0, l.size)) return false;
    // Reads go through the sub-reader, so any offset beyond l.size fails and shows up in b.ok().
    ByteReader b = part.Sub(0, l.size);
    DeviceConfig& c = recording.config;
    c.channelCount = ReadChannelCount(b, l);
    c.interval = ReadInterval(b, l);
    if (Present(l.charset)) c.charset = b.U8(l.charset);
    // Only a charset byte of 2 triggers conversion, and only when the layout stores a charset.
    bool traditional = Present(l.charset) && c.charset == 2;
    if (l.deviceName.form != Text::None) SetField(c.deviceName, Traditional(ReadText(b, 0, l.deviceName, 0), traditional));
    if (Present(l.startTime)) c.startTime = DeviceTimeAt(b, l.startTime);
    if (Present(l.endTime)) c.endTime = DeviceTimeAt(b, l.endTime);
    if (Present(l.sampleCount)) c.sampleCount = b.U32(l.sampleCount);
    // Example: kQcmv30 with a count of 12 reads 10 records. Channels past the records read keep
    // their earlier contents.
    int records = l.allRecords ? l.maxRecords : std::min<int>(c.channelCount, l.maxRecords);
    for (int i = 0; i < records; ++i) ReadChannel(b, l, i, traditional, recording.channels[i]);
    if (Present(l.extra)) b.Copy(l.extra, recording.extra.bytes, sizeof recording.extra.bytes);
    return b.ok();
}

// One instantiation per layout gives each table entry a plain function pointer.
template <const ConfigurationLayout& Layout>
bool ReadFixedLayout(Recording& recording, ByteReader& part) {
    return ReadLayout(recording, part, Layout);
}

bool ReadQdmv21(Recording& recording, ByteReader& part) {
    // A part shorter than 248 bytes takes the plain layout, and ReadLayout then rejects it on
    // size.
    bool variant = part.Has(240, 8) && part.U32(240) == 0 && part.U32(244) == 0;
    return ReadLayout(recording, part, variant ? kQdmv21Variant : kQdmv21);
}

// Up to maxBytes bytes before a 0, each at least a space and not DEL, at least one not a space.
bool PrintableText(ByteReader& b, size_t offset, size_t maxBytes) {
    // " A" passes. Only spaces fail, and so does an immediate 0.
    size_t n = 0;
    bool visible = false;
    for (; n < maxBytes; ++n) {
        uint8_t c = b.U8(offset + n);
        if (c == 0) break;
        if (c < 0x20 || c == 0x7F) return false;
        visible = visible || c != ' ';
    }
    return n > 0 && visible;
}

// "AI", "FI" or "VI" and a channel number 01 … 32, as a text of exactly four characters.
bool ChannelKindText(ByteReader& b, size_t offset) {
    // "AI07" followed by a 0 byte passes. "AI00", "AI33" and "AI07X" fail.
    uint8_t c0 = b.U8(offset), c1 = b.U8(offset + 1), d0 = b.U8(offset + 2), d1 = b.U8(offset + 3);
    if (!((c0 == 'A' || c0 == 'F' || c0 == 'V') && c1 == 'I')) return false;
    if (d0 < '0' || d0 > '9' || d1 < '0' || d1 > '9' || b.U8(offset + 4) != 0) return false;
    int number = (d0 - '0') * 10 + (d1 - '0');
    return number >= 1 && number <= 32;
}

int PlausibilityScore(ByteReader& b, const ConfigurationLayout& l) {
    // Probes record 1, or record 0 when the candidate's count reads as 1.
    int c = ReadChannelCount(b, l) == 1 ? 0 : 1;
    size_t record = l.records + size_t(l.recordSize) * c;
    // Any failed text check returns 0. Since bestScore starts at 0, a candidate scoring 0 can
    // never replace the first.
    if (!PrintableText(b, l.deviceName.offset, 25)) return 0;
    if (!PrintableText(b, record + l.record.tag.offset, 25)) return 0;
    if (!ChannelKindText(b, record + 65)) return 0;
    if (!PrintableText(b, record + l.record.unit.offset, 9)) return 0;
    auto plausible = [](int32_t v) { return v >= -99998 && v <= 999998; };
    // Both ranges in −99998…999998 score 75, otherwise 65. A charset byte of 2 or less adds 5, so
    // the possible scores are 0, 65, 70, 75 and 80.
    int score = plausible(b.I32(record + l.record.rangeLow)) && plausible(b.I32(record + l.record.rangeHigh)) ? 75 : 65;
    if (b.U8(l.charset) <= 2) score += 5;
    return score;
}

// QDMV23 files come from three firmware generations with the same tag; the candidate whose
// fields look most like a real configuration wins, the lower one on a tie, the first when none does.
bool ReadQdmv23(Recording& recording, ByteReader& part) {
    // All three candidates share size 6448, so one check and one sub-reader serve every score.
    if (!part.Has(0, kQdmv23[0].size)) return false;
    ByteReader b = part.Sub(0, kQdmv23[0].size);
    int best = 0, bestScore = 0;
    for (int k = 0; k < 3; ++k) {
        int score = PlausibilityScore(b, kQdmv23[k]);
        // The strict > keeps the lower index on a tie.
        if (score > bestScore) best = k, bestScore = score;
    }
    return ReadLayout(recording, part, kQdmv23[best]);
}

// QFMV: UTF-16 texts and single-precision ranges that are not scaled.
struct Utf16Layout {
    uint16_t size;
    uint16_t charset;  // kAbsent: 0
    uint16_t count;    // unsigned 16-bit
    uint16_t interval;  // signed 32-bit seconds
    uint16_t records;  // 64 bytes each
};
// QFMV10 stores the charset at 0, the count at 4, the interval at 16 and its records from 20.
// QFMV11 has no charset and moves the others to 0, 4 and 8.
constexpr Utf16Layout kQfmv10{4096, 0, 4, 16, 20};
constexpr Utf16Layout kQfmv11{4084, kAbsent, 0, 4, 8};
constexpr size_t kUtf16RecordSize = 64;
static_assert(kQfmv10.records + kUtf16RecordSize * kMaxChannels <= kQfmv10.size);
static_assert(kQfmv11.records + kUtf16RecordSize * kMaxChannels <= kQfmv11.size);

template <const Utf16Layout& Layout>
bool ReadUtf16Layout(Recording& recording, ByteReader& part) {
    const Utf16Layout& l = Layout;
    if (!part.Has(0, l.size)) return false;
    ByteReader b = part.Sub(0, l.size);
    DeviceConfig& c = recording.config;
    c.charset = Present(l.charset) ? b.U8(l.charset) : 0;
    c.channelCount = b.U16(l.count);
    c.interval = b.I32(l.interval);
    // Up to 32 records are read, whatever count is stored.
    int records = std::min<int>(c.channelCount, kMaxChannels);
    for (int i = 0; i < records; ++i) {
        size_t base = l.records + kUtf16RecordSize * i;
        ChannelInfo& ch = recording.channels[i];
        ch.shown = 1;
        // The tag has up to 16 UTF-16 units at the record start, and the unit up to 8 units at
        // +34. The floats at 52 and 56 are stored unscaled.
        SetField(ch.tag, Utf16FieldText(b, base, 16));
        SetField(ch.unit, Utf16FieldText(b, base + 34, 8));
        ch.rangeLow = b.F32(base + 52);
        ch.rangeHigh = b.F32(base + 56);
        ch.decimals = b.U8(base + 60);
        // All four limits take the low range value.
        ch.limitHigh1 = ch.limitLow1 = ch.limitHigh2 = ch.limitLow2 = ch.rangeLow;
    }
    return b.ok();
}

// Adapts ReadConfigurationImage, which takes its reader by value, to the table's function
// signature.
bool ReadImage(Recording& recording, ByteReader& part) { return ReadConfigurationImage(recording, part); }

struct ConfigurationEntry {
    std::string_view tag;
    uint8_t deviceType;
    // Reads the configuration part into the recording and returns false when the part is too
    // short.
    bool (*read)(Recording&, ByteReader&);
};

// In the order the tags are compared; the first equal tag decides.
constexpr ConfigurationEntry kConfigurations[] = {
    {"QAMV10", 0, ReadFixedLayout<kQamv10>},
    {"QCMV10", 2, ReadFixedLayout<kQcmv10>},
    {"QCMV100", 2, ReadFixedLayout<kQcmv10>},
    {"QCMV20", 2, ReadFixedLayout<kQcmv20>},
    {"QCMV21", 2, ReadFixedLayout<kQcmv20>},
    {"QCMV22", 2, ReadFixedLayout<kQcmv22>},
    {"QCMV30", 2, ReadFixedLayout<kQcmv30>},
    {"QCMV31", 2, ReadFixedLayout<kQcmv31>},
    {"QDMV10", 3, ReadFixedLayout<kQdmv10>},
    {"QDMV11", 3, ReadFixedLayout<kQdmv10>},
    {"QDMV20", 3, ReadFixedLayout<kQdmv20>},
    {"QDMV21", 3, ReadQdmv21},
    {"QDMV22", 3, ReadFixedLayout<kQdmv22>},
    {"QDMV23", 3, ReadQdmv23},
    {"QDMV24", 3, ReadFixedLayout<kQdmv24>},
    {"QEMV10", 4, ReadFixedLayout<kQemv10>},
    {"QEMV11", 4, ReadFixedLayout<kQemv10>},
    {"QFMV10", 255, ReadUtf16Layout<kQfmv10>},
    {"QFMV11", 255, ReadUtf16Layout<kQfmv11>},
    {"QGMV10", 255, ReadImage},  // the image then brings its own family code
    {"QGMV100", 255, ReadImage},
    {"QAMV1D", 0, ReadFixedLayout<kQamv1D>},
    {"QAMV2D", 0, ReadFixedLayout<kQamv2D>},
    {"QAMV4D", 0, ReadFixedLayout<kQamv4D>},
    {"QBMV1D", 0, ReadFixedLayout<kQbmv1D>},
    {"QAXMV10", 5, ReadFixedLayout<kQaxmv10>},
};

}  // namespace

bool ReadConfigurationBytes(Recording& recording, ByteReader part, std::string_view tag) {
    // Compares tags exactly, in table order. An unknown tag returns false and leaves the recording
    // untouched.
    auto entry = std::find_if(std::begin(kConfigurations), std::end(kConfigurations),
                              [&](const ConfigurationEntry& e) { return e.tag == tag; });
    if (entry == std::end(kConfigurations)) return false;
    DeviceConfig& c = recording.config;
    // The tag and family code are stored before the read, so they stay set even when the read then
    // fails.
    SetField(c.configTag, std::u16string(entry->tag.begin(), entry->tag.end()));
    c.deviceType = entry->deviceType;
    if (!entry->read(recording, part)) return false;
    // Views walk channels[0 … channelCount − 1]; no count beyond the channel table is kept.
    c.channelCount = std::min<uint16_t>(c.channelCount, kMaxChannels);
    return true;
}

bool ReadConfiguration(Recording& recording, const CQRBXDocPart& part, std::string_view tag) {
    // Reads the bytes of the named container part and parses them by tag.
    return ReadConfigurationBytes(recording, recording.container.PartBytes(part), tag);
}

}  // namespace qrb
