#include "TableCells.h"

#include <algorithm>
#include <cstdio>

namespace qrb {

namespace {

int UsedChannels(const Recording& recording) { return std::min<int>(recording.config.channelCount, kMaxChannels); }

bool HasF0Column(const Recording& recording, int channel) { return recording.history.ExtraColumn(channel) >= 0; }

// Each channel's value column, followed by its F0 column when it has one, and the total F0
// column at the end when any channel has one. The export leaves hidden channels out and writes
// the total only when the last channel is shown.
std::vector<TableColumn> Columns(const Recording& recording, bool shownOnly) {
    std::vector<TableColumn> columns;
    bool anyF0 = false;
    int used = UsedChannels(recording);
    for (int i = 0; i < used; ++i) {
        if (shownOnly && !recording.channels[i].shown) continue;
        columns.push_back({ColumnKind::Value, i});
        if (HasF0Column(recording, i)) {
            columns.push_back({ColumnKind::F0, i});
            anyF0 = true;
        }
    }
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
    return std::string();
}

std::vector<std::string> ExportHeader(const Recording& recording, const std::vector<TableColumn>& columns,
                                      const std::string& rowNumberText, const std::string& timeText) {
    std::vector<std::string> header{rowNumberText, timeText};
    for (const TableColumn& column : columns) header.push_back(ColumnHeaderText(recording, column));
    return header;
}

std::string RowNumberText(int64_t row) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(row + 1));
    return text;
}

std::string SampleTimeText(const Recording& recording, SampleNumber sample) {
    return FormatLocalTime(recording.history.TimeOfSample(sample));
}

TableCell DataCell(const Recording& recording, const TableColumn& column, SampleNumber sample) {
    TableCell cell;
    double value = 0;
    switch (column.kind) {
        case ColumnKind::Value: {
            if (column.channel < 0 || column.channel >= kMaxChannels) break;
            const ChannelInfo& channel = recording.channels[column.channel];
            if (channel.logScale) {
                double exponent = 0;
                if (!recording.DecodeLogAtSample(column.channel, sample, &value, &exponent, nullptr)) break;
                cell.text = FormatExponential(value);
                cell.alarm = channel.InAlarm(exponent);
            } else {
                if (!recording.DecodeAtSample(column.channel, sample, &value, nullptr)) break;
                cell.text = FormatChannelValue(value, channel);
                cell.alarm = channel.InAlarm(value);
            }
            return cell;
        }
        case ColumnKind::F0:
        case ColumnKind::TotalF0: {
            int id = column.kind == ColumnKind::F0 ? column.channel : kTotalF0Id;
            if (!recording.DecodeF0AtSample(id, sample, &value, nullptr)) break;
            cell.text = FormatTwoDecimals(value);
            return cell;
        }
    }
    cell.text = kUndecodableText;
    return cell;
}

}  // namespace qrb
