#pragma once
// The configuration layouts of the 16-bit family (QAMV, QBMV, QAXMV) and of the 32-bit families
// (QCMV, QDMV, QEMV) as data: where every field lies and how it is stored. One generic reader
// walks these descriptions; the layouts that need a choice or another encoding (QDMV21, QDMV23,
// QFMV, the QGMV image) have small readers of their own beside it.
//
// Offsets count from the start of the configuration part; record and limit-record offsets from
// the start of the record. kAbsent marks a field the layout does not carry: it keeps its
// constructed value.
#include <algorithm>
#include <cstdint>

namespace qrb::layout {

inline constexpr uint16_t kAbsent = 0xFFFF;

enum class Count : uint8_t {
    Byte,           // one byte at `count`
    ByteZeroIsSix,  // one byte; 0 stands for 6 channels
    SumN,           // byte 1 + byte 3 + (byte 11 when it is non-zero, else byte 0)
    SumNPrime,      // byte 0 + byte 1 + byte 3
};

enum class Text : uint8_t {
    None,           // not stored: stays empty
    Ansi,           // 8-bit text in the code page
    AnsiFixed,      // 8-bit text in the code page after the text fix
    Utf8,
    ChannelNumber,  // "CH%02d" with the channel number from 1
    UnitListA,      // one byte, an index into a unit list
    UnitListB,
    UnitListC,
    UnitListD,
    Celsius,        // always "℃"
};

struct TextField {
    Text form = Text::None;
    uint16_t offset = kAbsent;
    uint16_t bytes = 0;  // field size; 1 for a unit index
};

enum class Width : uint8_t { Int16, Int32 };

enum class Shown : uint8_t {
    Always,  // 1
    Byte,    // the byte at `shown`
    NotTwo,  // 1 unless the byte at `shown` is 2
};

enum class LogScale : uint8_t {
    None,         // 0
    Byte,         // the byte at `logScale`
    ByteUpToTwo,  // the byte at `logScale`, 0 when above 2
    FlagPlusOne,  // the byte at `logScale` + 1 when the byte at `logFlag` is non-zero, else 0
};

struct RecordLayout {
    Width width = Width::Int32;
    uint16_t rangeLow = 0;
    uint16_t rangeHigh = 4;
    // When present, a signal kind of 10 or more selects the second range pair (not stored).
    uint16_t signalKind = kAbsent;
    uint16_t rangeLowAlt = kAbsent;
    uint16_t rangeHighAlt = kAbsent;
    TextField tag;
    TextField unit;
    uint16_t decimals = kAbsent;  // absent: 0 places
    Shown shownForm = Shown::Always;
    uint16_t shown = kAbsent;
    LogScale logForm = LogScale::None;
    uint16_t logScale = kAbsent;
    uint16_t logFlag = kAbsent;
    // When present: inputSubKind = byte at `inputSubKind` + inputKind when inputKind ≤ 4, else 0.
    uint16_t inputKind = kAbsent;
    uint16_t inputSubKind = kAbsent;
};

struct LimitLayout {
    // No limit records: fixed limits 0 … 1372 with alarm checking on (QBMV1D).
    bool fixed = false;
    Width width = Width::Int32;
    uint16_t high2 = kAbsent;
    uint16_t high1 = kAbsent;
    uint16_t low1 = kAbsent;
    uint16_t low2 = kAbsent;
    uint16_t alarmCheck = kAbsent;
    uint16_t codes[4] = {kAbsent, kAbsent, kAbsent, kAbsent};
};

struct ConfigurationLayout {
    uint16_t size = 0;  // bytes the part must hold
    Count countForm = Count::Byte;
    uint16_t count = kAbsent;
    // Interval: when `intervalMode` is present and its byte is 1, or when only `intervalCount` is
    // present, 450 by the 16-bit count there; otherwise the interval table at `intervalIndex`.
    uint16_t intervalMode = kAbsent;
    uint16_t intervalIndex = kAbsent;
    uint16_t intervalCount = kAbsent;
    uint16_t charset = kAbsent;  // present: stored, and 2 turns tags and the name Traditional
    TextField deviceName;
    uint16_t startTime = kAbsent;  // six bytes each
    uint16_t endTime = kAbsent;
    uint16_t sampleCount = kAbsent;  // unsigned 32-bit
    uint16_t records = 0;
    uint16_t recordSize = 0;
    uint8_t maxRecords = 32;
    bool allRecords = false;  // read maxRecords records whatever the channel count
    RecordLayout record;
    uint16_t limits = 0;
    uint16_t limitSize = 0;
    LimitLayout limit;
    uint16_t extra = kAbsent;  // 16 bytes copied into ExtraConfig
};

// ---- Record and limit forms --------------------------------------------------------------

// The 16-bit family's 32-byte record (QAMV10, QAMV4D; QAMV1D and QAMV2D use offsets 0–17).
inline constexpr RecordLayout kRecordQamv{
    .width = Width::Int16, .rangeLow = 0, .rangeHigh = 2, .signalKind = 12, .rangeLowAlt = 4, .rangeHighAlt = 6,
    .tag = {Text::Ansi, 18, 14}, .unit = {Text::UnitListA, 15, 1}, .decimals = 13,
    .logForm = LogScale::Byte, .logScale = 17};

inline constexpr RecordLayout WithTag(RecordLayout r, TextField tag) { r.tag = tag; return r; }
inline constexpr RecordLayout WithUnit(RecordLayout r, TextField unit) { r.unit = unit; return r; }
inline constexpr RecordLayout WithShown(RecordLayout r, uint16_t shown) {
    r.shownForm = Shown::Byte;
    r.shown = shown;
    return r;
}

inline constexpr TextField kChannelNumber{Text::ChannelNumber, kAbsent, 0};

inline constexpr RecordLayout kRecordQamv1D = WithTag(kRecordQamv, kChannelNumber);
inline constexpr RecordLayout kRecordQamv2D = [] {
    RecordLayout r = kRecordQamv1D;
    r.logForm = LogScale::ByteUpToTwo;
    return r;
}();

// QBMV1D keeps its ranges in two arrays of 16-bit words, low at 12 + 2·i and high at 36 + 2·i:
// read as 2-byte records from 12 whose high lies 24 bytes further on.
inline constexpr RecordLayout kRecordQbmv1D{
    .width = Width::Int16, .rangeLow = 0, .rangeHigh = 24, .tag = kChannelNumber, .unit = {Text::Celsius, kAbsent, 0}};

inline constexpr RecordLayout kRecordQaxmv10{
    .width = Width::Int16, .rangeLow = 20, .rangeHigh = 22,
    .tag = {Text::Ansi, 0, 9}, .unit = {Text::Ansi, 9, 8}, .decimals = 36,
    .shownForm = Shown::NotTwo, .shown = 17, .logForm = LogScale::FlagPlusOne, .logScale = 46, .logFlag = 45};

// Form S (QCMV10/20/22, 56 bytes).
inline constexpr RecordLayout kRecordS{
    .tag = {Text::AnsiFixed, 18, 16}, .unit = {Text::UnitListD, 34, 1}, .decimals = 50,
    .logForm = LogScale::Byte, .logScale = 35, .inputKind = 43, .inputSubKind = 44};
// Form W (QCMV30, 160 bytes).
inline constexpr RecordLayout kRecordW{
    .tag = {Text::AnsiFixed, 8, 16}, .unit = {Text::UnitListD, 25, 1}, .decimals = 31,
    .shownForm = Shown::Byte, .shown = 24, .logForm = LogScale::Byte, .logScale = 26};
// Form W′ (QCMV31, 160 bytes): the unit is a text up to the shown byte.
inline constexpr RecordLayout kRecordWPrime{
    .tag = {Text::AnsiFixed, 8, 16}, .unit = {Text::AnsiFixed, 25, 18}, .decimals = 48,
    .shownForm = Shown::Byte, .shown = 43, .logForm = LogScale::Byte, .logScale = 44};
// Form U (QDMV10/20, 160 bytes): UTF-8 tag of 25 bytes and unit of 9.
inline constexpr RecordLayout kRecordU{
    .tag = {Text::Utf8, 14, 25}, .unit = {Text::Utf8, 39, 9}, .decimals = 58, .shownForm = Shown::Byte, .shown = 59};
// Form U′ (QDMV21): no shown byte, a log-scale byte.
inline constexpr RecordLayout kRecordUPrime{
    .tag = {Text::Utf8, 14, 25}, .unit = {Text::Utf8, 39, 9}, .decimals = 58,
    .logForm = LogScale::Byte, .logScale = 61};
// Form U″ (QDMV22/23/24).
inline constexpr RecordLayout kRecordUDoublePrime = WithShown(kRecordUPrime, 59);
// Form E (QEMV10, 64 bytes).
inline constexpr RecordLayout kRecordE{
    .tag = {Text::AnsiFixed, 16, 16}, .unit = {Text::UnitListB, 35, 1}, .decimals = 45,
    .shownForm = Shown::Byte, .shown = 37, .inputKind = 38, .inputSubKind = 39};

// The 16-bit family's limit record: low 1, high 1, low 2, high 2, then the check and code bytes.
// The word at + 4 is the second low limit, as in QAXMV10's record of the same arrangement.
inline constexpr LimitLayout kLimitQamv{
    .width = Width::Int16, .high2 = 6, .high1 = 2, .low1 = 0, .low2 = 4, .alarmCheck = 10, .codes = {12, 14, 11, 13}};
inline constexpr LimitLayout kLimitQaxmv10{
    .width = Width::Int16, .high2 = 6, .high1 = 2, .low1 = 0, .low2 = 4, .alarmCheck = 15, .codes = {9, 11, 8, 10}};
inline constexpr LimitLayout kLimitFixed{.fixed = true};
// Form S: the four limits only.
inline constexpr LimitLayout kLimitS{.high2 = 0, .high1 = 4, .low1 = 8, .low2 = 12};
// Form F: the four limits, the check byte and the codes.
inline constexpr LimitLayout kLimitF{
    .high2 = 0, .high1 = 4, .low1 = 8, .low2 = 12, .alarmCheck = 18, .codes = {21, 20, 22, 23}};

// ---- The 16-bit family ---------------------------------------------------------------------

inline constexpr ConfigurationLayout kQamv10{
    .size = 688, .count = 673, .intervalMode = 592, .intervalIndex = 593, .intervalCount = 600,
    .records = 16, .recordSize = 32, .maxRecords = 12, .record = kRecordQamv,
    .limits = 400, .limitSize = 16, .limit = kLimitQamv};

inline constexpr ConfigurationLayout kQamv1D{
    .size = 736, .count = 53, .intervalCount = 560, .startTime = 0, .endTime = 6, .sampleCount = 56,
    .records = 240, .recordSize = 24, .maxRecords = 8, .record = kRecordQamv1D,
    .limits = 432, .limitSize = 16, .limit = kLimitQamv};

inline constexpr ConfigurationLayout kQamv2D{
    .size = 864, .count = 73, .intervalCount = 720, .startTime = 0, .endTime = 6, .sampleCount = 76,
    .records = 240, .recordSize = 24, .maxRecords = 12, .record = kRecordQamv2D,
    .limits = 528, .limitSize = 16, .limit = kLimitQamv};

// Recorders write this configuration as an 864-byte part (a WYLT file's history starts at 896);
// every field lies within it, so 864 bytes are what the layout needs.
inline constexpr ConfigurationLayout kQamv4D{
    .size = 864, .count = 73, .intervalCount = 816, .startTime = 0, .endTime = 6, .sampleCount = 76,
    .records = 240, .recordSize = 32, .maxRecords = 12, .record = kRecordQamv,
    .limits = 624, .limitSize = 16, .limit = kLimitQamv};

inline constexpr ConfigurationLayout kQbmv1D{
    .size = 224, .count = 61, .intervalCount = 68, .startTime = 0, .endTime = 6, .sampleCount = 64,
    .records = 12, .recordSize = 2, .maxRecords = 12, .record = kRecordQbmv1D, .limit = kLimitFixed};

inline constexpr ConfigurationLayout kQaxmv10{
    .size = 1096, .count = 16, .intervalIndex = 83,
    .records = 96, .recordSize = 52, .maxRecords = 13, .record = kRecordQaxmv10,
    .limits = 816, .limitSize = 16, .limit = kLimitQaxmv10, .extra = 1080};

// ---- The 32-bit families -------------------------------------------------------------------

inline constexpr ConfigurationLayout kQcmv10{
    .size = 792, .countForm = Count::ByteZeroIsSix, .count = 688, .intervalIndex = 3, .charset = 2,
    .records = 16, .recordSize = 56, .maxRecords = 8, .record = kRecordS,
    .limits = 464, .limitSize = 24, .limit = kLimitS};

// QCMV20 and QCMV22 read bytes 0–807 (0–815) and the 64 bytes at 1,024.
inline constexpr ConfigurationLayout kQcmv20{
    .size = 1088, .count = 1060, .intervalIndex = 3, .charset = 2, .deviceName = {Text::Ansi, 14, 18},
    .records = 32, .recordSize = 56, .maxRecords = 8, .record = WithShown(kRecordS, 40),
    .limits = 480, .limitSize = 24, .limit = kLimitS};

inline constexpr ConfigurationLayout kQcmv22 = [] {
    ConfigurationLayout l = kQcmv20;
    l.record = WithUnit(l.record, {Text::UnitListC, 34, 1});
    return l;
}();

// Eight channels' records fit before the limit records; a larger count reads two more records
// over them, as far as the layout reaches.
inline constexpr ConfigurationLayout kQcmv30{
    .size = 1652, .count = 1538, .intervalIndex = 3, .charset = 2, .deviceName = {Text::Ansi, 18, 14},
    .records = 32, .recordSize = 160, .maxRecords = 10, .record = kRecordW,
    .limits = 1312, .limitSize = 24, .limit = kLimitF};

inline constexpr ConfigurationLayout kQcmv31 = [] {
    ConfigurationLayout l = kQcmv30;
    l.record = kRecordWPrime;
    return l;
}();

inline constexpr ConfigurationLayout kQdmv10{
    .size = 6192, .count = 6176, .intervalIndex = 7, .charset = 4,
    .records = 24, .recordSize = 160, .record = kRecordU, .limits = 5208, .limitSize = 24, .limit = kLimitF};

inline constexpr ConfigurationLayout kQdmv20{
    .size = 6212, .count = 0, .intervalIndex = 23, .charset = 20,
    .records = 40, .recordSize = 160, .record = kRecordU, .limits = 5224, .limitSize = 24, .limit = kLimitF};

inline constexpr TextField kUtf8NameAt34{Text::Utf8, 34, 25};
inline constexpr TextField kUtf8NameAt38{Text::Utf8, 38, 25};

inline constexpr ConfigurationLayout kQdmv21{
    .size = 6252, .countForm = Count::SumN, .intervalIndex = 23, .charset = 20, .deviceName = kUtf8NameAt34,
    .records = 80, .recordSize = 160, .allRecords = true, .record = kRecordUPrime,
    .limits = 5264, .limitSize = 24, .limit = kLimitF};

// Chosen when the 32-bit words at 240 and 244 are both 0.
inline constexpr ConfigurationLayout kQdmv21Variant{
    .size = 6380, .countForm = Count::SumN, .intervalIndex = 23, .charset = 20, .deviceName = kUtf8NameAt34,
    .records = 80, .recordSize = 164, .record = kRecordUPrime, .limits = 5392, .limitSize = 24, .limit = kLimitF};

inline constexpr ConfigurationLayout kQdmv22{
    .size = 6252, .countForm = Count::SumN, .intervalIndex = 23, .charset = 20, .deviceName = kUtf8NameAt34,
    .records = 80, .recordSize = 160, .record = kRecordUDoublePrime, .limits = 5264, .limitSize = 24, .limit = kLimitF};

// QDMV23's three candidates, chosen by a plausibility score.
inline constexpr ConfigurationLayout kQdmv23[3] = {
    {.size = 6448, .countForm = Count::SumNPrime, .intervalIndex = 23, .charset = 20, .deviceName = kUtf8NameAt34,
     .records = 80, .recordSize = 160, .record = kRecordUDoublePrime, .limits = 5328, .limitSize = 24, .limit = kLimitF},
    {.size = 6448, .countForm = Count::SumNPrime, .intervalIndex = 27, .charset = 24, .deviceName = kUtf8NameAt38,
     .records = 84, .recordSize = 164, .record = kRecordUDoublePrime, .limits = 5460, .limitSize = 24, .limit = kLimitF},
    {.size = 6448, .countForm = Count::SumNPrime, .intervalIndex = 23, .charset = 20, .deviceName = kUtf8NameAt34,
     .records = 80, .recordSize = 164, .record = kRecordUDoublePrime, .limits = 5456, .limitSize = 24, .limit = kLimitF},
};

inline constexpr ConfigurationLayout kQdmv24 = kQdmv23[1];

inline constexpr ConfigurationLayout kQemv10{
    .size = 1904, .count = 1896, .intervalIndex = 3, .charset = 2,
    .records = 16, .recordSize = 64, .maxRecords = 18, .record = kRecordE,
    .limits = 1168, .limitSize = 32, .limit = kLimitF};

// ---- Compile-time checks: every field of every record read lies inside the layout ----------

inline constexpr int End(uint16_t offset, int width) { return offset == kAbsent ? 0 : offset + width; }
inline constexpr int End(const TextField& t) {
    return t.offset == kAbsent ? 0 : t.offset + std::max<int>(t.bytes, 1);
}
inline constexpr int ValueBytes(Width w) { return w == Width::Int16 ? 2 : 4; }

inline constexpr int RecordExtent(const RecordLayout& r) {
    int v = ValueBytes(r.width);
    return std::max({End(r.rangeLow, v), End(r.rangeHigh, v), End(r.signalKind, 1), End(r.rangeLowAlt, v),
                     End(r.rangeHighAlt, v), End(r.tag), End(r.unit), End(r.decimals, 1), End(r.shown, 1),
                     End(r.logScale, 1), End(r.logFlag, 1), End(r.inputKind, 1), End(r.inputSubKind, 1)});
}

inline constexpr int LimitExtent(const LimitLayout& l) {
    if (l.fixed) return 0;
    int v = ValueBytes(l.width);
    int end = std::max({End(l.high2, v), End(l.high1, v), End(l.low1, v), End(l.low2, v), End(l.alarmCheck, 1)});
    for (uint16_t code : l.codes) end = std::max(end, End(code, 1));
    return end;
}

inline constexpr int HeaderExtent(const ConfigurationLayout& l) {
    int count = l.countForm == Count::SumN ? 12 : l.countForm == Count::SumNPrime ? 4 : End(l.count, 1);
    return std::max({count, End(l.intervalMode, 1), End(l.intervalIndex, 1), End(l.intervalCount, 2),
                     End(l.charset, 1), End(l.deviceName), End(l.startTime, 6), End(l.endTime, 6),
                     End(l.sampleCount, 4), End(l.extra, 16)});
}

inline constexpr bool Fits(const ConfigurationLayout& l) {
    int n = l.maxRecords;
    if (n < 1 || n > 32) return false;
    int records = l.records + l.recordSize * (n - 1) + RecordExtent(l.record);
    int limits = l.limit.fixed ? 0 : l.limits + l.limitSize * (n - 1) + LimitExtent(l.limit);
    return HeaderExtent(l) <= l.size && records <= l.size && limits <= l.size && LimitExtent(l.limit) <= l.limitSize;
}

static_assert(Fits(kQamv10) && Fits(kQamv1D) && Fits(kQamv2D) && Fits(kQamv4D) && Fits(kQbmv1D) && Fits(kQaxmv10));
static_assert(Fits(kQcmv10) && Fits(kQcmv20) && Fits(kQcmv22) && Fits(kQcmv30) && Fits(kQcmv31));
static_assert(Fits(kQdmv10) && Fits(kQdmv20) && Fits(kQdmv21) && Fits(kQdmv21Variant) && Fits(kQdmv22));
static_assert(Fits(kQdmv23[0]) && Fits(kQdmv23[1]) && Fits(kQdmv23[2]) && Fits(kQdmv24) && Fits(kQemv10));

}  // namespace qrb::layout
