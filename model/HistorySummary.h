#pragma once
// The summary pyramid of a history: for every channel the raw minimum and maximum over blocks of
// consecutive sample numbers, at several block sizes (each 32 times the one below), and from the
// second size up the sum of the values as well. The extremes of any range of samples then come
// from a few whole blocks plus at most two partial ends read from the file, whatever the range's
// length; its totals (for a mean) the same way from the blocks that carry sums.
//
// Decoding is monotonic in the raw value, taken signed or unsigned as the recorder family writes
// it, so the raw extremes give the decoded ones (for an inverted range or a log channel as well:
// decode both ends). The summary is indexed by the store's sample numbers and reads the file only
// through the store's stretches and segments. Once built it never changes: any thread may ask it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "model/HistoryStore.h"

namespace qrb {

// How the recorder's raw 16-bit values are ordered: signed engineering values (device types 0
// and 5) or unsigned fractions of the range.
enum class RawOrder { Signed, Unsigned };

// The extremes of one channel over a range: raw values (the recorder's bit patterns), low ≤ high
// in the channel's raw order.
struct RawExtremes {
    int16_t low = 0;
    int16_t high = 0;
};

// The extremes and the sum of one channel's values over a range, the values taken in the raw
// order (an unsigned value counts 0 … 65535); from a summary built with a value function, also
// the sum of that function's values.
struct RawTotals {
    int16_t low = 0;
    int16_t high = 0;
    int64_t sum = 0;
    double valueSum = 0;
};

// What a range query found. Empty: the range holds no stored sample. Damaged: a record in it
// cannot be read (it lies past the file's end); nothing is answered for the range then.
enum class RangeStatus { Complete, Empty, Damaged };

class HistorySummary {
public:
    // Samples per block of the finest level (at least), and the factor between levels.
    static constexpr uint32_t kFinestBlock = 128;
    static constexpr uint32_t kLevelFactor = 32;

    // A channel's value of a raw sample (for example as the data table shows it).
    using ValueOf = std::function<double(int channel, int16_t raw)>;

    // What a build covers: the first `channels` columns of each record (the channel columns, never
    // the F0 columns), in `order`. With `value`, the levels that keep sums keep the sums of its
    // values as well: a mean of values that are not linear in the raw value (rounded, clamped,
    // 10 to a power) then comes from the blocks too. It is asked once per channel and raw value
    // while building, and for the partial ends of each range afterwards.
    struct Shape {
        int channels = 0;
        RawOrder order = RawOrder::Signed;
        ValueOf value;
    };

    // Reads every stored record once, stretch by stretch, and builds the levels. The finest block
    // is the smallest of 128, 256, 512 … samples that keeps the summary within 1/32 of the history
    // part's size. Null when the store has no sample or no part, the shape has no channel, or
    // `cancel` was set (it is looked at every few thousand records); `samplesDone` (optional)
    // counts the records read.
    static std::unique_ptr<HistorySummary> Build(const HistoryStore& store, Shape shape,
                                                 const std::atomic<bool>* cancel = nullptr,
                                                 std::atomic<uint64_t>* samplesDone = nullptr);

    HistorySummary(const HistorySummary&) = delete;
    HistorySummary& operator=(const HistorySummary&) = delete;

    const HistoryStore& Store() const { return *store_; }
    int Channels() const { return shape_.channels; }
    RawOrder Order() const { return shape_.order; }
    int Levels() const { return int(levels_.size()); }
    bool HasValueSums() const { return bool(shape_.value); }
    uint64_t BlockSamples(int level) const { return levels_[size_t(level)].blockSamples; }
    // Bytes the summary holds (levels, stretches and itself).
    size_t MemoryBytes() const;

    // The extremes of the first min(out.size(), Channels()) channels over the stored samples of
    // [first, last] (clipped to the store's range).
    RangeStatus Extremes(SampleNumber first, SampleNumber last, std::span<RawExtremes> out) const;
    // The same with the sums; `samples` receives the number of stored samples in the range.
    RangeStatus Totals(SampleNumber first, SampleNumber last, std::span<RawTotals> out, uint64_t& samples) const;
    // The stored samples in [first, last] (numbers used up without a record do not count).
    uint64_t StoredSamples(SampleNumber first, SampleNumber last) const;

private:
    struct Level {
        uint64_t blockSamples = 0;
        uint64_t blocks = 0;
        // blocks × channels, as order keys: the raw value with its sign bit flipped for the
        // unsigned order, so that one signed comparison serves both orders.
        std::vector<int16_t> low;
        std::vector<int16_t> high;
        std::vector<int64_t> sum;      // the keys' sums; empty at the finest level
        std::vector<double> valueSum;  // the values' sums, with a value function; empty at the finest level
        std::vector<uint8_t> damaged;  // 1: a record of the block cannot be read
    };
    struct Accumulator;

    HistorySummary(const HistoryStore& store, Shape shape);
    bool ReadStretches(uint64_t finestBlock, const std::atomic<bool>* cancel, std::atomic<uint64_t>* samplesDone);
    // Every channel's value of every raw value (channel × 65,536), for the pass over the records;
    // empty without a value function or for a history of fewer records than raw values.
    std::vector<double> ValueTable() const;
    void BuildCoarserLevels();
    RangeStatus Query(SampleNumber first, SampleNumber last, int fromLevel, Accumulator& into) const;
    // Adds the records of the stored samples with indexes [from, to) (from the store's first
    // sample) read from the file.
    void AddRecords(uint64_t from, uint64_t to, Accumulator& into) const;
    // Adds the blocks [first, end) of a level, taking whole blocks of the coarser levels where
    // they fit.
    void AddBlocks(int level, uint64_t first, uint64_t end, Accumulator& into) const;
    uint16_t KeyBias() const { return shape_.order == RawOrder::Unsigned ? 0x8000 : 0; }

    const HistoryStore* store_;
    Shape shape_;
    SampleNumber base_ = 0;   // the store's first sample
    uint64_t samples_ = 0;    // numbers in the store's range
    std::vector<StoredStretch> stretches_;
    std::vector<Level> levels_;
};

}  // namespace qrb
