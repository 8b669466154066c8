// qrbtool info: what a history file holds, as a readable summary or as one JSON object.
#include <cstdio>
#include <iomanip>
#include <ostream>

#include "cli/Json.h"
#include "cli/TextWidth.h"
#include "cli/Tool.h"
#include "resources/BuiltinStrings.h"

namespace qrb::cli {

namespace {

std::string Hex(const uint8_t* bytes, size_t n) {
    std::string text;
    char digits[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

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
        j.Field("members", uint64_t(run.members.size()));
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
}

template <typename Entry, typename WriteEntry>
void WriteEvents(JsonWriter& j, const char* key, const EventList<Entry>& list, bool withLoaded, WriteEntry write) {
    j.Key(key).BeginObject();
    if (withLoaded) j.Field("loaded", list.loaded);
    j.Field("count", list.count);
    j.Field("ringPosition", list.ringPosition);
    j.Field("recentCount", list.recentCount);
    j.Key("entries").BeginArray();
    for (int i = 0; i < std::min<int>(list.count, kMaxEvents); ++i) {
        j.BeginObject();
        write(list.entries[i], i);
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
}

std::string TextOrEmpty(int id) { return id ? BuiltinString(id) : std::string(); }

std::string LogText(const Recording& r, int index) {
    LogEntry entry;
    int id = LogEventTextId(r.systemLog, index, &entry);
    if (index < 0 || index >= r.systemLog.count) return std::string();
    return BuiltinString(id);
}

void WriteInfoJson(std::ostream& out, const Recording& r, LoadResult result) {
    JsonWriter j(out);
    j.BeginObject();
    j.Field("loadResult", int(result));
    j.Field("brand", r.container.brand);
    j.Field("fileName", r.fileName);
    j.Key("parts").BeginArray();
    for (const CQRBXDocPart& part : r.container.parts) {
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
    WriteEvents(j, "alarms", r.alarms, true, [&](const AlarmEntry& e, int) {
        j.Field("time", e.time).Field("kind", e.kind).Field("channel", e.channel);
        j.Field("value", e.value).Field("state", e.state);
        j.Field("kindText", TextOrEmpty(AlarmKindTextId(e.kind)));
        j.Field("stateText", TextOrEmpty(AlarmStateTextId(e.state)));
    });
    WriteEvents(j, "powerRecords", r.powerRecords, false, [&](const PowerEntry& e, int) {
        j.Field("offTime", e.offTime).Field("onTime", e.onTime);
    });
    WriteEvents(j, "systemLog", r.systemLog, false, [&](const LogEntry& e, int i) {
        j.Field("time", e.time).Field("code", e.code).Field("text", LogText(r, i));
    });
    j.Key("accumReport").BeginObject();
    j.Field("loaded", r.accumReport.loaded);
    j.Key("values").BeginArray();
    for (double v : r.accumReport.values) j.Number(v);
    j.EndArray();
    j.EndObject();
    j.Key("labels");
    WriteLabelsJson(j, r.labels);
    j.EndObject();
    out << '\n';
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

std::string ChannelTag(const Recording& r, uint32_t channel) {
    return channel < uint32_t(kMaxChannels) ? FieldUtf8(r.channels[channel].tag) : "#" + std::to_string(channel + 1);
}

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
    out << "Alarms:      " << r.alarms.count << '\n';
    for (int i = 0; i < std::min<int>(r.alarms.count, kMaxEvents); ++i) {
        const AlarmEntry& e = r.alarms.entries[i];
        std::snprintf(line, sizeof line, "  %3d  %s  %s %s %s\n", i + 1, FormatLocalTime(e.time).c_str(),
                      PadRight(ChannelTag(r, e.channel), 16).c_str(),
                      PadRight(TextOrEmpty(AlarmKindTextId(e.kind)), 8).c_str(),
                      TextOrEmpty(AlarmStateTextId(e.state)).c_str());
        out << line;
    }
    out << "Power failures: " << r.powerRecords.count << '\n';
    for (int i = 0; i < std::min<int>(r.powerRecords.count, kMaxEvents); ++i) {
        const PowerEntry& e = r.powerRecords.entries[i];
        out << "  " << std::setw(3) << i + 1 << "  off " << FormatLocalTime(e.offTime) << "  on "
            << FormatLocalTime(e.onTime) << "  " << Duration(e.onTime - e.offTime) << '\n';
    }
    out << "Log:         " << r.systemLog.count << '\n';
    for (int i = 0; i < std::min<int>(r.systemLog.count, kMaxEvents); ++i)
        out << "  " << std::setw(3) << i + 1 << "  " << FormatLocalTime(r.systemLog.entries[i].time) << "  "
            << LogText(r, i) << '\n';
    if (!r.accumReport.loaded) {
        out << "Accumulation: none\n";
    } else {
        out << "Accumulation:\n";
        for (int i = 0; i < r.UsedChannels(); ++i) {
            std::snprintf(line, sizeof line, "  %2d %s %.3f\n", i + 1, PadRight(FieldUtf8(r.channels[i].tag), 16).c_str(),
                          r.accumReport.values[i]);
            out << line;
        }
    }
    if (!r.labels.part) {
        out << "Labels:      not available\n";
        return;
    }
    out << "Labels:      " << r.labels.count << '\n';
    for (int i = 0; i < std::min<int>(r.labels.count, kMaxLabels); ++i)
        out << "  " << std::setw(3) << i << "  " << FormatLocalTime(r.labels.labels[i].time) << "  "
            << WideToUtf8(LabelText(r.labels.labels[i])) << '\n';
}

void WriteInfoText(std::ostream& out, const Recording& r, LoadResult result) {
    const DeviceConfig& c = r.config;
    const HistoryStore& h = r.history;
    out << "File:        " << r.fileName << " (" << r.container.brand << ")\n";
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
    if (h.FirstSample() >= 0)
        out << "Period:      " << FormatLocalTime(h.FirstTime()) << " >> " << FormatLocalTime(h.LastTime()) << '\n';
    WriteEventsText(out, r);
    out << "Parts:\n";
    for (const CQRBXDocPart& part : r.container.parts)
        out << "  " << part.Name() << " at " << part.dataOffset << ", " << part.size << " bytes\n";
}

}  // namespace

const CommandUsage kInfoUsage{"info", "FILE", {kJsonOption}, "what a history file holds",
                              "Its container and parts, device, channels, history segments, events and time labels."};

int RunInfo(const std::vector<std::string>& argsIn, ToolStreams io) {
    Arguments args;
    std::string error;
    if (!args.Parse(argsIn, kInfoUsage, error) || args.Positionals().size() != 1)
        return UsageError(io.err, error, kInfoUsage);
    Recording recording;
    LoadResult result;
    if (!LoadForTool(recording, args.Positionals()[0], io.err, &result)) return kExitNotLoaded;
    if (args.Flag("--json")) WriteInfoJson(io.out, recording, result);
    else WriteInfoText(io.out, recording, result);
    return kExitOk;
}

}  // namespace qrb::cli
