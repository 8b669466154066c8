#include "views/dialogs/EventRows.h"

#include <algorithm>

#include "model/Recording.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace qrb {

namespace {

constexpr int kAccumulationDecimals = 3;

QString TimeText(int64_t t) { return QString::fromStdString(FormatLocalTime(t)); }

QString TextOrEmpty(int id) { return id ? LoadText(id) : QString(); }

template <typename Entry>
int EntryCount(const EventList<Entry>& list) {
    return std::min<int>(list.count, kMaxEvents);
}

QString TagOf(const Recording& recording, uint32_t channel) {
    if (channel >= uint32_t(kMaxChannels)) return QString();
    return QString::fromStdU16String(FieldText(recording.channels[channel].tag));
}

// The value with `decimals` places, by the pattern "%.<decimals>f".
QString FixedText(double value, int decimals) { return QString::fromLatin1(FormatFixed(value, decimals)); }

}  // namespace

QString OutageText(int64_t offTime, int64_t onTime) {
    const int32_t d = int32_t(uint32_t(uint64_t(onTime - offTime)));
    const int32_t days = d / 86400;
    const int32_t hours = (d - days * 86400) / 3600;
    const int32_t minutes = (d % 3600) / 60;
    const int32_t seconds = (d % 3600) % 60;
    return FormatText(LoadText(text::DurationDayHourMinuteSecond), {days, hours, minutes, seconds});
}

namespace {

// A row of an event list and the time it is ordered by when the lists of linked files merge.
struct TimedRow {
    int64_t time = 0;
    QStringList cells;  // without the row number
};

// The rows of every file of the recording, numbered from 1: one file's in the order its list
// holds them, the files of a linked recording merged in time order (a file's own order kept
// among rows of the same time).
template <typename FileRows>
ReportRows MergedRows(const Recording& recording, FileRows fileRows) {
    std::vector<TimedRow> timed;
    for (const Recording* file : recording.Files()) fileRows(*file, timed);
    if (recording.IsLinked())
        std::stable_sort(timed.begin(), timed.end(), [](const TimedRow& a, const TimedRow& b) { return a.time < b.time; });
    ReportRows rows;
    for (size_t i = 0; i < timed.size(); ++i) rows.push_back(QStringList{QString::number(i + 1)} + timed[i].cells);
    return rows;
}

}  // namespace

ReportRows AlarmRows(const Recording& recording) {
    return MergedRows(recording, [](const Recording& file, std::vector<TimedRow>& rows) {
        for (int i = 0; i < EntryCount(file.alarms); ++i) {
            const AlarmEntry& e = file.alarms.entries[i];
            rows.push_back({e.time, {TagOf(file, e.channel), TextOrEmpty(AlarmKindTextId(e.kind)),
                                     TextOrEmpty(AlarmStateTextId(e.state)), TimeText(e.time)}});
        }
    });
}

ReportRows PowerRows(const Recording& recording) {
    return MergedRows(recording, [](const Recording& file, std::vector<TimedRow>& rows) {
        for (int i = 0; i < EntryCount(file.powerRecords); ++i) {
            const PowerEntry& e = file.powerRecords.entries[i];
            rows.push_back({e.offTime, {TimeText(e.offTime), TimeText(e.onTime), OutageText(e.offTime, e.onTime)}});
        }
    });
}

ReportRows LogRows(const Recording& recording) {
    return MergedRows(recording, [](const Recording& file, std::vector<TimedRow>& rows) {
        for (int i = 0; i < EntryCount(file.systemLog); ++i) {
            LogEntry entry;
            int id = LogEventTextId(file.systemLog, i, &entry);
            QString event = LoadText(id);
            // Only a language file without the text gives an empty one; the list stops there.
            if (event.isEmpty()) break;
            rows.push_back({entry.time, {TimeText(entry.time), event}});
        }
    });
}

// One report per file, file after file: a report is the file's totals at its end.
ReportRows AccumulationRows(const Recording& recording) {
    ReportRows rows;
    for (const Recording* file : recording.Files()) {
        if (!file->accumReport.loaded) continue;
        for (int i = 0; i < file->UsedChannels(); ++i) {
            rows.push_back({QString::number(rows.size() + 1), QString::fromStdU16String(FieldText(file->channels[i].tag)),
                            FixedText(file->accumReport.values[i], kAccumulationDecimals)});
        }
    }
    return rows;
}

}  // namespace qrb
