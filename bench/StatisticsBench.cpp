// Statistics over long spans: a week at one second is 604,801 grid steps of 16 channels, and the
// time must grow in proportion to the steps (compare the one-day and the seven-day span, whose
// steps per second must match). The demo recording adds ring blocks with gaps at 10 seconds.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/DemoRecording.h"
#include "model/FileImage.h"
#include "model/Recording.h"
#include "model/Statistics.h"
#include "tests/fixtures/Fixtures.h"
#include "tests/fixtures/LargeHistoryFile.h"

namespace qrb {
namespace {

constexpr uint32_t kT0 = 1'700'000'000;
constexpr int kChannels = 16;
constexpr uint32_t kWeek = 7 * 86400;

// The files are written once into a temporary folder, which goes at the end of the run.
class StatisticsFiles {
public:
    static StatisticsFiles& Get() {
        static StatisticsFiles files;
        return files;
    }
    // HDV2000: 16 channels every second for a week and a second (604,801 records).
    const Recording* Week() {
        if (!week_) week_ = Open(WriteWeek(), true);
        return week_.get();
    }
    // The demo recording: a week every 10 seconds in ring blocks, with two gaps.
    const Recording* Demo() {
        if (!demo_) {
            std::string path = dir_.File("demo.QRB");
            WriteFileBytes(path, BuildDemoRecording());
            demo_ = Open(path, false);
        }
        return demo_.get();
    }

private:
    StatisticsFiles() = default;

    std::string WriteWeek() {
        std::string path = dir_.File("week.QRB");
        test::WriteLinearHistoryFile(path, {kT0, kWeek + 1, kChannels}, [](uint32_t k, int c) {
            return uint16_t((k * 7 + uint32_t(c) * 101) & 0x7FFF);
        });
        return path;
    }

    static std::unique_ptr<Recording> Open(const std::string& path, bool configure) {
        auto recording = std::make_unique<Recording>();
        if (LoadRecording(*recording, path) != LoadResult::Loaded) return nullptr;
        if (configure) {  // a file without configuration: give its channels a range
            recording->config.deviceType = 2;
            recording->config.channelCount = kChannels;
            for (int i = 0; i < kChannels; ++i) {
                recording->channels[i].shown = 1;
                recording->channels[i].decimals = 2;
                recording->channels[i].rangeHigh = 100;
            }
        }
        return recording;
    }

    test::TempDir dir_;
    std::unique_ptr<Recording> week_;
    std::unique_ptr<Recording> demo_;
};

// Walks [first time, first time + seconds], or the whole recording when seconds is negative.
void Walk(benchmark::State& state, const Recording* recording, int64_t seconds) {
    if (!recording) {
        state.SkipWithError("the file did not load");
        return;
    }
    const int64_t start = recording->history.FirstTime();
    const int64_t end = seconds < 0 ? recording->history.LastTime() : start + seconds;
    uint64_t steps = 0;
    for (auto _ : state) {
        StatisticsRun run(*recording, start, end);
        run.Advance(UINT64_MAX);
        steps = run.StepsTaken();
        benchmark::DoNotOptimize(run.Results().data());
    }
    state.counters["steps"] = double(steps);
    state.counters["channels"] = double(recording->config.channelCount);
    state.SetItemsProcessed(int64_t(state.iterations() * steps));  // steps per second
}

// Days of the week recording at one second, from its start.
void BM_StatisticsWeekAt1s(benchmark::State& state) {
    Walk(state, StatisticsFiles::Get().Week(), state.range(0) * 86400);
}
BENCHMARK(BM_StatisticsWeekAt1s)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond);

void BM_StatisticsDemoWeekAt10s(benchmark::State& state) {
    Walk(state, StatisticsFiles::Get().Demo(), -1);
}
BENCHMARK(BM_StatisticsDemoWeekAt10s)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qrb
