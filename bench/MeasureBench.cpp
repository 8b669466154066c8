// The measuring cursors' statistics and the view's CSV export over ten million samples of 16
// channels (a 320 MB file written to the temporary folder once and removed at the end):
// - the walk over every sample from A to B: channel-samples per second;
// - A–B statistics over the whole file with the summary pyramid against the walk, interleaved
//   (the median ratio of the walk's time to the pyramid's, with its spread), on signed and on
//   range-fraction channels;
// - the view's CSV (the table's texts, RFC 4180, byte-order mark) into a sink that only counts
//   the bytes: rows and cells per second, and the anonymous memory above what the process held
//   before (sampled while it writes), for 100,000 and 2,000,000 rows: it must not grow with them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/Interleave.h"
#include "bench/ProcessStatus.h"
#include "model/CsvTable.h"
#include "model/Measurement.h"
#include "model/Recording.h"
#include "tests/fixtures/Fixtures.h"
#include "tests/fixtures/LargeHistoryFile.h"

namespace qrb {
namespace {

constexpr uint32_t kT0 = 1'700'000'000;
constexpr uint32_t kSamples = 10'000'000;
constexpr int kChannels = 16;

const test::TempDir& Folder() {
    static const test::TempDir folder;
    return folder;
}

const std::string& HistoryFile() {
    static const std::string path = [] {
        std::string file = Folder().File("measure.QRB");
        // Slow waves with noise: values repeat as in a recorder's history.
        test::WriteLinearHistoryFile(file, {kT0, kSamples, kChannels}, [](uint32_t k, int c) {
            return uint16_t(30000 + (k / 16 + uint32_t(c) * 977) % 20000 + (k * 2654435761u >> 28));
        });
        return file;
    }();
    return path;
}


Recording& TheRecording() {
    static Recording recording;
    static const bool opened = test::OpenLargeRecording(recording, HistoryFile(), kChannels);
    (void)opened;
    return recording;
}

std::span<const int> AllChannels() {
    static const int channels[kChannels] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    return channels;
}

void BM_SpanStatisticsEverySample(benchmark::State& state) {
    const Recording& recording = TheRecording();
    if (recording.history.FirstSample() < 0) {
        state.SkipWithError("the recording did not open");
        return;
    }
    const int64_t a = recording.history.FirstTime(), b = a + state.range(0) - 1;
    uint64_t counted = 0;
    for (auto _ : state) {
        const Measurement m = Measure(recording, a, b, AllChannels());
        counted += m.channels[0].span.count;
        benchmark::DoNotOptimize(m.channels[15].span.sum);
    }
    state.counters["channel_samples_per_s"] =
        benchmark::Counter(double(counted) * kChannels, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpanStatisticsEverySample)->Arg(10'000)->Arg(kSamples)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same file read as a signed recorder writes it, every channel's range wide enough that no
// value is clamped.
Recording& TheSignedRecording() {
    static Recording recording;
    static const bool opened = [] {
        if (!test::OpenLargeRecording(recording, HistoryFile(), kChannels, FileAccess::Read)) return false;
        recording.config.deviceType = 0;
        for (int c = 0; c < kChannels; ++c) {
            recording.channels[c].logScale = 0;
            recording.channels[c].rangeLow = -40000;
            recording.channels[c].rangeHigh = 40000;
        }
        return true;
    }();
    (void)opened;
    return recording;
}

// A: the walk over every sample; B: the pyramid with its two partial ends (cursors off the block
// boundaries), both over the whole file. Arg 1: signed channels, 0: range-fraction channels.
void BM_SpanStatisticsPyramidAgainstWalk(benchmark::State& state) {
    Recording& recording = state.range(0) ? TheSignedRecording() : TheRecording();
    if (!recording.summary.BuildNow()) {
        state.SkipWithError("no summary");
        return;
    }
    const int64_t a = recording.history.FirstTime() + 1'000, b = recording.history.LastTime() - 1'000;
    Measurement measurement = MeasureAtCursors(recording, a, b, AllChannels());
    const SampleWalk walk;
    const PyramidOrWalk pyramid;
    bench::Interleave(state, [&] { SummarizeMeasurement(recording, measurement, walk); },
                      [&] { SummarizeMeasurement(recording, measurement, pyramid); });
    state.counters["channel_samples"] = double(measurement.SampleCount()) * kChannels;
}
BENCHMARK(BM_SpanStatisticsPyramidAgainstWalk)->Arg(1)->Arg(0)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewCsv(benchmark::State& state) {
    const Recording& recording = TheRecording();
    CsvTable table;
    table.rows.SetTimeRange(recording.history, kT0, int64_t(kT0) + state.range(0) - 1);
    table.rows.Compute(recording.history);
    table.columns = ExportColumns(recording);
    table.header = ExportHeader(recording, table.columns, "序号", "时间");
    table.byteOrderMark = true;
    uint64_t bytes = 0, rows = 0;
    double before = 0, peak = 0;
    for (auto _ : state) {
        before = bench::StatusKilobytes("RssAnon");
        CsvProgress progress;
        // Every 1,024 rows: the anonymous memory while it writes.
        progress.row = [&peak](uint64_t, uint64_t) { peak = std::max(peak, bench::StatusKilobytes("RssAnon")); };
        const CsvStatus status = WriteCsv(recording, table, [&bytes](std::string_view chunk) {
            bytes += chunk.size();
            return true;
        }, progress);
        if (status != CsvStatus::Written) state.SkipWithError("the export failed");
        rows += uint64_t(table.rows.rowCount);
    }
    state.counters["rows_per_s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
    state.counters["cells_per_s"] = benchmark::Counter(double(rows) * kChannels, benchmark::Counter::kIsRate);
    state.counters["MB_per_s"] = benchmark::Counter(double(bytes) / (1 << 20), benchmark::Counter::kIsRate);
    state.counters["anon_growth_KB"] = std::max(0.0, peak - before);
}
BENCHMARK(BM_ViewCsv)->Arg(100'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qrb

BENCHMARK_MAIN();
