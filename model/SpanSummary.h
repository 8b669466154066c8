#pragma once
// Minimum, maximum, sum and count of channels' values over a stretch of samples, the values as the
// data table shows them: a channel's decoded value clamped into its range, or 10 raised to the
// unclamped value for a log channel. Every sample counts, not a grid: the numbers from the first
// to the last sample that a run and one of its segments hold (a number used up by a ring block
// that was not kept is no sample), and a value that cannot be read (a record past the end of a
// damaged file) is left out.
//
// Where a summary comes from is a SpanSummarizer: the walk over every sample of the file, or
// anything that keeps summaries of blocks of samples and walks only the ends.
#include <atomic>
#include <cstdint>
#include <limits>
#include <span>

#include "model/Recording.h"

namespace qrb {

struct ValueSummary {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    double sum = 0;
    uint64_t count = 0;

    void Add(double value, uint64_t times = 1);
    void Merge(const ValueSummary& other);
    bool Empty() const { return count == 0; }
    double Mean() const { return count ? sum / double(count) : 0.0; }
};

// The table's value of a raw sample of one channel.
class TableValueDecoder {
public:
    TableValueDecoder(const Recording& recording, int channel)
        : recording_(recording), channel_(channel), log_(recording.channels[channel].logScale != 0) {}
    double operator()(int16_t raw) const;

private:
    const Recording& recording_;
    int channel_;
    bool log_;
};

class SpanSummarizer {
public:
    virtual ~SpanSummarizer() = default;
    // Adds the values of `channels` (channel numbers) over samples [first, last] to `summaries`
    // (one per channel, in the same order). False when `cancel` was set before the end; the
    // summaries are then incomplete.
    virtual bool Summarize(const Recording& recording, std::span<const int> channels, SampleNumber first,
                           SampleNumber last, std::span<ValueSummary> summaries,
                           const std::atomic<bool>* cancel = nullptr) const = 0;
};

// Reads every sample from the mapped file. A long stretch is counted by raw value first (a
// histogram per channel), so each distinct value is decoded once whatever the stretch's length.
class SampleWalk : public SpanSummarizer {
public:
    bool Summarize(const Recording& recording, std::span<const int> channels, SampleNumber first, SampleNumber last,
                   std::span<ValueSummary> summaries, const std::atomic<bool>* cancel = nullptr) const override;
};

// The recording's summary pyramid where it has been built (the curve's envelope builds it), the
// walk where it has not. Minimum and maximum come from the pyramid's raw extremes (decoding is
// monotonic in the raw value), the sum from its blocks' sums of the table's values, each range
// being whole blocks and two partial ends read from the file. A stretch holding a record that
// cannot be read is walked whole.
class PyramidOrWalk : public SpanSummarizer {
public:
    bool Summarize(const Recording& recording, std::span<const int> channels, SampleNumber first, SampleNumber last,
                   std::span<ValueSummary> summaries, const std::atomic<bool>* cancel = nullptr) const override;
};

}  // namespace qrb
