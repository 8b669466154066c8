/*
 * Drives a loaded or linked recording through the reads the program makes on it, storing every
 * result in the volatile sink so none is optimised away. LoadAndExercise loads one file and runs
 * lookups, decoding, table rows and the event and label lists; LinkAndExercise links several files
 * read-only and adds a summary and segment exports, both only for short histories.
 * LinkWithPartnersAndExercise makes partner files beside the input, a byte copy and a segment of
 * its later half, links each pair and unlinks the partner afterwards. The only hard check is
 * ExpectCursorAsLookups, which aborts the process when a row cursor and the per-sample lookups
 * disagree.
 */
#include "fuzz/FuzzExercise.h"

#include "model/RowCursor.h"
#include "model/RowSet.h"
#include "model/SegmentWriter.h"
#include "model/TableCells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace qrb::fuzz {

namespace {

// Keeps the optimiser from dropping reads whose results are not otherwise used.
volatile double sink;

void ExerciseLookups(const HistoryStore& h) {
    // Halving each time before adding keeps the midpoint from overflowing int64 when the store's
    // times are extreme.
    const int64_t mid = h.FirstTime() / 2 + h.LastTime() / 2;
    // One step past each edge, the edges themselves, zero, and times a quarter of the int64 range
    // away in either direction.
    const int64_t times[] = {h.FirstTime() - 1, h.FirstTime(), mid, h.LastTime(), h.LastTime() + 1, 0,
                             INT64_MIN / 4, INT64_MAX / 4};
    for (int64_t t : times) {
        for (LookupMode mode : {LookupMode::Exact, LookupMode::Next, LookupMode::Previous}) {
            sink = double(h.SampleAtTime(h.FindRunByTime(t, mode), t));
            sink = double(h.SnapTime(t, mode));
        }
        int16_t raw = 0;
        h.RawAtTime(0, t, raw);
        // Room for kMaxRecordsPerCopy whole records and one byte more.
        std::vector<uint8_t> buffer(size_t(kMaxRecordsPerCopy) * h.RecordLength() + 1);
        sink = h.ReadRecordsFrom(t, buffer);
    }
    const SampleNumber first = SampleNumber(h.FirstSample()), last = SampleNumber(h.LastSample());
    // Beside the store's own first, middle and last sample: 0, UINT32_MAX and kNewestSampleNumber.
    const SampleNumber samples[] = {first, first / 2 + last / 2, last, 0, UINT32_MAX, kNewestSampleNumber};
    std::vector<uint8_t> record(h.RecordLength() + 1);
    for (SampleNumber n : samples) {
        sink = double(h.TimeOfSample(n));
        int16_t raw = 0;
        h.RawAtSample(0, n, raw);
        // A channel index beyond kMaxChannels exercises the lookup's out-of-range path.
        h.RawAtSample(kMaxChannels + 8, n, raw);
        int64_t time = 0;
        h.RecordAtSample(n, record, &time);
        sink = double(time + raw);
    }
    // The extra-column ids include -1 and kTotalF0Id beside ordinary ones.
    for (int id : {0, 1, 31, kTotalF0Id, -1}) sink = h.ExtraColumn(id);
}

void ExerciseDecoding(const Recording& r) {
    const HistoryStore& h = r.history;
    const SampleNumber first = SampleNumber(h.FirstSample()), last = SampleNumber(h.LastSample());
    for (SampleNumber n : {first, first / 2 + last / 2, last}) {
        for (int c = 0; c < kMaxChannels; ++c) {
            double value = 0, exponent = 0, fraction = 0;
            r.DecodeAtSample(c, n, &value, &fraction);
            sink = value + fraction;
            (void)FormatChannelValue(value, r.channels[c]);
            r.DecodeLogAtSample(c, n, &value, &exponent, &fraction);
            (void)FormatExponential(value);
            r.DecodeF0AtSample(c, n, &value, &fraction);
            (void)FormatTwoDecimals(value);
            r.DecodeAtTime(c, h.TimeOfSample(n), &value, &fraction);
        }
        double value = 0;
        // kTotalF0Id in place of a channel, with no fraction wanted.
        r.DecodeF0AtSample(kTotalF0Id, n, &value, nullptr);
    }
}

// NaN never compares equal to itself, so without this two NaN results would count as a difference.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// A row cursor must answer what the per-sample lookups answer, however damaged the file.
void ExpectCursorAsLookups(const Recording& r, const RowCursor& cursor, SampleNumber sample) {
    // Each call's returned flag is compared as well as the values it writes.
    bool same = cursor.Sample() == sample && cursor.Time() == r.history.TimeOfSample(sample);
    for (int c = 0; c < kMaxChannels && same; ++c) {
        double a = 0, b = 0, ea = 0, eb = 0;
        same = cursor.Decode(c, &a) == r.DecodeAtSample(c, sample, &b, nullptr) && Same(a, b) &&
               cursor.DecodeLog(c, &a, &ea) == r.DecodeLogAtSample(c, sample, &b, &eb, nullptr) && Same(a, b) &&
               Same(ea, eb) && cursor.DecodeF0(c, &a) == r.DecodeF0AtSample(c, sample, &b, nullptr) && Same(a, b);
    }
    if (!same) {
        std::fprintf(stderr, "row cursor and lookups differ at sample %u\n", unsigned(sample));
        std::abort();
    }
}

// The data table's rows over the whole store, both orders: the first and last few rows' cells,
// by sample number and at a row cursor.
void ExerciseRows(const Recording& r) {
    std::vector<TableColumn> columns = TableColumns(r);
    // Step 1 runs ascending and step 7 descending, so both orders and a row step are covered.
    for (uint32_t step : {1u, 7u}) {
        RowSet rows;
        rows.rowStep = step;
        rows.descending = step != 1;
        // A time range spanning nearly the whole int64 axis selects every row of the store.
        rows.SetTimeRange(r.history, INT64_MIN / 4, INT64_MAX / 4);
        rows.Compute(r.history);
        RowCursor cursor(r, rows);
        // Visits rows 0 to 3 and then jumps to the last three: for 100 rows it takes 0, 1, 2, 3,
        // then max(4, 97) = 97, 98, 99; for 5 rows it takes all of them.
        for (int32_t row = 0; row < rows.rowCount; row = row < 3 ? row + 1 : std::max(row + 1, rows.rowCount - 3)) {
            SampleNumber sample = rows.SampleOfRow(row);
            sink = double(SampleTimeText(r, sample).size());
            for (const TableColumn& column : columns) sink = double(DataCell(r, column, sample).text.size());
            cursor.MoveTo(row);
            ExpectCursorAsLookups(r, cursor, sample);
            // The same columns read again, now as numbers through the cursor that MoveTo just
            // placed.
            for (const TableColumn& column : columns) sink = DataNumber(r, column, cursor).value;
        }
    }
}

void ExerciseEvents(Recording& r) {
    // Indices run from -1 to count inclusive, one past each end of the log.
    for (int i = -1; i <= int(r.systemLog.count); ++i) sink = LogEventTextId(r.systemLog, i, nullptr);
    for (int i = 0; i < int(r.alarms.count); ++i)
        sink = AlarmKindTextId(r.alarms.entries[i].kind) + AlarmStateTextId(r.alarms.entries[i].state);
    // The label store writes into the (scratch) file: fill it, take some out, clear it.
    for (int i = 0; i <= kMaxLabels; ++i) AddLabel(r, i, u"fuzz");
    RemoveLabel(r, 0);
    // Removes the last label, then an index equal to the count, one past the end.
    RemoveLabel(r, int(r.labels.count) - 1);
    RemoveLabel(r, int(r.labels.count));
    ClearLabels(r);
}

// A summary build and a segment export walk every sample (an export writes a record it cannot
// read as zeros): a damaged header may claim far more records than its file holds, more than a
// fuzzing round can wait for, so only short histories are summarised and exported.
bool IsShort(const HistoryStore& h) {
    // Fewer than 2^20 samples between first and last; the int64 arithmetic keeps a first sample
    // above the last from wrapping.
    return h.HasSamples() && int64_t(h.LastSample()) - h.FirstSample() < (int64_t(1) << 20);
}

void ExerciseSummary(const Recording& r) {
    if (!IsShort(r.history)) return;
    // BuildNow can give null, and then nothing is read.
    if (const HistorySummary* summary = r.summary.BuildNow()) sink = double(summary->MemoryBytes());
}

void ExportSegment(const Recording& r, const std::string& path, int64_t from, int64_t to) {
    // The exported file is removed right after each export.
    sink = double(WriteSegment(r, path, from, to).records);
    ::unlink(path.c_str());
}

// The joined span, and the span from a minute before the second file's first sample to a minute
// after it.
void ExerciseLinkedExports(const Recording& r, const std::string& path) {
    if (!IsShort(r.history)) return;
    ExportSegment(r, path, r.history.FirstTime(), r.history.LastTime());
    for (size_t i = 1; i < r.linkedFiles.size(); ++i) {
        const LinkedFile& file = r.linkedFiles[i];
        // Only the first later file with samples is used; the loop stops after its one export.
        if (!file.hasSamples || file.samples == 0) continue;
        ExportSegment(r, path, file.firstTime - 60, file.firstTime + 60);
        break;
    }
}

}  // namespace

LinkResult LinkAndExercise(std::span<const std::string> paths) {
    Recording r;
    LinkResult result = LoadLinkedRecording(r, paths, FileAccess::Read);
    // A set that does not link is returned without being exercised.
    if (result.status != LinkStatus::Linked) return result;
    ExerciseLookups(r.history);
    ExerciseDecoding(r);
    ExerciseRows(r);
    ExerciseSummary(r);
    // The segment is written beside the first file.
    ExerciseLinkedExports(r, paths[0] + ".segment.QRB");
    return result;
}

void LinkWithPartnersAndExercise(const std::string& path) {
    const std::string copy = path + ".copy.QRB", half = path + ".half.QRB";
    std::error_code error;
    // The error_code overload reports failure instead of throwing, and a failed copy just skips
    // this pairing.
    if (std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, error)) {
        const std::string pair[] = {path, copy};
        LinkAndExercise(pair);
        ::unlink(copy.c_str());
    }
    bool written = false;
    {
        Recording r;
        if (!LoadResultIsFatal(LoadRecording(r, path, FileAccess::Read)) && IsShort(r.history)) {
            // The half covers the store's middle time to its last, so the file itself supplies the
            // earlier part.
            const int64_t middle = r.history.FirstTime() / 2 + r.history.LastTime() / 2;
            written = WriteSegment(r, half, middle, r.history.LastTime()).ok;
        }
    }
    if (written) {
        // The half comes first and the full file second.
        const std::string pair[] = {half, path};
        LinkAndExercise(pair);
        ::unlink(half.c_str());
    }
}

LoadResult LoadAndExercise(const std::string& path) {
    Recording r;
    LoadResult result = LoadRecording(r, path);
    // Only a fatal load ends here; a file loaded with warnings is still exercised.
    if (LoadResultIsFatal(result)) return result;
    ExerciseLookups(r.history);
    ExerciseDecoding(r);
    ExerciseRows(r);
    ExerciseEvents(r);
    return result;
}

}  // namespace qrb::fuzz
