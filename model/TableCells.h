#pragma once
// The columns and cells of the history data table, as texts and as numbers. The table control
// draws the texts, the Excel export writes the header texts and the numbers, qrbtool prints them;
// none of them holds a copy of the data: every cell is decoded from the store when asked for,
// by sample number or at a row cursor.
#include <string>
#include <string_view>
#include <vector>

#include "model/Recording.h"
#include "model/RowCursor.h"

namespace qrb {

// The text of a value that cannot be decoded.
inline constexpr const char* kUndecodableText = "---";
inline constexpr const char* kF0HeaderText = "F0(min)";
inline constexpr const char* kTotalF0HeaderText = "总F0(min)";

enum class ColumnKind { Value, F0, TotalF0 };

// One data column after the row-number and time columns.
struct TableColumn {
    ColumnKind kind = ColumnKind::Value;
    int channel = -1;  // the channel of a value or F0 column; -1 for the total F0 column
};

struct TableCell {
    std::string text;    // UTF-8
    bool alarm = false;  // drawn red: the channel checks alarms and the value reaches a limit
};

// How a numeric cell is shown: the channel's decimals (3 at most), or the exponent form.
enum class NumberFormat { Decimals0, Decimals1, Decimals2, Decimals3, Exponent };
inline constexpr int kNumberFormatCount = 5;
// The spreadsheet number format of each NumberFormat, in its order.
inline constexpr const char* kNumberFormatCodes[kNumberFormatCount] = {"0", "0.0", "0.00", "0.000", "0.0E+0"};

struct NumericCell {
    double value = 0;  // 0 when the value cannot be decoded
    NumberFormat format = NumberFormat::Decimals0;
    bool decoded = false;
};

// The table's data columns: every channel in order (a hidden one keeps its place), each followed
// by its F0 column when it has one, and the total F0 column after the last channel when any
// channel has one.
std::vector<TableColumn> TableColumns(const Recording& recording);
// The Excel export's data columns: shown channels only, each followed by its F0 column; the total
// F0 column only when the last channel is shown and an F0 column was written.
std::vector<TableColumn> ExportColumns(const Recording& recording);

// Header of a data column as the export writes it: tag(unit), "F0(min)" or "总F0(min)".
std::string ColumnHeaderText(const Recording& recording, const TableColumn& column);
// The export's header row: the row-number and time texts of the interface language, then one
// text per data column.
std::vector<std::string> ExportHeader(const Recording& recording, const std::vector<TableColumn>& columns,
                                      const std::string& rowNumberText, const std::string& timeText);

// Row-number cell of table row `row` (0-based): "%d" of row + 1.
std::string RowNumberText(int64_t row);
// Time cell: the sample's time as local time "%Y-%m-%d %H:%M:%S" (second 0 when no run holds it).
std::string SampleTimeText(const Recording& recording, SampleNumber sample);
std::string SampleTimeText(const RowCursor& cursor);

// The same time texts for rows in ascending time, as an export writes them: the local date and
// hour are worked out once per hour, minutes and seconds from the seconds since the hour began
// (the offset from UTC changes only at the start of a local hour, where a new hour begins
// anyway). Rows in another order are formatted one by one.
class RowTimeTexts {
public:
    std::string_view Text(int64_t t);

private:
    int Digits(size_t at) const;
    void SetDigits(size_t at, int value);

    std::string text_;
    int64_t hourStart_ = INT64_MAX;
    int64_t lastTime_ = INT64_MIN;
};
// A data cell of sample `sample`: the value with the channel's decimals, or 10^x in exponent form
// for a log channel, or an F0 value with two decimals; kUndecodableText when decoding fails
// (never in alarm).
TableCell DataCell(const Recording& recording, const TableColumn& column, SampleNumber sample);
TableCell DataCell(const Recording& recording, const TableColumn& column, const RowCursor& cursor);

// The number format of a data column: the channel's decimals, the exponent form for a log
// channel, two decimals for an F0 column.
NumberFormat ColumnNumberFormat(const Recording& recording, const TableColumn& column);
// A data cell as a number: the channel's value clamped into its range (a log channel's 10 raised
// to it, through single precision), or the F0 value; 0, not decoded, when decoding fails or gives
// no finite number.
NumericCell DataNumber(const Recording& recording, const TableColumn& column, SampleNumber sample);
NumericCell DataNumber(const Recording& recording, const TableColumn& column, const RowCursor& cursor);

}  // namespace qrb
