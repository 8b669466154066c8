#pragma once
// Index of the history samples: segments as the layout readers found them (newest first) and
// runs of touching segments built from them. Samples are read in place from the mapped file.
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace qrb {

class ContainerFile;
struct CQRBXDocPart;
struct DeviceConfig;

using SampleNumber = uint32_t;
constexpr SampleNumber kNewestSampleNumber = 999'999'999;
constexpr int kMaxSegments = 16000;
constexpr int kMaxRecordsPerCopy = 240;
constexpr int kTotalF0Id = 0x7FFF;
constexpr int kMaxExtraColumns = 32;

enum class LookupMode : int { Exact = 0, Next = 1, Previous = -1 };

struct HistoryRun;
struct HistorySegment;

// Where the per-sample lookups read a sample: the run and the segment that hold it, and the
// sample number after it was clamped into the store, the run and the segment. A cursor keeps it
// from one row to the next.
struct SamplePlace {
    const HistoryRun* run = nullptr;
    const HistorySegment* segment = nullptr;
    SampleNumber sample = 0;
};

struct HistorySegment {
    uint32_t dataOffset = 0;  // from the start of the history part
    uint32_t dataSize = 0;
    // Records of the segment's data that lie before its first sample (a linked recording starts a
    // file's segment where that file's shown range starts).
    uint32_t skippedRecords = 0;
    // The file the records lie in: an index into the store's linked sources; 0 in a store of one
    // file, which reads its own.
    uint32_t source = 0;
    uint16_t recordLength = 0;
    uint16_t channelCount = 0;
    double interval = 0;
    int64_t startTime = 0;
    int64_t endTime = 0;
    SampleNumber firstSample = 0;
    SampleNumber lastSample = 0;
    uint32_t count = 0;
};

// The time of record k of segment s, as every lookup counts it: whole seconds after the segment's
// start, truncated (a damaged interval saturates rather than overflows).
int64_t RecordTime(const HistorySegment& s, int64_t k);

// Consecutive sample numbers that one segment holds one record after another: the numbers the
// per-sample reads answer from their own record. A number of the store's range outside every
// stretch (used up by a ring block that was not kept) reads a neighbour's record instead.
struct StoredStretch {
    SampleNumber first = 0;
    SampleNumber last = 0;
    const HistorySegment* segment = nullptr;
};

// Records as they lie in the mapped file: `count` records of the store's record length, one after
// another from `bytes`. No records (count 0) when the first cannot be read.
struct RecordSpan {
    const uint8_t* bytes = nullptr;
    int64_t count = 0;
};

// One file a linked store reads: its mapped bytes and its history part's layout.
struct HistorySource {
    const ContainerFile* container = nullptr;
    const CQRBXDocPart* part = nullptr;
    uint32_t pageMode = 0;
};

struct HistoryRun {
    int64_t visibleStart = 0;
    int64_t visibleEnd = 0;
    double interval = 0;
    SampleNumber visibleFirst = 0;
    SampleNumber visibleLast = 0;
    SampleNumber firstSample = 0;
    SampleNumber lastSample = 0;
    int64_t startTime = 0;
    int64_t endTime = 0;
    std::vector<int> members;  // segment indexes, newest first
    int lastMemberIndex = -1;
};

class HistoryStore {
public:
    HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // Empties the index (no part, no segments, no runs, range 0).
    void Clear();
    // Appends a segment numbered below those given out before; false when the store is full.
    bool AppendSegment(HistorySegment segment);
    // Uses up `count` sample numbers without keeping a segment (a ring block counted but not kept).
    SampleNumber TakeSampleNumbers(uint32_t count);
    // Narrows the time range, builds and clips the runs, sets the sample range.
    void Complete();

    int64_t FirstTime() const { return firstTime; }
    int64_t LastTime() const { return lastTime; }
    int32_t FirstSample() const { return firstSample; }
    int32_t LastSample() const { return lastSample; }
    // False for a store without samples (such files exist): its time range then means nothing.
    bool HasSamples() const { return firstSample >= 0 && lastSample >= 0; }
    double Interval() const { return interval; }
    uint16_t RecordLength() const { return recordLength; }

    const HistoryRun* FindRunByTime(int64_t t, LookupMode mode) const;
    const HistoryRun* FindRunBySample(SampleNumber n) const;
    // Sample number of the record nearest to t within run; a t at or after a member's endTime
    // answers that member's last sample. -1 when the run has no member.
    int32_t SampleAtTime(const HistoryRun* run, int64_t t) const;
    // The reads below answer false (or copy nothing more) for a record whose bytes lie past the
    // end of the file.
    bool RawAtSample(int channel, SampleNumber n, int16_t& out) const;
    // The place RawAtSample reads sample n from; false when the store has no sample.
    bool PlaceOfSample(SampleNumber n, SamplePlace& place) const;
    bool RawAtPlace(const SamplePlace& place, int column, int16_t& out) const;
    // The time of the sample at a place (TimeOfSample of a sample inside the store's range).
    int64_t TimeAtPlace(const SamplePlace& place) const;
    // The place RawAtTime reads from: the record nearest to t in the run that holds t; false
    // (place as it was) when t lies in no run.
    bool PlaceOfTime(int64_t t, SamplePlace& place) const;
    bool RawAtTime(int channel, int64_t t, int16_t& out) const;
    // Copies RecordLength() bytes of sample n into record; time and number are optional.
    bool RecordAtSample(SampleNumber n, std::span<uint8_t> record, int64_t* time = nullptr,
                        SampleNumber* number = nullptr) const;
    // Copies consecutive records from t to the end of its segment, at most 240 (and at most what
    // buffer holds), stopping before a record that cannot be read; answers how many, 0 or less
    // when t lies in no segment or its record cannot be read.
    int ReadRecordsFrom(int64_t t, std::span<uint8_t> buffer) const;
    // File offset of record k of segment s (where its first column starts); false when no such
    // record can exist (no part, a record shorter than one column, a page too small for a record).
    // Whether its bytes lie inside the file is for the caller to check, as the reads above do.
    bool RecordOffset(const HistorySegment& s, int64_t k, uint64_t& offset) const { return Position(s, k, 0, offset); }
    int64_t TimeOfSample(SampleNumber n) const;
    // The stretches of the store's sample range, by rising number; they never overlap.
    std::vector<StoredStretch> StoredStretches() const;
    // The records of segment s from record k on that follow one another inside the file: at most
    // `wanted`, and in a paged layout no further than the end of k's page. Bulk readers (the
    // summary of the samples) take them in place; the bytes stay valid while the file is open.
    RecordSpan RecordsFrom(const HistorySegment& s, int64_t k, int64_t wanted) const;
    int64_t SnapTime(int64_t t, LookupMode mode) const;
    int ExtraColumn(int id) const;  // -1 when none

    // The file a segment's records lie in: one of the linked sources, or the store's own file.
    HistorySource SourceOf(const HistorySegment& s) const;
    // Whether the store reads a history part at all (its own, or those of linked files).
    bool HasHistoryPart() const { return part || !linkedSources.empty(); }
    // The bytes of the history parts the store reads.
    uint64_t HistoryPartBytes() const;

    const ContainerFile* container = nullptr;
    const CQRBXDocPart* part = nullptr;
    char historyTag[16] = {};
    int64_t firstTime = 0;
    int64_t lastTime = 0;
    int32_t firstSample = -1;
    int32_t lastSample = -1;
    DeviceConfig* config = nullptr;
    std::vector<HistorySegment> segments;
    mutable std::atomic<int> lastRunIndex{-1};  // lookup cache; never changes a result
    std::vector<HistoryRun> runs;
    uint32_t extraColumnBase = 0;
    uint32_t extraColumnCount = 0;
    uint8_t extraColumnIds[kMaxExtraColumns] = {};
    double interval = 0;
    uint16_t recordLength = 0;
    uint32_t headerSize = 0;
    uint32_t blockCount = 0;
    uint32_t totalSamples = 0;
    uint32_t pageMode = 0;
    // The files of a linked recording, by segment source; empty for a store of one file.
    std::vector<HistorySource> linkedSources;

    int SegmentCount() const { return int(segments.size()); }

private:
    // The run nearest to index `from` that shows samples (a run the time range cuts off shows
    // none), looking towards `towards` first (-1 newer, +1 older); null when none does.
    const HistoryRun* ShownRunNear(int from, int towards) const;
    // What a time at or after a member's endTime finds: the record nearest to it, or the member's
    // last record (SampleAtTime, so that a range ending in the last record's second reaches it).
    enum class MemberEnd { Nearest, LastRecord };
    // The record nearest to t in the run: its segment and its index k within it.
    bool NearestRecord(const HistoryRun& run, int64_t t, MemberEnd atEnd, const HistorySegment*& s, int64_t& k) const;
    const HistorySegment* SegmentBySample(const HistoryRun& run, SampleNumber& n) const;
    // File offset of column `column` of record k of segment s; false when it cannot exist.
    bool Position(const HistorySegment& s, int64_t k, int column, uint64_t& offset) const;
    // Copies length bytes at an offset of the segment's file; false when they do not lie wholly
    // inside it.
    bool ReadAt(const HistorySegment& s, uint64_t offset, void* out, size_t length) const;
    void BuildRuns();
};

}  // namespace qrb
