// qrbtool info: what a history file holds, as a readable summary or as one JSON object.
#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <ostream>

#include "cli/Json.h"
#include "cli/TextWidth.h"
#include "cli/Tool.h"
#include "model/LinkedRecording.h"
#include "resources/BuiltinStrings.h"

namespace qrb::cli {

namespace {

// Two lowercase hex digits per byte, in order, with no separator: bytes {0x0a, 0xff} give "0aff",
// and n = 0 gives "". digits holds the two digits and snprintf's terminator.
std::string Hex(const uint8_t* bytes, size_t n) {
    std::string text;
    char digits[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

// Writes "config" as a key with a nested object, so it must be called while the enclosing object
// is open; the fields appear in this fixed order.
void WriteConfig(JsonWriter& j, const DeviceConfig& c) {
    j.Key("config").BeginObject();
    j.Field("configTag", FieldUtf8(c.configTag));
    j.Field("deviceType", c.deviceType);
    j.Field("interval", c.interval);
    j.Field("channelCount", c.channelCount);
    j.Field("charset", c.charset);
    j.Field("deviceName", FieldUtf8(c.deviceName));
    j.Field("startTime", c.startTime);
    j.Field("endTime", c.endTime);
    j.Field("sampleCount", c.sampleCount);
    j.EndObject();
}

// Only the first UsedChannels() entries of the channel table are written, each as one object, with
// limitCodes as an array of its bytes.
void WriteChannels(JsonWriter& j, const Recording& r) {
    j.Key("channels").BeginArray();
    for (int i = 0; i < r.UsedChannels(); ++i) {
        const ChannelInfo& c = r.channels[i];
        j.BeginObject();
        j.Field("shown", c.shown);
        j.Field("tag", FieldUtf8(c.tag));
        j.Field("unit", FieldUtf8(c.unit));
        j.Field("inputKind", c.inputKind);
        j.Field("inputSubKind", c.inputSubKind);
        j.Field("decimals", c.decimals);
        j.Field("rangeLow", c.rangeLow);
        j.Field("rangeHigh", c.rangeHigh);
        j.Field("logScale", c.logScale);
        j.Field("alarmCheck", c.alarmCheck);
        j.Field("limitHigh1", c.limitHigh1);
        j.Field("limitLow1", c.limitLow1);
        j.Field("limitHigh2", c.limitHigh2);
        j.Field("limitLow2", c.limitLow2);
        j.Key("limitCodes").BeginArray();
        for (uint8_t code : c.limitCodes) j.UInt(code);
        j.EndArray();
        j.EndObject();
    }
    j.EndArray();
}

void WriteHistory(JsonWriter& j, const HistoryStore& h) {
    j.Key("history").BeginObject();
    // historyTag is a fixed char array that need not end in a terminator; strnlen stops at its
    // size, so a full array is written whole and nothing past it is read.
    j.Field("historyTag", std::string(h.historyTag, strnlen(h.historyTag, sizeof h.historyTag)));
    j.Field("firstTime", h.firstTime);
    j.Field("lastTime", h.lastTime);
    j.Field("firstSample", h.firstSample);
    j.Field("lastSample", h.lastSample);
    j.Field("interval", h.interval);
    j.Field("recordLength", h.recordLength);
    j.Field("pageMode", h.pageMode);
    j.Field("headerSize", h.headerSize);
    j.Field("extraColumnBase", h.extraColumnBase);
    j.Field("extraColumnCount", h.extraColumnCount);
    j.Key("extraColumnIds").BeginArray();
    // The ids are bounded by kMaxExtraColumns, while extraColumnCount above is written as stored:
    // a stored count above that limit lists only kMaxExtraColumns ids.
    for (uint32_t i = 0; i < std::min<uint32_t>(h.extraColumnCount, kMaxExtraColumns); ++i) j.UInt(h.extraColumnIds[i]);
    j.EndArray();
    j.Field("totalSamples", h.totalSamples);
    j.Key("segments").BeginArray();
    for (const HistorySegment& s : h.segments) {
        j.BeginObject();
        j.Field("dataOffset", s.dataOffset);
        j.Field("dataSize", s.dataSize);
        j.Field("recordLength", s.recordLength);
        j.Field("channelCount", s.channelCount);
        j.Field("interval", s.interval);
        j.Field("startTime", s.startTime);
        j.Field("endTime", s.endTime);
        j.Field("firstSample", s.firstSample);
        j.Field("lastSample", s.lastSample);
        j.Field("count", s.count);
        j.EndObject();
    }
    j.EndArray();
    j.Key("runs").BeginArray();
    for (const HistoryRun& run : h.runs) {
        j.BeginObject();
        j.Field("startTime", run.startTime);
        j.Field("endTime", run.endTime);
        j.Field("visibleStart", run.visibleStart);
        j.Field("visibleEnd", run.visibleEnd);
        j.Field("firstSample", run.firstSample);
        j.Field("lastSample", run.lastSample);
        j.Field("visibleFirst", run.visibleFirst);
        j.Field("visibleLast", run.visibleLast);
        j.Field("interval", run.interval);
        // A run's member list is reduced to its size.
        j.Field("members", uint64_t(run.members.size()));
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
}

// The count of a list over the recording's files (as the files' lists count, even past the
// entries they hold).
template <typename Entry>
uint64_t EventCount(const Recording& r, EventList<Entry> Recording::*list) {
    uint64_t count = 0;
    for (const Recording* file : r.Files()) count += (file->*list).count;
    return count;
}

// A list's object; its ring position and recent count are its first file's (they place entries
// in that file's ring).
template <typename Entry, typename WriteEntry>
void WriteEvents(JsonWriter& j, const char* key, const Recording& r, EventList<Entry> Recording::*list, bool withLoaded,
                 WriteEntry write) {
    const std::vector<const Recording*> files = r.Files();
    // front() is taken unchecked, so Files() must hold at least one file.
    const EventList<Entry>& first = files.front()->*list;
    j.Key(key).BeginObject();
    if (withLoaded)
        j.Field("loaded", std::any_of(files.begin(), files.end(), [list](const Recording* f) { return (f->*list).loaded; }));
    // count and the entries array can differ: count is EventCount's sum, while the entries come
    // from MergedEvents.
    j.Field("count", EventCount(r, list));
    j.Field("ringPosition", first.ringPosition);
    j.Field("recentCount", first.recentCount);
    j.Key("entries").BeginArray();
    for (const EventRef& e : MergedEvents(r, list)) {
        j.BeginObject();
        // Each merged reference names the file that holds the entry and its index there; the
        // callback receives the reference too, so it can read more of that file.
        write((e.file->*list).entries[e.index], e);
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
}

// What each file gives the recording: a linked recording's files in time order, or the one file.
struct FileSpan {
    std::string path;
    bool hasSamples = false;
    int64_t firstTime = 0;  // the file's own span (0 without samples)
    int64_t lastTime = 0;
    uint64_t samples = 0;  // the samples it supplies
    int64_t trimmedSeconds = 0;  // cut off its end, where the next file supplies them
};

// Stretches are inclusive, so each adds last - first + 1: stretches 0..9 and 20..24 give 15, and
// the gap between them adds nothing.
uint64_t StoredSampleCount(const HistoryStore& store) {
    uint64_t samples = 0;
    for (const StoredStretch& stretch : store.StoredStretches()) samples += uint64_t(stretch.last - stretch.first) + 1;
    return samples;
}

std::vector<FileSpan> FileSpans(const Recording& r) {
    // A single file is one span with no trimming; without samples its times are 0 rather than the
    // store's.
    if (!r.IsLinked()) {
        const HistoryStore& h = r.history;
        const bool any = h.HasSamples();
        return {{r.filePath, any, any ? h.FirstTime() : 0, any ? h.LastTime() : 0, StoredSampleCount(h), 0}};
    }
    std::vector<FileSpan> spans;
    for (const LinkedFile& file : r.linkedFiles)
        spans.push_back({file.recording->filePath, file.hasSamples, file.hasSamples ? file.firstTime : 0,
                         file.hasSamples ? file.lastTime : 0, file.samples, file.trimmedSeconds});
    return spans;
}

// hasSamples is not written, so a file without samples shows first_time and last_time as 0.
void WriteFiles(JsonWriter& j, const Recording& r) {
    j.Key("files").BeginArray();
    for (const FileSpan& file : FileSpans(r)) {
        j.BeginObject();
        j.Field("path", file.path);
        j.Field("first_time", file.firstTime);
        j.Field("last_time", file.lastTime);
        j.Field("samples", file.samples);
        j.Field("trimmed_seconds", file.trimmedSeconds);
        j.EndObject();
    }
    j.EndArray();
}

// The accumulation report a recording shows as its own: a linked recording's latest file's that
// has one (the totals at its end).
const AccumReport& LatestAccumReport(const Recording& r) {
    // Searches from the last file back; when no file has a loaded report, the first file's report
    // is returned, whose loaded is false.
    const std::vector<const Recording*> files = r.Files();
    for (auto file = files.rbegin(); file != files.rend(); ++file)
        if ((*file)->accumReport.loaded) return (*file)->accumReport;
    return files.front()->accumReport;
}

// Id 0 stands for no text and gives an empty string instead of a lookup.
std::string TextOrEmpty(int id) { return id ? BuiltinString(id) : std::string(); }

// The text of entry `index` of the file's operation log.
std::string LogText(const Recording& r, int index) {
    LogEntry entry;
    int id = LogEventTextId(r.systemLog, index, &entry);
    // An index outside the log gives an empty string, and the id found above is not used.
    if (index < 0 || index >= r.systemLog.count) return std::string();
    return BuiltinString(id);
}

// Writes one JSON object and a newline: the load result as its integer, the container's brand and
// parts, file spans, configuration, channels, extra bytes, history, the three event lists, the
// latest accumulation report and the labels, in that order.
void WriteInfoJson(std::ostream& out, const Recording& r, LoadResult result) {
    // A linked recording holds no file itself: the container is its first file's.
    const ContainerFile& container = r.Files().front()->container;
    JsonWriter j(out);
    j.BeginObject();
    j.Field("loadResult", int(result));
    j.Field("brand", container.brand);
    j.Field("fileName", r.fileName);
    WriteFiles(j, r);
    j.Key("parts").BeginArray();
    for (const CQRBXDocPart& part : container.parts) {
        j.BeginObject();
        j.Field("name", std::string(part.Name()));
        j.Field("dataOffset", part.dataOffset);
        j.Field("size", part.size);
        j.EndObject();
    }
    j.EndArray();
    WriteConfig(j, r.config);
    WriteChannels(j, r);
    j.Field("extra", Hex(r.extra.bytes, sizeof r.extra.bytes));
    WriteHistory(j, r.history);
    WriteEvents(j, "alarms", r, &Recording::alarms, true, [&](const AlarmEntry& e, const EventRef&) {
        j.Field("time", e.time).Field("kind", e.kind).Field("channel", e.channel);
        j.Field("value", e.value).Field("state", e.state);
        j.Field("kindText", TextOrEmpty(AlarmKindTextId(e.kind)));
        j.Field("stateText", TextOrEmpty(AlarmStateTextId(e.state)));
    });
    WriteEvents(j, "powerRecords", r, &Recording::powerRecords, false, [&](const PowerEntry& e, const EventRef&) {
        j.Field("offTime", e.offTime).Field("onTime", e.onTime);
    });
    WriteEvents(j, "systemLog", r, &Recording::systemLog, false, [&](const LogEntry& e, const EventRef& ref) {
        // LogText takes the owning file and the entry's index there, not its position in the
        // merged list, so each text comes from its own file's log.
        j.Field("time", e.time).Field("code", e.code).Field("text", LogText(*ref.file, ref.index));
    });
    const AccumReport& accumulation = LatestAccumReport(r);
    j.Key("accumReport").BeginObject();
    j.Field("loaded", accumulation.loaded);
    j.Key("values").BeginArray();
    for (double v : accumulation.values) j.Number(v);
    j.EndArray();
    j.EndObject();
    // The value under "labels" is whatever WriteLabelsJson writes after this key.
    j.Key("labels");
    WriteLabelsJson(j, r);
    j.EndObject();
    out << '\n';
}

// %g drops trailing zeros: 10 gives "10 s" and 0.5 gives "0.5 s".
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

// channel is zero-based; one outside the table prints as "#" and its number from 1, so index 99
// gives "#100" when kMaxChannels is 99 or less.
std::string ChannelTag(const Recording& r, uint32_t channel) {
    return channel < uint32_t(kMaxChannels) ? FieldUtf8(r.channels[channel].tag) : "#" + std::to_string(channel + 1);
}

// Days, then hours, minutes and seconds of the magnitude, with a leading minus for negative input:
// 90061 gives "1d 01:01:01" and -3600 gives "-0d 01:00:00".
std::string Duration(int64_t seconds) {
    char text[64];
    int64_t magnitude = seconds < 0 ? -seconds : seconds;
    std::snprintf(text, sizeof text, "%s%lldd %02lld:%02lld:%02lld", seconds < 0 ? "-" : "",
                  static_cast<long long>(magnitude / 86400), static_cast<long long>(magnitude % 86400 / 3600),
                  static_cast<long long>(magnitude % 3600 / 60), static_cast<long long>(magnitude % 60));
    return text;
}

// The event lists, the accumulation report and the labels, one line per entry.
void WriteEventsText(std::ostream& out, const Recording& r) {
    char line[256];
    // The header count is EventCount's, while the lines that follow are the merged entries
    // numbered from 1, so the two can differ.
    out << "Alarms:      " << EventCount(r, &Recording::alarms) << '\n';
    const std::vector<EventRef> alarms = MergedEvents(r, &Recording::alarms);
    for (size_t i = 0; i < alarms.size(); ++i) {
        const AlarmEntry& e = alarms[i].file->alarms.entries[alarms[i].index];
        // snprintf cuts lines longer than the 256-byte buffer; the tag and kind text are padded to
        // 16 and 8 columns.
        std::snprintf(line, sizeof line, "  %3zu  %s  %s %s %s\n", i + 1, FormatLocalTime(e.time).c_str(),
                      PadRight(ChannelTag(*alarms[i].file, e.channel), 16).c_str(),
                      PadRight(TextOrEmpty(AlarmKindTextId(e.kind)), 8).c_str(),
                      TextOrEmpty(AlarmStateTextId(e.state)).c_str());
        out << line;
    }
    out << "Power failures: " << EventCount(r, &Recording::powerRecords) << '\n';
    const std::vector<EventRef> outages = MergedEvents(r, &Recording::powerRecords);
    for (size_t i = 0; i < outages.size(); ++i) {
        const PowerEntry& e = outages[i].file->powerRecords.entries[outages[i].index];
        // The outage length is onTime - offTime; a record whose power came back before it went off
        // shows a negative duration.
        out << "  " << std::setw(3) << i + 1 << "  off " << FormatLocalTime(e.offTime) << "  on "
            << FormatLocalTime(e.onTime) << "  " << Duration(e.onTime - e.offTime) << '\n';
    }
    out << "Log:         " << EventCount(r, &Recording::systemLog) << '\n';
    const std::vector<EventRef> log = MergedEvents(r, &Recording::systemLog);
    for (size_t i = 0; i < log.size(); ++i)
        out << "  " << std::setw(3) << i + 1 << "  "
            << FormatLocalTime(log[i].file->systemLog.entries[log[i].index].time) << "  "
            << LogText(*log[i].file, log[i].index) << '\n';
    const AccumReport& accumulation = LatestAccumReport(r);
    if (!accumulation.loaded) {
        out << "Accumulation: none\n";
    } else {
        out << "Accumulation:\n";
        // values is indexed by channel, one line per used channel, under this recording's tags.
        for (int i = 0; i < r.UsedChannels(); ++i) {
            std::snprintf(line, sizeof line, "  %2d %s %.3f\n", i + 1, PadRight(FieldUtf8(r.channels[i].tag), 16).c_str(),
                          accumulation.values[i]);
            out << line;
        }
    }
    // Without a label part the function returns here, so labels must stay the last section.
    if (!HasLabelPart(r)) {
        out << "Labels:      not available\n";
        return;
    }
    const std::vector<TimeLabel> labels = RecordingLabels(r);
    // A linked recording counts its merged labels; a single file shows its list's own count, which
    // can differ from the lines below.
    out << "Labels:      " << (r.IsLinked() ? labels.size() : size_t(r.labels.count)) << '\n';
    // Labels are numbered from 0, unlike the other lists.
    for (size_t i = 0; i < labels.size(); ++i)
        out << "  " << std::setw(3) << i << "  " << FormatLocalTime(labels[i].time) << "  "
            << WideToUtf8(LabelText(labels[i])) << '\n';
}

// Each file's span and samples, and the seconds an overlap cut off its end.
void WriteFilesText(std::ostream& out, const Recording& r) {
    // Called only for linked recordings, so the header's "linked" holds.
    const std::vector<FileSpan> files = FileSpans(r);
    out << "Files:       " << files.size() << " linked\n";
    for (size_t i = 0; i < files.size(); ++i) {
        const FileSpan& file = files[i];
        out << "  " << std::setw(3) << i + 1 << "  " << file.path << '\n';
        if (!file.hasSamples) out << "       no samples\n";
        else
            out << "       " << FormatLocalTime(file.firstTime) << " >> " << FormatLocalTime(file.lastTime) << ", "
                << file.samples << " samples\n";
        // Only a positive trim is shown.
        if (file.trimmedSeconds > 0)
            out << "       trimmed " << file.trimmedSeconds << " s (overlap with the next file)\n";
    }
}

// The load line appears only when the result is not Loaded, and a linked recording adds its file
// list before the events.
void WriteInfoText(std::ostream& out, const Recording& r, LoadResult result) {
    const DeviceConfig& c = r.config;
    const HistoryStore& h = r.history;
    const ContainerFile& container = r.Files().front()->container;
    out << "File:        " << r.fileName << " (" << container.brand << ")\n";
    if (result != LoadResult::Loaded) out << "Load:        " << LoadMessage(result) << " (" << int(result) << ")\n";
    out << "Device:      " << FieldUtf8(c.deviceName) << "  configuration " << FieldUtf8(c.configTag)
        << ", family " << int(c.deviceType) << '\n';
    out << "Channels:    " << c.channelCount << ", every " << Seconds(c.interval) << '\n';
    for (int i = 0; i < r.UsedChannels(); ++i) {
        const ChannelInfo& ch = r.channels[i];
        char line[160];
        std::snprintf(line, sizeof line, "  %2d %s %s %g .. %g, %d decimals%s%s\n", i + 1,
                      PadRight(FieldUtf8(ch.tag), 16).c_str(), PadRight(FieldUtf8(ch.unit), 8).c_str(), double(ch.rangeLow), double(ch.rangeHigh), int(ch.decimals),
                      ch.logScale ? ", log scale" : "", ch.alarmCheck ? ", alarms checked" : "");
        out << line;
    }
    out << "History:     " << h.historyTag << ", " << h.SegmentCount() << " segments in " << h.runs.size()
        << " runs, " << (h.lastSample >= 0 && h.firstSample >= 0 ? h.lastSample - h.firstSample + 1 : 0)
        << " samples\n";
    // An empty history prints no period line.
    if (h.FirstSample() >= 0)
        out << "Period:      " << FormatLocalTime(h.FirstTime()) << " >> " << FormatLocalTime(h.LastTime()) << '\n';
    if (r.IsLinked()) WriteFilesText(out, r);
    WriteEventsText(out, r);
    // The parts listed come from the first file's container.
    out << (r.IsLinked() ? "Parts of " + r.fileName + ":\n" : std::string("Parts:\n"));
    for (const CQRBXDocPart& part : container.parts)
        out << "  " << part.Name() << " at " << part.dataOffset << ", " << part.size << " bytes\n";
}

}  // namespace

// One positional FILE and the two options listed; the last two texts are the command's summary and
// description.
const CommandUsage kInfoUsage{"info", "FILE", {kLinkOption, kJsonOption}, "what a history file holds",
                              "Its container and parts, device, channels, history segments, events and time labels."};

// Exactly one positional is required; anything else is a usage error. Only a nonzero exit from
// LoadLinkedForTool ends the command early; otherwise the load result it set goes to the chosen
// writer, which reports it.
int RunInfo(const std::vector<std::string>& argsIn, ToolStreams io) {
    Arguments args;
    std::string error;
    if (!args.Parse(argsIn, kInfoUsage, error) || args.Positionals().size() != 1)
        return UsageError(io.err, error, kInfoUsage);
    Recording recording;
    LoadResult result;
    if (const int exit = LoadLinkedForTool(recording, args, io.err, &result)) return exit;
    if (args.Flag("--json")) WriteInfoJson(io.out, recording, result);
    else WriteInfoText(io.out, recording, result);
    return kExitOk;
}

}  // namespace qrb::cli
