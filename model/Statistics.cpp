#include "model/Statistics.h"

#include <algorithm>
#include <cmath>

#include "model/TableCells.h"

namespace qrb {

namespace {

// Truncates toward zero into 64 bits, saturating far beyond any time a recording holds.
int64_t TruncatedSeconds(double x) {
    constexpr double kFar = 9.0e18;
    if (std::isnan(x)) return 0;
    return x >= kFar ? int64_t(kFar) : x <= -kFar ? -int64_t(kFar) : int64_t(x);
}

// Times are held within ±10^15 seconds (some 30 million years), so spans and grid times can
// never overflow, whatever a caller asks.
int64_t HeldTime(int64_t t) {
    constexpr int64_t kFarthest = 1'000'000'000'000'000;
    return std::clamp(t, -kFarthest, kFarthest);
}

// A value passes through single precision on its way to the text. A log channel's value is an
// exponent, shown as the table shows it: 10 raised to it.
std::string ValueText(double value, const ChannelInfo& channel) {
    const double shown = double(float(value));
    return channel.logScale ? FormatExponential(std::pow(10.0, shown)) : FormatChannelValue(shown, channel);
}

}  // namespace

StatisticsRun::StatisticsRun(const Recording& recording, int64_t start, int64_t end, Channels channels)
    : recording_(recording),
      start_(HeldTime(start)),
      end_(HeldTime(end)),
      interval_(recording.history.Interval()),
      usable_(interval_ > 0 && std::isfinite(interval_)),
      time_(start_) {
    int count = recording.UsedChannels();
    for (int i = 0; i < count; ++i)
        if (channels == Channels::All || recording.channels[i].shown) results_.push_back({i});
}

bool StatisticsRun::Advance(uint64_t steps) {
    for (uint64_t taken = 0; taken < steps && !Done(); ++taken) TakeStep();
    return Done();
}

void StatisticsRun::TakeStep() {
    // Every channel reads the same record: it is looked up once per step.
    SamplePlace place;
    if (recording_.history.PlaceOfTime(time_, place)) {
        for (ChannelStatistics& c : results_) {
            double v = 0;  // a record that cannot be decoded counts as 0
            if (!recording_.DecodeAtPlace(c.channel, place, &v, nullptr)) v = 0;
            c.sum += v;
            if (v > c.peak) c.peak = v;
            if (v < c.valley) c.valley = v;
        }
    } else {
        ++stepsInNoRun_;
    }
    ++step_;
    // Each step is placed from the start, so the truncation never accumulates.
    time_ = start_ + TruncatedSeconds(double(step_) * interval_);
}

int StatisticsRun::Progress() const {
    int64_t span = end_ - start_;
    if (span <= 0 || Done()) return 100;
    return int(std::clamp<int64_t>((time_ - start_) * 100 / span, 0, 100));
}

int64_t StatisticsRun::AverageDivisor() const {
    if (!usable_) return 0;
    return TruncatedSeconds(double(end_ - start_) / interval_) + 1;
}

int64_t StatisticsRun::SampleDivisor() const {
    const int64_t divisor = AverageDivisor() - int64_t(std::min<uint64_t>(stepsInNoRun_, INT64_MAX));
    return divisor >= 1 ? divisor : int64_t(StepsWithSample());
}

std::optional<double> StatisticsRun::Average(const ChannelStatistics& channel) const {
    const int64_t divisor = SampleDivisor();
    if (StepsWithSample() == 0 || divisor < 1) return std::nullopt;
    return channel.sum / double(divisor);
}

std::vector<StatisticsRowTexts> StatisticsRun::RowTexts() const {
    std::vector<StatisticsRowTexts> rows;
    for (const ChannelStatistics& c : results_) {
        const ChannelInfo& channel = recording_.channels[c.channel];
        const std::optional<double> average = Average(c);
        if (!average) {
            rows.push_back({FieldUtf8(channel.tag), kUndecodableText, kUndecodableText, kUndecodableText});
            continue;
        }
        rows.push_back({FieldUtf8(channel.tag), ValueText(c.peak, channel), ValueText(c.valley, channel),
                        ValueText(*average, channel)});
    }
    return rows;
}

}  // namespace qrb
