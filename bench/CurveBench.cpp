// The curve's drawing must not cost more as the view window holds more samples: a full redraw and
// a plot redraw at 1920 × 1080 with 32 shown channels, over 1,000 samples and over 10 million, read
// one record per column, and hovering (cursor and readout over a copy of the plot image) costs far
// less than a plot; the printed page costs the same over both windows. The counters show the columns drawn, the records read and the allocations of
// one drawing, which stay the same whatever the window and the width.
//
// With the min/max envelope on, a redraw of the 10-million-sample window costs at most twice the
// point-sampled one and no more than a redraw of 10,000 samples (each measured against the other in
// turn, A, B, A, B, …, reporting the median ratio and its spread), and a drag step (every 5th
// column) stays well inside a frame of 16 ms with the envelope on or off.
//
// The 10-million-sample file (32 channels of 2 bytes every second, 640 MB) is written once into a
// temporary folder and removed at the end.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "bench/ApplicationMain.h"
#include "bench/Interleave.h"
#include "model/Recording.h"
#include "tests/fixtures/LargeHistoryFile.h"
#include "ui/AppSettings.h"
#include "ui/PageMetrics.h"
#include "views/curve/CurveCanvas.h"
#include "views/curve/PrintedCurvePage.h"

// Every allocation of the process (the program's and Qt's) is counted, so a drawing's allocations
// can be read off: the C allocator's entry points are taken over and passed on to glibc's own.
namespace {
std::atomic<uint64_t> allocations{0};
}  // namespace

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* malloc(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}

namespace qrb {
namespace {

using bench::Interleave;

constexpr uint32_t kT0 = 1'700'000'000;
constexpr uint32_t kSamples = 10'000'000;
constexpr int kChannels = 32;

// A process value as recorders see it: a level of its own for each channel, a slow swing of a
// tenth of the range over millions of samples, and noise of ±0.4 % of the range in every sample.
// Point sampling shows the noise alike in a window of a thousand samples and of ten million.
uint16_t Sample(uint32_t k, int c) {
    uint64_t x = uint64_t(k) * 0x9E3779B97F4A7C15ull + uint64_t(c + 1) * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    const double swing = 6500 * std::sin(6.283185307179586 * double(k) / 4e6 + c);
    return uint16_t(4000 + c * 1800 + int(swing) + int(x % 521) - 260 + 6500);
}

class LargeRecording {
public:
    static LargeRecording& Get() {
        static LargeRecording large;
        return large;
    }
    ~LargeRecording() {
        recording.container.Close();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    Recording recording;

private:
    LargeRecording() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qrb-curve-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data()) ? pattern : std::string(".");
        const std::string path = dir_ + "/large.QRB";
        Write(path);
        if (LoadRecording(recording, path) != LoadResult::Loaded) std::abort();
        recording.config.deviceType = 2;
        recording.config.channelCount = kChannels;
        for (int c = 0; c < kChannels; ++c) {
            recording.channels[c].shown = 1;
            recording.channels[c].rangeHigh = 100;
            recording.channels[c].decimals = 1;
        }
    }

    // One record every second, kSamples of them.
    static void Write(const std::string& path) {
        test::WriteLinearHistoryFile(path, {kT0, kSamples, kChannels}, Sample);
    }

    std::string dir_;
};

// A canvas of the client size over the large recording, its view window `samples` long from the
// middle of the recording (or the whole recording), laid out and drawn once; with the envelope, the
// recording's summary is built first.
struct Scene {
    Scene(int samples, QSize client, bool envelope = false) {
        settings.ResetCurveSettings();
        settings.curveEnvelope = envelope;
        const Recording& r = LargeRecording::Get().recording;
        if (envelope) r.summary.BuildNow();
        canvas.SetSettings(&settings);
        canvas.SetRecording(&r);
        const int64_t first = r.history.FirstTime(), last = r.history.LastTime();
        const int64_t start = samples >= int(kSamples) ? first : first + (last - first) / 2;
        canvas.SetViewTimes(start, samples >= int(kSamples) ? last : start + samples - 1);
        canvas.Layout(client);
        canvas.FullRedraw();
    }
    AppSettings settings;
    CurveCanvas canvas;
};

void Report(benchmark::State& state, const Scene& scene, uint64_t allocated) {
    state.counters["samples"] = double(scene.canvas.View().lastSample - scene.canvas.View().firstSample + 1);
    state.counters["columns"] = scene.canvas.LastPlot().columns;
    state.counters["recordsRead"] = scene.canvas.LastPlot().recordsRead;
    state.counters["allocations"] = double(allocated) / double(std::max<int64_t>(state.iterations(), 1));
}

// The whole picture over `samples` (argument 0), with the envelope of the plot and of the whole
// recording's overview when argument 1 is 1.
void BM_FullRedraw(benchmark::State& state) {
    Scene scene(int(state.range(0)), QSize(1920, 1080), state.range(1) != 0);
    uint64_t allocated = 0;
    for (auto _ : state) {
        const uint64_t before = allocations.load();
        scene.canvas.FullRedraw();
        allocated += allocations.load() - before;
    }
    Report(state, scene, allocated);
}
BENCHMARK(BM_FullRedraw)->Args({1000, 0})->Args({kSamples, 0})->Args({kSamples, 1})->Unit(benchmark::kMillisecond);

void BM_RedrawView(benchmark::State& state) {
    Scene scene(int(state.range(0)), QSize(int(state.range(1)), int(state.range(1)) * 9 / 16));
    uint64_t allocated = 0;
    for (auto _ : state) {
        const uint64_t before = allocations.load();
        scene.canvas.RedrawView(1);
        allocated += allocations.load() - before;
    }
    Report(state, scene, allocated);
}
BENCHMARK(BM_RedrawView)
    ->Args({1000, 1920})
    ->Args({kSamples, 1920})
    ->Args({kSamples, 960})
    ->Unit(benchmark::kMillisecond);

// The mouse moving over the plot: the cursor line and a readout of 32 channels, nothing re-plotted.
void BM_Hover(benchmark::State& state) {
    Scene scene(int(state.range(0)), QSize(1920, 1080));
    const QRect plot = scene.canvas.Areas().plot;
    int step = 0;
    uint64_t allocated = 0;
    for (auto _ : state) {
        const QPoint point(plot.left() + 300 + (step++ % 200), plot.top() + 200);
        const uint64_t before = allocations.load();
        scene.canvas.DrawCursor(&point);
        allocated += allocations.load() - before;
    }
    Report(state, scene, allocated);
}
BENCHMARK(BM_Hover)->Arg(kSamples)->Unit(benchmark::kMillisecond);

// ---- The min/max envelope ------------------------------------------------------------------------

// A: the envelope's redraw of the 10-million-sample window; B: the point-sampled redraw of it.
void BM_EnvelopeAgainstPointSampled(benchmark::State& state) {
    Scene envelope(kSamples, QSize(1920, 1080), true), points(kSamples, QSize(1920, 1080), false);
    Interleave(state, [&] { envelope.canvas.RedrawView(1); }, [&] { points.canvas.RedrawView(1); });
    state.counters["summarised"] = envelope.canvas.LastPlot().summarised;
}
BENCHMARK(BM_EnvelopeAgainstPointSampled)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

// A: the envelope's redraw of 10 million samples; B: of 10,000.
void BM_EnvelopeLongAgainstShortWindow(benchmark::State& state) {
    Scene longWindow(kSamples, QSize(1920, 1080), true), shortWindow(10'000, QSize(1920, 1080), true);
    Interleave(state, [&] { longWindow.canvas.RedrawView(1); }, [&] { shortWindow.canvas.RedrawView(1); });
}
BENCHMARK(BM_EnvelopeLongAgainstShortWindow)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

// A drag in the plot over the 10-million-sample window: each step pans a few columns and draws every
// 5th column, without (0) and with (1) the envelope.
void BM_DragStep(benchmark::State& state) {
    Scene scene(kSamples, QSize(1920, 1080), state.range(0) != 0);
    scene.canvas.SetViewFractions(0.25f, 0.75f);
    scene.canvas.RedrawView(1);
    const float delta = 3.0f / float(scene.canvas.Areas().plot.width()) * scene.canvas.View().Length();
    int step = 0;
    uint64_t allocated = 0;
    for (auto _ : state) {
        const uint64_t before = allocations.load();
        scene.canvas.Pan(step++ % 2 ? -delta : delta);
        allocated += allocations.load() - before;
    }
    Report(state, scene, allocated);
}
BENCHMARK(BM_DragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The printed page of the view window on an A4 landscape page at 300 dpi: one record per page
// column for all channels, so ten million samples print as fast as ten thousand (a window narrower
// than the page draws fewer, wider columns).
void BM_PrintedPage(benchmark::State& state) {
    Scene scene(int(state.range(0)), QSize(1920, 1080));
    scene.settings.ResetPrintSettings();
    scene.settings.print.colourMode = 0;
    scene.settings.print.printChannelColourAndTag = 1;
    QImage page(3508, 2480, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    uint64_t allocated = 0;
    for (auto _ : state) {
        const uint64_t before = allocations.load();
        QPainter painter(&page);
        DrawPrintedCurvePage(painter, SurfaceOf(page), PrintSourceOf(scene.canvas));
        painter.end();
        allocated += allocations.load() - before;
    }
    state.counters["samples"] = double(scene.canvas.View().lastSample - scene.canvas.View().firstSample + 1);
    state.counters["allocations"] = double(allocated) / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_PrintedPage)->Arg(1000)->Arg(10000)->Arg(kSamples)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qrb

int main(int argc, char** argv) { return qrb::bench::RunWithApplication<QGuiApplication>(argc, argv); }
