#include "model/SummaryBuilder.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "model/Recording.h"
#include "model/SpanSummary.h"

namespace qrb {

HistorySummary::Shape SummaryBuilder::ShapeOfRecording() const {
    const HistoryStore& store = recording_.history;
    int channels = recording_.UsedChannels();
    // The F0 columns follow the channel columns; they are not curves.
    if (store.extraColumnBase > 0) channels = std::min(channels, int(store.extraColumnBase));
    // The sums of the values as the table shows them, so a span's mean comes from the blocks.
    HistorySummary::ValueOf value = [&recording = recording_](int channel, int16_t raw) {
        return TableValueDecoder(recording, channel)(raw);
    };
    return {channels, IsSignedFamily(recording_.config.deviceType) ? RawOrder::Signed : RawOrder::Unsigned,
            std::move(value)};
}

namespace {

// A summary that cannot be made (out of memory) leaves the curve point-sampled; it never ends the
// program from the build's thread.
std::unique_ptr<HistorySummary> BuildOrNothing(const HistoryStore& store, HistorySummary::Shape shape,
                                               const std::atomic<bool>* cancel, std::atomic<uint64_t>* done) {
    try {
        return HistorySummary::Build(store, std::move(shape), cancel, done);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

const HistorySummary* SummaryBuilder::Request(Listener ended) {
    std::lock_guard lock(mutex_);
    if (state_ == State::Ready || state_ == State::Unavailable) return summary_.get();
    if (ended) listeners_.push_back(std::move(ended));
    if (state_ == State::Idle) {
        state_ = State::Building;
        uint64_t total = 0;
        for (const StoredStretch& stretch : recording_.history.StoredStretches()) total += stretch.last - stretch.first + 1;
        samplesTotal_ = total;
        try {
            thread_ = std::thread([this, shape = ShapeOfRecording()] {
                Finish(BuildOrNothing(recording_.history, shape, &cancel_, &samplesDone_));
            });
        } catch (const std::system_error&) {
            // No thread to build on: no summary, and no one waits for one.
            state_ = State::Unavailable;
            listeners_.clear();
        }
    }
    return nullptr;
}

const HistorySummary* SummaryBuilder::BuildNow() {
    std::unique_lock lock(mutex_);
    if (state_ == State::Idle) {
        state_ = State::Building;
        const HistorySummary::Shape shape = ShapeOfRecording();
        lock.unlock();
        Finish(BuildOrNothing(recording_.history, shape, &cancel_, &samplesDone_));
        lock.lock();
    } else if (state_ == State::Building) {
        lock.unlock();
        if (thread_.joinable()) thread_.join();
        lock.lock();
    }
    return summary_.get();
}

const HistorySummary* SummaryBuilder::Ready() const {
    std::lock_guard lock(mutex_);
    return summary_.get();
}

SummaryBuilder::State SummaryBuilder::CurrentState() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void SummaryBuilder::Finish(std::unique_ptr<HistorySummary> summary) {
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(mutex_);
        // A build stopped by Reset leaves nothing behind and tells no one.
        if (cancel_.load()) return;
        summary_ = std::move(summary);
        state_ = summary_ ? State::Ready : State::Unavailable;
        listeners.swap(listeners_);
    }
    for (Listener& listener : listeners) listener();
}

void SummaryBuilder::Reset() {
    cancel_ = true;
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    summary_.reset();
    listeners_.clear();
    state_ = State::Idle;
    samplesDone_ = 0;
    samplesTotal_ = 0;
    cancel_ = false;
}

}  // namespace qrb
