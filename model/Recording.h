#pragma once
// The in-memory model of one history file: configuration, channel table, history index,
// event lists, accumulation report and time labels. Samples stay in the mapped file.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/Container.h"
#include "model/HistoryStore.h"
#include "model/SummaryBuilder.h"
#include "model/Text.h"

namespace qrb {

constexpr int kMaxChannels = 32;
constexpr int kMaxEvents = 256;
constexpr int kMaxLabels = 32;
constexpr int kLabelRecordSize = 40;
constexpr int kLabelTextBytes = 32;    // field size of a label text
constexpr int kLabelTextMaxUsed = 27;  // bytes a label text may use

struct DeviceConfig {
    char16_t configTag[12] = {};
    uint8_t deviceType = 0;
    double interval = 0;
    uint16_t channelCount = 0;
    uint8_t charset = 0;
    char16_t deviceName[16] = {};
    uint32_t startTime = 0;
    uint32_t endTime = 0;
    uint32_t sampleCount = 0;
};

// The shown channels among the used ones, in channel order: the curves, the readout and the
// printed page's legend draw these. A value, so a page can keep the list it was given.
struct ShownChannelList {
    std::array<int, kMaxChannels> channels{};
    int count = 0;

    const int* begin() const { return channels.data(); }
    const int* end() const { return channels.data() + count; }
};

// The order of the four limits when views address them by index.
enum LimitIndex { kLimitHigh2 = 0, kLimitHigh1 = 1, kLimitLow1 = 2, kLimitLow2 = 3 };

struct ChannelInfo {
    uint8_t shown = 0;
    char16_t tag[17] = {};
    char16_t unit[17] = {};
    uint8_t inputKind = 0;
    uint8_t inputSubKind = 0;
    uint8_t decimals = 0;
    float rangeLow = 0;
    float rangeHigh = 0;
    uint8_t logScale = 0;
    uint8_t alarmCheck = 0;
    float limitHigh1 = 0;
    float limitLow1 = 0;
    float limitHigh2 = 0;
    float limitLow2 = 0;
    uint8_t limitCodes[4] = {};

    float Limit(int index) const;
    // True when alarm checking is on and v reaches a limit (unordered comparisons are false).
    bool InAlarm(double v) const;
};

struct ExtraConfig {
    uint8_t bytes[16] = {};
    // Full-scale reference of the F0 columns; their display limit is f0Full × 1.25.
    uint16_t F0Full() const { return uint16_t(bytes[2] | (bytes[3] << 8)); }
};

struct AlarmEntry {
    int64_t time = 0;
    uint32_t kind = 0;
    uint32_t channel = 0;
    uint32_t value = 0;
    uint32_t state = 0;
};

struct PowerEntry {
    int64_t offTime = 0;
    int64_t onTime = 0;
};

struct LogEntry {
    int64_t time = 0;
    uint32_t code = 0;
};

template <typename Entry>
struct EventList {
    Entry entries[kMaxEvents] = {};
    uint16_t count = 0;
    uint16_t ringPosition = 0;
    uint8_t recentCount = 0;
    bool loaded = false;  // used by the alarm list only
    const DeviceConfig* config = nullptr;
};

struct AccumReport {
    double values[kMaxChannels] = {};
    bool loaded = false;
};

struct TimeLabel {
    int64_t time = 0;
    char text[kLabelTextBytes] = {};  // 8-bit code page, NUL-terminated
};

struct LabelStore {
    const CQRBXDocPart* part = nullptr;
    ContainerFile* container = nullptr;
    TimeLabel labels[kMaxLabels] = {};
    uint16_t count = 0;
    uint16_t recordSize = kLabelRecordSize;
    uint16_t capacity = 0;  // records the bound part has room for (at most 32)
};

class Recording;

// The labels a store holds, in the order they were added; none while it is bound to no part.
std::span<const TimeLabel> StoredLabels(const LabelStore& store);
// The labels a recording shows: its store's, or those of every linked file, file after file in
// time order. Label indexes of the operations below count in this list.
std::vector<TimeLabel> RecordingLabels(const Recording& recording);
// Whether the recording can hold labels at all (a file with a label part, or a linked file that
// has one).
bool HasLabelPart(const Recording& recording);

// Why a label operation was refused.
enum class LabelError {
    None,
    NoLabelPart,     // the file has no usable label part (Quinmor and WYLT files have none)
    Full,            // 32 labels, or as many as the part holds
    TextTooLong,     // 28 bytes or more in the 8-bit code page
    TextNotEncodable,  // a character the code page cannot hold
    NoSuchLabel,
    WriteFailed,     // the file could not be written; the store is as it was
    ReadOnly,        // the file is open read-only (the user may not write it, or it is only read)
    OutsideFiles,    // a linked recording: no file's span holds the label's time
};

// Label operations on the recording's extension part. Each change is written into the file and
// flushed before the store in memory changes, so a refused or failed operation leaves both as
// they were. `error` (optional) receives the reason of a refusal. In a linked recording a label
// goes into the file whose span holds its time (the later file where two spans meet).
bool AddLabel(Recording& recording, int64_t time, std::u16string_view text, LabelError* error = nullptr);
bool RemoveLabel(Recording& recording, int index, LabelError* error = nullptr);
bool ClearLabels(Recording& recording, LabelError* error = nullptr);
// A label as the user gives it: its text is converted to the code page when it is stored.
struct LabelDraft {
    int64_t time = 0;
    std::u16string text;
};
// Replaces the whole list with `labels`. Every label is checked before anything is written; the
// first that cannot be stored refuses the whole list, its index in `refused` (optional) and the
// reason in `error`. The header and all records then go into the file in one write, so the file
// holds either the old or the new list.
bool ReplaceLabels(Recording& recording, std::span<const LabelDraft> labels, LabelError* error = nullptr,
                   int* refused = nullptr);
// Label text as UTF-16 (the stored 8-bit code page text converted back).
std::u16string LabelText(const TimeLabel& label);

// One file of a linked recording, loaded on its own, and what it gives the recording.
struct LinkedFile {
    std::unique_ptr<Recording> recording;
    bool hasSamples = false;
    int64_t firstTime = 0;  // the file's own span, as it shows alone
    int64_t lastTime = 0;
    uint64_t samples = 0;         // the samples it supplies to the linked recording
    int64_t trimmedSeconds = 0;   // the seconds cut off its end, which a later file supplies
};

class Recording {
public:
    Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Closes the file and returns every field to its constructed state. A load starts with it,
    // so nothing of a file loaded before (above all no reference into its part list) remains.
    void Clear();

    std::string filePath;
    bool loaded = false;
    ContainerFile container;
    DeviceConfig config;
    ChannelInfo channels[kMaxChannels];
    ExtraConfig extra;
    HistoryStore history;
    EventList<AlarmEntry> alarms;
    EventList<PowerEntry> powerRecords;
    EventList<LogEntry> systemLog;
    AccumReport accumReport;
    LabelStore labels;
    std::string fileName;
    // The files of a linked recording in time order, each holding its own file; empty for a
    // recording of one file. A linked recording holds no file itself: `filePath` names its first
    // file and `history` reads all of them.
    std::vector<LinkedFile> linkedFiles;
    // The samples' summary pyramid, built the first time it is asked for: a cache, so asking for it
    // changes nothing a reader sees. Declared last, so that it is gone (its build stopped) before
    // anything it reads.
    mutable SummaryBuilder summary{*this};

    // Whether the file takes no writes: time labels (and a KOVUX file's label part) cannot change.
    // A linked recording is read-only when every file is.
    bool IsReadOnly() const;
    bool IsLinked() const { return !linkedFiles.empty(); }
    // The files the recording reads, in time order: the linked files, or the recording itself.
    std::vector<const Recording*> Files() const;

    // The channels the recording's tables hold: the channel count, at most kMaxChannels.
    int UsedChannels() const;
    ShownChannelList ShownChannels() const;

    // Value decoding. Out arguments may be null; on failure every given one is set to 0. A time or a
    // sample is decoded at the place the store finds for it, by the decoders at a place.
    bool DecodeAtTime(int channel, int64_t t, double* value, double* fraction) const;
    bool DecodeAtSample(int channel, uint32_t n, double* value, double* fraction) const;
    bool DecodeLogAtTime(int channel, int64_t t, double* value, double* exponent, double* fraction) const;
    bool DecodeLogAtSample(int channel, uint32_t n, double* value, double* exponent, double* fraction) const;
    bool DecodeF0AtSample(int id, uint32_t n, double* value, double* fraction) const;
    // The same at a place the store found for a sample (HistoryStore::PlaceOfSample); a cursor
    // keeps the place from row to row instead of looking each sample up again.
    bool DecodeAtPlace(int channel, const SamplePlace& place, double* value, double* fraction) const;
    bool DecodeLogAtPlace(int channel, const SamplePlace& place, double* value, double* exponent,
                          double* fraction) const;
    bool DecodeF0AtPlace(int id, const SamplePlace& place, double* value, double* fraction) const;
    // The value of a raw sample of the channel, clamped into its range or not (a log channel's
    // exponent is not), and its unclamped fraction of the range. What every decoder above does
    // with the raw value it reads; a walk over many samples calls it with raw values it read itself.
    bool DecodeRaw(int channel, int16_t raw, bool clamp, double* value, double* fraction) const;
};

// Operation log texts: the string id of entry `index` (copied into entry when given), that of the
// unknown-event text when the code has no text of its own, 0 when the index is out of range.
constexpr int kUnknownEventTextId = 63640;  // "unknow event"
int LogEventTextId(const EventList<LogEntry>& log, int index, LogEntry* entry);
// Alarm texts: the string id of an alarm kind (1 low … 4 high-high) and of a state (0 cleared,
// 1 raised); 0 for any other value, which shows an empty text.
int AlarmKindTextId(uint32_t kind);
int AlarmStateTextId(uint32_t state);

// Shared helpers.
// The recorder families whose samples are signed engineering values scaled by the channel's
// decimals (0 and 5); the others record an unsigned fraction of the channel's range.
bool IsSignedFamily(uint8_t deviceType);
// "%.<decimals>f" of value (at most 511 characters).
std::string FormatFixed(double value, int decimals);
std::string FormatChannelValue(double value, const ChannelInfo& channel);
std::string FormatTwoDecimals(double value);
std::string FormatExponential(double value);
float PowerOfTen(int k);
int32_t RoundToDecimals(int k, double x);
int64_t TimeZoneBias(int64_t fileTime = 0);
int64_t MakeDeviceTime(int yy, int mo, int dd, int hh, int mi, int ss);
// "%Y-%m-%d %H:%M:%S" of t in local time.
std::string FormatLocalTime(int64_t t);

}  // namespace qrb
