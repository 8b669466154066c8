#pragma once
// Several files of one recorder as one recording: each file stays mapped and loaded on its own,
// and the recording's history store reads their records in time order, with sample numbers
// running on from file to file. Where two files overlap in time, the file whose samples start
// later supplies the overlap and the earlier file's tail is cut.
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/Container.h"
#include "model/FileView.h"
#include "model/Recording.h"

namespace qrb {

// What two files of one recorder must share to be linked, in the order they are compared.
enum class LinkField {
    DeviceType,
    ChannelCount,
    Interval,
    RecordLayout,  // record length and extra columns: how a sample lies in the file
    Tag,
    Unit,
    RangeLow,
    RangeHigh,
    Decimals,
    LogScale,
};

struct LinkDifference {
    LinkField field = LinkField::DeviceType;
    int channel = -1;  // for the per-channel fields
};

// The first field in which `other` differs from `first`; none when they can be linked.
std::optional<LinkDifference> FirstLinkDifference(const Recording& first, const Recording& other);

enum class LinkStatus {
    Linked,
    NotLoaded,  // a file did not load: `load` says why
    Refused,    // a file is not of the same recorder as the first: `difference` says where
    TooLong,    // the files hold more samples together than one recording can number
};

struct LinkResult {
    LinkStatus status = LinkStatus::Linked;
    std::string path;                  // the file that did not load or was refused
    LoadResult load = LoadResult::Loaded;
    LinkDifference difference;
};

// Loads the files at `paths` and joins them into `recording`, whatever their order; the first
// path is the file the others are compared with. One path loads that file alone, as LoadRecording
// does. On a refusal or a file that does not load, `recording` holds nothing (it is cleared) and
// every file is closed again.
LinkResult LoadLinkedRecording(Recording& recording, std::span<const std::string> paths,
                               FileAccess access = FileAccess::Edit);

// An entry of one of a recording's event lists: the file that holds it and its index there.
struct EventRef {
    const Recording* file = nullptr;
    int index = 0;
};

// The time an event list is ordered by (a power failure's is its power-off).
inline int64_t EventTime(const AlarmEntry& e) { return e.time; }
inline int64_t EventTime(const PowerEntry& e) { return e.offTime; }
inline int64_t EventTime(const LogEntry& e) { return e.time; }

// The entries of an event list (`&Recording::alarms`, ...) over the recording's files: one file's
// in its list's order (the entries it holds); a linked recording's merged in time order, a file's
// own order kept among entries of one time.
template <typename Entry>
std::vector<EventRef> MergedEvents(const Recording& recording, EventList<Entry> Recording::*list) {
    std::vector<EventRef> events;
    for (const Recording* file : recording.Files())
        for (int i = 0; i < std::min<int>((file->*list).count, kMaxEvents); ++i) events.push_back({file, i});
    auto time = [list](const EventRef& e) { return EventTime((e.file->*list).entries[e.index]); };
    if (recording.IsLinked())
        std::stable_sort(events.begin(), events.end(), [&](const EventRef& a, const EventRef& b) { return time(a) < time(b); });
    return events;
}

// Whether the recording holds the file at `path` (by this name or another name of it).
bool HoldsFile(const Recording& recording, const std::string& path);

// Reads the file at `path` into `candidate` (only read) and checks that it can join the
// recording's files: Linked, or NotLoaded / Refused as LoadLinkedRecording answers for it.
LinkResult CheckLinkCandidate(const Recording& recording, const std::string& path, Recording& candidate);

// The folder's file of the same recorder that continues the recording's span nearest before it
// (`later` false: the latest end among files that start before the span and end before its end)
// or after it (`later` true: the earliest start among files that start after the span's start
// and end after its end); an overlap is cut when the file is linked. None when no such file
// exists. Files the recording already holds are passed over; every file is only read.
std::optional<std::string> FindNeighbourFile(const Recording& recording, bool later);

}  // namespace qrb
