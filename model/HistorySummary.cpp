/*
 * Builds and answers a summary of each channel's lowest and highest raw value, and of their sums,
 * over a history store's whole sample range, in levels of ever larger blocks of sample numbers.
 * Build picks the smallest finest block whose levels fit a share of the history part's size, reads
 * every stored record once to fill the finest extremes and the second level's sums, then folds
 * each level into the next coarser one. A query reads the partial blocks at both ends of its range
 * straight from the mapped records and takes the whole blocks from the levels, climbing to coarser
 * ones where their whole blocks fit. Values are compared as keys, raw XOR KeyBias(), so that
 * signed 16-bit min and max follow the raw order, and are turned back when answered. A record that
 * cannot be read marks its blocks damaged, and any query touching them answers Damaged.
 */
#include "model/HistorySummary.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/Container.h"

namespace qrb {

namespace {

// Build clamps the channel count to this, which is also the size of every Accumulator array.
constexpr int kMaxSummaryChannels = 32;
// Starting low at the highest key and high at the lowest leaves low above high until a key is
// added; Query reads that as no record.
constexpr int16_t kNoLow = std::numeric_limits<int16_t>::max();
constexpr int16_t kNoHigh = std::numeric_limits<int16_t>::min();
// Small history parts may take this much even when it is more than 1/32 of them.
constexpr uint64_t kSmallestBudget = 64 * 1024;
// The finest block never grows beyond this: a summary that does not fit then is not made.
constexpr uint64_t kLargestFinestBlock = uint64_t(1) << 30;

// Rounds up: 10 samples in blocks of 4 take 3 blocks.
uint64_t BlocksFor(uint64_t samples, uint64_t blockSamples) { return (samples + blockSamples - 1) / blockSamples; }

// The block sizes of the levels over `samples` numbers: at least two levels, and more while a
// level has more blocks than one block of the next would take.
std::vector<uint64_t> LevelBlockSizes(uint64_t samples, uint64_t finestBlock) {
    // Each next size is kLevelFactor times the last, so block j of a level covers exactly blocks
    // j*kLevelFactor up to (j+1)*kLevelFactor-1 of the level below, as ReadStretches and
    // BuildCoarserLevels index them.
    std::vector<uint64_t> sizes{finestBlock};
    // The second level is kept even when the finest already has few blocks, because it holds the
    // sums the finest lacks.
    while (sizes.size() < 2 || BlocksFor(samples, sizes.back()) > HistorySummary::kLevelFactor)
        sizes.push_back(sizes.back() * HistorySummary::kLevelFactor);
    return sizes;
}

// Adds the keys of `channels` columns from column `first` on of `count` records, `length` bytes
// apart, to the columns' lowest and highest keys and, when given, their sums.
void AddKeysOneByOne(const uint8_t* bytes, int64_t count, size_t length, int first, int channels, uint16_t bias,
                     int16_t* low, int16_t* high, int64_t* sum) {
    for (int64_t r = 0; r < count; ++r, bytes += length) {
        for (int c = first; c < channels; ++c) {
            uint16_t raw;
            std::memcpy(&raw, bytes + 2 * c, 2);  // files and host are little-endian
            // XOR with the bias maps the raw value to a key whose signed order matches the raw
            // order of the shape.
            const int16_t key = int16_t(raw ^ bias);
            low[c] = std::min(low[c], key);
            high[c] = std::max(high[c], key);
            if (sum) sum[c] += key;
        }
    }
}

#if defined(__SSE2__)
// The same for eight columns at once, from column `first` on.
void AddKeysEightAtOnce(const uint8_t* bytes, int64_t count, size_t length, int first, uint16_t bias, int16_t* low,
                        int16_t* high, int64_t* sum) {
    const __m128i flip = _mm_set1_epi16(int16_t(bias));
    // Loaded once and stored back after all records, so the extremes carry across the
    // 32,768-record chunks.
    __m128i lowest = _mm_loadu_si128(reinterpret_cast<const __m128i*>(low + first));
    __m128i highest = _mm_loadu_si128(reinterpret_cast<const __m128i*>(high + first));
    // The 16-byte loads below cover columns first to first+7, which lie inside the record because
    // Build caps channels at RecordLength()/2.
    const uint8_t* at = bytes + 2 * first;
    for (int64_t r = 0; r < count;) {
        // 32-bit lanes hold the sums of up to 32,768 keys.
        const int64_t end = std::min<int64_t>(count, r + 32768);
        __m128i sumLow = _mm_setzero_si128(), sumHigh = _mm_setzero_si128();
        for (; r < end; ++r, at += length) {
            const __m128i key = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), flip);
            lowest = _mm_min_epi16(lowest, key);
            highest = _mm_max_epi16(highest, key);
            if (sum) {
                // Unpacking a key with itself puts it in the top half of a 32-bit lane, and the
                // arithmetic shift by 16 sign-extends it: sumLow gathers columns first to first+3,
                // sumHigh first+4 to first+7.
                sumLow = _mm_add_epi32(sumLow, _mm_srai_epi32(_mm_unpacklo_epi16(key, key), 16));
                sumHigh = _mm_add_epi32(sumHigh, _mm_srai_epi32(_mm_unpackhi_epi16(key, key), 16));
            }
        }
        if (sum) {
            alignas(16) int32_t lanes[8];
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sumLow);
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 4), sumHigh);
            // Each chunk's lane sums go into the 64-bit sums before the next chunk restarts its
            // lanes at zero.
            for (int i = 0; i < 8; ++i) sum[first + i] += lanes[i];
        }
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(low + first), lowest);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(high + first), highest);
}
#endif

// Takes the lower of each of `channels` lowest keys and the higher of each highest key of a block.
void CombineKeys(const int16_t* blockLow, const int16_t* blockHigh, int channels, int16_t* low, int16_t* high) {
    int c = 0;
#if defined(__SSE2__)
    // Eight columns per step; the loop after the block takes the rest, or all of them without
    // SSE2.
    for (; c + 8 <= channels; c += 8) {
        auto load = [](const int16_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(low + c), _mm_min_epi16(load(low + c), load(blockLow + c)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(high + c), _mm_max_epi16(load(high + c), load(blockHigh + c)));
    }
#endif
    for (; c < channels; ++c) {
        low[c] = std::min(low[c], blockLow[c]);
        high[c] = std::max(high[c], blockHigh[c]);
    }
}

// Adds `count` records of `length` bytes (one after another) to the channels' lowest and highest
// keys and, when given, their sums.
void AddRecordKeys(const uint8_t* bytes, int64_t count, size_t length, int channels, uint16_t bias, int16_t* low,
                   int16_t* high, int64_t* sum) {
    int first = 0;
#if defined(__SSE2__)
    // Whole groups of eight columns; AddKeysOneByOne takes the columns left over.
    for (; first + 8 <= channels; first += 8) AddKeysEightAtOnce(bytes, count, length, first, bias, low, high, sum);
#endif
    if (first < channels) AddKeysOneByOne(bytes, count, length, first, channels, bias, low, high, sum);
}

constexpr size_t kRawValues = 65'536;

// Adds the values of `channels` columns of `count` records, `length` bytes apart, looked up in a
// table of channel × raw value, to the channels' sums.
void AddTableValues(const uint8_t* bytes, int64_t count, size_t length, int channels, const double* table,
                    double* sums) {
    for (int64_t r = 0; r < count; ++r, bytes += length)
        for (int c = 0; c < channels; ++c) {
            uint16_t raw;
            std::memcpy(&raw, bytes + 2 * c, 2);
            // Indexed by the raw bits as unsigned: raw 0xFFFF looks up entry 65535, which
            // ValueTable filled with value(c, -1), the same value AddValues would ask for.
            sums[c] += table[size_t(c) * kRawValues + raw];
        }
}

// The same, asking the value function.
void AddValues(const uint8_t* bytes, int64_t count, size_t length, int channels,
               const HistorySummary::ValueOf& value, double* sums) {
    for (int64_t r = 0; r < count; ++r, bytes += length)
        for (int c = 0; c < channels; ++c) {
            int16_t raw;
            std::memcpy(&raw, bytes + 2 * c, 2);
            sums[c] += value(c, raw);
        }
}

}  // namespace

struct HistorySummary::Accumulator {
    // With withSums false the sum arrays are still zeroed but callers leave them alone.
    explicit Accumulator(bool withSums) : sums(withSums) {
        low.fill(kNoLow);
        high.fill(kNoHigh);
        sum.fill(0);
        valueSum.fill(0);
    }
    std::array<int16_t, kMaxSummaryChannels> low;
    std::array<int16_t, kMaxSummaryChannels> high;
    std::array<int64_t, kMaxSummaryChannels> sum;
    std::array<double, kMaxSummaryChannels> valueSum;
    bool sums;
    // Once set, AddRecords and AddBlocks add nothing more, so a damaged range costs no further
    // reads.
    bool damaged = false;
};

HistorySummary::HistorySummary(const HistoryStore& store, Shape shape) : store_(&store), shape_(shape) {}

std::unique_ptr<HistorySummary> HistorySummary::Build(const HistoryStore& store, Shape shape,
                                                      const std::atomic<bool>* cancel,
                                                      std::atomic<uint64_t>* samplesDone) {
    // Capping at RecordLength()/2 keeps every column, and each eight-column load, inside a record.
    shape.channels = std::min({shape.channels, kMaxSummaryChannels, int(store.RecordLength() / 2)});
    // A store without a history part or without samples gets no summary rather than an empty one.
    if (shape.channels <= 0 || !store.HasHistoryPart() || store.FirstSample() < 0 || store.LastSample() < store.FirstSample())
        return nullptr;
    std::unique_ptr<HistorySummary> summary(new HistorySummary(store, shape));
    summary->base_ = SampleNumber(store.FirstSample());
    // Counts every number of the store's range, those in no stretch too, so a block index is
    // simply (n - base_) / block size.
    summary->samples_ = uint64_t(store.LastSample()) - uint64_t(store.FirstSample()) + 1;
    summary->stretches_ = store.StoredStretches();
    summary->stretches_.shrink_to_fit();  // counted by size below

    // The finest block that keeps the summary within its share of the history part.
    const uint64_t budget = std::max<uint64_t>(store.HistoryPartBytes() / 32, kSmallestBudget);
    // The parts whose size does not depend on the block size.
    const uint64_t fixed = sizeof(HistorySummary) + summary->stretches_.size() * sizeof(StoredStretch);
    // Per block and channel: the extremes, and above the finest level the sums.
    const uint64_t summed = shape.value ? 20 : 12;
    // Estimates the summary's bytes for a given finest block, level by level as ReadStretches
    // allocates them.
    auto bytesFor = [&](uint64_t finestBlock) {
        uint64_t bytes = fixed;
        bool finest = true;
        for (uint64_t size : LevelBlockSizes(summary->samples_, finestBlock)) {
            const uint64_t blocks = BlocksFor(summary->samples_, size);
            // The finest level stores two 2-byte extremes per channel, coarser ones also the sums,
            // plus one damaged flag per block: 1000 finest blocks of 4 channels take 1000 × (16 +
            // 1) = 17,000 bytes.
            bytes += sizeof(Level) + blocks * (uint64_t(shape.channels) * (finest ? 4 : summed) + 1);
            finest = false;
        }
        return bytes;
    };
    uint64_t finestBlock = kFinestBlock;
    // Doubling stops once the summary fits, once one finest block covers all samples, or at
    // kLargestFinestBlock.
    while (bytesFor(finestBlock) > budget && finestBlock < summary->samples_ && finestBlock < kLargestFinestBlock)
        finestBlock *= 2;
    if (bytesFor(finestBlock) > budget) return nullptr;

    // A cancelled or failed read drops the partly built summary.
    if (!summary->ReadStretches(finestBlock, cancel, samplesDone)) return nullptr;
    summary->BuildCoarserLevels();
    return summary;
}

size_t HistorySummary::MemoryBytes() const {
    // Capacities, not sizes, because that is what the vectors hold; the damaged flags count one
    // byte per element.
    size_t bytes = sizeof(*this) + stretches_.capacity() * sizeof(StoredStretch) + levels_.capacity() * sizeof(Level);
    for (const Level& level : levels_)
        bytes += (level.low.capacity() + level.high.capacity()) * sizeof(int16_t) + level.sum.capacity() * sizeof(int64_t) +
                 level.valueSum.capacity() * sizeof(double) + level.damaged.capacity();
    return bytes;
}

// ---- Building -----------------------------------------------------------------------------------

std::vector<double> HistorySummary::ValueTable() const {
    std::vector<double> table;
    // Worth its 512 KB per channel only where there are more records than raw values to look up;
    // shorter histories ask the value function as they read.
    uint64_t stored = 0;
    // Counts only numbers that have a record, i.e. what ReadStretches will actually look up.
    for (const StoredStretch& stretch : stretches_) stored += uint64_t(stretch.last) - stretch.first + 1;
    // An empty table tells ReadStretches to ask the value function record by record.
    if (!shape_.value || stored < kRawValues) return table;
    table.resize(size_t(shape_.channels) * kRawValues);
    for (int c = 0; c < shape_.channels; ++c)
        for (size_t raw = 0; raw < kRawValues; ++raw)
            table[size_t(c) * kRawValues + raw] = shape_.value(c, int16_t(uint16_t(raw)));
    return table;
}

bool HistorySummary::ReadStretches(uint64_t finestBlock, const std::atomic<bool>* cancel,
                                   std::atomic<uint64_t>* samplesDone) {
    const size_t channels = size_t(shape_.channels);
    // All levels are allocated here; BuildCoarserLevels only fills them.
    for (uint64_t size : LevelBlockSizes(samples_, finestBlock)) {
        Level level;
        level.blockSamples = size;
        level.blocks = BlocksFor(samples_, size);
        level.low.assign(level.blocks * channels, kNoLow);
        level.high.assign(level.blocks * channels, kNoHigh);
        if (!levels_.empty()) level.sum.assign(level.blocks * channels, 0);
        if (!levels_.empty() && shape_.value) level.valueSum.assign(level.blocks * channels, 0.0);
        level.damaged.assign(level.blocks, 0);
        levels_.push_back(std::move(level));
    }
    // The references are taken only after every push_back, since growing levels_ could move its
    // elements.
    Level& finest = levels_[0];
    // The next level's sums are taken in the same pass: the finest level keeps none.
    Level& summed = levels_[1];
    const size_t length = store_->RecordLength();
    const uint16_t bias = KeyBias();
    const std::vector<double> values = ValueTable();
    uint64_t done = 0;
    for (const StoredStretch& stretch : stretches_) {
        const HistorySegment& segment = *stretch.segment;
        for (uint64_t n = stretch.first; n <= stretch.last;) {
            if (cancel && cancel->load(std::memory_order_relaxed)) return false;
            // With base_ 100 and finestBlock 64, n = 230 lies in block (230-100)/64 = 2, whose
            // last number is 100 + 3×64 - 1 = 291.
            const uint64_t block = (n - base_) / finestBlock;
            const uint64_t blockLast = base_ + (block + 1) * finestBlock - 1;
            // A read never crosses a finest block, so its keys all go into one block's extremes.
            const int64_t wanted = int64_t(std::min<uint64_t>(stretch.last, blockLast) - n + 1);
            // RecordsFrom can give fewer records than wanted, at a page end; the loop then carries
            // on from n plus what it got.
            const RecordSpan span = store_->RecordsFrom(segment, int64_t(n - segment.firstSample), wanted);
            if (span.count == 0) {
                // Records lie further into the file as their index grows: none after this one can
                // be read either.
                for (uint64_t b = block; b <= (stretch.last - base_) / finestBlock; ++b) finest.damaged[b] = 1;
                // Leaves only this stretch: the next stretch's records are tried as usual.
                break;
            }
            AddRecordKeys(span.bytes, span.count, length, shape_.channels, bias, &finest.low[block * channels],
                          &finest.high[block * channels], &summed.sum[block / kLevelFactor * channels]);
            double* valueSums = shape_.value ? &summed.valueSum[block / kLevelFactor * channels] : nullptr;
            // The table when ValueTable made one, else the value function; neither when the shape
            // has no value function.
            if (!values.empty())
                AddTableValues(span.bytes, span.count, length, shape_.channels, values.data(), valueSums);
            else if (valueSums)
                AddValues(span.bytes, span.count, length, shape_.channels, shape_.value, valueSums);
            n += uint64_t(span.count);
            done += uint64_t(span.count);
            // Reports records read so far, not sample numbers passed.
            if (samplesDone) samplesDone->store(done, std::memory_order_relaxed);
        }
    }
    return true;
}

void HistorySummary::BuildCoarserLevels() {
    const size_t channels = size_t(shape_.channels);
    // Rising order, so each level is built from a finer one that is already complete.
    for (size_t l = 1; l < levels_.size(); ++l) {
        const Level& fine = levels_[l - 1];
        Level& coarse = levels_[l];
        for (uint64_t j = 0; j < coarse.blocks; ++j) {
            // The last coarse block may cover fewer than kLevelFactor fine blocks.
            const uint64_t end = std::min<uint64_t>((j + 1) * kLevelFactor, fine.blocks);
            for (uint64_t i = j * kLevelFactor; i < end; ++i) {
                coarse.damaged[j] |= fine.damaged[i];
                CombineKeys(&fine.low[i * channels], &fine.high[i * channels], shape_.channels, &coarse.low[j * channels],
                            &coarse.high[j * channels]);
                // The level above the finest has its sums from the pass over the records.
                if (l >= 2) {
                    // Level 1 got its sums in ReadStretches; adding here again would count them
                    // twice.
                    for (size_t c = 0; c < channels; ++c) coarse.sum[j * channels + c] += fine.sum[i * channels + c];
                    if (!coarse.valueSum.empty())
                        for (size_t c = 0; c < channels; ++c)
                            coarse.valueSum[j * channels + c] += fine.valueSum[i * channels + c];
                }
            }
        }
    }
}

// ---- Queries ------------------------------------------------------------------------------------

void HistorySummary::AddRecords(uint64_t from, uint64_t to, Accumulator& into) const {
    // from and to are offsets from base_, the range half-open.
    if (from >= to || into.damaged) return;
    const uint64_t first = base_ + from, last = base_ + to - 1;
    // Finds the first stretch ending at or after first; this needs the stretches by rising number
    // and without overlap.
    auto stretch = std::partition_point(stretches_.begin(), stretches_.end(),
                                        [first](const StoredStretch& s) { return s.last < first; });
    const size_t length = store_->RecordLength();
    // Numbers between stretches have no record and add nothing.
    for (; stretch != stretches_.end() && stretch->first <= last; ++stretch) {
        const HistorySegment& segment = *stretch->segment;
        const uint64_t end = std::min<uint64_t>(stretch->last, last);
        for (uint64_t n = std::max<uint64_t>(stretch->first, first); n <= end;) {
            const RecordSpan span =
                store_->RecordsFrom(segment, int64_t(n - segment.firstSample), int64_t(end - n + 1));
            if (span.count == 0) {
                // A record that cannot be read makes the whole answer damaged.
                into.damaged = true;
                return;
            }
            AddRecordKeys(span.bytes, span.count, length, shape_.channels, KeyBias(), into.low.data(), into.high.data(),
                          into.sums ? into.sum.data() : nullptr);
            // The value function, not a table: these reads are only the partial ends of a range.
            if (into.sums && shape_.value)
                AddValues(span.bytes, span.count, length, shape_.channels, shape_.value, into.valueSum.data());
            n += uint64_t(span.count);
        }
    }
}

void HistorySummary::AddBlocks(int level, uint64_t first, uint64_t end, Accumulator& into) const {
    if (first >= end || into.damaged) return;
    if (level + 1 < Levels()) {
        // The whole blocks of the next level inside [first, end), and what is left on either side.
        const uint64_t up = (first + kLevelFactor - 1) / kLevelFactor, down = end / kLevelFactor;
        // Only when at least one whole block of the next level fits does climbing save work;
        // otherwise the blocks are taken here one by one.
        if (up < down) {
            AddBlocks(level, first, up * kLevelFactor, into);
            AddBlocks(level + 1, up, down, into);
            AddBlocks(level, down * kLevelFactor, end, into);
            return;
        }
    }
    const Level& l = levels_[size_t(level)];
    const size_t channels = size_t(shape_.channels);
    for (uint64_t j = first; j < end; ++j) {
        if (l.damaged[j]) {
            into.damaged = true;
            return;
        }
        CombineKeys(&l.low[j * channels], &l.high[j * channels], shape_.channels, into.low.data(), into.high.data());
        // Sums are asked for only from level 1 up (Totals starts there), so l.sum is never the
        // empty finest one here.
        if (into.sums) {
            for (size_t c = 0; c < channels; ++c) into.sum[c] += l.sum[j * channels + c];
            if (!l.valueSum.empty())
                for (size_t c = 0; c < channels; ++c) into.valueSum[c] += l.valueSum[j * channels + c];
        }
    }
}

RangeStatus HistorySummary::Query(SampleNumber first, SampleNumber last, int fromLevel, Accumulator& into) const {
    const uint64_t storeEnd = uint64_t(base_) + samples_;
    // A range wholly outside the store, or reversed, adds nothing.
    if (last < first || last < base_ || first >= storeEnd) return RangeStatus::Empty;
    const uint64_t from = std::max<uint64_t>(first, base_) - base_;
    const uint64_t to = std::min<uint64_t>(uint64_t(last) + 1, storeEnd) - base_;
    // The partial blocks at both ends from the file, the whole ones from the levels.
    const uint64_t block = levels_[size_t(fromLevel)].blockSamples;
    // With blocks of 64, from 10 and to 200: records 10–63 come from the file, blocks 1–2 (64–191)
    // from the level, records 192–199 from the file; with to 50, all of 10–49 come from the file.
    const uint64_t headEnd = std::min((from + block - 1) / block * block, to);
    const uint64_t tailStart = std::max(to / block * block, headEnd);
    AddRecords(from, headEnd, into);
    AddBlocks(fromLevel, headEnd / block, tailStart / block, into);
    AddRecords(tailStart, to, into);
    if (into.damaged) return RangeStatus::Damaged;
    // low[0] ≤ high[0] only once some record added a key, so a range lying only in gaps between
    // stretches answers Empty.
    return into.low[0] <= into.high[0] ? RangeStatus::Complete : RangeStatus::Empty;
}

RangeStatus HistorySummary::Extremes(SampleNumber first, SampleNumber last, std::span<RawExtremes> out) const {
    Accumulator into(false);
    // Extremes alone, so the finest level serves and no sums are kept.
    const RangeStatus status = Query(first, last, 0, into);
    if (status != RangeStatus::Complete) return status;
    const size_t channels = std::min(out.size(), size_t(shape_.channels));
    for (size_t c = 0; c < channels; ++c)
        out[c] = RawExtremes{int16_t(uint16_t(into.low[c]) ^ KeyBias()), int16_t(uint16_t(into.high[c]) ^ KeyBias())};
    return status;
}

RangeStatus HistorySummary::Totals(SampleNumber first, SampleNumber last, std::span<RawTotals> out,
                                   uint64_t& samples) const {
    samples = 0;
    Accumulator into(true);
    // The finest level keeps no sums.
    const RangeStatus status = Query(first, last, 1, into);
    if (status != RangeStatus::Complete) return status;
    // Only numbers that have a record, so gaps between stretches do not inflate the count.
    samples = StoredSamples(first, last);
    // A key is the unsigned value less 32768.
    const int64_t keyOffset = shape_.order == RawOrder::Unsigned ? 32768 : 0;
    const size_t channels = std::min(out.size(), size_t(shape_.channels));
    for (size_t c = 0; c < channels; ++c)
        out[c] = RawTotals{int16_t(uint16_t(into.low[c]) ^ KeyBias()), int16_t(uint16_t(into.high[c]) ^ KeyBias()),
                           into.sum[c] + keyOffset * int64_t(samples), into.valueSum[c]};
    return status;
}

uint64_t HistorySummary::StoredSamples(SampleNumber first, SampleNumber last) const {
    uint64_t count = 0;
    if (last < first) return count;
    // The same stretch search as AddRecords.
    auto stretch = std::partition_point(stretches_.begin(), stretches_.end(),
                                        [first](const StoredStretch& s) { return s.last < first; });
    for (; stretch != stretches_.end() && stretch->first <= last; ++stretch)
        count += uint64_t(std::min(stretch->last, last)) - std::max(stretch->first, first) + 1;
    return count;
}

}  // namespace qrb
