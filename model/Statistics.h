#pragma once
// Peak, valley and average of the channels over a time span. The span is walked on the grid of
// the recording's interval, t = start + ⌊k · interval⌋ for k = 0, 1, … while t ≤ end; at each
// step every channel takes the value at t, or 0 when t lies in no run of the store. A run is
// taken in slices (Advance), so a window can keep its progress bar moving and stop it at will.
#include <cstdint>
#include <string>
#include <vector>

#include "model/Recording.h"

namespace qrb {

// Where peak and valley start: a span that takes no step shows these.
constexpr double kStatisticsPeakStart = -2'000'000;
constexpr double kStatisticsValleyStart = 2'000'000;

struct ChannelStatistics {
    int channel = 0;
    double sum = 0;
    double peak = kStatisticsPeakStart;
    double valley = kStatisticsValleyStart;
};

// The texts of one row of the statistics list. The average is empty when its divisor is not
// positive (a span that ends before it starts).
struct StatisticsRowTexts {
    std::string tag;
    std::string peak;
    std::string valley;
    std::string average;
};

class StatisticsRun {
public:
    // Every channel below the channel count, or only those whose shown flag is set.
    enum class Channels { Shown, All };

    StatisticsRun(const Recording& recording, int64_t start, int64_t end, Channels channels = Channels::Shown);

    // False when the recording's interval is 0, negative or not finite: the grid would never
    // advance, and the run takes no step.
    bool HasUsableInterval() const { return usable_; }

    // Takes at most `steps` more grid steps; true once the span is done.
    bool Advance(uint64_t steps);
    bool Done() const { return !usable_ || time_ > end_; }
    // 0 … 100: how far the walk has come through the span (100 for an empty span and when done).
    int Progress() const;
    uint64_t StepsTaken() const { return step_; }

    // ⌊(end − start) / interval⌋ + 1, the average's divisor; it may differ from the number of
    // steps, which the truncated grid decides.
    int64_t AverageDivisor() const;
    const std::vector<ChannelStatistics>& Results() const { return results_; }
    // One row per channel taken, in channel order, with the texts the statistics list shows.
    std::vector<StatisticsRowTexts> RowTexts() const;

private:
    void TakeStep();

    const Recording& recording_;
    int64_t start_;
    int64_t end_;
    double interval_;
    bool usable_;
    uint64_t step_ = 0;
    int64_t time_;
    std::vector<ChannelStatistics> results_;
};

}  // namespace qrb
