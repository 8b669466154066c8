// Number, time and text helpers shared by every view.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "model/Recording.h"

namespace qrb {
namespace {

// Holds an input for FormatExponential together with the exact text it must produce.
struct ExpCase {
    double value;
    const char* text;
};

class Exponential : public ::testing::TestWithParam<ExpCase> {};

// Each case expects one digit after the point and a signed exponent with no padding zeros. For
// example, 0.0000153 gives "1.5E-5", and 1e100 gives three exponent digits in "1.0E+100".
TEST_P(Exponential, DropsLeadingExponentZeros) { EXPECT_EQ(FormatExponential(GetParam().value), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Cases, Exponential,
                         ::testing::Values(ExpCase{0.0000153, "1.5E-5"}, ExpCase{2500000.0, "2.5E+6"},
                                           ExpCase{1.5e12, "1.5E+12"}, ExpCase{1.0, "1.0E+0"},
                                           ExpCase{0.0, "0.0E+0"}, ExpCase{-2.5e-10, "-2.5E-10"},
                                           ExpCase{1e100, "1.0E+100"}));

TEST(Format, ChannelValueTakesItsDecimals) {
    ChannelInfo c;
    c.decimals = 3;
    // With 3 decimals, 12.34567 rounds at the third place to "12.346". With 0 decimals, -7.6
    // rounds to the whole number "-8".
    EXPECT_EQ(FormatChannelValue(12.34567, c), "12.346");
    c.decimals = 0;
    EXPECT_EQ(FormatChannelValue(-7.6, c), "-8");
    EXPECT_EQ(FormatTwoDecimals(1.005), "1.00");  // binary 1.005 is just below
    // -0.125 is an exact binary tie, and it is expected to give "-0.12" rather than "-0.13".
    EXPECT_EQ(FormatTwoDecimals(-0.125), "-0.12");
}

TEST(Format, PowerOfTen) {
    EXPECT_EQ(PowerOfTen(0), 1.0f);
    EXPECT_EQ(PowerOfTen(3), 1000.0f);
    EXPECT_EQ(PowerOfTen(9), 1e9f);
    EXPECT_EQ(PowerOfTen(-2), 0.01f);
    // Exponents of 10 and -10 are expected to give 1.0, not a power of ten.
    EXPECT_EQ(PowerOfTen(10), 1.0f);
    EXPECT_EQ(PowerOfTen(-10), 1.0f);
}

TEST(Format, RoundToDecimals) {
    // The value is scaled by ten to the first argument and halves round away from zero. For
    // example, 1.234 at 2 decimals is 123.4, giving 123, and 0.000015 at 5 decimals is 1.5, giving
    // 2.
    EXPECT_EQ(RoundToDecimals(0, 2.5), 3);
    EXPECT_EQ(RoundToDecimals(0, -2.5), -3);
    EXPECT_EQ(RoundToDecimals(2, 1.234), 123);
    EXPECT_EQ(RoundToDecimals(5, 0.000015), 2);
    // Six decimals and NaN both yield INT_MIN, which these cases treat as the no-result value.
    EXPECT_EQ(RoundToDecimals(6, 1.0), INT_MIN);
    EXPECT_EQ(RoundToDecimals(5, 1e300), INT_MAX);  // saturates instead of wrapping
    EXPECT_EQ(RoundToDecimals(0, NAN), INT_MIN);
}

TEST(Format, ChannelAlarmUsesAllFourLimits) {
    ChannelInfo c;
    c.limitHigh2 = 90;
    c.limitHigh1 = 80;
    c.limitLow1 = 20;
    c.limitLow2 = 10;
    // The limits are 90, 80, 20 and 10, and alarmCheck is left at its default here.
    EXPECT_FALSE(c.InAlarm(85));  // alarm check off
    c.alarmCheck = 1;
    // Both 80 and 20 raise the alarm, so each limit counts as reached when the value equals it.
    EXPECT_TRUE(c.InAlarm(80));
    EXPECT_TRUE(c.InAlarm(20));
    EXPECT_FALSE(c.InAlarm(50));
    EXPECT_FALSE(c.InAlarm(NAN));
    EXPECT_EQ(c.Limit(kLimitHigh2), 90);
    EXPECT_EQ(c.Limit(kLimitLow2), 10);
}

// The tests run with TZ=Asia/Shanghai (UTC+8, no daylight saving).
TEST(Time, DeviceTimesAreLocal) {
    // 1704164645 is 2024-01-02 03:04:05 counted as UTC. The device's two-digit year 24 and local
    // fields map to that instant minus the 8-hour bias.
    EXPECT_EQ(MakeDeviceTime(24, 1, 2, 3, 4, 5), 1704164645 - 8 * 3600);
    EXPECT_EQ(TimeZoneBias(), 8 * 3600);
    EXPECT_EQ(FormatLocalTime(1704164645 - 8 * 3600), "2024-01-02 03:04:05");
}

TEST(Text, Conversions) {
    EXPECT_EQ(ToTraditionalChinese(u"温度测量"), u"溫度測量");
    EXPECT_EQ(ToTraditionalChinese(u"Temp"), u"Temp");
    EXPECT_EQ(Utf8ToWide("℃ 压力"), u"℃ 压力");
    EXPECT_EQ(WideToUtf8(u"溫度"), "溫度");
    // GBK: "温度" is CE C2 B6 C8.
    EXPECT_EQ(AnsiToWide("\xCE\xC2\xB6\xC8"), u"温度");
    std::string ansi;
    ASSERT_TRUE(WideToAnsi(u"温度A", ansi));
    EXPECT_EQ(ansi, "\xCE\xC2\xB6\xC8" "A");
    EXPECT_FALSE(WideToAnsi(u"Ж\U0001F600", ansi));  // no GBK form for the emoji
    // 0xD800 has no following low surrogate, so the conversion drops it and keeps the units on
    // both sides.
    const char16_t loneSurrogate[] = {u'A', 0xD800, u'B', u'温', 0};
    EXPECT_EQ(WideToUtf8(loneSurrogate), "AB温");  // one bad unit does not garble the rest
}

TEST(Text, CodePageIsASetting) {
    // The code page is process-wide state, so the test sets GBK again before ending and later
    // tests still decode GBK bytes.
    SetCodePage("CP1251");
    EXPECT_EQ(AnsiToWide("\xC4\xE0"), u"Да");
    SetCodePage("GBK");
    EXPECT_EQ(CodePage(), "GBK");
}

TEST(Text, FixedFields) {
    // The five-unit field holds at most four characters plus a terminator. SetField truncates
    // "abcdefgh" to "abcd" and keeps a zero at index 4.
    char16_t field[5];
    SetField(field, u"abcdefgh");
    EXPECT_EQ(FieldText(field), u"abcd");
    SetField(field, u"xy");
    EXPECT_EQ(FieldText(field), u"xy");
    EXPECT_EQ(field[4], 0);
}

}  // namespace
}  // namespace qrb
