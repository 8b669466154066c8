// Long work on its own thread: the bar shows thousandths of its counts, or runs busy once the
// work says so; a cancel reaches the work, and the end is reported once, on the UI thread, after
// the thread has stopped; stopping waits for the thread without reporting an end; work that
// throws ends the job with what it threw, not the program.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <thread>

#include "ui/BackgroundJob.h"

namespace qrb {
namespace {

using namespace std::chrono_literals;

// Work that counts `done` of `total`, optionally says it is busy, and runs until cancelled.
BackgroundJob::Work UntilCancelled(uint64_t done, uint64_t total, bool busy, std::atomic<bool>& sawCancel) {
    return [=, &sawCancel](BackgroundJob::Counts& counts) {
        counts.done = done;
        counts.total = total;
        if (busy) counts.busy = true;
        while (!counts.cancel) std::this_thread::sleep_for(1ms);
        sawCancel = true;
    };
}

TEST(BackgroundJobTest, TheBarShowsThousandthsAndTheEndComesOnceOnTheUiThreadAfterACancel) {
    QProgressBar bar;
    BackgroundJob job(&bar);
    std::atomic<bool> sawCancel{false};
    int ends = 0;
    bool endedOnUiThread = false, stoppedBeforeEnd = false;
    job.Start(UntilCancelled(3, 8, false, sawCancel), [&] {
        ++ends;
        endedOnUiThread = QThread::currentThread() == bar.thread();
        stoppedBeforeEnd = sawCancel && !job.Running();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.value() == 375; }, 5000));
    EXPECT_EQ(bar.maximum(), BackgroundJob::kBarSteps);
    EXPECT_TRUE(job.Running());
    job.Cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends > 0; }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(endedOnUiThread);
    EXPECT_TRUE(stoppedBeforeEnd);
}

TEST(BackgroundJobTest, ABusyWorkRunsTheBarBusy) {
    QProgressBar bar;
    BackgroundJob job(&bar);
    std::atomic<bool> sawCancel{false};
    int busyCalls = 0;
    job.Start(UntilCancelled(1, 2, true, sawCancel), [] {}, [&] { ++busyCalls; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.maximum() == 0; }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(busyCalls, 1);
    job.Stop();
}

TEST(BackgroundJobTest, StoppingCancelsAndWaitsWithoutAnEnd) {
    QProgressBar bar;
    std::atomic<bool> sawCancel{false};
    bool ended = false;
    {
        BackgroundJob job(&bar);
        job.Start(UntilCancelled(0, 0, false, sawCancel), [&] { ended = true; });
        job.Stop();
        EXPECT_TRUE(sawCancel);
        EXPECT_FALSE(job.Running());
    }
    QTest::qWait(100);
    EXPECT_FALSE(ended);
}

struct ThrowCase {
    const char* name;
    std::function<void()> work;
    const char* failure;  // empty: the work ends as usual
};

class BackgroundJobThrows : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(BackgroundJobThrows, EndsTheJobWithWhatWasThrown) {
    const ThrowCase& c = GetParam();
    QProgressBar bar;
    BackgroundJob job(&bar);
    int ends = 0;
    job.Start([&](BackgroundJob::Counts&) { c.work(); }, [&] { ++ends; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends > 0; }, 5000));
    EXPECT_FALSE(job.Running());
    EXPECT_EQ(job.Failed(), *c.failure != 0);
    EXPECT_EQ(job.FailureText(), QString::fromUtf8(c.failure));
    // The next work starts clean.
    job.Start([](BackgroundJob::Counts&) {}, [&] { ++ends; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends > 1; }, 5000));
    EXPECT_FALSE(job.Failed());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackgroundJobThrows,
    ::testing::Values(
        ThrowCase{"control", [] {}, ""},
        ThrowCase{"outOfMemory", [] { throw std::bad_alloc(); }, "内存不足"},
        ThrowCase{"fileSystem",
                  [] { throw std::filesystem::filesystem_error("no room", std::make_error_code(std::errc::no_space_on_device)); },
                  "意外错误：filesystem error: no room: No space left on device"},
        ThrowCase{"notAnException", [] { throw 42; }, "意外错误：?"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace qrb
