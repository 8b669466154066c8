/*
 * Implements the recording's reset, file and channel queries, value decoding, and the shared
 * formatting and time helpers. Each decoder finds a SamplePlace for a time or a sample number
 * through the history store, reads the raw 16-bit value there and hands it to DecodeRaw, which
 * yields an engineering value and a range fraction. Log decoders then raise 10 to that value, and
 * F0 decoders instead scale the raw value by hundredths. On failure, every out pointer given is
 * set to 0. FormatFixed tries a fast digit builder before std::to_chars and then snprintf.
 */
#include "model/Recording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <limits>

namespace qrb {

Recording::Recording() { Clear(); }

void Recording::Clear() {
    // A build still reading the file stops before the file closes.
    summary.Reset();
    filePath.clear();
    loaded = false;
    container.Close();
    config = DeviceConfig{};
    std::fill(std::begin(channels), std::end(channels), ChannelInfo{});
    extra = ExtraConfig{};
    // The history store and event lists are pointed again at this object's own container and
    // config after each reset, so they read this file.
    history.Clear();
    history.container = &container;
    history.config = &config;
    alarms = {};
    powerRecords = {};
    systemLog = {};
    alarms.config = powerRecords.config = systemLog.config = &config;
    accumReport = AccumReport{};
    labels = LabelStore{};
    labels.container = &container;
    fileName.clear();
    linkedFiles.clear();
}

bool Recording::IsReadOnly() const {
    // A linked recording is read-only only when none of its linked files can be written.
    if (!IsLinked()) return !container.IsWritable();
    return std::none_of(linkedFiles.begin(), linkedFiles.end(),
                        [](const LinkedFile& file) { return file.recording->container.IsWritable(); });
}

std::vector<const Recording*> Recording::Files() const {
    // The pointers are owned by linkedFiles and stay valid only while that vector is unchanged.
    if (!IsLinked()) return {this};
    std::vector<const Recording*> files;
    for (const LinkedFile& file : linkedFiles) files.push_back(file.recording.get());
    return files;
}

int Recording::UsedChannels() const { return std::min<int>(config.channelCount, kMaxChannels); }

ShownChannelList Recording::ShownChannels() const {
    ShownChannelList list;
    // Only channels below UsedChannels are looked at, so count never exceeds the array's 32
    // entries.
    for (int c = 0; c < UsedChannels(); ++c)
        if (channels[c].shown) list.channels[size_t(list.count++)] = c;
    return list;
}

float ChannelInfo::Limit(int index) const {
    switch (index) {
        case kLimitHigh2: return limitHigh2;
        case kLimitHigh1: return limitHigh1;
        case kLimitLow1: return limitLow1;
        // Any index other than 0, 1 or 2 gives the low-2 limit.
        default: return limitLow2;
    }
}

bool ChannelInfo::InAlarm(double v) const {
    if (!alarmCheck) return false;
    return v >= limitHigh2 || v >= limitHigh1 || v <= limitLow1 || v <= limitLow2;
}

// ---- Value decoding -------------------------------------------------------------------------

namespace {

template <typename... Out>
bool Failed(Out*... out) {
    ((out ? void(*out = 0) : void()), ...);
    return false;
}

}  // namespace

bool IsSignedFamily(uint8_t deviceType) { return deviceType == 0 || deviceType == 5; }

// Channel is not checked here: callers keep it within 0..kMaxChannels-1. Signed family: raw 1234
// with 2 decimals gives 12.34, and in range 0..100 a fraction of 0.1234. Other families: raw 32768
// is a fraction of about 0.50001, so range 0..200 with 1 decimal gives 100.0015, which rounds to
// 1000 tenths, that is 100.0.
bool Recording::DecodeRaw(int channel, int16_t raw, bool clamp, double* value, double* fraction) const {
    const ChannelInfo& c = channels[channel];
    double lo = c.rangeLow, hi = c.rangeHigh;
    int d = c.decimals;
    double v, f;
    if (IsSignedFamily(config.deviceType)) {
        v = double(raw) / PowerOfTen(d);
        f = hi != lo ? (v - lo) / (hi - lo) : 0.0;  // an empty range has no fraction to give
    } else {
        f = double(uint16_t(raw)) / 65535.0;
        v = double(RoundToDecimals(d, (hi - lo) * f + lo)) / PowerOfTen(d);
    }
    // A range given high-to-low still clamps, between the smaller and the larger bound.
    if (clamp) v = lo <= hi ? std::clamp(v, lo, hi) : std::clamp(v, hi, lo);
    if (value) *value = v;
    if (fraction) *fraction = f;
    return true;
}

bool Recording::DecodeAtTime(int channel, int64_t t, double* value, double* fraction) const {
    SamplePlace place;
    if (!history.PlaceOfTime(t, place)) return Failed(value, fraction);
    return DecodeAtPlace(channel, place, value, fraction);
}

bool Recording::DecodeAtSample(int channel, uint32_t n, double* value, double* fraction) const {
    SamplePlace place;
    if (!history.PlaceOfSample(n, place)) return Failed(value, fraction);
    return DecodeAtPlace(channel, place, value, fraction);
}

bool Recording::DecodeAtPlace(int channel, const SamplePlace& place, double* value, double* fraction) const {
    int16_t raw = 0;
    if (channel < 0 || channel >= kMaxChannels || !history.RawAtPlace(place, channel, raw))
        return Failed(value, fraction);
    return DecodeRaw(channel, raw, true, value, fraction);
}

namespace {

bool LogResult(double exponent, double f, double* value, double* exponentOut, double* fraction) {
    if (value) *value = std::pow(10.0, exponent);
    if (exponentOut) *exponentOut = exponent;
    if (fraction) *fraction = f;
    return true;
}

}  // namespace

bool Recording::DecodeLogAtTime(int channel, int64_t t, double* value, double* exponent, double* fraction) const {
    SamplePlace place;
    if (!history.PlaceOfTime(t, place)) return Failed(value, exponent, fraction);
    return DecodeLogAtPlace(channel, place, value, exponent, fraction);
}

bool Recording::DecodeLogAtSample(int channel, uint32_t n, double* value, double* exponent, double* fraction) const {
    SamplePlace place;
    if (!history.PlaceOfSample(n, place)) return Failed(value, exponent, fraction);
    return DecodeLogAtPlace(channel, place, value, exponent, fraction);
}

bool Recording::DecodeLogAtPlace(int channel, const SamplePlace& place, double* value, double* exponent,
                                 double* fraction) const {
    int16_t raw = 0;
    double x = 0, f = 0;
    if (channel < 0 || channel >= kMaxChannels || !history.RawAtPlace(place, channel, raw))
        return Failed(value, exponent, fraction);
    // Unclamped, since the log range bounds an exponent: an exponent of -5.3 gives a value of
    // about 5.01e-6.
    DecodeRaw(channel, raw, false, &x, &f);
    return LogResult(x, f, value, exponent, fraction);
}

bool Recording::DecodeF0AtSample(int id, uint32_t n, double* value, double* fraction) const {
    SamplePlace place;
    if (!history.PlaceOfSample(n, place)) return Failed(value, fraction);
    return DecodeF0AtPlace(id, place, value, fraction);
}

bool Recording::DecodeF0AtPlace(int id, const SamplePlace& place, double* value, double* fraction) const {
    // A negative column means the store has no such extra column.
    int column = history.ExtraColumn(id);
    int16_t raw = 0;
    // F0 columns are only defined for the recorders that write them (device type 5).
    if (column < 0 || config.deviceType != 5 || !history.RawAtPlace(place, column, raw))
        return Failed(value, fraction);
    // With F0Full 1000 the limit is 1250, and raw 1300 reads 13.0 with a fraction of 0.0104; only
    // the value is clamped into 0..limit, not the fraction.
    double full = extra.F0Full() * 1.25;
    double v = double(raw) / 100.0;
    if (fraction) *fraction = full > 0 ? v / full : 0.0;
    if (value) *value = std::clamp(v, 0.0, full);
    return true;
}

// ---- Shared helpers -------------------------------------------------------------------------

namespace {

// printf("%.<decimals>f") of a value whose scaled value (value × 10^decimals) lies clearly away
// from a rounding tie: then the nearest integer to the computed product is the one printf rounds
// the exact value to, and the text is that integer with the decimal point put in. False for
// anything else (the caller formats it the long way).
bool FormatFixedQuickly(double value, int decimals, std::string& text) {
    static constexpr double kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    // Below 2^43 the product is off by at most 2^-10 from the exact one.
    constexpr double kLargest = 8.0e12;
    if (decimals < 0 || decimals > 6 || !std::isfinite(value)) return false;
    // Digits are built from the magnitude; the sign is added last. For 1.2 at 1 decimal, scaled is
    // 12: "2", then ".", then "1" are stored backwards and reversed to "1.2".
    const double scaled = std::fabs(value) * kPowers[decimals];
    if (!(scaled < kLargest)) return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // A fraction within 0.01 of one half could round either way, as 0.05 at 1 decimal does, so
    // that value goes to the slower path.
    if (std::fabs(fraction - 0.5) < 0.01) return false;
    uint64_t digits = uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
    char reversed[32];
    int n = 0;
    for (int i = 0; i < decimals; ++i, digits /= 10) reversed[n++] = char('0' + digits % 10);
    // With 0 decimals no point is written, as printf writes none.
    if (decimals > 0) reversed[n++] = '.';
    do {
        reversed[n++] = char('0' + digits % 10);
        digits /= 10;
    } while (digits);
    // printf keeps the sign of a negative value that rounds to zero ("-0.0").
    if (std::signbit(value)) reversed[n++] = '-';
    text.assign(std::make_reverse_iterator(reversed + n), std::make_reverse_iterator(reversed));
    return true;
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
    std::string text;
    if (FormatFixedQuickly(value, decimals, text)) return text;
    // std::to_chars writes what printf does, several times faster; printf stays for what it does
    // not take.
    char digits[512];
    if (decimals >= 0 && std::isfinite(value)) {
        // One byte of the buffer is left unused; a value too long for the rest fails here and goes
        // on to snprintf.
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits - 1, value, std::chars_format::fixed, decimals);
        if (error == std::errc()) return std::string(digits, size_t(end - digits));
    }
    char pattern[16];
    std::snprintf(pattern, sizeof pattern, "%%.%df", decimals);
    char printed[512];
    // Negative decimals and non-finite values reach only this path.
    std::snprintf(printed, sizeof printed, pattern, value);
    return printed;
}

std::string FormatChannelValue(double value, const ChannelInfo& channel) {
    return FormatFixed(value, int(channel.decimals));
}

std::string FormatTwoDecimals(double value) { return FormatFixed(value, 2); }

std::string FormatExponential(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1E", value);
    std::string s = text;
    // The exponent is shown without leading zeros ("1.5E-5", "2.5E+6", "1.0E+0").
    size_t e = s.find('E');
    // The loop keeps at least the last exponent digit: "1.5E-05" becomes "1.5E-5" and "1.0E+00"
    // becomes "1.0E+0".
    if (e == std::string::npos || e + 2 >= s.size()) return s;
    size_t digits = e + 2;
    size_t end = digits;
    while (end + 1 < s.size() && s[end] == '0') ++end;
    s.erase(digits, end - digits);
    return s;
}

float PowerOfTen(int k) {
    static const float positive[] = {1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f};
    static const float negative[] = {1e-1f, 1e-2f, 1e-3f, 1e-4f, 1e-5f, 1e-6f, 1e-7f, 1e-8f, 1e-9f};
    if (k >= 1 && k <= 9) return positive[k - 1];
    if (k <= -1 && k >= -9) return negative[-k - 1];
    // 0 and any k beyond ±9 give 1.
    return 1.0f;
}

int32_t RoundToDecimals(int k, double x) {
    constexpr int32_t kSmallest = std::numeric_limits<int32_t>::min();
    // A k outside 0..5 or a NaN gives INT32_MIN.
    if (k < 0 || k > 5) return kSmallest;
    // The powers std::pow(10.0, k) gives, exactly, without its cost for every decoded sample.
    static constexpr double kPowers[] = {1, 10, 100, 1000, 10000, 100000};
    double scaled = std::round(x * kPowers[k]);  // half away from zero
    if (std::isnan(scaled)) return kSmallest;
    // Saturate: a value beyond the 32-bit range must not wrap around.
    if (scaled >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (scaled <= -2147483648.0) return kSmallest;
    return int32_t(scaled);
}

int64_t TimeZoneBias(int64_t fileTime) {
    // The bias is computed once, at the first call and from its time (or the current time when
    // that is 0); later calls get the same value whatever time they pass.
    static const int64_t bias = [fileTime] {
        time_t t = fileTime ? time_t(fileTime) : std::time(nullptr);
        struct tm local{};
        localtime_r(&t, &local);
        return int64_t(local.tm_gmtoff);
    }();
    return bias;
}

int64_t MakeDeviceTime(int yy, int mo, int dd, int hh, int mi, int ss) {
    struct tm local{};
    // yy counts years from 2000 and mo is 1-based.
    local.tm_year = 100 + yy;
    local.tm_mon = mo - 1;
    local.tm_mday = dd;
    local.tm_hour = hh;
    local.tm_min = mi;
    local.tm_sec = ss;
    // Left to mktime, which works out whether daylight saving time applies at that local time.
    local.tm_isdst = -1;
    return int64_t(std::mktime(&local));
}

std::string FormatLocalTime(int64_t t) {
    time_t value = time_t(t);
    struct tm local{};
    // A time that localtime_r cannot convert gives an empty string.
    if (!localtime_r(&value, &local)) return std::string();
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace qrb
