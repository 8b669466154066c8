#include "model/HistoryStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/Container.h"

namespace qrb {

namespace {

constexpr uint32_t kPageSize = 512;

// Rounds x to the nearest integer, saturating; NaN gives 0. Guards against damaged intervals.
int64_t RoundSaturated(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 9.0e18) return INT64_C(9000000000000000000);
    if (x <= -9.0e18) return -INT64_C(9000000000000000000);
    return int64_t(std::llround(x));
}

int64_t TruncSaturated(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 9.0e18) return INT64_C(9000000000000000000);
    if (x <= -9.0e18) return -INT64_C(9000000000000000000);
    return int64_t(x);
}

// Records from `from` to `to` at `interval`, rounded; 0 for an unusable interval.
int64_t StepsBetween(int64_t from, int64_t to, double interval) {
    if (!(interval > 0) || !std::isfinite(interval)) return 0;
    return RoundSaturated(double(to - from) / interval);
}

int64_t OffsetOfStep(int64_t k, double interval) {
    return TruncSaturated(double(k) * interval);
}

template <typename T>
T Clamp(T v, T lo, T hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

int64_t RecordTime(const HistorySegment& s, int64_t k) { return s.startTime + OffsetOfStep(k, s.interval); }

HistoryStore::HistoryStore() { Clear(); }

void HistoryStore::Clear() {
    part = nullptr;
    std::memset(historyTag, 0, sizeof historyTag);
    firstTime = lastTime = 0;
    firstSample = lastSample = -1;
    segments.clear();
    lastRunIndex = -1;
    runs.clear();
    extraColumnBase = extraColumnCount = 0;
    std::memset(extraColumnIds, 0, sizeof extraColumnIds);
    interval = 0;
    recordLength = 0;
    headerSize = blockCount = totalSamples = pageMode = 0;
    linkedSources.clear();
}

HistorySource HistoryStore::SourceOf(const HistorySegment& s) const {
    if (linkedSources.empty()) return {container, part, pageMode};
    return s.source < linkedSources.size() ? linkedSources[s.source] : HistorySource{};
}

uint64_t HistoryStore::HistoryPartBytes() const {
    if (linkedSources.empty()) return part ? part->size : 0;
    uint64_t bytes = 0;
    for (const HistorySource& source : linkedSources) bytes += source.part ? source.part->size : 0;
    return bytes;
}

SampleNumber HistoryStore::TakeSampleNumbers(uint32_t count) {
    SampleNumber last = kNewestSampleNumber - std::min<uint32_t>(totalSamples, kNewestSampleNumber);
    totalSamples += count;
    return last;
}

bool HistoryStore::AppendSegment(HistorySegment segment) {
    // The limit is a single file's: a linked store holds the segments of all its files.
    if (segments.size() >= size_t(kMaxSegments) && linkedSources.empty()) return false;
    segment.lastSample = TakeSampleNumbers(segment.count);
    segment.firstSample = segment.lastSample - std::min(segment.count, segment.lastSample + 1) + 1;
    segments.push_back(segment);
    return true;
}

// ---- Completing the store -------------------------------------------------------------------

void HistoryStore::BuildRuns() {
    runs.clear();
    lastRunIndex = -1;
    HistoryRun* run = nullptr;
    const HistorySegment* joinedLast = nullptr;
    for (int i = 0; i < SegmentCount(); ++i) {
        const HistorySegment& s = segments[size_t(i)];
        if (s.count == 0) break;
        bool joins = run && s.interval == run->interval &&
                     double(s.endTime) + s.interval == double(joinedLast->startTime);
        if (joins) {
            run->startTime = s.startTime;
            run->firstSample = s.firstSample;
        } else {
            runs.emplace_back();
            run = &runs.back();
            run->startTime = s.startTime;
            run->endTime = s.endTime;
            run->firstSample = s.firstSample;
            run->lastSample = s.lastSample;
            run->interval = s.interval;
        }
        run->members.push_back(i);
        joinedLast = &s;
    }
}

void HistoryStore::Complete() {
    if (!segments.empty()) {
        firstTime = std::max(firstTime, segments.back().startTime);
        lastTime = std::min(lastTime, segments.front().endTime);
    }
    BuildRuns();
    for (HistoryRun& run : runs) {
        if (firstTime <= run.endTime && run.startTime <= lastTime) {
            run.visibleStart = std::max(run.startTime, firstTime);
            run.visibleEnd = std::min(run.endTime, lastTime);
            run.visibleFirst = SampleNumber(SampleAtTime(&run, run.visibleStart));
            run.visibleLast = SampleNumber(SampleAtTime(&run, run.visibleEnd));
        } else {
            run.visibleStart = run.visibleEnd = 0;
            run.visibleFirst = 1;  // an empty sample range
            run.visibleLast = 0;
        }
    }
    const HistoryRun* first = FindRunByTime(firstTime, LookupMode::Next);
    const HistoryRun* last = FindRunByTime(lastTime, LookupMode::Next);
    firstSample = first ? SampleAtTime(first, firstTime) : -1;
    lastSample = last ? SampleAtTime(last, lastTime) : -1;
}

// ---- Lookups --------------------------------------------------------------------------------

namespace {

// A run the store's time range cuts off entirely keeps zero times and an empty sample range; it
// holds nothing a lookup may answer.
bool Shows(const HistoryRun& run) { return run.visibleFirst <= run.visibleLast; }

// Where a run lies for the searches, which rely on the runs' falling order: its visible range, or
// its own range when it shows nothing (its zero times would break the order).
int64_t SearchStart(const HistoryRun& run) { return Shows(run) ? run.visibleStart : run.startTime; }
SampleNumber SearchFirst(const HistoryRun& run) { return Shows(run) ? run.visibleFirst : run.firstSample; }

}  // namespace

const HistoryRun* HistoryStore::ShownRunNear(int from, int towards) const {
    const int count = int(runs.size());
    from = Clamp(from, 0, count - 1);
    for (int direction : {towards, -towards})
        for (int i = from; i >= 0 && i < count; i += direction)
            if (Shows(runs[size_t(i)])) return &runs[size_t(i)];
    return nullptr;
}

const HistoryRun* HistoryStore::FindRunByTime(int64_t t, LookupMode mode) const {
    if (t < firstTime || t > lastTime || runs.empty()) return nullptr;
    auto holds = [t](const HistoryRun& run) {
        // A time up to the next record's second belongs to the run; with records less than a
        // second apart the last record's own second still does.
        return Shows(run) && double(run.visibleStart) <= double(t) &&
               double(t) <= double(run.visibleEnd) + std::max(run.interval - 1, 0.0);
    };
    int cached = lastRunIndex.load(std::memory_order_relaxed);
    if (cached >= 0 && cached < int(runs.size()) && holds(runs[size_t(cached)])) return &runs[size_t(cached)];

    // Index 0 is the newest run.
    int lo = 0, hi = int(runs.size()) - 1, probed = 0;
    while (lo <= hi) {
        int m = lo + (hi - lo) / 2;
        probed = m;
        const HistoryRun& run = runs[size_t(m)];
        if (holds(run)) {
            lastRunIndex.store(m, std::memory_order_relaxed);
            return &run;
        }
        if (SearchStart(run) <= t) hi = m - 1;
        else lo = m + 1;
    }
    if (mode == LookupMode::Exact) return nullptr;
    bool after = t >= SearchStart(runs[size_t(probed)]);
    if (after && mode == LookupMode::Next) --probed;
    if (!after && mode == LookupMode::Previous) ++probed;
    return ShownRunNear(probed, mode == LookupMode::Next ? -1 : 1);
}

const HistoryRun* HistoryStore::FindRunBySample(SampleNumber n) const {
    if (runs.empty()) return nullptr;
    int lo = 0, hi = int(runs.size()) - 1, probed = 0;
    while (lo <= hi) {
        int m = lo + (hi - lo) / 2;
        probed = m;
        const HistoryRun& run = runs[size_t(m)];
        if (Shows(run) && run.visibleFirst <= n && n <= run.visibleLast) {
            lastRunIndex.store(m, std::memory_order_relaxed);
            return &run;
        }
        if (n < SearchFirst(run)) lo = m + 1;  // older runs hold lower numbers
        else hi = m - 1;
    }
    return ShownRunNear(probed, n < SearchFirst(runs[size_t(probed)]) ? 1 : -1);
}

// Index in run.members of the member whose [low, high] holds key. Members of a run follow each
// other without overlap, newest first, so their times and sample numbers fall with the index and a
// binary search finds the one member that holds the key. A key between two members (a time within
// the last interval of a member) gives the older one, the newest member that starts before it.
template <typename Key, typename Low, typename High>
size_t MemberIndex(const std::vector<HistorySegment>& segments, const HistoryRun& run, Key key, Low low, High high) {
    size_t lo = 0, hi = run.members.size();
    while (lo < hi) {
        size_t m = lo + (hi - lo) / 2;
        const HistorySegment& s = segments[size_t(run.members[m])];
        if (key > high(s)) hi = m;  // the member lies before the key: the holder is newer
        else if (key < low(s)) lo = m + 1;
        else return m;
    }
    return std::min(lo, run.members.size() - 1);
}

bool HistoryStore::NearestRecord(const HistoryRun& run, int64_t t, MemberEnd atEnd, const HistorySegment*& s,
                                 int64_t& k) const {
    if (run.members.empty() || t < run.visibleStart || t > run.visibleEnd) return false;
    size_t i = MemberIndex(segments, run, t, [](const HistorySegment& m) { return m.startTime; },
                           [](const HistorySegment& m) { return m.endTime; });
    s = &segments[size_t(run.members[i])];
    k = StepsBetween(s->startTime, t, s->interval);
    // endTime is the whole second of the member's last record. With records less than a second
    // apart that record lies after the one nearest to endTime, in the same second.
    if (atEnd == MemberEnd::LastRecord && t >= s->endTime) k = std::max<int64_t>(k, int64_t(s->count) - 1);
    // Past the half-way point after a member's last record, the nearest record is the first of
    // the next member, which follows it in the run without a gap.
    if (k >= int64_t(s->count) && i > 0) {
        s = &segments[size_t(run.members[i - 1])];
        k = 0;
    }
    k = Clamp<int64_t>(k, 0, std::max<int64_t>(int64_t(s->count) - 1, 0));
    return true;
}

const HistorySegment* HistoryStore::SegmentBySample(const HistoryRun& run, SampleNumber& n) const {
    if (run.members.empty()) return nullptr;
    if (run.visibleFirst <= run.visibleLast) n = Clamp(n, run.visibleFirst, run.visibleLast);
    const HistorySegment* s =
        &segments[size_t(run.members[MemberIndex(segments, run, n, [](const HistorySegment& s) { return s.firstSample; },
                                                 [](const HistorySegment& s) { return s.lastSample; })])];
    // Numbers between members (used up by a block that was not kept) read the nearest record of
    // the member found, never a record outside it.
    if (s->firstSample <= s->lastSample) n = Clamp(n, s->firstSample, s->lastSample);
    return s;
}

int32_t HistoryStore::SampleAtTime(const HistoryRun* run, int64_t t) const {
    if (!run || run->members.empty()) return -1;
    const HistorySegment* s;
    int64_t k;
    if (!NearestRecord(*run, Clamp(t, run->visibleStart, run->visibleEnd), MemberEnd::LastRecord, s, k)) return -1;
    return int32_t(int64_t(s->firstSample) + k);
}

bool HistoryStore::Position(const HistorySegment& s, int64_t k, int column, uint64_t& offset) const {
    const HistorySource source = SourceOf(s);
    if (!source.part || k < 0 || column < 0) return false;
    k += s.skippedRecords;
    uint64_t length = recordLength;
    // A column past the record would read another record, or bytes past the segment.
    if (2 * uint64_t(column) + 2 > length) return false;
    uint64_t within;
    if (source.pageMode == 1) {
        uint64_t perPage = length ? kPageSize / length : 0;
        if (perPage == 0) return false;
        within = (uint64_t(k) / perPage) * kPageSize + (uint64_t(k) % perPage) * length;
    } else {
        within = uint64_t(k) * length;
    }
    offset = uint64_t(source.part->dataOffset) + s.dataOffset + within + 2 * uint64_t(column);
    return true;
}

bool HistoryStore::ReadAt(const HistorySegment& s, uint64_t offset, void* out, size_t length) const {
    // A read that would pass the end of the file fails and leaves the output as it was: a
    // segment of a damaged file may claim more records than the file holds.
    const ContainerFile* file = SourceOf(s).container;
    return file && file->FileBytes().Copy(size_t(offset), out, length);
}

bool HistoryStore::PlaceOfSample(SampleNumber n, SamplePlace& place) const {
    if (firstSample < 0 || lastSample < 0) return false;
    n = Clamp(n, SampleNumber(firstSample), SampleNumber(lastSample));
    const HistoryRun* run = FindRunBySample(n);
    if (!run) return false;
    const HistorySegment* s = SegmentBySample(*run, n);
    if (!s) return false;
    place = {run, s, n};
    return true;
}

bool HistoryStore::RawAtPlace(const SamplePlace& place, int column, int16_t& out) const {
    const HistorySegment* s = place.segment;
    uint64_t offset;
    if (!s || !Position(*s, int64_t(place.sample) - int64_t(s->firstSample), column, offset)) return false;
    return ReadAt(*s, offset, &out, sizeof out);
}

int64_t HistoryStore::TimeAtPlace(const SamplePlace& place) const {
    const HistorySegment* s = place.segment;
    if (!s) return 0;
    return RecordTime(*s, int64_t(place.sample) - int64_t(s->firstSample));
}

bool HistoryStore::RawAtSample(int channel, SampleNumber n, int16_t& out) const {
    SamplePlace place;
    return PlaceOfSample(n, place) && RawAtPlace(place, channel, out);
}

bool HistoryStore::PlaceOfTime(int64_t t, SamplePlace& place) const {
    const HistoryRun* run = FindRunByTime(t, LookupMode::Exact);
    const HistorySegment* s;
    int64_t k;
    if (!run || !NearestRecord(*run, t, MemberEnd::Nearest, s, k)) return false;
    place = {run, s, SampleNumber(int64_t(s->firstSample) + k)};
    return true;
}

bool HistoryStore::RawAtTime(int channel, int64_t t, int16_t& out) const {
    SamplePlace place;
    return PlaceOfTime(t, place) && RawAtPlace(place, channel, out);
}

bool HistoryStore::RecordAtSample(SampleNumber n, std::span<uint8_t> record, int64_t* time,
                                  SampleNumber* number) const {
    SamplePlace place;
    if (record.size() < recordLength || !PlaceOfSample(n, place)) return false;
    const HistorySegment& s = *place.segment;
    uint64_t offset;
    if (!Position(s, int64_t(place.sample) - int64_t(s.firstSample), 0, offset) ||
        !ReadAt(s, offset, record.data(), recordLength))
        return false;
    if (time) *time = TimeAtPlace(place);
    if (number) *number = place.sample;
    return true;
}

int HistoryStore::ReadRecordsFrom(int64_t t, std::span<uint8_t> buffer) const {
    const HistoryRun* run = FindRunByTime(t, LookupMode::Exact);
    const HistorySegment* s;
    int64_t k0;
    if (!run || !NearestRecord(*run, t, MemberEnd::Nearest, s, k0)) return 0;
    int64_t n = std::min<int64_t>(int64_t(s->count) - k0, kMaxRecordsPerCopy);
    if (recordLength) n = std::min<int64_t>(n, int64_t(buffer.size() / recordLength));
    if (n <= 0) return int(std::max<int64_t>(n, -1));
    // The copy ends before the first record that cannot be read.
    for (int64_t i = 0; i < n; ++i) {
        uint64_t offset;
        if (!Position(*s, k0 + i, 0, offset) || !ReadAt(*s, offset, buffer.data() + i * recordLength, recordLength))
            return int(i);
    }
    return int(n);
}

int64_t HistoryStore::TimeOfSample(SampleNumber n) const {
    // Unlike the raw lookups, a number outside the store's range is not clamped first.
    const HistoryRun* run = FindRunBySample(n);
    if (!run) return 0;
    const HistorySegment* s = SegmentBySample(*run, n);
    return TimeAtPlace({run, s, n});
}

std::vector<StoredStretch> HistoryStore::StoredStretches() const {
    std::vector<StoredStretch> stretches;
    if (firstSample < 0 || lastSample < 0) return stretches;
    const SampleNumber storeFirst = SampleNumber(firstSample), storeLast = SampleNumber(lastSample);
    for (const HistoryRun& run : runs) {
        if (!Shows(run)) continue;
        // What a lookup of a number in the run reads: clamped into the run's visible range, then
        // into the member that holds it.
        const SampleNumber low = std::max(run.visibleFirst, storeFirst), high = std::min(run.visibleLast, storeLast);
        for (int member : run.members) {
            const HistorySegment& s = segments[size_t(member)];
            const SampleNumber first = std::max(s.firstSample, low), last = std::min(s.lastSample, high);
            if (s.count > 0 && first <= last) stretches.push_back({first, last, &s});
        }
    }
    std::sort(stretches.begin(), stretches.end(),
              [](const StoredStretch& a, const StoredStretch& b) { return a.first < b.first; });
    return stretches;
}

RecordSpan HistoryStore::RecordsFrom(const HistorySegment& s, int64_t k, int64_t wanted) const {
    uint64_t offset;
    const HistorySource source = SourceOf(s);
    if (wanted <= 0 || !source.container || !Position(s, k, 0, offset)) return {};
    const ByteReader file = source.container->FileBytes();
    const uint64_t length = recordLength;
    if (!file.Has(size_t(offset), size_t(length))) return {};
    int64_t count = std::min<int64_t>(wanted, int64_t((file.size() - offset - length) / length) + 1);
    if (source.pageMode == 1) {
        const int64_t perPage = int64_t(kPageSize / length);
        count = std::min(count, perPage - (k + s.skippedRecords) % perPage);
    }
    return {file.data() + offset, count};
}

int64_t HistoryStore::SnapTime(int64_t t, LookupMode mode) const {
    const HistoryRun* run = FindRunByTime(t, mode);
    const HistorySegment* s;
    int64_t k;
    if (!run || !NearestRecord(*run, Clamp(t, run->visibleStart, run->visibleEnd), MemberEnd::Nearest, s, k)) return 0;
    return RecordTime(*s, k);
}

int HistoryStore::ExtraColumn(int id) const {
    if (extraColumnCount == 0) return -1;
    if (id == kTotalF0Id) return int(extraColumnBase + extraColumnCount);
    uint32_t listed = std::min<uint32_t>(extraColumnCount, kMaxExtraColumns);
    for (uint32_t i = 0; i < listed; ++i)
        if (extraColumnIds[i] == id) return int(extraColumnBase + i);
    return -1;
}

}  // namespace qrb
