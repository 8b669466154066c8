#pragma once
// Conversions every configuration layout shares: scaled integers, the interval table, the
// "450 by count" interval, the unit lists, the recorders' text encodings and six-byte device times.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/ByteReader.h"

namespace qrb {

// A stored integer with the channel's decimal places: ×0.1 … ×0.0001 for 1 … 4 places, unchanged
// for any other count.
float ScaleByDecimals(int32_t stored, uint8_t decimals);

// Seconds of an interval index; 0 ("no interval") past the table's end.
double IntervalFromTable(unsigned index);
constexpr unsigned kIntervalTableSize = 12;

// 450 divided by the stored count, in single precision. A count of 0 gives 0 ("no interval"),
// which the history readers that rely on the configuration's interval refuse.
double IntervalByCount(uint16_t count);

enum class UnitList : uint8_t { A, B, C, D };
// The unit text of an index; empty past the list's end.
std::u16string_view UnitText(UnitList list, unsigned index);
size_t UnitListSize(UnitList list);

// Recorders write 0x1C and 0x1D where the code page needs 0x7F and '.' where the text means ','.
std::string FixRecorderText(std::string bytes);

// Texts inside a fixed field of a record; each stops at a 0 or at the field's end.
std::u16string AnsiFieldText(ByteReader& bytes, size_t offset, size_t fieldBytes, bool fix);
std::u16string Utf8FieldText(ByteReader& bytes, size_t offset, size_t fieldBytes);
std::u16string Utf16FieldText(ByteReader& bytes, size_t offset, size_t maxUnits);

// "CH01" for channel 0.
std::u16string ChannelNumberTag(int channel);

// Six bytes yy mo dd hh mi ss of local time in the year 2000 + yy, as seconds since 1970 UTC.
// An impossible date (month 0, hour 25 …) or one beyond the 32-bit range gives 0, "no time".
uint32_t DeviceTimeAt(ByteReader& bytes, size_t offset);

}  // namespace qrb
