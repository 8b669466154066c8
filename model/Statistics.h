#pragma once
// Peak, valley and average of the channels over a time span. The span is walked on the grid of
// the recording's interval, t = start + ⌊k · interval⌋ for k = 0, 1, … while t ≤ end; at each
// step every channel takes the value at t. A step that lies in no run of the store (a gap, or
// outside the recording) adds nothing, and the average's divisor shrinks by one for it. A run is
// taken in slices (Advance), so a window can keep its progress bar moving and stop it at will.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "model/Recording.h"

namespace qrb {

// Peak and valley hold the largest and the smallest value found; they are infinite, and
// meaningless, until a step has found a sample (StatisticsRun::StepsWithSample).
struct ChannelStatistics {
    int channel = 0;
    double sum = 0;
    double peak = -std::numeric_limits<double>::infinity();
    double valley = std::numeric_limits<double>::infinity();
};

// The texts of one row of the statistics list: the channel's decimals, or for a log channel 10
// raised to the value in the table's exponent form; kUndecodableText in all three columns for a
// channel that no step found a sample of.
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
    // Steps that lay in no run of the store, and those that found a sample (of every channel:
    // they share the record).
    uint64_t StepsInNoRun() const { return stepsInNoRun_; }
    uint64_t StepsWithSample() const { return step_ - stepsInNoRun_; }

    // ⌊(end − start) / interval⌋ + 1, the grid's divisor; it may differ from the number of steps,
    // which the truncated grid decides.
    int64_t AverageDivisor() const;
    // What a channel's sum is divided by: the grid's divisor less the steps in no run. When that
    // leaves less than 1 although steps found samples (the truncated grid can take more steps
    // than the divisor counts), the number of those steps.
    int64_t SampleDivisor() const;
    // The channel's average; none when no step found a sample.
    std::optional<double> Average(const ChannelStatistics& channel) const;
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
    uint64_t stepsInNoRun_ = 0;
    int64_t time_;
    std::vector<ChannelStatistics> results_;
};

}  // namespace qrb
