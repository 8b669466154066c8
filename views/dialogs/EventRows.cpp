/*
 * Turns a recording's event tables into rows of display text for the event list dialogs. Alarm,
 * power and log rows walk MergedEvents, which gives a file and an index for each event, so each
 * entry is read from its own file. Accumulation rows walk each file of the recording instead. Row
 * numbers count the rows added so far, starting from 1.
 */
#include "views/dialogs/EventRows.h"

#include <algorithm>

#include "model/LinkedRecording.h"
#include "model/Recording.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace qrb {

namespace {

constexpr int kAccumulationDecimals = 3;

QString TimeText(int64_t t) { return QString::fromStdString(FormatLocalTime(t)); }

// Id 0 gives an empty cell without loading any text.
QString TextOrEmpty(int id) { return id ? LoadText(id) : QString(); }

QString TagOf(const Recording& recording, uint32_t channel) {
    // A channel number past the channel table gives an empty tag instead of reading past the
    // table.
    if (channel >= uint32_t(kMaxChannels)) return QString();
    return QString::fromStdU16String(FieldText(recording.channels[channel].tag));
}

// The value with `decimals` places, by the pattern "%.<decimals>f".
QString FixedText(double value, int decimals) { return QString::fromLatin1(FormatFixed(value, decimals)); }

}  // namespace

QString OutageText(int64_t offTime, int64_t onTime) {
    // The difference keeps only its low 32 bits, read as signed. For example, off 1000 and on
    // 91061 give d = 90061: 1 day, 1 hour, 1 minute, 1 second.
    const int32_t d = int32_t(uint32_t(uint64_t(onTime - offTime)));
    const int32_t days = d / 86400;
    const int32_t hours = (d - days * 86400) / 3600;
    // Taking d % 3600 directly gives the same remainder as subtracting days and hours, because
    // 86400 is a multiple of 3600.
    const int32_t minutes = (d % 3600) / 60;
    const int32_t seconds = (d % 3600) % 60;
    return FormatText(LoadText(text::DurationDayHourMinuteSecond), {days, hours, minutes, seconds});
}

ReportRows AlarmRows(const Recording& recording) {
    ReportRows rows;
    for (const EventRef& ref : MergedEvents(recording, &Recording::alarms)) {
        const AlarmEntry& e = ref.file->alarms.entries[ref.index];
        // The tag is looked up in the channel table of the event's own file.
        rows.push_back({QString::number(rows.size() + 1), TagOf(*ref.file, e.channel), TextOrEmpty(AlarmKindTextId(e.kind)),
                        TextOrEmpty(AlarmStateTextId(e.state)), TimeText(e.time)});
    }
    return rows;
}

ReportRows PowerRows(const Recording& recording) {
    ReportRows rows;
    for (const EventRef& ref : MergedEvents(recording, &Recording::powerRecords)) {
        const PowerEntry& e = ref.file->powerRecords.entries[ref.index];
        rows.push_back({QString::number(rows.size() + 1), TimeText(e.offTime), TimeText(e.onTime),
                        OutageText(e.offTime, e.onTime)});
    }
    return rows;
}

ReportRows LogRows(const Recording& recording) {
    ReportRows rows;
    for (const EventRef& ref : MergedEvents(recording, &Recording::systemLog)) {
        LogEntry entry;
        // LogEventTextId also fills entry, whose time goes into the row.
        QString event = LoadText(LogEventTextId(ref.file->systemLog, ref.index, &entry));
        // Only a language file without the text gives an empty one; the list stops there.
        if (event.isEmpty()) break;
        rows.push_back({QString::number(rows.size() + 1), TimeText(entry.time), event});
    }
    return rows;
}

// One report per file, file after file: a report is the file's totals at its end.
ReportRows AccumulationRows(const Recording& recording) {
    ReportRows rows;
    for (const Recording* file : recording.Files()) {
        // A file without a loaded report adds no rows, but later files still do, and the numbering
        // runs on across files.
        if (!file->accumReport.loaded) continue;
        // Only the first UsedChannels channels get a row, in channel order.
        for (int i = 0; i < file->UsedChannels(); ++i) {
            rows.push_back({QString::number(rows.size() + 1), QString::fromStdU16String(FieldText(file->channels[i].tag)),
                            FixedText(file->accumReport.values[i], kAccumulationDecimals)});
        }
    }
    return rows;
}

}  // namespace qrb
