#include "model/LinkedRecording.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>
#include <sys/stat.h>
#include <system_error>

#include "model/Recording.h"

namespace qrb {

// ---- Which files link -----------------------------------------------------------------------

namespace {

template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameRecordLayout(const HistoryStore& a, const HistoryStore& b) {
    return a.recordLength == b.recordLength && a.extraColumnBase == b.extraColumnBase &&
           a.extraColumnCount == b.extraColumnCount && SameBits(a.extraColumnIds, b.extraColumnIds);
}

std::optional<LinkDifference> FirstChannelDifference(const ChannelInfo& a, const ChannelInfo& b, int channel) {
    const std::pair<LinkField, bool> fields[] = {
        {LinkField::Tag, SameBits(a.tag, b.tag)},
        {LinkField::Unit, SameBits(a.unit, b.unit)},
        {LinkField::RangeLow, SameBits(a.rangeLow, b.rangeLow)},
        {LinkField::RangeHigh, SameBits(a.rangeHigh, b.rangeHigh)},
        {LinkField::Decimals, a.decimals == b.decimals},
        {LinkField::LogScale, a.logScale == b.logScale},
    };
    for (const auto& [field, same] : fields)
        if (!same) return LinkDifference{field, channel};
    return std::nullopt;
}

}  // namespace

std::optional<LinkDifference> FirstLinkDifference(const Recording& first, const Recording& other) {
    const std::pair<LinkField, bool> fields[] = {
        {LinkField::DeviceType, first.config.deviceType == other.config.deviceType},
        {LinkField::ChannelCount, first.config.channelCount == other.config.channelCount},
        {LinkField::Interval, SameBits(first.config.interval, other.config.interval)},
        {LinkField::RecordLayout, SameRecordLayout(first.history, other.history)},
    };
    for (const auto& [field, same] : fields)
        if (!same) return LinkDifference{field, -1};
    for (int c = 0; c < first.UsedChannels(); ++c)
        if (auto difference = FirstChannelDifference(first.channels[c], other.channels[c], c)) return difference;
    return std::nullopt;
}

// ---- Joining the files' samples -------------------------------------------------------------

namespace {

// Where a file stands in time: its first sample, or for a file without samples its configured
// start (it supplies nothing, but keeps its place among the files).
int64_t SortTime(const Recording& file) {
    return file.history.HasSamples() ? file.history.FirstTime() : int64_t(file.config.startTime);
}

// The spans of the files that start later, [first, last] each, sorted and merged: the seconds
// they supply, which an earlier file gives up.
class TakenSpans {
public:
    void Add(int64_t first, int64_t last) {
        auto at = std::lower_bound(spans_.begin(), spans_.end(), std::pair{first, last});
        spans_.insert(at, {first, last});
        std::vector<std::pair<int64_t, int64_t>> merged;
        for (const auto& span : spans_) {
            if (!merged.empty() && span.first <= merged.back().second + 1) merged.back().second = std::max(merged.back().second, span.second);
            else merged.push_back(span);
        }
        spans_ = std::move(merged);
    }
    // The first span that ends at or after t; null when none does.
    const std::pair<int64_t, int64_t>* From(int64_t t) const {
        auto at = std::lower_bound(spans_.begin(), spans_.end(), t,
                                   [](const std::pair<int64_t, int64_t>& span, int64_t time) { return span.second < time; });
        return at == spans_.end() ? nullptr : &*at;
    }
    // The seconds of [first, last] the spans hold, each span counting one interval past its end
    // (its last record's).
    int64_t Overlap(int64_t first, int64_t last, int64_t interval) const {
        int64_t seconds = 0;
        for (const auto& [a, b] : spans_)
            if (a <= last && b >= first) seconds += std::min(b, last) - std::max(a, first) + interval;
        return seconds;
    }

private:
    std::vector<std::pair<int64_t, int64_t>> spans_;
};

// The first record index k of segment s in [k0, k1] whose time is at least t (after t when
// `after`); k1 + 1 when none is.
int64_t FirstRecordFrom(const HistorySegment& s, int64_t k0, int64_t k1, int64_t t, bool after) {
    int64_t lo = k0, hi = k1, found = k1 + 1;
    while (lo <= hi) {
        const int64_t k = lo + (hi - lo) / 2;
        const int64_t time = RecordTime(s, k);
        if (after ? time > t : time >= t) {
            found = k;
            hi = k - 1;
        } else {
            lo = k + 1;
        }
    }
    return found;
}

// Records [k0, k1] of segment s as a segment of the joined store, read from file `source`.
HistorySegment PartOf(const HistorySegment& s, uint32_t source, int64_t k0, int64_t k1) {
    HistorySegment part = s;
    part.source = source;
    part.skippedRecords = s.skippedRecords + uint32_t(k0);
    part.startTime = RecordTime(s, k0);
    if (k1 != int64_t(s.count) - 1) part.endTime = RecordTime(s, k1);
    part.count = uint32_t(k1 - k0 + 1);
    return part;
}

// The records of `file` that show and that no later file's span holds, as segments of the joined
// store; `supplied` receives how many.
std::vector<HistorySegment> FileParts(const Recording& file, uint32_t source, const TakenSpans& taken, uint64_t& supplied) {
    std::vector<HistorySegment> parts;
    supplied = 0;
    for (const StoredStretch& stretch : file.history.StoredStretches()) {
        const HistorySegment& s = *stretch.segment;
        const int64_t shownFirst = int64_t(stretch.first) - s.firstSample;
        const int64_t shownLast = int64_t(stretch.last) - s.firstSample;
        for (int64_t k = shownFirst; k <= shownLast;) {
            const std::pair<int64_t, int64_t>* span = taken.From(RecordTime(s, k));
            const int64_t end = span ? FirstRecordFrom(s, k, shownLast, span->first, false) - 1 : shownLast;
            if (end >= k) {
                parts.push_back(PartOf(s, source, k, end));
                supplied += parts.back().count;
            }
            if (!span) break;
            k = FirstRecordFrom(s, std::max(k, end + 1), shownLast, span->second, true);
        }
    }
    return parts;
}

void CopyFileFields(Recording& recording, const Recording& first) {
    recording.filePath = first.filePath;
    recording.fileName = first.fileName;
    recording.config = first.config;
    std::copy(std::begin(first.channels), std::end(first.channels), std::begin(recording.channels));
    recording.extra = first.extra;
    HistoryStore& store = recording.history;
    const HistoryStore& own = first.history;
    std::memcpy(store.historyTag, own.historyTag, sizeof store.historyTag);
    store.extraColumnBase = own.extraColumnBase;
    store.extraColumnCount = own.extraColumnCount;
    std::memcpy(store.extraColumnIds, own.extraColumnIds, sizeof store.extraColumnIds);
    store.interval = own.interval;
    store.recordLength = own.recordLength;
}

// Builds the joined store over the files (in time order) and fills in what each supplies; false
// when together they hold more samples than a store can number.
bool JoinFiles(Recording& recording) {
    std::vector<LinkedFile>& files = recording.linkedFiles;
    HistoryStore& store = recording.history;
    for (const LinkedFile& file : files)
        store.linkedSources.push_back({&file.recording->container, file.recording->history.part,
                                       file.recording->history.pageMode});
    // A file gives up the seconds that a file starting later holds: its overlapping tail, and the
    // span of a file lying within its own. Its parts may then lie after a later file's: the store
    // takes all parts newest first, as it numbers its samples.
    TakenSpans taken;
    std::vector<HistorySegment> parts;
    for (size_t i = files.size(); i-- > 0;) {
        LinkedFile& file = files[i];
        const Recording& r = *file.recording;
        file.hasSamples = r.history.HasSamples();
        if (!file.hasSamples) continue;
        file.firstTime = r.history.FirstTime();
        file.lastTime = r.history.LastTime();
        std::vector<HistorySegment> own = FileParts(r, uint32_t(i), taken, file.samples);
        parts.insert(parts.end(), own.begin(), own.end());
        file.trimmedSeconds =
            taken.Overlap(file.firstTime, file.lastTime, std::max<int64_t>(1, std::llround(r.history.interval)));
        taken.Add(file.firstTime, file.lastTime);
    }
    uint64_t samples = 0;
    for (const LinkedFile& file : files) samples += file.samples;
    if (samples > uint64_t(kNewestSampleNumber) + 1) return false;
    std::stable_sort(parts.begin(), parts.end(),
                     [](const HistorySegment& a, const HistorySegment& b) { return a.startTime > b.startTime; });
    for (const HistorySegment& part : parts) store.AppendSegment(part);
    store.firstTime = std::numeric_limits<int64_t>::min();
    store.lastTime = std::numeric_limits<int64_t>::max();
    store.Complete();
    if (!store.HasSamples()) store.firstTime = store.lastTime = 0;
    // The joined store holds its own copy of every segment; the files' indexes are not read again.
    for (LinkedFile& file : files) {
        file.recording->history.segments = {};
        file.recording->history.runs = {};
    }
    return true;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

// Loads every file on its own and compares each with the first; what refuses the set, if anything.
LinkResult LoadFiles(const std::vector<std::string>& paths, FileAccess access, std::vector<LinkedFile>& files) {
    LinkResult result;
    for (const std::string& path : paths) {
        auto file = std::make_unique<Recording>();
        result.load = LoadRecording(*file, path, access);
        if (LoadResultIsFatal(result.load)) {
            result.status = LinkStatus::NotLoaded;
            result.path = path;
            return result;
        }
        files.push_back({std::move(file)});
    }
    result.load = LoadResult::Loaded;
    for (size_t i = 1; i < files.size(); ++i) {
        if (auto difference = FirstLinkDifference(*files[0].recording, *files[i].recording)) {
            result.status = LinkStatus::Refused;
            result.path = paths[i];
            result.difference = *difference;
            return result;
        }
    }
    return result;
}

LinkResult NotLoaded(Recording& recording, const std::string& path, LoadResult load) {
    recording.Clear();
    LinkResult result;
    result.status = LinkStatus::NotLoaded;
    result.path = path;
    result.load = load;
    return result;
}

}  // namespace

LinkResult LoadLinkedRecording(Recording& recording, std::span<const std::string> paths, FileAccess access) {
    recording.Clear();
    // A file named twice (by the same name or another) is linked once.
    std::vector<std::string> distinct;
    std::set<std::pair<dev_t, ino_t>> seen;
    for (const std::string& path : paths) {
        struct stat info{};
        if (::stat(path.c_str(), &info) != 0 || seen.insert({info.st_dev, info.st_ino}).second) distinct.push_back(path);
    }
    if (distinct.empty()) return NotLoaded(recording, std::string(), LoadResult::NotOpened);
    if (distinct.size() == 1) {
        LoadResult load = LoadRecording(recording, distinct[0], access);
        if (LoadResultIsFatal(load)) return NotLoaded(recording, distinct[0], load);
        return {};
    }
    // Files opened for editing may be written as they load (a KOVUX file gets the label part it
    // lacks): a set that cannot link is found by reading first, before any file is touched.
    std::vector<LinkedFile> files;
    if (access == FileAccess::Edit) {
        if (LinkResult checked = LoadFiles(distinct, FileAccess::Read, files); checked.status != LinkStatus::Linked) {
            recording.Clear();
            return checked;
        }
        files.clear();
    }
    if (LinkResult loaded = LoadFiles(distinct, access, files); loaded.status != LinkStatus::Linked) {
        recording.Clear();
        return loaded;
    }
    std::stable_sort(files.begin(), files.end(), [](const LinkedFile& a, const LinkedFile& b) {
        return SortTime(*a.recording) < SortTime(*b.recording);
    });
    CopyFileFields(recording, *files.front().recording);
    recording.linkedFiles = std::move(files);
    if (!JoinFiles(recording)) {
        recording.Clear();
        LinkResult result;
        result.status = LinkStatus::TooLong;
        return result;
    }
    recording.loaded = true;
    return {};
}

// ---- Finding the neighbouring file ----------------------------------------------------------

bool HoldsFile(const Recording& recording, const std::string& path) {
    const std::vector<const Recording*> files = recording.Files();
    return std::any_of(files.begin(), files.end(), [&](const Recording* file) { return SameFile(file->filePath, path); });
}

LinkResult CheckLinkCandidate(const Recording& recording, const std::string& path, Recording& candidate) {
    LinkResult result;
    result.path = path;
    result.load = LoadRecording(candidate, path, FileAccess::Read);
    if (LoadResultIsFatal(result.load)) {
        result.status = LinkStatus::NotLoaded;
    } else if (std::optional<LinkDifference> difference = FirstLinkDifference(*recording.Files().front(), candidate)) {
        result.status = LinkStatus::Refused;
        result.difference = *difference;
    }
    return result;
}

namespace {

bool IsHistoryFileName(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return extension == ".QRB" || extension == ".DTD";
}

}  // namespace

std::optional<std::string> FindNeighbourFile(const Recording& recording, bool later) {
    if (!recording.history.HasSamples()) return std::nullopt;
    const std::filesystem::path folder = std::filesystem::path(recording.Files().front()->filePath).parent_path();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    if (error) return std::nullopt;
    std::optional<std::string> nearest;
    int64_t nearestTime = 0;
    for (const auto& entry : entries) {
        if (!entry.is_regular_file(error) || !IsHistoryFileName(entry.path()) || HoldsFile(recording, entry.path().string()))
            continue;
        Recording candidate;
        if (CheckLinkCandidate(recording, entry.path().string(), candidate).status != LinkStatus::Linked ||
            !candidate.history.HasSamples())
            continue;
        // A file that continues the span: it reaches past the span's end (or before its start) and
        // does not hold the whole span. Copies that overlap the span (a recorder's memory copied
        // again before it was overwritten) continue it as well as files that follow it.
        const int64_t start = candidate.history.FirstTime(), end = candidate.history.LastTime();
        const int64_t spanStart = recording.history.FirstTime(), spanEnd = recording.history.LastTime();
        const bool fits = later ? start > spanStart && end > spanEnd : end < spanEnd && start < spanStart;
        const bool nearer = !nearest || (later ? start < nearestTime : end > nearestTime);
        if (fits && nearer) {
            nearest = entry.path().string();
            nearestTime = later ? start : end;
        }
    }
    return nearest;
}

}  // namespace qrb
