#include "model/SpanSummary.h"

#include "model/HistorySummary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace qrb {

void ValueSummary::Add(double value, uint64_t times) {
    // A value that is no number has no place among the others.
    if (std::isnan(value) || times == 0) return;
    min = std::min(min, value);
    max = std::max(max, value);
    sum += value * double(times);
    count += times;
}

void ValueSummary::Merge(const ValueSummary& other) {
    if (other.Empty()) return;
    min = std::min(min, other.min);
    max = std::max(max, other.max);
    sum += other.sum;
    count += other.count;
}

double TableValueDecoder::operator()(int16_t raw) const {
    double value = 0;
    recording_.DecodeRaw(channel_, raw, !log_, &value, nullptr);
    return log_ ? std::pow(10.0, value) : value;
}

namespace {

// Below this many samples each value is decoded as it is read; above it the raw values are
// counted first (a channel's 65,536 counters cost about as much as decoding this many samples).
constexpr uint64_t kCountingFrom = 65'536;
constexpr uint64_t kRecordsBetweenCancelChecks = 65'536;
constexpr size_t kRawValues = 65'536;

// Column c of a record of which `readable` bytes lie inside the file.
inline bool ReadColumn(const uint8_t* record, size_t readable, int c, int16_t& raw) {
    const size_t at = size_t(c) * 2;
    if (at + 2 > readable) return false;
    std::memcpy(&raw, record + at, 2);  // files and host are little-endian
    return true;
}

// Calls take(record, readable) for the record of every sample in [first, last] in the order of
// their numbers, segment by segment; `readable` is how many of its bytes lie inside the file (0
// past its end). False when cancelled.
template <typename Take>
bool ForEachRecord(const HistoryStore& store, SampleNumber first, SampleNumber last, const std::atomic<bool>* cancel,
                   Take take) {
    if (store.FirstSample() < 0 || store.LastSample() < 0) return true;
    first = std::max(first, SampleNumber(store.FirstSample()));
    last = std::min(last, SampleNumber(store.LastSample()));
    const size_t length = store.RecordLength();
    uint64_t sinceCheck = 0;
    // Oldest first, so that sums add in the order of the samples wherever the segments split them
    // (linked files give the same sums as one file holding their samples).
    for (auto run = store.runs.rbegin(); run != store.runs.rend(); ++run) {
        const SampleNumber low = std::max(first, run->visibleFirst), high = std::min(last, run->visibleLast);
        if (low > high) continue;  // also a run that shows nothing (its first above its last)
        for (auto member = run->members.rbegin(); member != run->members.rend(); ++member) {
            const HistorySegment& s = store.segments[size_t(*member)];
            const SampleNumber a = std::max(low, s.firstSample), b = std::min(high, s.lastSample);
            if (a > b) continue;
            const HistorySource source = store.SourceOf(s);
            if (!source.container) continue;
            const ByteReader file = source.container->FileBytes();
            for (int64_t k = int64_t(a) - s.firstSample; k <= int64_t(b) - s.firstSample; ++k) {
                uint64_t offset;
                if (!store.RecordOffset(s, k, offset)) break;  // no record of this segment can exist
                if (offset < file.size()) take(file.data() + offset, size_t(std::min<uint64_t>(length, file.size() - offset)));
                if (++sinceCheck == kRecordsBetweenCancelChecks) {
                    sinceCheck = 0;
                    if (cancel && cancel->load(std::memory_order_relaxed)) return false;
                }
            }
        }
    }
    return true;
}

}  // namespace

bool SampleWalk::Summarize(const Recording& recording, std::span<const int> channels, SampleNumber first,
                           SampleNumber last, std::span<ValueSummary> summaries, const std::atomic<bool>* cancel) const {
    const size_t count = std::min(channels.size(), summaries.size());
    std::vector<int> walked;
    std::vector<TableValueDecoder> decoders;
    for (size_t i = 0; i < count; ++i) {
        // A channel the table cannot have gets no value.
        if (channels[i] < 0 || channels[i] >= kMaxChannels) continue;
        walked.push_back(int(i));
        decoders.emplace_back(recording, channels[i]);
    }
    if (first > last || walked.empty()) return true;
    const HistoryStore& store = recording.history;
    if (uint64_t(last) - first + 1 < kCountingFrom) {
        return ForEachRecord(store, first, last, cancel, [&](const uint8_t* record, size_t readable) {
            int16_t raw;
            for (size_t j = 0; j < walked.size(); ++j)
                if (ReadColumn(record, readable, channels[size_t(walked[j])], raw))
                    summaries[size_t(walked[j])].Add(decoders[j](raw));
        });
    }
    std::vector<uint32_t> counters(walked.size() * kRawValues);
    const bool done = ForEachRecord(store, first, last, cancel, [&](const uint8_t* record, size_t readable) {
        int16_t raw;
        uint32_t* counted = counters.data();
        for (size_t j = 0; j < walked.size(); ++j, counted += kRawValues)
            if (ReadColumn(record, readable, channels[size_t(walked[j])], raw)) ++counted[uint16_t(raw)];
    });
    for (size_t j = 0; j < walked.size(); ++j) {
        const uint32_t* counted = counters.data() + j * kRawValues;
        ValueSummary& summary = summaries[size_t(walked[j])];
        for (size_t raw = 0; raw < kRawValues; ++raw)
            if (counted[raw]) summary.Add(decoders[j](int16_t(uint16_t(raw))), counted[raw]);
    }
    return done;
}

bool PyramidOrWalk::Summarize(const Recording& recording, std::span<const int> channels, SampleNumber first,
                              SampleNumber last, std::span<ValueSummary> summaries,
                              const std::atomic<bool>* cancel) const {
    const HistorySummary* pyramid = recording.summary.Ready();
    const size_t count = std::min(channels.size(), summaries.size());
    if (!pyramid || !pyramid->HasValueSums() || first > last || count == 0)
        return SampleWalk().Summarize(recording, channels, first, last, summaries, cancel);
    std::vector<RawTotals> totals(size_t(pyramid->Channels()));
    uint64_t samples = 0;
    const RangeStatus status = pyramid->Totals(first, last, totals, samples);
    if (status == RangeStatus::Empty) return true;
    if (status == RangeStatus::Damaged)
        return SampleWalk().Summarize(recording, channels, first, last, summaries, cancel);
    std::vector<int> walked;
    std::vector<size_t> walkedAt;
    for (size_t i = 0; i < count; ++i) {
        const int channel = channels[i];
        if (channel < 0 || channel >= pyramid->Channels()) {
            walked.push_back(channel);  // the walk knows what the table has there
            walkedAt.push_back(i);
            continue;
        }
        const RawTotals& t = totals[size_t(channel)];
        const TableValueDecoder decode(recording, channel);
        const double atLow = decode(t.low), atHigh = decode(t.high);
        ValueSummary span;
        span.min = std::min(atLow, atHigh);
        span.max = std::max(atLow, atHigh);
        span.sum = t.valueSum;
        span.count = samples;
        summaries[i].Merge(span);
    }
    if (walked.empty()) return true;
    std::vector<ValueSummary> walkedSummaries(walked.size());
    const bool done = SampleWalk().Summarize(recording, walked, first, last, walkedSummaries, cancel);
    for (size_t j = 0; j < walked.size(); ++j) summaries[walkedAt[j]].Merge(walkedSummaries[j]);
    return done;
}

}  // namespace qrb
