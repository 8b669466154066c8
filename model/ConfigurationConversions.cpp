/*
 * Turns raw recorder bytes into typed configuration values: integers scaled by decimal places,
 * interval indexes and counts into seconds, unit indexes into text, fixed-width text fields in
 * three encodings, and six-byte dates into 32-bit seconds. The functions keep no state and read
 * only through the ByteReader they are given. Each unit list is one shared 44-entry head followed
 * by a tail, and the list decides which tail and how much of it. DeviceTimeAt checks calendar
 * ranges with the local leap-year helper before calling MakeDeviceTime.
 */
#include "model/ConfigurationConversions.h"

#include <array>
#include <cstdio>

#include "model/Recording.h"
#include "model/Text.h"

namespace qrb {

namespace {

// Seconds by index: index 3 gives 10 and index 11 gives 3600. IntervalFromTable returns 0 for
// index 12 and above.
constexpr double kIntervalTable[kIntervalTableSize] = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 1800, 3600};

// Indexes 0–43 are the same in every list.
constexpr std::u16string_view kUnitsHead[] = {
    u"℃", u"℉", u"kg/h", u"t/h", u"m3/h", u"km3/h", u"L/h", u"Nm3/h", u"kNm3/h", u"bar", u"mbar",
    u"mmH2O", u"mmHg", u"Pa", u"kPa", u"MPa", u"atm", u"kgf/cm2", u"mm", u"cm", u"m", u"km",
    u"Wh", u"kWh", u"W", u"kW", u"MW", u"kJ", u"Hz", u"kHz", u"MHz", u"g", u"kg", u"t",
    u"mV", u"V", u"kV", u"mA", u"A", u"kA", u"kJ/h", u"MJ/h", u"GJ/h", u"ppm",
};
constexpr size_t kHead = std::size(kUnitsHead);
// Pins the head at 44 entries, because UnitListSize's totals and the tail lookup index − kHead
// both depend on it.
static_assert(kHead == 44);

// List A from 44: the oldest list, with the ohm sign.
constexpr std::u16string_view kUnitsTailA[] = {
    u"%", u"‰", u"ppmO2", u"ppmH2", u"%O2", u"%LEL", u"NTU", u"ug/h", u"ug/kg", u"rpm", u"uS/cm",
    u"mS/cm", u"MΩcm", u"r/min", u"PH", u"%RH", u"N", u"mg/L", u"g/L", u"kg/m3", u"kcal/m3",
    u"m/min", u"m/s", u"ppb", u"lb",
};
// List A is the head plus all 25 entries of tail A, which matches UnitListSize's 69.
static_assert(kHead + std::size(kUnitsTailA) == 69);

// Lists B, C and D from 44: B's entries, then C's additions (D lacks C's last two).
constexpr std::u16string_view kUnitsTailC[] = {
    u"ppb", u"%", u"‰", u"ppmO2", u"ppmH2", u"%O2", u"%LEL", u"NTU", u"ug/h", u"ug/kg", u"rpm",
    u"uS/cm", u"mS/cm", u"MOcm", u"r/min", u"PH", u"%RH", u"N", u"mg/L", u"g/L", u"kg/m3",
    u"kcal/m3", u"m/min", u"m/s", u"mg/m3", u"°", u"cm/min", u"ml/min", u"L/min", u"PSI", u"m3",
    u"km3", u"L", u"Nm3", u"kNm3",
    // list C only from here (79 …)
    u"min", u"vol%", u"mg/kg", u"kN", u"Lux", u"dB", u"MSW", u"m3/min", u"Gallon", u"Gal", u"um",
    u"mW/cm2", u"uW/cm2", u"bbl/min", u"gal/min", u"bbl/h", u"gal/h", u"bbl", u"gal",
};
// The first 35 entries of this tail end at index 79, which is where list B stops. The 19 entries
// after them run up to 98, and list D stops two short of that, at 96.
static_assert(kHead + std::size(kUnitsTailC) == 98);

// Gregorian rule: 2000 is a leap year and 2100 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1–12, because it indexes kDays directly. DeviceTimeAt checks the month
    // before it calls this. For example, (2024, 2) gives 29 and (2023, 2) gives 28.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

float ScaleByDecimals(int32_t stored, uint8_t decimals) {
    switch (decimals) {
        // The multiplication is done in double and then narrowed: a stored 1234 with 2 places
        // gives 12.34f.
        case 1: return float(stored * 0.1);
        case 2: return float(stored * 0.01);
        case 3: return float(stored * 0.001);
        case 4: return float(stored * 0.0001);
        default: return float(stored);
    }
}

double IntervalFromTable(unsigned index) { return index < kIntervalTableSize ? kIntervalTable[index] : 0.0; }

// The count is divided in float and then widened. For example, a count of 3 gives 150.0. A count
// of 0 returns before any division.
double IntervalByCount(uint16_t count) { return count ? double(450.0f / float(count)) : 0.0; }

// A is 44 + 25. B is 44 plus the first 35 entries of kUnitsTailC. C uses all of kUnitsTailC, and D
// drops its last two entries.
size_t UnitListSize(UnitList list) {
    switch (list) {
        case UnitList::A: return 69;
        case UnitList::B: return 79;
        case UnitList::C: return 98;
        case UnitList::D: return 96;
    }
    // Only an enum value outside A–D reaches this line.
    return 0;
}

std::u16string_view UnitText(UnitList list, unsigned index) {
    // The list size is checked first, so a tail is never indexed past the list's end. For example,
    // list B with index 79 gives empty even though kUnitsTailC has an entry there.
    if (index >= UnitListSize(list)) return {};
    if (index < kHead) return kUnitsHead[index];
    // List A at index 44 gives "%", while lists B, C and D at index 44 give kUnitsTailC[0], "ppb".
    return list == UnitList::A ? kUnitsTailA[index - kHead] : kUnitsTailC[index - kHead];
}

std::string FixRecorderText(std::string bytes) {
    for (char& c : bytes) {
        // Each byte is replaced in place, so the text keeps its length.
        if (c == '\x1C' || c == '\x1D') c = '\x7F';
        else if (c == '.') c = ',';
    }
    return bytes;
}

std::u16string AnsiFieldText(ByteReader& bytes, size_t offset, size_t fieldBytes, bool fix) {
    std::string text = bytes.Text(offset, fieldBytes);
    // The fix runs before the code-page conversion, so AnsiToWide sees the substituted bytes.
    return AnsiToWide(fix ? FixRecorderText(std::move(text)) : text);
}

std::u16string Utf8FieldText(ByteReader& bytes, size_t offset, size_t fieldBytes) {
    return Utf8ToWide(bytes.Text(offset, fieldBytes));
}

std::u16string Utf16FieldText(ByteReader& bytes, size_t offset, size_t maxUnits) {
    std::u16string text;
    for (size_t i = 0; i < maxUnits; ++i) {
        // The loop stops at the end of the reader's data and returns the units gathered so far.
        if (!bytes.Has(offset + 2 * i, 2)) break;
        char16_t unit = char16_t(bytes.U16(offset + 2 * i));
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

std::u16string ChannelNumberTag(int channel) {
    char text[16];
    // Channels count from 0: channel 4 gives "CH05". The 16-byte buffer holds the prefix and any
    // int.
    std::snprintf(text, sizeof text, "CH%02d", channel + 1);
    // The ASCII bytes are widened one to one into char16_t.
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

uint32_t DeviceTimeAt(ByteReader& bytes, size_t offset) {
    int yy = bytes.U8(offset), mo = bytes.U8(offset + 1), dd = bytes.U8(offset + 2);
    int hh = bytes.U8(offset + 3), mi = bytes.U8(offset + 4), ss = bytes.U8(offset + 5);
    // If a read ran past the data, the reader reports it here and the result is 0.
    if (!bytes.ok()) return 0;
    // The month is checked before DaysInMonth runs, so its table index stays valid. For example,
    // yy 23, month 2, day 29 falls in 2023, which has no 29 February, so it gives 0.
    if (mo < 1 || mo > 12 || dd < 1 || dd > DaysInMonth(2000 + yy, mo) || hh > 23 || mi > 59 || ss > 59) return 0;
    int64_t t = MakeDeviceTime(yy, mo, dd, hh, mi, ss);
    // Results of 0 or less, or above UINT32_MAX, give 0, because 0 is kept to mean "no time".
    return t > 0 && t <= int64_t(UINT32_MAX) ? uint32_t(t) : 0;
}

}  // namespace qrb
