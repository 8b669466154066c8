// Opening history files must not cost more as they hold more samples (only headers and trailers
// are read), and a screen of table rows costs the same wherever it lies in a large recording.
// The summary pyramid of a recording is built in one pass over the mapping at well over 300 MB of
// history a second, and holds at most 1/32 of the history part. The files are written once into a
// temporary folder.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "bench/ProcessStatus.h"
#include "model/FileImage.h"
#include "model/HistorySummary.h"
#include "model/Recording.h"
#include "model/RowSet.h"
#include "model/TableCells.h"
#include "tests/fixtures/Fixtures.h"
#include "tests/fixtures/LargeHistoryFile.h"

namespace qrb {
namespace {

constexpr uint32_t kT0 = 1'700'000'000;
constexpr size_t kMiB = 1 << 20;
constexpr uint32_t kBlockSize = 4096;
constexpr uint32_t kRingRecords = 251;  // 16-byte records before the trailer at 4,020

class BenchFiles {
public:
    static BenchFiles& Get() {
        static BenchFiles files;
        return files;
    }

    // HDV2000: 32 channels, 64-byte records every second, filling a file of about `megabytes`.
    const std::string& Linear(size_t megabytes) {
        std::string& path = linear_[megabytes];
        if (path.empty()) path = WriteLinear(megabytes);
        return path;
    }

    // HDV0002 ring: 4 KiB blocks of 251 records every 10 seconds, each touching the next.
    const std::string& Ring(size_t megabytes) {
        std::string& path = ring_[megabytes];
        if (path.empty()) path = WriteRing(megabytes);
        return path;
    }

private:
    BenchFiles() = default;

    std::string WriteLinear(size_t megabytes) {
        constexpr uint32_t kRecordLength = 64;
        const uint32_t count = uint32_t((megabytes * kMiB - 48 - 64) / kRecordLength);
        std::string path = dir_.File("linear" + std::to_string(megabytes) + ".QRB");
        test::WriteLinearHistoryFile(path, {kT0, count, 32}, [](uint32_t k, int c) {
            return uint16_t((k * 7 + uint32_t(c) * 101) & 0x7FFF);
        });
        return path;
    }

    std::string WriteRing(size_t megabytes) {
        uint32_t blocks = uint32_t((megabytes * kMiB - 48 - 64) / kBlockSize) - 1;  // N
        uint64_t partSize = 64 + uint64_t(blocks + 1) * kBlockSize;
        uint32_t span = (kRingRecords - 1) * 10;
        // The current block is 0, so the walk visits N … 1: block i holds the (i-1)-th stretch of
        // time and block 0 the newest.
        auto blockStart = [&](uint32_t b) { return kT0 + (b == 0 ? blocks : b - 1) * (span + 10); };
        std::string path = dir_.File("ring" + std::to_string(megabytes) + ".QRB");
        test::WriteHistDataContainer(path, partSize, [&](std::ofstream& out) {
            ByteImage header(64);
            header.Text(0, "HDV0002", 8).U32(8, kT0).U32(12, blockStart(0) + span).U16(26, 0);
            header.U16(30, uint16_t(std::min<uint32_t>(blocks, 65535))).U16(34, 10).Check(63, 0, 63);
            out.write(reinterpret_cast<const char*>(header.bytes.data()), 64);
            for (uint32_t b = 0; b <= blocks; ++b) {
                ByteImage block(kBlockSize);
                for (uint32_t k = 0; k < kRingRecords; ++k)
                    for (int c = 0; c < 8; ++c) block.I16(16 * k + 2 * size_t(c), int16_t(k * 8 + uint32_t(c)));
                block.U32(4020, blockStart(b)).U32(4024, blockStart(b) + span).U16(4028, 0).U8(4032, 3);
                block.Check(4035, 4020, 15);
                out.write(reinterpret_cast<const char*>(block.bytes.data()), kBlockSize);
            }
        });
        return path;
    }

    test::TempDir dir_;
    std::map<size_t, std::string> linear_;
    std::map<size_t, std::string> ring_;
};

void Open(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        Recording recording;
        LoadResult result = LoadRecording(recording, path);
        if (result != LoadResult::Loaded) state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(recording.history.LastSample());
    }
    Recording recording;
    LoadRecording(recording, path);
    state.counters["samples"] = double(recording.history.LastSample() - recording.history.FirstSample() + 1);
    state.counters["segments"] = double(recording.history.SegmentCount());
}

void BM_OpenLinear(benchmark::State& state) { Open(state, BenchFiles::Get().Linear(size_t(state.range(0)))); }
BENCHMARK(BM_OpenLinear)->Arg(1)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_OpenRing(benchmark::State& state) { Open(state, BenchFiles::Get().Ring(size_t(state.range(0)))); }
BENCHMARK(BM_OpenRing)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

// One screen-full and more: 1,000 rows of every channel from the middle of the recording.
void Rows(benchmark::State& state, const std::string& path, int channels) {
    Recording recording;
    if (LoadRecording(recording, path) != LoadResult::Loaded) {
        state.SkipWithError("the file did not load");
        return;
    }
    recording.config.deviceType = 2;
    recording.config.channelCount = uint16_t(channels);
    for (int i = 0; i < channels; ++i) {
        recording.channels[i].shown = 1;
        recording.channels[i].decimals = 2;
        recording.channels[i].rangeHigh = 100;
    }
    const HistoryStore& store = recording.history;
    int64_t middle = store.FirstTime() + (store.LastTime() - store.FirstTime()) / 2;
    std::vector<TableColumn> columns = TableColumns(recording);
    size_t bytes = 0;
    for (auto _ : state) {
        RowSet rows;
        rows.SetTimeRange(store, middle, middle + int64_t(999 * store.Interval()));
        rows.Compute(store);
        for (int32_t r = 0; r < rows.rowCount; ++r) {
            SampleNumber sample = rows.SampleOfRow(r);
            bytes += RowNumberText(r).size() + SampleTimeText(recording, sample).size();
            for (const TableColumn& column : columns) bytes += DataCell(recording, column, sample).text.size();
        }
        if (rows.rowCount != 1000) state.SkipWithError("not 1,000 rows");
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
}

void BM_Rows32ChannelsLinear256MB(benchmark::State& state) { Rows(state, BenchFiles::Get().Linear(256), 32); }
BENCHMARK(BM_Rows32ChannelsLinear256MB)->Unit(benchmark::kMillisecond);

void BM_Rows8ChannelsRing16MB(benchmark::State& state) { Rows(state, BenchFiles::Get().Ring(16), 8); }
BENCHMARK(BM_Rows8ChannelsRing16MB)->Unit(benchmark::kMillisecond);

// Each build starts on a fresh mapping, so it pays for touching every page of the file, as the
// first build after opening a file does.
void BuildSummary(benchmark::State& state, const std::string& path, int channels) {
    uint64_t partBytes = 0;
    size_t summaryBytes = 0;
    double anonymousKilobytes = 0;
    std::unique_ptr<Recording> recording;
    for (auto _ : state) {
        state.PauseTiming();
        recording = std::make_unique<Recording>();  // the last one goes outside the timing
        if (LoadRecording(*recording, path) != LoadResult::Loaded) {
            state.SkipWithError("the file did not load");
            return;
        }
        // These files configure no channels: as many as the records hold.
        recording->config.channelCount = uint16_t(channels);
        partBytes = recording->history.part->size;
        const double before = bench::StatusKilobytes("RssAnon");
        state.ResumeTiming();
        const HistorySummary* summary = recording->summary.BuildNow();  // as the program builds it
        state.PauseTiming();
        if (!summary) state.SkipWithError("no summary");
        else summaryBytes = summary->MemoryBytes();
        anonymousKilobytes = bench::StatusKilobytes("RssAnon") - before;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * partBytes));
    state.counters["partBytes"] = double(partBytes);
    state.counters["summaryBytes"] = double(summaryBytes);
    state.counters["partPerSummary"] = double(partBytes) / double(std::max<size_t>(summaryBytes, 1));
    state.counters["anonymousKiB"] = anonymousKilobytes;
}

void BM_BuildSummaryLinear256MB(benchmark::State& state) { BuildSummary(state, BenchFiles::Get().Linear(256), 32); }
BENCHMARK(BM_BuildSummaryLinear256MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildSummaryRing16MB(benchmark::State& state) { BuildSummary(state, BenchFiles::Get().Ring(16), 8); }
BENCHMARK(BM_BuildSummaryRing16MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qrb
