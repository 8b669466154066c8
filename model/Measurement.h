#pragma once
// What two measuring cursors A and B tell about a recording: both times (A the earlier), each
// channel's value at A and at B and their difference, and the minimum, maximum and mean of every
// sample from A to B, both included. The samples from A to B are the data table's rows for the
// range [A, B] at step 1; a value at a cursor is the one the readout shows at its time. Values are
// the table's: a log channel's 10 raised to its value. The measurement panel and qrbtool measure
// both show it.
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/Recording.h"
#include "model/RowSet.h"
#include "model/SpanSummary.h"

namespace qrb {

struct ChannelMeasurement {
    int channel = 0;
    std::optional<double> atA;  // none where the value cannot be read (a time in no run)
    std::optional<double> atB;
    ValueSummary span;          // empty until summarized, or when no sample could be read

    std::optional<double> Difference() const;
};

struct Measurement {
    int64_t a = 0;  // a <= b
    int64_t b = 0;
    RowSet samples;  // the samples from a to b (rowCount 0 when none)
    std::vector<ChannelMeasurement> channels;
    bool summarized = false;

    int64_t Seconds() const { return b - a; }
    // How many sample numbers lie from the first to the last sample.
    uint64_t SampleCount() const { return samples.rowCount > 0 ? uint64_t(samples.rowCount) : 0; }
};

// The cursors' part of a measurement of `channels` at times a and b (swapped when b is before a);
// the spans are left to SummarizeMeasurement.
Measurement MeasureAtCursors(const Recording& recording, int64_t a, int64_t b, std::span<const int> channels);
// Fills every channel's span from the summarizer. False when cancelled (the measurement stays
// unsummarized).
bool SummarizeMeasurement(const Recording& recording, Measurement& measurement, const SpanSummarizer& summarizer,
                          const std::atomic<bool>* cancel = nullptr);
// Both at once, with the walk over every sample.
Measurement Measure(const Recording& recording, int64_t a, int64_t b, std::span<const int> channels);

// A channel's measurement as the data table writes its values: the channel's decimals, or the
// exponent form for a log channel; kUndecodableText where there is no value.
struct MeasurementTexts {
    std::string atA, atB, difference, min, max, mean;
};
MeasurementTexts TextsOf(const Recording& recording, const ChannelMeasurement& measurement);
// One value as the table writes the channel's values.
std::string ChannelValueText(const Recording& recording, int channel, std::optional<double> value);

}  // namespace qrb
