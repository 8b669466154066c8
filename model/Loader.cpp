// The whole load of a history file: container, then its parts to their readers in the fixed
// order of each container kind.
#include "model/Recording.h"

namespace qrb {

namespace {

// Returns the text after the last forward or back slash, so "logs\day/a.qrb" gives "a.qrb"; a path
// without either separator is returned whole.
std::string FileNameOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads at most `length` bytes from `offset` and stops at the first NUL, so a tag that fills its
// field without a terminator still ends at the field's edge.
std::string ConfigTagAt(const uint8_t* header, size_t offset, size_t length) {
    const char* text = reinterpret_cast<const char*>(header) + offset;
    return std::string(text, strnlen(text, length));
}

// Reads Quinmor parts by name: configuration, then history, then the event parts. A missing part
// is skipped, not an error; the first reader that fails ends the load with its own result, and
// later parts stay unread.
LoadResult LoadQuinmor(Recording& r) {
    ContainerFile& c = r.container;
    if (const CQRBXDocPart* part = c.FindPart("Config")) {
        if (!ReadConfiguration(r, *part, ConfigTagAt(c.quinmorHeader, 16, 12))) return LoadResult::BadConfig;
    }
    if (const CQRBXDocPart* part = c.FindPart("HistData")) {
        if (!ReadHistory(r, *part)) return LoadResult::BadHistory;
    }
    struct EventPart {
        const char* name;
        bool (*read)(Recording&, const CQRBXDocPart&);
        LoadResult failure;
    };
    // The table's order is the read order, and each entry pairs a part name with its reader and
    // the result reported when that reader fails.
    static const EventPart kEventParts[] = {
        {"AlarmList", ReadAlarms, LoadResult::BadAlarms},
        {"PowerRecord", ReadPowerRecords, LoadResult::BadPower},
        {"SystemLog", ReadSystemLog, LoadResult::BadLog},
        {"AccumReport", ReadAccumReport, LoadResult::BadAccum},
    };
    for (const EventPart& e : kEventParts) {
        const CQRBXDocPart* part = c.FindPart(e.name);
        if (part && !e.read(r, *part)) return e.failure;
    }
    return LoadResult::Loaded;
}

// KOVUX parts are addressed by their slot number, so an empty slot never hands a later part to
// the wrong reader.
LoadResult LoadKovux(Recording& r) {
    ContainerFile& c = r.container;
    if (const CQRBXDocPart* part = c.FindPart("0")) {
        if (!ReadConfiguration(r, *part, ConfigTagAt(c.kovuxHeader, 14, 10))) return LoadResult::BadConfig;
    }
    // History is read only after the configuration slot, the same order the other container kinds
    // keep.
    if (const CQRBXDocPart* part = c.FindPart("1")) {
        if (!ReadHistory(r, *part)) return LoadResult::BadHistory;
    }
    if (const CQRBXDocPart* part = c.FindPart("3")) {
        if (!ReadAlarms(r, *part)) return LoadResult::BadAlarms;
    }
    // Failures of these parts are not reported.
    if (const CQRBXDocPart* part = c.FindPart("2")) ReadPowerRecords(r, *part);
    if (const CQRBXDocPart* part = c.FindPart("4")) ReadSystemLog(r, *part);
    if (const CQRBXDocPart* part = c.FindPart("5")) ReadAccumReport(r, *part);
    if (const CQRBXDocPart* part = c.FindPart("6")) ReadLabels(r, *part);
    return LoadResult::Loaded;
}

// Only the configuration and history slots are read; the tag comes from the container instead of a
// fixed header offset.
LoadResult LoadWylt(Recording& r) {
    ContainerFile& c = r.container;
    if (const CQRBXDocPart* part = c.FindPart("0")) {
        if (!ReadConfiguration(r, *part, c.wyltConfigTag)) return LoadResult::BadConfig;
    }
    if (const CQRBXDocPart* part = c.FindPart("1")) {
        if (!ReadHistory(r, *part)) return LoadResult::BadHistory;
    }
    return LoadResult::Loaded;
}

}  // namespace

// Starts from a cleared recording. `filePath` is set even when opening fails; `fileName` is set
// only once the container opens and is recognised.
LoadResult LoadRecording(Recording& recording, const std::string& path, FileAccess access) {
    recording.Clear();
    recording.filePath = path;
    if (!recording.container.Open(path, access) || !recording.container.Recognise()) return LoadResult::NotOpened;
    recording.fileName = FileNameOf(path);
    LoadResult result = LoadResult::NotOpened;
    const std::string& brand = recording.container.brand;
    // Any brand other than Quinmor or KOVUX goes to the Wylt reader.
    if (brand == "Quinmor") result = LoadQuinmor(recording);
    else if (brand == "KOVUX") result = LoadKovux(recording);
    else result = LoadWylt(recording);
    // `loaded` is true only for a full success; on a failure the parts read before it stay in the
    // recording.
    recording.loaded = result == LoadResult::Loaded;
    return result;
}

}  // namespace qrb
