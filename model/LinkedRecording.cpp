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

constexpr int64_t kNoLaterStart = std::numeric_limits<int64_t>::max();

// The seconds from a segment's first record to its record k, as the store counts them; a damaged
// interval gives 0 rather than an undefined conversion.
int64_t OffsetOfStep(int64_t k, double interval) {
    const double offset = double(k) * interval;
    if (!std::isfinite(offset) || std::fabs(offset) >= 9.0e18) return 0;
    return int64_t(offset);
}

// Where a file stands in time: its first sample, or for a file without samples its configured
// start (it supplies nothing, but keeps its place among the files).
int64_t SortTime(const Recording& file) {
    return file.history.HasSamples() ? file.history.FirstTime() : int64_t(file.config.startTime);
}

// The last record index k of segment s (from k0 on, at most k1) whose time lies before `before`;
// k0 - 1 when none does.
int64_t LastRecordBefore(const HistorySegment& s, int64_t k0, int64_t k1, int64_t before) {
    if (before == kNoLaterStart) return k1;
    int64_t lo = k0, hi = k1, last = k0 - 1;
    while (lo <= hi) {
        const int64_t k = lo + (hi - lo) / 2;
        if (s.startTime + OffsetOfStep(k, s.interval) < before) {
            last = k;
            lo = k + 1;
        } else {
            hi = k - 1;
        }
    }
    return last;
}

// Appends the records of `file` that show and lie before `before` to the joined store, newest
// first, and answers how many.
uint64_t JoinFile(HistoryStore& joined, const Recording& file, uint32_t source, int64_t before) {
    const HistoryStore& own = file.history;
    std::vector<StoredStretch> stretches = own.StoredStretches();
    uint64_t supplied = 0;
    for (auto stretch = stretches.rbegin(); stretch != stretches.rend(); ++stretch) {
        const HistorySegment& s = *stretch->segment;
        const int64_t k0 = int64_t(stretch->first) - s.firstSample;
        const int64_t shownLast = int64_t(stretch->last) - s.firstSample;
        const int64_t k1 = LastRecordBefore(s, k0, shownLast, before);
        if (k1 < k0) continue;
        HistorySegment part = s;
        part.source = source;
        part.skippedRecords = s.skippedRecords + uint32_t(k0);
        part.startTime = s.startTime + OffsetOfStep(k0, s.interval);
        if (k1 != int64_t(s.count) - 1) part.endTime = s.startTime + OffsetOfStep(k1, s.interval);
        part.count = uint32_t(k1 - k0 + 1);
        joined.AppendSegment(part);
        supplied += part.count;
    }
    return supplied;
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

// Builds the joined store over the files (in time order) and fills in what each supplies.
void JoinFiles(Recording& recording) {
    std::vector<LinkedFile>& files = recording.linkedFiles;
    HistoryStore& store = recording.history;
    for (const LinkedFile& file : files)
        store.linkedSources.push_back({&file.recording->container, file.recording->history.part,
                                       file.recording->history.pageMode});
    // Newest first, as the stores number their samples; a file's tail is cut where the next file
    // with samples starts.
    int64_t laterStart = kNoLaterStart;
    for (size_t i = files.size(); i-- > 0;) {
        LinkedFile& file = files[i];
        const Recording& r = *file.recording;
        file.hasSamples = r.history.HasSamples();
        if (!file.hasSamples) continue;
        file.firstTime = r.history.FirstTime();
        file.lastTime = r.history.LastTime();
        file.samples = JoinFile(store, r, uint32_t(i), laterStart);
        if (laterStart <= file.lastTime)
            file.trimmedSeconds = file.lastTime - laterStart + std::max<int64_t>(1, std::llround(r.history.interval));
        laterStart = file.firstTime;
    }
    store.firstTime = std::numeric_limits<int64_t>::min();
    store.lastTime = std::numeric_limits<int64_t>::max();
    store.Complete();
    if (!store.HasSamples()) store.firstTime = store.lastTime = 0;
    // The joined store holds its own copy of every segment; the files' indexes are not read again.
    for (LinkedFile& file : files) {
        file.recording->history.segments = {};
        file.recording->history.runs = {};
    }
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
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
    std::vector<LinkedFile> files;
    for (const std::string& path : distinct) {
        auto file = std::make_unique<Recording>();
        LoadResult load = LoadRecording(*file, path, access);
        if (LoadResultIsFatal(load)) return NotLoaded(recording, path, load);
        files.push_back({std::move(file)});
    }
    for (size_t i = 1; i < files.size(); ++i) {
        if (auto difference = FirstLinkDifference(*files[0].recording, *files[i].recording)) {
            recording.Clear();
            LinkResult result;
            result.status = LinkStatus::Refused;
            result.path = distinct[i];
            result.difference = *difference;
            return result;
        }
    }
    std::stable_sort(files.begin(), files.end(), [](const LinkedFile& a, const LinkedFile& b) {
        return SortTime(*a.recording) < SortTime(*b.recording);
    });
    CopyFileFields(recording, *files.front().recording);
    recording.linkedFiles = std::move(files);
    JoinFiles(recording);
    recording.loaded = true;
    return {};
}

// ---- Finding the neighbouring file ----------------------------------------------------------

namespace {

bool HoldsFile(const Recording& recording, const std::string& path) {
    const std::vector<const Recording*> files = recording.Files();
    return std::any_of(files.begin(), files.end(), [&](const Recording* file) { return SameFile(file->filePath, path); });
}

bool IsHistoryFileName(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return extension == ".QRB" || extension == ".DTD";
}

}  // namespace

std::optional<std::string> FindNeighbourFile(const Recording& recording, bool later) {
    if (!recording.history.HasSamples()) return std::nullopt;
    const Recording& first = *recording.Files().front();
    const std::filesystem::path folder = std::filesystem::path(first.filePath).parent_path();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    if (error) return std::nullopt;
    std::optional<std::string> nearest;
    int64_t nearestTime = 0;
    for (const auto& entry : entries) {
        if (!entry.is_regular_file(error) || !IsHistoryFileName(entry.path()) || HoldsFile(recording, entry.path().string()))
            continue;
        Recording candidate;
        if (LoadResultIsFatal(LoadRecording(candidate, entry.path().string(), FileAccess::Read))) continue;
        if (!candidate.history.HasSamples() || FirstLinkDifference(first, candidate)) continue;
        const int64_t start = candidate.history.FirstTime(), end = candidate.history.LastTime();
        const bool fits = later ? start > recording.history.LastTime() : end < recording.history.FirstTime();
        const bool nearer = !nearest || (later ? start < nearestTime : end > nearestTime);
        if (fits && nearer) {
            nearest = entry.path().string();
            nearestTime = later ? start : end;
        }
    }
    return nearest;
}

}  // namespace qrb
