// Several files of one recorder linked as one recording. Linking 100 files of 16 MB costs at most
// 1.5 × opening each of them alone; a data table redraw and a curve redraw over the linked files
// cost at most 1.2 × the same over one file holding the same samples (written by the segment
// export over the whole span); a lookup by time or by sample grows with the logarithm of the files
// and runs, not with their number; linking copies no history (anonymous memory against the pages
// of the mapped files); 1,000 small files link without holding a descriptor each. Each pair of
// workloads runs in turn (A, B, A, B, …): the median ratio with its 10th and 90th percentile.
//
// The files are written once per run into the temporary folder (about 3.5 GB: 100 × 16 MB, their
// joined copy, and a few thousand small files) and removed at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "bench/ApplicationMain.h"
#include "bench/Interleave.h"
#include "bench/ProcessStatus.h"
#include "model/LinkedRecording.h"
#include "model/Recording.h"
#include "model/SegmentWriter.h"
#include "tests/fixtures/Fixtures.h"
#include "tests/fixtures/LargeHistoryFile.h"
#include "ui/AppSettings.h"
#include "views/curve/CurveCanvas.h"
#include "views/table/CHistDataCtrl.h"

namespace qrb {
namespace {

using bench::Interleave;
using bench::StatusKilobytes;

constexpr uint32_t kT0 = 1'700'000'000;
constexpr int kChannels = 32;
constexpr int kPieces = 100;
// A 16 MB file: the container's header and directory entry, the history header, 64-byte records.
constexpr uint32_t kPieceRecords = uint32_t(((16u << 20) - 32 - 16 - 64) / (2 * kChannels));
constexpr int kSmallChannels = 4;
constexpr uint32_t kSmallRecords = 3600;
constexpr uint32_t kSmallGap = 600;  // seconds between gapped small files

// A process value: a level per channel, a slow triangle swing and noise, in whole-number steps so
// that writing 1.6 GB of it takes seconds.
uint16_t Value(uint32_t k, int c) {
    uint32_t x = k * 2654435761u + uint32_t(c + 1) * 40503u;
    x ^= x >> 15;
    const uint32_t phase = (k / 64 + uint32_t(c) * 97) % 4096;
    const uint32_t swing = phase < 2048 ? phase : 4096 - phase;
    return uint16_t(2000 + c * 1500 + swing * 4 + x % 521);
}

// Consecutive files of one recorder: file i holds records i × count … of one long recording.
std::vector<std::string> WritePieces(const test::TempDir& dir, const std::string& name, int files, uint32_t count,
                                     int channels, uint32_t gap) {
    std::vector<std::string> paths;
    for (int i = 0; i < files; ++i) {
        paths.push_back(dir.File(name + std::to_string(i) + ".QRB"));
        const uint32_t first = uint32_t(i) * count;
        const uint32_t start = kT0 + uint32_t(i) * (count + gap);
        if (!test::WriteLinearHistoryFile(paths.back(), {start, count, channels},
                                          [first](uint32_t k, int c) { return Value(first + k, c); }))
            std::abort();
    }
    return paths;
}

// The channels as a recorder's configuration would describe them (the written files carry none).
void Configure(Recording& recording, int channels) {
    recording.config.deviceType = 2;
    recording.config.channelCount = uint16_t(channels);
    for (int c = 0; c < channels; ++c) {
        recording.channels[c].shown = 1;
        recording.channels[c].decimals = 1;
        recording.channels[c].rangeHigh = 100;
    }
}

void Link(Recording& recording, const std::vector<std::string>& paths) {
    if (LoadLinkedRecording(recording, paths, FileAccess::Read).status != LinkStatus::Linked) std::abort();
}

void Open(Recording& recording, const std::string& path) {
    if (LoadRecording(recording, path, FileAccess::Read) != LoadResult::Loaded) std::abort();
}

// The files' samples written as one file by the segment export over their whole span.
std::string WriteJoined(const test::TempDir& dir, const std::string& name, const std::vector<std::string>& paths) {
    Recording linked;
    Link(linked, paths);
    const std::string path = dir.File(name + ".QRB");
    if (!WriteSegment(linked, path, linked.history.FirstTime(), linked.history.LastTime()).ok) std::abort();
    return path;
}

class BenchFiles {
public:
    static BenchFiles& Get() {
        static BenchFiles files;
        return files;
    }

    // 100 files of 16 MB, 32 channels every second, each starting where the one before ends.
    const std::vector<std::string>& Pieces() {
        if (pieces_.empty()) pieces_ = WritePieces(dir_, "piece", kPieces, kPieceRecords, kChannels, 0);
        return pieces_;
    }
    const std::string& Joined() {
        if (joined_.empty()) joined_ = WriteJoined(dir_, "joined", Pieces());
        return joined_;
    }

    // `files` files of an hour of 4 channels, back to back or `kSmallGap` seconds apart.
    const std::vector<std::string>& Small(int files, bool gapped) {
        std::vector<std::string>& paths = small_[{files, gapped}];
        if (paths.empty())
            paths = WritePieces(dir_, "small" + std::to_string(files) + (gapped ? "g" : "b") + "-", files, kSmallRecords,
                                kSmallChannels, gapped ? kSmallGap : 0);
        return paths;
    }
    const std::string& SmallJoined(int files, bool gapped) {
        std::string& path = smallJoined_[{files, gapped}];
        if (path.empty())
            path = WriteJoined(dir_, "small" + std::to_string(files) + (gapped ? "g" : "b"), Small(files, gapped));
        return path;
    }

private:
    test::TempDir dir_;
    std::vector<std::string> pieces_;
    std::string joined_;
    std::map<std::pair<int, bool>, std::vector<std::string>> small_;
    std::map<std::pair<int, bool>, std::string> smallJoined_;
};

// The 100 pieces linked, and their joined copy, both configured alike; made once.
struct LargePair {
    static LargePair& Get() {
        static LargePair pair;
        return pair;
    }
    Recording linked, one;

private:
    LargePair() {
        Link(linked, BenchFiles::Get().Pieces());
        Open(one, BenchFiles::Get().Joined());
        Configure(linked, kChannels);
        Configure(one, kChannels);
    }
};

// ---- Memory ---------------------------------------------------------------------------------

// Resident pages of mapped files: on disk ("RssFile") or in a memory file system such as the
// temporary folder often is ("RssShmem").
double MappedKilobytes() { return StatusKilobytes("RssFile") + StatusKilobytes("RssShmem"); }

// The bytes of the joined store's index: its segments, runs and their member lists.
double IndexKilobytes(const HistoryStore& store) {
    double bytes = double(store.segments.capacity() * sizeof(HistorySegment) + store.runs.capacity() * sizeof(HistoryRun));
    for (const HistoryRun& run : store.runs) bytes += double(run.members.capacity() * sizeof(int));
    return bytes / 1024;
}

// Reads every stored record of the store in place; answers a sum of their first bytes.
uint64_t ReadEveryRecord(const HistoryStore& store) {
    uint64_t sum = 0;
    for (const StoredStretch& stretch : store.StoredStretches()) {
        const HistorySegment& s = *stretch.segment;
        int64_t k = int64_t(stretch.first - s.firstSample);
        const int64_t end = int64_t(stretch.last - s.firstSample) + 1;
        while (k < end) {
            const RecordSpan span = store.RecordsFrom(s, k, end - k);
            if (span.count <= 0) break;
            for (int64_t r = 0; r < span.count; ++r) sum += span.bytes[r * store.RecordLength()];
            k += span.count;
        }
    }
    return sum;
}

double HeapKilobytes() { return double(mallinfo2().uordblks) / 1024; }

// The process's anonymous memory, the heap in use and its resident pages of mapped files (kB),
// grown by linking the 100 files of 16 MB and then by reading every record of them: reading
// brings the files' pages in, but no history is copied, so the heap grows by the files'
// recordings and the joined index only. (Anonymous memory may grow by less than the heap when
// the heap reuses pages freed before.)
void BM_MemoryOfLinking100Files16MB(benchmark::State& state) {
    const std::vector<std::string>& paths = BenchFiles::Get().Pieces();
    double anonymous0 = 0, anonymousLinked = 0, mappedLinked = 0, anonymousRead = 0, mappedRead = 0, index = 0;
    double heapLinked = 0, heapRead = 0;
    uint64_t checksum = 0;
    for (auto _ : state) {
        anonymous0 = StatusKilobytes("RssAnon");
        const double mapped0 = MappedKilobytes(), heap0 = HeapKilobytes();
        Recording linked;
        Link(linked, paths);
        anonymousLinked = StatusKilobytes("RssAnon") - anonymous0;
        mappedLinked = MappedKilobytes() - mapped0;
        heapLinked = HeapKilobytes() - heap0;
        checksum += ReadEveryRecord(linked.history);
        anonymousRead = StatusKilobytes("RssAnon") - anonymous0;
        mappedRead = MappedKilobytes() - mapped0;
        heapRead = HeapKilobytes() - heap0;
        index = IndexKilobytes(linked.history);
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["historyMiB"] = double(uint64_t(kPieces) * kPieceRecords * 2 * kChannels) / (1 << 20);
    state.counters["anonymousKiBBefore"] = anonymous0;
    state.counters["anonymousKiBLinked"] = anonymousLinked;
    state.counters["mappedKiBLinked"] = mappedLinked;
    state.counters["anonymousKiBRead"] = anonymousRead;
    state.counters["mappedKiBRead"] = mappedRead;
    state.counters["heapKiBLinked"] = heapLinked;
    state.counters["heapKiBRead"] = heapRead;
    state.counters["indexKiB"] = index;
}
// First, before any other benchmark has touched the heap.
BENCHMARK(BM_MemoryOfLinking100Files16MB)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Linking --------------------------------------------------------------------------------

// A: linking the 100 files of 16 MB; B: opening each of them alone, one after another. Each timing
// takes ten rounds of its work (some 15 ms), so that the machine's other work falls alike on both.
constexpr int kRounds = 10;

void BM_Link100Files16MBAgainstOpeningEach(benchmark::State& state) {
    const std::vector<std::string>& paths = BenchFiles::Get().Pieces();
    Interleave(
        state,
        [&] {
            for (int round = 0; round < kRounds; ++round) {
                Recording linked;
                Link(linked, paths);
                benchmark::DoNotOptimize(linked.history.LastSample());
            }
        },
        [&] {
            for (int round = 0; round < kRounds; ++round)
                for (const std::string& path : paths) {
                    Recording recording;
                    Open(recording, path);
                    benchmark::DoNotOptimize(recording.history.LastSample());
                }
        });
    state.counters["files"] = kPieces;
    state.counters["rounds"] = kRounds;
}
BENCHMARK(BM_Link100Files16MBAgainstOpeningEach)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// 1,000 small files linked: the descriptors the process holds before and while they are linked.
void BM_Link1000SmallFiles(benchmark::State& state) {
    const std::vector<std::string>& paths = BenchFiles::Get().Small(1000, false);
    const int before = OpenDescriptors();
    int linkedDescriptors = 0;
    for (auto _ : state) {
        Recording linked;
        Link(linked, paths);
        state.PauseTiming();
        linkedDescriptors = OpenDescriptors();
        state.ResumeTiming();
    }
    state.counters["files"] = double(paths.size());
    state.counters["descriptorsBefore"] = before;
    state.counters["descriptorsLinked"] = linkedDescriptors;
}
BENCHMARK(BM_Link1000SmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Redraws over the linked files against one file -----------------------------------------

// A full-screen data table over the whole recording, its first row 20 rows before the start of
// the 51st file, so the screen shows two files.
struct Table {
    explicit Table(const Recording& recording) {
        table.resize(1920, 1080);
        table.show();
        table.SetRecording(&recording);
        table.SetTimeRange(recording.history.FirstTime(), recording.history.LastTime());
        table.InvalidateLayout();
        table.EnsureLayout();
        table.ScrollToRow(int64_t(kPieces / 2) * kPieceRecords - 20);
        QApplication::processEvents();
    }
    void Redraw() {
        table.Redraw();
        table.repaint(table.Rects().table);
    }
    CHistDataCtrl table;
};

void BM_TableRedrawLinkedAgainstOneFile(benchmark::State& state) {
    Table linked(LargePair::Get().linked), one(LargePair::Get().one);
    Interleave(state, [&] { linked.Redraw(); }, [&] { one.Redraw(); });
    state.counters["rows"] = double(linked.table.Rows().rowCount);
}
BENCHMARK(BM_TableRedrawLinkedAgainstOneFile)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The curve at 1920 × 1080 over the whole recording (argument 0 = 0: all 100 files) or over
// 10,000 samples across the boundary of the 51st file (1), with the min/max envelope when
// argument 1 is 1.
struct Curve {
    Curve(const Recording& recording, bool across, bool envelope) {
        settings.ResetCurveSettings();
        settings.curveEnvelope = envelope;
        if (envelope) recording.summary.BuildNow();
        canvas.SetSettings(&settings);
        canvas.SetRecording(&recording);
        const int64_t boundary = int64_t(kT0) + int64_t(kPieces / 2) * kPieceRecords;
        if (across) canvas.SetViewTimes(boundary - 5000, boundary + 4999);
        else canvas.SetViewTimes(recording.history.FirstTime(), recording.history.LastTime());
        canvas.Layout(QSize(1920, 1080));
        canvas.FullRedraw();
    }
    AppSettings settings;
    CurveCanvas canvas;
};

void BM_CurveRedrawLinkedAgainstOneFile(benchmark::State& state) {
    const bool across = state.range(0) != 0, envelope = state.range(1) != 0;
    Curve linked(LargePair::Get().linked, across, envelope), one(LargePair::Get().one, across, envelope);
    Interleave(state, [&] { linked.canvas.RedrawView(1); }, [&] { one.canvas.RedrawView(1); });
    state.counters["samples"] = double(linked.canvas.View().lastSample - linked.canvas.View().firstSample + 1);
    state.counters["recordsRead"] = linked.canvas.LastPlot().recordsRead;
}
BENCHMARK(BM_CurveRedrawLinkedAgainstOneFile)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---- Lookups --------------------------------------------------------------------------------

// Random keys over a recording of `files` small files (argument 0), back to back (argument 1 = 0)
// or apart (1), linked (argument 2 = 1) or joined into one file by the segment export (0): the
// cost of one lookup by time (PlaceOfTime) and by sample (PlaceOfSample), in nanoseconds.
void BM_Lookup(benchmark::State& state) {
    const int files = int(state.range(0));
    const bool gapped = state.range(1) != 0, linked = state.range(2) != 0;
    Recording recording;
    if (linked) Link(recording, BenchFiles::Get().Small(files, gapped));
    else Open(recording, BenchFiles::Get().SmallJoined(files, gapped));
    const HistoryStore& store = recording.history;
    constexpr size_t kKeys = 4096;
    std::mt19937_64 random(26);
    std::vector<int64_t> times(kKeys);
    std::vector<SampleNumber> samples(kKeys);
    for (size_t i = 0; i < kKeys; ++i) {
        // Times in the files' spans only: a time in a gap is not a lookup that finds a place.
        const uint64_t second = random() % (uint64_t(files) * kSmallRecords);
        times[i] = int64_t(kT0) + int64_t(second / kSmallRecords) * (kSmallRecords + (gapped ? kSmallGap : 0)) +
                   int64_t(second % kSmallRecords);
        samples[i] = SampleNumber(store.FirstSample() + int64_t(random() % uint64_t(store.LastSample() - store.FirstSample() + 1)));
    }
    uint64_t found = 0;
    for (auto _ : state) {
        SamplePlace place;
        for (int64_t t : times) found += store.PlaceOfTime(t, place);
        for (SampleNumber n : samples) found += store.PlaceOfSample(n, place);
    }
    if (found != 2 * kKeys * uint64_t(state.iterations())) state.SkipWithError("a lookup found no place");
    const double lookups = double(2 * kKeys) * double(state.iterations());
    state.counters["nsPerLookup"] = benchmark::Counter(lookups, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["runs"] = double(store.runs.size());
    state.counters["segments"] = double(store.SegmentCount());
}
BENCHMARK(BM_Lookup)
    ->ArgsProduct({{10, 100, 1000}, {0, 1}, {0, 1}})
    ->ArgNames({"files", "gapped", "linked"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qrb

int main(int argc, char** argv) { return qrb::bench::RunWithApplication<QApplication>(argc, argv); }
