/*
 * Measures channels between two cursor times. MeasureAtCursors puts the times in order, finds the
 * sample rows between them and reads each channel's value at both cursors. SummarizeMeasurement
 * then fills each channel's minimum, maximum and mean from a summarizer, and TextsOf formats all
 * of it as the data table does. Measure runs both steps with no cancel flag; a caller that needs
 * cancelling calls the two itself, and the spans stay empty until the second succeeds.
 */
#include "model/Measurement.h"

#include <utility>

#include "model/TableCells.h"

namespace qrb {

namespace {

// No value for a channel outside 0..kMaxChannels-1 or a place with no segment; a log channel reads
// as 10 raised to its decoded exponent.
std::optional<double> ValueAt(const Recording& recording, int channel, const SamplePlace& place) {
    double value = 0;
    if (channel < 0 || channel >= kMaxChannels || !place.segment) return std::nullopt;
    const bool read = recording.channels[channel].logScale
                          ? recording.DecodeLogAtPlace(channel, place, &value, nullptr, nullptr)
                          : recording.DecodeAtPlace(channel, place, &value, nullptr);
    return read ? std::optional<double>(value) : std::nullopt;
}

// A time in no run gives an empty place, which ValueAt's segment check turns into no value.
SamplePlace PlaceOf(const Recording& recording, int64_t t) {
    SamplePlace place;
    if (!recording.history.PlaceOfTime(t, place)) return {};
    return place;
}

}  // namespace

// B minus A, so a rise gives a positive result: 20.5 at A and 23.0 at B give 2.5.
std::optional<double> ChannelMeasurement::Difference() const {
    if (!atA || !atB) return std::nullopt;
    return *atB - *atA;
}

Measurement MeasureAtCursors(const Recording& recording, int64_t a, int64_t b, std::span<const int> channels) {
    Measurement m;
    // Both the row range and the cursor values below rely on a <= b.
    if (b < a) std::swap(a, b);
    m.a = a;
    m.b = b;
    m.samples.SetTimeRange(recording.history, a, b);
    m.samples.Compute(recording.history);
    const SamplePlace atA = PlaceOf(recording, a), atB = PlaceOf(recording, b);
    // The span starts empty; only SummarizeMeasurement fills it.
    for (int c : channels) m.channels.push_back({c, ValueAt(recording, c, atA), ValueAt(recording, c, atB), {}});
    return m;
}

bool SummarizeMeasurement(const Recording& recording, Measurement& m, const SpanSummarizer& summarizer,
                          const std::atomic<bool>* cancel) {
    std::vector<int> channels;
    std::vector<ValueSummary> spans(m.channels.size());
    // Same order as m.channels, so spans[i] belongs to m.channels[i] below.
    for (const ChannelMeasurement& c : m.channels) channels.push_back(c.channel);
    // With no samples the summarizer is skipped, and the measurement is still marked summarized
    // with empty spans.
    if (m.SampleCount() > 0 &&
        !summarizer.Summarize(recording, channels, SampleNumber(m.samples.firstSample),
                              SampleNumber(m.samples.lastSample), spans, cancel))
        return false;
    for (size_t i = 0; i < spans.size(); ++i) m.channels[i].span = spans[i];
    m.summarized = true;
    return true;
}

Measurement Measure(const Recording& recording, int64_t a, int64_t b, std::span<const int> channels) {
    Measurement m = MeasureAtCursors(recording, a, b, channels);
    // Without a cancel flag the summarizer is taken not to stop, so the result is ignored.
    SummarizeMeasurement(recording, m, SampleWalk());
    return m;
}

std::string ChannelValueText(const Recording& recording, int channel, std::optional<double> value) {
    if (!value || channel < 0 || channel >= kMaxChannels) return kUndecodableText;
    const ChannelInfo& info = recording.channels[channel];
    return info.logScale ? FormatExponential(*value) : FormatChannelValue(*value, info);
}

MeasurementTexts TextsOf(const Recording& recording, const ChannelMeasurement& m) {
    auto text = [&](std::optional<double> value) { return ChannelValueText(recording, m.channel, value); };
    // An empty span shows kUndecodableText for its minimum, maximum and mean rather than zeros.
    const bool any = !m.span.Empty();
    return {text(m.atA),
            text(m.atB),
            text(m.Difference()),
            text(any ? std::optional(m.span.min) : std::nullopt),
            text(any ? std::optional(m.span.max) : std::nullopt),
            text(any ? std::optional(m.span.Mean()) : std::nullopt)};
}

}  // namespace qrb
