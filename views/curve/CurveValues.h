#pragma once
// What the curve makes of a channel's raw 16-bit values: the fraction of the value band a sample
// is drawn at (by its scale, or as a fraction of the channel's own range), the overview's range
// fraction, and the data readout's text and alarm colour. A channel's rules are worked out once
// per drawing into a ChannelCurve, so the plot decodes a whole record without looking anything
// up per sample.
#include <QString>
#include <cstdint>

#include "model/Recording.h"

namespace qrb {

struct CurveDisplaySettings;

class ChannelCurve {
public:
    ChannelCurve() = default;
    // The rules of channel c under the settings (its scale, the scale's mode and range).
    ChannelCurve(const Recording& recording, const CurveDisplaySettings& settings, int c);

    int channel = 0;

    // Engineering value of a raw sample, not clamped and not rounded to the channel's decimals
    // (the exponent for a vacuum channel).
    double Value(int16_t raw) const;
    // The sample's fraction of the channel's own range, not limited (the overview's fraction and
    // the percent scale's). An empty range gives 0: such a channel lies on the band's bottom.
    double RangeFraction(int16_t raw) const;
    // Where the sample is drawn in the value band, 0 (bottom) to 1 (top).
    double PlotFraction(int16_t raw) const;

private:
    enum class Mapping { RangeFraction, Scale, VacuumScale };
    bool signedFamily_ = false;
    double divisor_ = 1;  // PowerOfTen(decimals) of the signed family
    double rangeLow_ = 0, rangeHigh_ = 0;
    bool logScale_ = false;
    Mapping mapping_ = Mapping::RangeFraction;
    double scaleLow_ = 0, scaleHigh_ = 0;
};

// The raw value of column c of a record (little-endian 16-bit); 0 past the record's end.
inline int16_t RecordColumn(const uint8_t* record, size_t length, int c) {
    const size_t at = size_t(c) * 2;
    return at + 2 <= length ? int16_t(uint16_t(record[at] | (record[at + 1] << 8))) : int16_t(0);
}

// The place of the record the channels show at time t (HistoryStore::PlaceOfTime); an empty place,
// which reads no value, when t lies in no run. The readout and a time label look it up once and
// read every channel there.
SamplePlace PlaceAtTime(const Recording& recording, int64_t t);

// The data readout's entry of channel c at a place: "name:value unit suffix" and whether the value
// reaches an alarm limit (the exponent counts for a vacuum channel). The name is the tag, or "%02d"
// of c + 1 when the readout has several columns; the suffix names the channel's scale while the
// second scale is shown. A value that cannot be read shows as "----".
struct ReadoutEntry {
    QString text;
    bool alarm = false;
};
ReadoutEntry ReadoutEntryAt(const Recording& recording, const CurveDisplaySettings& settings, int c,
                            const SamplePlace& place, bool numberedNames, bool secondScaleShown);
// The same at time t.
ReadoutEntry ReadoutEntryAt(const Recording& recording, const CurveDisplaySettings& settings, int c, int64_t t,
                            bool numberedNames, bool secondScaleShown);

// Channel c's value at the place of a time label's time: its text (FormatExponential of the value for a
// vacuum channel, FormatChannelValue otherwise, no unit) and the fraction of the value band it is
// written at: by the channel's scale when that scale shows values, else the decoded fraction of
// the channel's range; limited to [0, 1]. A value that cannot be read counts as 0, fraction 0.
struct LabelValue {
    QString text;
    double fraction = 0;
};
LabelValue LabelValueAt(const Recording& recording, const CurveDisplaySettings& settings, int c,
                        const SamplePlace& place);
// The same at time t.
LabelValue LabelValueAt(const Recording& recording, const CurveDisplaySettings& settings, int c, int64_t t);

}  // namespace qrb
