// The data table's cost must not depend on the range it shows: a full-window redraw over ten
// million samples costs what it costs over a hundred, scrolling to the last row is one redraw,
// neither the layout nor a redraw allocates more for a longer range, and a printed page in the
// middle of the table costs what a page of a short table costs.
//
// The recording is written once into a temporary folder: 32 channels every second, ten million
// 64-byte records. Only the records the benchmarks show are written; the rest of the file is a
// hole, so it takes little disk and no time to make.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

#include "bench/ApplicationMain.h"
#include "model/Recording.h"
#include "tests/fixtures/Fixtures.h"
#include "tests/fixtures/LargeHistoryFile.h"
#include "ui/PageMetrics.h"
#include "views/table/CHistDataCtrl.h"
#include "views/table/PrintedTablePage.h"

// Every heap allocation of the process is counted, with the bytes it holds.
namespace {
std::atomic<uint64_t> allocations{0};
std::atomic<int64_t> liveBytes{0};
}  // namespace

void* operator new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    allocations.fetch_add(1, std::memory_order_relaxed);
    liveBytes.fetch_add(int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    liveBytes.fetch_sub(int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace qrb {
namespace {

constexpr uint32_t kT0 = 1'700'000'000;
constexpr uint32_t kSamples = 10'000'000;
constexpr int kChannels = 32;
constexpr uint32_t kMiddle = kSamples / 2;
constexpr uint32_t kWrittenAround = 200;  // records written at the start, the middle and the end

class TableBenchFile {
public:
    static const std::string& Path() {
        static TableBenchFile file;
        return file.path_;
    }
private:
    TableBenchFile() : path_(dir_.File("table10M.QRB")) { Write(); }

    // One-second records, written only around the rows the benchmark shows: the rest of the
    // file is a hole that costs no disk.
    void Write() {
        const std::vector<test::RecordStretch> written = {
            {0, kWrittenAround}, {kMiddle - kWrittenAround / 2, kWrittenAround}, {kSamples - kWrittenAround, kWrittenAround}};
        test::WriteSparseLinearHistoryFile(path_, {kT0, kSamples, kChannels}, written, [](uint32_t k, int c) {
            return uint16_t((k * 7 + uint32_t(c) * 101) & 0x7FFF);
        });
    }

    test::TempDir dir_;
    std::string path_;
};

// The recording with 32 channels shown, as a recorder's configuration would describe them.
class BenchRecording {
public:
    static const Recording& Get() {
        static BenchRecording instance;
        return instance.recording_;
    }

private:
    BenchRecording() {
        if (LoadRecording(recording_, TableBenchFile::Path()) != LoadResult::Loaded) std::abort();
        recording_.config.deviceType = 2;
        recording_.config.channelCount = kChannels;
        for (int i = 0; i < kChannels; ++i) {
            ChannelInfo& channel = recording_.channels[i];
            SetField(channel.tag, u"TT-" + Utf8ToWide(std::to_string(101 + i)));
            SetField(channel.unit, u"℃");
            channel.shown = 1;
            channel.decimals = 2;
            channel.rangeHigh = 100;
        }
    }
    Recording recording_;
};

// A full-screen table over `samples` samples from the start, scrolled to `row`.
class FullWindowTable {
public:
    FullWindowTable(uint32_t samples, int32_t row) {
        const Recording& recording = BenchRecording::Get();
        table.resize(1920, 1080);
        table.show();
        table.SetRecording(&recording);
        int64_t first = recording.history.FirstTime();
        int64_t before = liveBytes.load();
        table.SetTimeRange(first, first + samples - 1);
        table.InvalidateLayout();
        table.EnsureLayout();
        layoutBytes = liveBytes.load() - before;
        table.ScrollToRow(row);
        QApplication::processEvents();
    }
    CHistDataCtrl table;
    int64_t layoutBytes = 0;
};

void Redraw(benchmark::State& state, uint32_t samples, int32_t row) {
    FullWindowTable window(samples, row);
    if (window.table.Rows().rowCount != int32_t(samples)) state.SkipWithError("unexpected row count");
    uint64_t allocationsBefore = allocations.load();
    int64_t bytesBefore = liveBytes.load();
    for (auto _ : state) {
        window.table.Redraw();
        window.table.repaint(window.table.Rects().table);  // the copy to the window
    }
    state.counters["rows"] = double(window.table.Rows().rowCount);
    state.counters["allocationsPerRedraw"] = double(allocations.load() - allocationsBefore) / double(state.iterations());
    state.counters["heapGrowthBytes"] = double(liveBytes.load() - bytesBefore);
    state.counters["layoutHeapBytes"] = double(window.layoutBytes);
}

void BM_RedrawFullWindow10MSamples(benchmark::State& state) { Redraw(state, kSamples, int32_t(kMiddle)); }
BENCHMARK(BM_RedrawFullWindow10MSamples)->Unit(benchmark::kMillisecond);

void BM_RedrawFullWindow100Samples(benchmark::State& state) { Redraw(state, 100, 0); }
BENCHMARK(BM_RedrawFullWindow100Samples)->Unit(benchmark::kMillisecond);

// Each iteration is one thumb move to the other end of the ten-million-row table.
void BM_ScrollToTheLastRow10MSamples(benchmark::State& state) {
    FullWindowTable window(kSamples, 0);
    int last = window.table.Rows().rowCount - 1;
    uint64_t framesBefore = window.table.FramesComposed();
    bool atEnd = false;
    for (auto _ : state) {
        atEnd = !atEnd;
        window.table.VerticalBar()->setValue(atEnd ? last : 0);
    }
    state.counters["redrawsPerScroll"] = double(window.table.FramesComposed() - framesBefore) / double(state.iterations());
}
BENCHMARK(BM_ScrollToTheLastRow10MSamples)->Unit(benchmark::kMillisecond);

// A printed page of 50 rows on an A4 portrait page at 300 dpi: the page in the middle of a
// ten-million-row table costs what the first page of a hundred rows costs.
void PrintPage(benchmark::State& state, uint32_t samples, int32_t firstRow) {
    FullWindowTable window(samples, 0);
    const int pageCount = PrintedTablePageCount(window.table.Rows().rowCount);
    const int page = firstRow / 50 + 1;
    QImage surface(2480, 3508, QImage::Format_RGB32);
    surface.setDotsPerMeterX(11811);
    surface.setDotsPerMeterY(11811);
    uint64_t allocationsBefore = allocations.load();
    for (auto _ : state) {
        QPainter painter(&surface);
        window.table.PrintPage(painter, SurfaceOf(surface), page, pageCount);
    }
    state.counters["pages"] = pageCount;
    state.counters["allocationsPerPage"] = double(allocations.load() - allocationsBefore) / double(state.iterations());
}

void BM_PrintMiddlePage10MSamples(benchmark::State& state) { PrintPage(state, kSamples, int32_t(kMiddle)); }
BENCHMARK(BM_PrintMiddlePage10MSamples)->Unit(benchmark::kMillisecond);

void BM_PrintFirstPage100Samples(benchmark::State& state) { PrintPage(state, 100, 0); }
BENCHMARK(BM_PrintFirstPage100Samples)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qrb

int main(int argc, char** argv) { return qrb::bench::RunWithApplication<QApplication>(argc, argv); }
