// Decoding raw samples into engineering values.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixtures/Fixtures.h"

namespace qrb {
namespace {

constexpr int64_t T0 = 1'700'000'000;

// One recording over a file whose single record holds the given raw values in columns 0..7.
class Decode : public ::testing::Test {
protected:
    // Each raw value goes to byte 2c, and the record is padded to 16 bytes, so columns not given
    // read as 0. The device type chooses the decoding family, and the history holds one sample at
    // T0 over that record.
    void Load(std::vector<int16_t> raws, uint8_t deviceType) {
        ByteImage data;
        for (size_t c = 0; c < raws.size(); ++c) data.I16(2 * c, raws[c]);
        data.Resize(16);
        std::string path = dir.Write("d.QRB", BuildQuinmorFile("X", {{"HistData", data.bytes}}));
        ASSERT_TRUE(r.container.Open(path) && r.container.Recognise());
        r.config.deviceType = deviceType;
        test::BuildStore(r.history, {{0, T0, 1}}, T0, T0, 16);
        r.history.part = r.container.FindPart("HistData");
    }

    // The channel is returned by reference so that a caller can set more fields, as the log test
    // does with logScale.
    ChannelInfo& Channel(int i, float lo, float hi, uint8_t decimals) {
        ChannelInfo& c = r.channels[i];
        c.rangeLow = lo;
        c.rangeHigh = hi;
        c.decimals = decimals;
        return c;
    }

    test::TempDir dir;
    Recording r;
};

// In device type 0 the raw value is divided by 10^decimals, and the fraction is (value - low) /
// (high - low). So 1234 at 2 decimals gives 12.34 and 0.1234, and -50 at 1 decimal gives -5.0 and
// (-5 + 10) / 20 = 0.25. At 0 decimals, 30000 clamps to 100 while its fraction stays 30000 / 100.
TEST_F(Decode, SignedFamilyUsesDecimals) {
    Load({1234, -50, 30000}, 0);
    Channel(0, 0, 100, 2);
    Channel(1, -10, 10, 1);
    Channel(2, 0, 100, 0);
    double v, f;
    ASSERT_TRUE(r.DecodeAtSample(0, 999'999'999, &v, &f));
    EXPECT_NEAR(v, 12.34, 1e-5);
    EXPECT_NEAR(f, 0.1234, 1e-6);
    ASSERT_TRUE(r.DecodeAtTime(1, T0, &v, &f));
    EXPECT_NEAR(v, -5.0, 1e-6);
    EXPECT_NEAR(f, 0.25, 1e-6);
    ASSERT_TRUE(r.DecodeAtSample(2, 999'999'999, &v, &f));
    EXPECT_EQ(v, 100.0);  // clamped to the range
    EXPECT_NEAR(f, 300.0, 1e-9);  // the fraction is not clamped
}

// In device type 2 the raw bits are read unsigned, so -1 is 65535, the full span, which gives
// fraction 1.0 and the high end of the range. Raw 0 gives the low end. 32768 is about half the
// span, which is 0.5 on a 0 … 1 range.
TEST_F(Decode, SpanFamilyIsAFractionOfTheRange) {
    Load({-1 /* 65535 */, 0, -32768 /* 32768 */}, 2);
    Channel(0, -12.345f, 987.654f, 2);
    Channel(1, 0, 50, 1);
    Channel(2, 0, 1, 3);
    double v, f;
    ASSERT_TRUE(r.DecodeAtSample(0, 999'999'999, &v, &f));
    EXPECT_DOUBLE_EQ(f, 1.0);
    EXPECT_DOUBLE_EQ(v, 98765 / double(PowerOfTen(2)));  // rangeHigh rounded to 2 places
    ASSERT_TRUE(r.DecodeAtSample(1, 999'999'999, &v, &f));
    EXPECT_EQ(v, 0.0);
    ASSERT_TRUE(r.DecodeAtSample(2, 999'999'999, &v, &f));
    EXPECT_NEAR(v, 0.5, 1e-6);
}

// With low 100 and high 0, clamping uses the smaller and larger end. So -50 becomes 0, 1500
// becomes 100, and 50 stays 50.
TEST_F(Decode, InvertedRangeClampsBetweenItsEnds) {
    Load({-500, 15000, 500}, 0);
    for (int i = 0; i < 3; ++i) Channel(i, 100, 0, 1);
    double v;
    ASSERT_TRUE(r.DecodeAtSample(0, 999'999'999, &v, nullptr));
    EXPECT_EQ(v, 0.0);
    ASSERT_TRUE(r.DecodeAtSample(1, 999'999'999, &v, nullptr));
    EXPECT_EQ(v, 100.0);
    ASSERT_TRUE(r.DecodeAtSample(2, 999'999'999, &v, nullptr));
    EXPECT_NEAR(v, 50.0, 1e-6);
}

// Raw -523 at 2 decimals is the exponent -5.23, outside the -3 … 3 range, yet both the exponent
// and 10^-5.23 come back unclamped.
TEST_F(Decode, LogChannelsAreNotClamped) {
    Load({-523}, 0);
    Channel(0, -3, 3, 2).logScale = 1;
    double v, x, f;
    ASSERT_TRUE(r.DecodeLogAtSample(0, 999'999'999, &v, &x, &f));
    EXPECT_NEAR(x, -5.23, 1e-5);
    EXPECT_NEAR(v, std::pow(10.0, -5.23), 1e-12);
    ASSERT_TRUE(r.DecodeLogAtTime(0, T0, &v, &x, nullptr));
    EXPECT_NEAR(x, -5.23, 1e-5);
}

TEST_F(Decode, F0ColumnsOfFamilyFive) {
    Load({0, 0, 0, 12345, -15536}, 5);
    // The single extra column sits at raw column 3, and its F0 id is 1.
    r.history.extraColumnBase = 3;
    r.history.extraColumnCount = 1;
    r.history.extraColumnIds[0] = 1;
    r.extra.bytes[2] = 100;  // f0Full 100 → display limit 125
    double v, f;
    ASSERT_TRUE(r.DecodeF0AtSample(1, 999'999'999, &v, &f));
    // Raw 12345 is read with 2 decimals as 123.45.
    EXPECT_NEAR(v, 123.45, 1e-9);
    EXPECT_NEAR(f, 123.45 / 125, 1e-9);
    ASSERT_TRUE(r.DecodeF0AtSample(kTotalF0Id, 999'999'999, &v, &f));
    EXPECT_EQ(v, 0.0);  // negative raw clamps to 0
    // Id 2 is not among the extra-column ids, so decoding fails. With device type 2, id 1 fails
    // too.
    EXPECT_FALSE(r.DecodeF0AtSample(2, 999'999'999, &v, &f));
    r.config.deviceType = 2;
    EXPECT_FALSE(r.DecodeF0AtSample(1, 999'999'999, &v, &f));
}

// With low = high = 0 and f0Full 0, the fraction would divide by zero. The decoder returns 0
// instead of an infinity or NaN.
TEST_F(Decode, EmptyRangesGiveAFiniteFraction) {
    Load({0, 0, 0, 500}, 5);  // no configuration: every range 0 .. 0, f0Full 0
    r.history.extraColumnBase = 3;
    r.history.extraColumnCount = 1;
    double v = 1, f = 1;
    ASSERT_TRUE(r.DecodeAtSample(0, 999'999'999, &v, &f));
    EXPECT_EQ(f, 0.0);
    ASSERT_TRUE(r.DecodeF0AtSample(kTotalF0Id, 999'999'999, &v, &f));
    EXPECT_EQ(f, 0.0);
    EXPECT_EQ(v, 0.0);
}

// Each failing call sets every non-null output to 0. The causes here are a time with no sample, a
// time before the history, channel 32 and channel -1, and null outputs are accepted.
TEST_F(Decode, FailureZeroesEveryOutput) {
    Load({100}, 0);
    Channel(0, 0, 100, 0);
    double v = 5, x = 5, f = 5;
    EXPECT_FALSE(r.DecodeAtTime(0, T0 + 100, &v, &f));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(f, 0);
    v = f = 5;
    EXPECT_FALSE(r.DecodeLogAtTime(0, T0 - 1, &v, &x, &f));
    // The sum checks the three outputs together after the failed log decode.
    EXPECT_EQ(v + x + f, 0);
    EXPECT_FALSE(r.DecodeAtSample(32, 999'999'999, &v, nullptr));
    EXPECT_FALSE(r.DecodeAtSample(-1, 999'999'999, nullptr, nullptr));
}

}  // namespace
}  // namespace qrb
