/*
 * Builds the data table's column list and turns each cell into text or a number only when asked.
 * Columns walks the channels once, and TableColumns and ExportColumns differ only in whether
 * hidden channels are skipped. TextOf and NumberOf are templates over a reader: SampleReader
 * decodes by sample number, while a RowCursor is passed as the reader itself, so both overloads of
 * DataCell and DataNumber share one decoding path. RowTimeTexts keeps the last formatted time and,
 * while rows stay in the same hour, rewrites only its minute and second digits.
 */
#include "model/TableCells.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace qrb {

namespace {

// A channel has an F0 column when the store gives it an extra column index of 0 or more.
bool HasF0Column(const Recording& recording, int channel) { return recording.history.ExtraColumn(channel) >= 0; }

// Each channel's value column, followed by its F0 column when it has one, and the total F0
// column at the end when any channel has one. The export leaves hidden channels out and writes
// the total only when the last channel is shown.
std::vector<TableColumn> Columns(const Recording& recording, bool shownOnly) {
    std::vector<TableColumn> columns;
    bool anyF0 = false;
    int used = recording.UsedChannels();
    for (int i = 0; i < used; ++i) {
        if (shownOnly && !recording.channels[i].shown) continue;
        columns.push_back({ColumnKind::Value, i});
        if (HasF0Column(recording, i)) {
            columns.push_back({ColumnKind::F0, i});
            anyF0 = true;
        }
    }
    // anyF0 is only set after some channel was visited, so used − 1 is never −1 here. In the
    // export the total follows only when the last used channel is shown.
    if (anyF0 && (!shownOnly || recording.channels[used - 1].shown)) columns.push_back({ColumnKind::TotalF0, -1});
    return columns;
}

}  // namespace

std::vector<TableColumn> TableColumns(const Recording& recording) { return Columns(recording, false); }

std::vector<TableColumn> ExportColumns(const Recording& recording) { return Columns(recording, true); }

std::string ColumnHeaderText(const Recording& recording, const TableColumn& column) {
    switch (column.kind) {
        case ColumnKind::Value: {
            const ChannelInfo& channel = recording.channels[column.channel];
            return FieldUtf8(channel.tag) + "(" + FieldUtf8(channel.unit) + ")";
        }
        case ColumnKind::F0: return kF0HeaderText;
        case ColumnKind::TotalF0: return kTotalF0HeaderText;
    }
    // Reached only for a kind value outside the enum.
    return std::string();
}

std::vector<std::string> ExportHeader(const Recording& recording, const std::vector<TableColumn>& columns,
                                      const std::string& rowNumberText, const std::string& timeText) {
    std::vector<std::string> header{rowNumberText, timeText};
    for (const TableColumn& column : columns) header.push_back(ColumnHeaderText(recording, column));
    return header;
}

std::string RowNumberText(int64_t row) {
    // 24 bytes hold any long long in decimal plus its terminator; the text is row + 1, so row 0
    // reads "1".
    char text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(row + 1));
    return text;
}

std::string SampleTimeText(const Recording& recording, SampleNumber sample) {
    return FormatLocalTime(recording.history.TimeOfSample(sample));
}

std::string SampleTimeText(const RowCursor& cursor) { return FormatLocalTime(cursor.Time()); }

std::string_view RowTimeTexts::Text(int64_t t) {
    // A new text is formatted when t is before the cached hour, an hour or more past it, or
    // earlier than the previous row. The initial hourStart_ of INT64_MAX forces the first call to
    // format.
    const bool sameHour = t >= hourStart_ && t - hourStart_ < 3600 && t >= lastTime_;
    if (!sameHour) {
        text_ = FormatLocalTime(t);
        // In the 19-character form "YYYY-MM-DD HH:MM:SS", minutes sit at index 14 and seconds at
        // 17; with minutes 07 and seconds 30 the hour began at t − 450.
        const int minutes = Digits(14), seconds = Digits(17);
        // A text of another form (a year past 9999) is not taken apart.
        hourStart_ = text_.size() == 19 && minutes >= 0 && seconds >= 0 ? t - minutes * 60 - seconds : INT64_MAX;
    } else {
        // within is 0 … 3599 here, so both parts are 0 … 59 and always fill two digits; within 450
        // writes "07" and "30".
        const int64_t within = t - hourStart_;
        SetDigits(14, int(within / 60));
        SetDigits(17, int(within % 60));
    }
    lastTime_ = t;
    return text_;
}

int RowTimeTexts::Digits(size_t at) const {
    // −1 when the two characters are missing or not digits. The cast to uint8_t keeps isdigit
    // defined for bytes above 127 in UTF-8 text.
    if (at + 2 > text_.size() || !std::isdigit(uint8_t(text_[at])) || !std::isdigit(uint8_t(text_[at + 1]))) return -1;
    return (text_[at] - '0') * 10 + (text_[at + 1] - '0');
}

void RowTimeTexts::SetDigits(size_t at, int value) {
    text_[at] = char('0' + value / 10);
    text_[at + 1] = char('0' + value % 10);
}

namespace {

// The decoders of one sample: by its number, through the store's lookups.
struct SampleReader {
    const Recording& recording;
    SampleNumber sample;
    bool Decode(int channel, double* value) const { return recording.DecodeAtSample(channel, sample, value, nullptr); }
    bool DecodeLog(int channel, double* value, double* exponent) const {
        return recording.DecodeLogAtSample(channel, sample, value, exponent, nullptr);
    }
    bool DecodeF0(int id, double* value) const { return recording.DecodeF0AtSample(id, sample, value, nullptr); }
};

// An F0 column's id is its channel; the total F0 column uses kTotalF0Id.
int F0Id(const TableColumn& column) { return column.kind == ColumnKind::F0 ? column.channel : kTotalF0Id; }

// Keeps the −1 of a total column, or any number past kMaxChannels, from indexing channels.
bool IsChannel(int channel) { return channel >= 0 && channel < kMaxChannels; }

template <typename Reader>
TableCell TextOf(const Recording& recording, const TableColumn& column, const Reader& read) {
    TableCell cell;
    double value = 0;
    switch (column.kind) {
        case ColumnKind::Value: {
            if (!IsChannel(column.channel)) break;
            const ChannelInfo& channel = recording.channels[column.channel];
            if (channel.logScale) {
                double exponent = 0;
                // A log channel's cell shows the decoded value in exponent form, but its alarm is
                // checked against the exponent.
                if (!read.DecodeLog(column.channel, &value, &exponent)) break;
                cell.text = FormatExponential(value);
                cell.alarm = channel.InAlarm(exponent);
            } else {
                if (!read.Decode(column.channel, &value)) break;
                cell.text = FormatChannelValue(value, channel);
                cell.alarm = channel.InAlarm(value);
            }
            return cell;
        }
        case ColumnKind::F0:
        case ColumnKind::TotalF0: {
            if (!read.DecodeF0(F0Id(column), &value)) break;
            cell.text = FormatTwoDecimals(value);
            return cell;
        }
    }
    // Every break above lands here: an invalid channel or a failed decode gives "---", with alarm
    // left false.
    cell.text = kUndecodableText;
    return cell;
}

template <typename Reader>
NumericCell NumberOf(const Recording& recording, const TableColumn& column, const Reader& read) {
    NumericCell cell;
    // The format is set before any decode, so an undecodable cell still carries its column's
    // format, with value 0 and decoded false.
    cell.format = ColumnNumberFormat(recording, column);
    double value = 0;
    if (column.kind == ColumnKind::Value) {
        if (!IsChannel(column.channel) || !read.Decode(column.channel, &value)) return cell;
        // A log channel's value is the exponent; its power of ten goes out in single precision.
        if (recording.channels[column.channel].logScale) value = double(float(std::pow(10.0, value)));
    } else if (!read.DecodeF0(F0Id(column), &value)) {
        return cell;
    }
    // A power of ten past single precision is no number a workbook can hold: as undecodable.
    if (!std::isfinite(value)) return cell;
    cell.value = value;
    cell.decoded = true;
    return cell;
}

}  // namespace

TableCell DataCell(const Recording& recording, const TableColumn& column, SampleNumber sample) {
    return TextOf(recording, column, SampleReader{recording, sample});
}

// The cursor itself serves as the reader, so it must offer Decode, DecodeLog and DecodeF0 as
// SampleReader does.
TableCell DataCell(const Recording& recording, const TableColumn& column, const RowCursor& cursor) {
    return TextOf(recording, column, cursor);
}

NumberFormat ColumnNumberFormat(const Recording& recording, const TableColumn& column) {
    if (column.kind != ColumnKind::Value) return NumberFormat::Decimals2;
    if (!IsChannel(column.channel)) return NumberFormat::Decimals0;
    const ChannelInfo& channel = recording.channels[column.channel];
    if (channel.logScale) return NumberFormat::Exponent;
    // The cast relies on Decimals0 … Decimals3 being 0 … 3 in the enum, so a channel with 5
    // decimals gets Decimals3.
    return NumberFormat(std::min<int>(channel.decimals, 3));
}

NumericCell DataNumber(const Recording& recording, const TableColumn& column, SampleNumber sample) {
    return NumberOf(recording, column, SampleReader{recording, sample});
}

NumericCell DataNumber(const Recording& recording, const TableColumn& column, const RowCursor& cursor) {
    return NumberOf(recording, column, cursor);
}

}  // namespace qrb
