/*
 * Turns a channel's raw 16-bit samples and decoded values into curve positions, readout texts and
 * time-label values. ChannelCurve is built once per channel per drawing and then answers Value,
 * RangeFraction and PlotFraction from its cached rules. The readout and label functions instead
 * decode through the Recording at a SamplePlace, which PlaceAtTime finds once so every channel is
 * read from the same record. Both paths choose the scale the same way: scale 2 only when the
 * channel is assigned to it and the second scale is enabled, else scale 1 when its mode is 1, else
 * the channel's range fraction.
 */
#include "views/curve/CurveValues.h"

#include <algorithm>
#include <cmath>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/AppSettings.h"

namespace qrb {

// The scale choice mirrors LabelValueAt; when neither branch applies, mapping_ stays RangeFraction
// and scaleLow_ and scaleHigh_ stay 0.
ChannelCurve::ChannelCurve(const Recording& recording, const CurveDisplaySettings& s, int c) : channel(c) {
    const ChannelInfo& info = recording.channels[c];
    signedFamily_ = IsSignedFamily(recording.config.deviceType);
    divisor_ = PowerOfTen(info.decimals);
    rangeLow_ = info.rangeLow;
    rangeHigh_ = info.rangeHigh;
    logScale_ = info.logScale != 0;
    // A channel on scale 2 is drawn on scale 1 while the second scale is off.
    if (s.channelScale[c] != 0 && s.scale2Enabled != 0) {
        mapping_ = s.scale2Vacuum ? Mapping::VacuumScale : Mapping::Scale;
        scaleLow_ = s.scale2Low;
        scaleHigh_ = s.scale2High;
    } else if (s.scale1Mode == 1) {
        mapping_ = s.scale1Vacuum ? Mapping::VacuumScale : Mapping::Scale;
        scaleLow_ = s.scale1Low;
        scaleHigh_ = s.scale1High;
    }
}

// Signed families store the value times ten to the decimals, e.g. raw -1234 with 2 decimals gives
// -12.34. Other families read the bits unsigned and map 0..65535 linearly onto [rangeLow_,
// rangeHigh_], e.g. 32768 on 0..100 gives about 50.0.
double ChannelCurve::Value(int16_t raw) const {
    if (signedFamily_) return double(raw) / divisor_;
    return double(uint16_t(raw)) / 65535.0 * (rangeHigh_ - rangeLow_) + rangeLow_;
}

// Unsigned families take the fraction straight from the raw bits without using the range; only the
// signed branch divides by the range width, hence the guard for an empty range.
double ChannelCurve::RangeFraction(int16_t raw) const {
    if (!signedFamily_) return double(uint16_t(raw)) / 65535.0;
    if (rangeHigh_ == rangeLow_) return 0;
    return (Value(raw) - rangeLow_) / (rangeHigh_ - rangeLow_);
}

// On a scale the value is first clamped to the channel's range (its ends in either order), then
// raised as 10^v for a log-scale channel, then taken back as log10 for a vacuum scale. Example:
// log channel value -3 on a vacuum scale of -6..0 gives 0.001, then -3, then (-3 + 6) / 6 = 0.5.
double ChannelCurve::PlotFraction(int16_t raw) const {
    double f;
    if (mapping_ == Mapping::RangeFraction) {
        f = RangeFraction(raw);
    } else {
        double v = std::clamp(Value(raw), std::min(rangeLow_, rangeHigh_), std::max(rangeLow_, rangeHigh_));
        if (logScale_) v = std::pow(10.0, v);
        if (mapping_ == Mapping::VacuumScale) v = std::log10(v);
        // Equal scale ends give NaN or an infinity here; the return below maps NaN to 0 and clamps
        // infinities to 0 or 1.
        f = (v - scaleLow_) / (scaleHigh_ - scaleLow_);
    }
    // Curves never leave the value band; a fraction without a value (empty scale) lies at its bottom.
    return std::isnan(f) ? 0.0 : std::clamp(f, 0.0, 1.0);
}

// A failed lookup returns a default place rather than whatever PlaceOfTime left in `place`.
SamplePlace PlaceAtTime(const Recording& recording, int64_t t) {
    SamplePlace place;
    if (!recording.history.PlaceOfTime(t, place)) return {};
    return place;
}

// A vacuum channel decodes its value and exponent and tests the alarm on the exponent; other
// channels test the decoded value. When decoding fails the value stays "----" and alarm stays
// false, while the name, unit and scale suffix are still written.
ReadoutEntry ReadoutEntryAt(const Recording& recording, const CurveDisplaySettings& settings, int c,
                            const SamplePlace& place, bool numberedNames, bool secondScaleShown) {
    const ChannelInfo& info = recording.channels[c];
    ReadoutEntry entry;
    // Numbered names are 1-based, e.g. channel index 0 gives "01".
    QString name = numberedNames ? QString::asprintf("%02d", c + 1) : QString::fromStdU16String(FieldText(info.tag));
    QString value = QStringLiteral("----");
    if (info.logScale) {
        double v = 0, exponent = 0;
        if (recording.DecodeLogAtPlace(c, place, &v, &exponent, nullptr)) {
            value = QString::fromStdString(FormatExponential(v));
            entry.alarm = info.InAlarm(exponent);
        }
    } else {
        double v = 0;
        if (recording.DecodeAtPlace(c, place, &v, nullptr)) {
            value = QString::fromStdString(FormatChannelValue(v, info));
            entry.alarm = info.InAlarm(v);
        }
    }
    entry.text = name + QLatin1Char(':') + value + QString::fromStdU16String(FieldText(info.unit));
    if (secondScaleShown) {
        // A channelScale of 0 means scale 1; any other value names scale 2.
        const int scaleName = settings.channelScale[c] == 0 ? text::Scale1Name : text::Scale2Name;
        entry.text += QStringLiteral(" (") + LoadText(scaleName) + QLatin1Char(')');
    }
    return entry;
}

ReadoutEntry ReadoutEntryAt(const Recording& recording, const CurveDisplaySettings& settings, int c, int64_t t,
                            bool numberedNames, bool secondScaleShown) {
    return ReadoutEntryAt(recording, settings, c, PlaceAtTime(recording, t), numberedNames, secondScaleShown);
}

namespace {

// A vacuum scale compares log10 of the value; zero gives -inf and a negative value NaN, which
// LabelValueAt turns into 0 or clamps.
double ScaleFraction(double value, double low, double high, bool vacuum) {
    const double v = vacuum ? std::log10(value) : value;
    return (v - low) / (high - low);
}

}  // namespace

// Unlike PlotFraction, the value is not clamped to the channel's range before scaling; the
// decoder's own fraction is kept when no scale applies.
LabelValue LabelValueAt(const Recording& recording, const CurveDisplaySettings& s, int c, const SamplePlace& place) {
    const ChannelInfo& info = recording.channels[c];
    double value = 0, fraction = 0;  // a failed read leaves both 0
    if (info.logScale) recording.DecodeLogAtPlace(c, place, &value, nullptr, &fraction);
    else recording.DecodeAtPlace(c, place, &value, &fraction);
    // A channel on scale 2 counts on scale 1 while the second scale is off.
    double f = fraction;
    if (s.channelScale[c] != 0 && s.scale2Enabled != 0)
        f = ScaleFraction(value, s.scale2Low, s.scale2High, s.scale2Vacuum);
    else if (s.scale1Mode == 1)
        f = ScaleFraction(value, s.scale1Low, s.scale1High, s.scale1Vacuum);
    LabelValue result;
    result.text = QString::fromStdString(info.logScale ? FormatExponential(value) : FormatChannelValue(value, info));
    // A fraction without a value (an empty scale, the logarithm of a negative value) lies at the
    // band's bottom.
    result.fraction = std::isnan(f) ? 0.0 : std::clamp(f, 0.0, 1.0);
    return result;
}

LabelValue LabelValueAt(const Recording& recording, const CurveDisplaySettings& s, int c, int64_t t) {
    return LabelValueAt(recording, s, c, PlaceAtTime(recording, t));
}

}  // namespace qrb
