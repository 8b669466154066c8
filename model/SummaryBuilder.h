#pragma once
// A recording's summary pyramid (HistorySummary), made on a thread of its own the first time
// something asks for it and kept while the recording stays open. Whoever asks may leave a
// listener, called once when the build has ended; until then the asker draws without it.
//
// The builder is part of its Recording: clearing or destroying the recording stops a build that
// is still running and waits for its thread before anything the build reads goes away, so the
// recording outlives its worker.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "model/HistorySummary.h"

namespace qrb {

class Recording;

class SummaryBuilder {
public:
    enum class State { Idle, Building, Ready, Unavailable };
    // Called on the build's thread: it must only hand the news to its own thread.
    using Listener = std::function<void()>;

    explicit SummaryBuilder(const Recording& recording) : recording_(recording) {}
    ~SummaryBuilder() { Reset(); }
    SummaryBuilder(const SummaryBuilder&) = delete;
    SummaryBuilder& operator=(const SummaryBuilder&) = delete;

    // The summary once built, else null. The first call starts the build; `ended` (optional) is
    // called once when the running build ends, whether a summary came of it or not (a recording
    // without samples has none: Unavailable).
    const HistorySummary* Request(Listener ended = {});
    // The summary, built on this thread (or the running build awaited) when there is none yet.
    const HistorySummary* BuildNow();
    // The summary if it is there; starts nothing.
    const HistorySummary* Ready() const;
    State CurrentState() const;
    // Records read by the running build, of the stored samples it reads.
    uint64_t SamplesDone() const { return samplesDone_.load(std::memory_order_relaxed); }
    uint64_t SamplesTotal() const { return samplesTotal_.load(std::memory_order_relaxed); }

    // Stops a running build, waits for its thread and forgets the summary and the listeners (the
    // recording is cleared or goes).
    void Reset();

private:
    HistorySummary::Shape ShapeOfRecording() const;
    void Finish(std::unique_ptr<HistorySummary> summary);

    const Recording& recording_;
    mutable std::mutex mutex_;
    State state_ = State::Idle;
    std::unique_ptr<HistorySummary> summary_;
    std::vector<Listener> listeners_;
    std::thread thread_;
    std::atomic<bool> cancel_{false};
    std::atomic<uint64_t> samplesDone_{0};
    std::atomic<uint64_t> samplesTotal_{0};
};

}  // namespace qrb
