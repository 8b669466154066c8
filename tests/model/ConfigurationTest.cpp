// Configuration layouts of every recorder family: each layout's fields from a fixture built in
// code, the shared conversions, the configuration image both ways, refused parts, and parts of
// any size or content read without leaving them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "model/ConfigurationConversions.h"
#include "model/ConfigurationImage.h"
#include "model/ConfigurationReaders.h"
#include "tests/fixtures/ConfigFixtures.h"
#include "tests/fixtures/Fixtures.h"
#include "tests/fixtures/HistoryFixtures.h"

namespace qrb {
namespace {

using test::ConfigFixture;
using test::TempDir;

// The part as the "Config" part of a Quinmor-kind file, through the whole load.
LoadResult LoadConfig(Recording& r, const TempDir& dir, const std::string& tag, const std::vector<uint8_t>& part) {
    return LoadRecording(r, dir.Write("config.QRB", BuildQuinmorFile(tag, {{"Config", part}})));
}

// Reads the part straight through ReadConfigurationBytes without the file container and returns
// whether the layout accepted it.
bool Read(Recording& r, const std::string& tag, const std::vector<uint8_t>& part) {
    return ReadConfigurationBytes(r, ByteReader(part.data(), part.size()), tag);
}

std::string Utf8(std::u16string_view text) { return WideToUtf8(text); }

// Compares every per-channel field. Floats use EXPECT_FLOAT_EQ's tolerance, and texts are compared
// as UTF-8 so that a failure prints readable strings.
void ExpectChannel(const ChannelInfo& actual, const ChannelInfo& expected) {
    EXPECT_EQ(actual.shown, expected.shown);
    EXPECT_EQ(FieldUtf8(actual.tag), FieldUtf8(expected.tag));
    EXPECT_EQ(FieldUtf8(actual.unit), FieldUtf8(expected.unit));
    EXPECT_EQ(actual.inputKind, expected.inputKind);
    EXPECT_EQ(actual.inputSubKind, expected.inputSubKind);
    EXPECT_EQ(actual.decimals, expected.decimals);
    EXPECT_FLOAT_EQ(actual.rangeLow, expected.rangeLow);
    EXPECT_FLOAT_EQ(actual.rangeHigh, expected.rangeHigh);
    EXPECT_EQ(actual.logScale, expected.logScale);
    EXPECT_EQ(actual.alarmCheck, expected.alarmCheck);
    EXPECT_FLOAT_EQ(actual.limitHigh1, expected.limitHigh1);
    EXPECT_FLOAT_EQ(actual.limitLow1, expected.limitLow1);
    EXPECT_FLOAT_EQ(actual.limitHigh2, expected.limitHigh2);
    EXPECT_FLOAT_EQ(actual.limitLow2, expected.limitLow2);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(actual.limitCodes[k], expected.limitCodes[k]) << "code " << k;
}

// Compares all kMaxChannels slots, not only the used ones, so slots past the channel count must
// stay as empty as the fixture's. The extra block is compared byte for byte.
void ExpectConfiguration(const Recording& r, const DeviceConfig& c, const ChannelInfo (&channels)[kMaxChannels],
                         const ExtraConfig& extra) {
    EXPECT_EQ(FieldUtf8(r.config.configTag), FieldUtf8(c.configTag));
    EXPECT_EQ(r.config.deviceType, c.deviceType);
    EXPECT_DOUBLE_EQ(r.config.interval, c.interval);
    EXPECT_EQ(r.config.channelCount, c.channelCount);
    EXPECT_EQ(r.config.charset, c.charset);
    EXPECT_EQ(FieldUtf8(r.config.deviceName), FieldUtf8(c.deviceName));
    EXPECT_EQ(r.config.startTime, c.startTime);
    EXPECT_EQ(r.config.endTime, c.endTime);
    EXPECT_EQ(r.config.sampleCount, c.sampleCount);
    for (int i = 0; i < kMaxChannels; ++i) {
        SCOPED_TRACE("channel " + std::to_string(i));
        ExpectChannel(r.channels[i], channels[i]);
    }
    EXPECT_EQ(0, std::memcmp(r.extra.bytes, extra.bytes, sizeof extra.bytes));
}

void ExpectFixture(const Recording& r, const ConfigFixture& f) {
    ExpectConfiguration(r, f.config, f.channels, f.extra);
}

// ---- One fixture per layout, every field of every channel -----------------------------------

struct LayoutCase {
    // Serves both as the printed parameter and as the generated test name, so it must be usable as
    // a test-name suffix.
    std::string name;
    const test::ConfigBuilder* builder;
    int channels;
};

// Makes two cases per layout builder, one with three channels and one with the builder's maximum.
// Both a partly used and a full channel table are then read.
std::vector<LayoutCase> LayoutCases() {
    std::vector<LayoutCase> cases;
    for (const test::ConfigBuilder& b : test::ConfigBuilders()) {
        cases.push_back({b.name + "_3channels", &b, 3});
        cases.push_back({b.name + "_full", &b, b.maxChannels});
    }
    return cases;
}

// Printing only the name keeps failure messages from dumping the builder pointer.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutRead : public ::testing::TestWithParam<LayoutCase> {};

// Runs the whole file load, so the tag and the container are exercised as well. Every field is
// then compared with what the builder wrote.
TEST_P(LayoutRead, EveryFieldOfEveryChannel) {
    const LayoutCase& c = GetParam();
    ConfigFixture f = c.builder->build(c.channels);
    TempDir dir;
    Recording r;
    ASSERT_EQ(LoadConfig(r, dir, f.tag, f.bytes), LoadResult::Loaded);
    ExpectFixture(r, f);
}

// The lambda turns each case's name into its test-name suffix.
INSTANTIATE_TEST_SUITE_P(Layouts, LayoutRead, ::testing::ValuesIn(LayoutCases()),
                         [](const auto& info) { return info.param.name; });

// ---- Refused configurations ---------------------------------------------------------------

struct RefusedCase {
    const char* name;
    std::string tag;
    std::vector<uint8_t> part;
    // The control row expects Loaded, which shows that the unchanged fixture loads and that each
    // refusal comes from its single change.
    LoadResult result;
};

// Truncates the bytes to the given size. Every Cut below lands under the size its layout needs.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedConfiguration : public ::testing::TestWithParam<RefusedCase> {};

// Runs the whole load, so a refusal may come from the tag check or from the layout reader.
TEST_P(RefusedConfiguration, GivesLoadResult) {
    const RefusedCase& c = GetParam();
    TempDir dir;
    Recording r;
    EXPECT_EQ(LoadConfig(r, dir, c.tag, c.part), c.result);
}

// Tags must match exactly. A known tag over another family's bytes, a prefix, a longer tag and a
// lower-case tag are all refused, as are parts cut short.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedConfiguration,
    ::testing::Values(
        RefusedCase{"control", "QCMV30", test::BuildQcmv30Config(4).bytes, LoadResult::Loaded},
        RefusedCase{"unknownTag", "QAMV11", test::BuildQamv10Config(4).bytes, LoadResult::BadConfig},
        RefusedCase{"tagPrefix", "QCMV3", test::BuildQcmv30Config(4).bytes, LoadResult::BadConfig},
        RefusedCase{"tagLonger", "QCMV300", test::BuildQcmv30Config(4).bytes, LoadResult::BadConfig},
        RefusedCase{"tagLowerCase", "qcmv30", test::BuildQcmv30Config(4).bytes, LoadResult::BadConfig},
        RefusedCase{"shortByOne", "QCMV30", Cut(test::BuildQcmv30Config(4).bytes, 1651), LoadResult::BadConfig},
        RefusedCase{"oneByte", "QAMV10", {1}, LoadResult::BadConfig},
        RefusedCase{"qdmv23Short", "QDMV23", Cut(test::BuildQdmv23Config(4, 0).bytes, 6447), LoadResult::BadConfig},
        RefusedCase{"qdmv21VariantShort", "QDMV21", Cut(test::BuildQdmv21VariantConfig(4).bytes, 6379),
                    LoadResult::BadConfig},
        RefusedCase{"imageShort", "QGMV100", Cut(test::BuildQgmvConfig(4).bytes, 3943), LoadResult::BadConfig},
        RefusedCase{"utf16Short", "QFMV11", Cut(test::BuildQfmv11Config(4).bytes, 4083), LoadResult::BadConfig}),
    [](const auto& info) { return info.param.name; });

// ---- Edge cases of single layouts ---------------------------------------------------------

TEST(ConfigurationEdges, QcmvCountZeroMeansSixChannels) {
    // A count byte of 0 is read as six channels: all six fixture records are read and the seventh
    // slot stays empty.
    ConfigFixture f = test::BuildQcmv10Config(6);
    f.bytes[688] = 0;
    Recording r;
    ASSERT_TRUE(Read(r, "QCMV100", f.bytes));
    EXPECT_EQ(r.config.channelCount, 6);
    EXPECT_EQ(FieldUtf8(r.channels[5].tag), "Tg,6");
    EXPECT_EQ(FieldUtf8(r.channels[6].tag), "");
}

TEST(ConfigurationEdges, TextFixOnlyWhereTheLayoutUsesIt) {
    ConfigFixture f = test::BuildQcmv30Config(2);
    ByteImage image;
    image.bytes = f.bytes;
    // As these offsets address the layout, channel records start at 32 and lie 160 bytes apart,
    // with the tag 8 bytes in. The second text carries the two control bytes that get rewritten.
    image.Text(32 + 8, "Temp.1", 16).Text(32 + 160 + 8, "A\x1C" "B\x1D", 16);
    Recording r;
    ASSERT_TRUE(Read(r, "QCMV30", image.bytes));
    // QCMV30 turns '.' into ',' and the bytes 0x1C and 0x1D into 0x7F in channel texts.
    EXPECT_EQ(FieldUtf8(r.channels[0].tag), "Temp,1");
    EXPECT_EQ(FieldText(r.channels[1].tag), u"A\x7F" u"B\x7F");
    EXPECT_EQ(FieldUtf8(r.config.deviceName), "锅炉房.7");  // names are not fixed

    ConfigFixture q = test::BuildQamv10Config(1);
    image.bytes = q.bytes;
    // QAMV10 keeps the same text exactly as written.
    image.Text(16 + 18, "Temp.1", 14);
    Recording plain;
    ASSERT_TRUE(Read(plain, "QAMV10", image.bytes));
    EXPECT_EQ(FieldUtf8(plain.channels[0].tag), "Temp.1");
}

TEST(ConfigurationEdges, Qamv2DLogScaleAboveTwoReadsAsZero) {
    ConfigFixture f = test::BuildQamv2DConfig(3);
    // Channel records start at 240 and are 24 bytes each, with log scale at byte 17. QAMV2D reads
    // a value above 2 as 0, while QAMV4D keeps 3.
    f.bytes[240 + 24 * 0 + 17] = 3;
    Recording r;
    ASSERT_TRUE(Read(r, "QAMV2D", f.bytes));
    EXPECT_EQ(r.channels[0].logScale, 0);
    EXPECT_EQ(r.channels[1].logScale, 2);  // the fixture's own value

    ConfigFixture g = test::BuildQamv4DConfig(1);
    g.bytes[240 + 17] = 3;
    Recording other;
    ASSERT_TRUE(Read(other, "QAMV4D", g.bytes));
    EXPECT_EQ(other.channels[0].logScale, 3);
}

TEST(ConfigurationEdges, Qamv10IntervalModeSelectsTableOrCount) {
    ConfigFixture f = test::BuildQamv10Config(1);
    Recording byCount;
    ASSERT_TRUE(Read(byCount, "QAMV10", f.bytes));
    EXPECT_DOUBLE_EQ(byCount.config.interval, double(450.0f / 7.0f));
    // Byte 592 chooses the interval form. The fixture's value gives the count form, 450 divided by
    // 7 in single precision, and 2 picks the table entry of 15 s.
    f.bytes[592] = 2;
    Recording byTable;
    ASSERT_TRUE(Read(byTable, "QAMV10", f.bytes));
    EXPECT_DOUBLE_EQ(byTable.config.interval, 15.0);
}

TEST(ConfigurationEdges, IntervalCountZeroGivesNoInterval) {
    ConfigFixture f = test::BuildQamv1DConfig(2);
    // Zeroing the 16-bit count makes the interval 0. The load still succeeds and the channel count
    // is unchanged.
    f.bytes[560] = f.bytes[561] = 0;
    TempDir dir;
    Recording r;
    ASSERT_EQ(LoadConfig(r, dir, "QAMV1D", f.bytes), LoadResult::Loaded);
    EXPECT_EQ(r.config.interval, 0.0);
    EXPECT_EQ(r.config.channelCount, 2);
}

TEST(ConfigurationEdges, IntervalIndexPastTheTableGivesNoInterval) {
    ConfigFixture f = test::BuildQcmv30Config(2);
    // The table has indexes 0 to 11, so index 12 yields 0 rather than a refusal.
    f.bytes[3] = 12;
    Recording r;
    ASSERT_TRUE(Read(r, "QCMV30", f.bytes));
    EXPECT_EQ(r.config.interval, 0.0);
}

TEST(ConfigurationEdges, ImpossibleDeviceDatesGiveNoTime) {
    ConfigFixture f = test::BuildQbmv1DConfig(2);
    // One bad field in each time zeroes that whole time and leaves the sample count untouched.
    f.bytes[1] = 0;   // start month 0
    f.bytes[9] = 25;  // end hour 25
    Recording r;
    ASSERT_TRUE(Read(r, "QBMV1D", f.bytes));
    EXPECT_EQ(r.config.startTime, 0u);
    EXPECT_EQ(r.config.endTime, 0u);
    EXPECT_EQ(r.config.sampleCount, 123457u);
}

TEST(ConfigurationEdges, Qdmv21CountFormUsesByteZeroWhenByteElevenIsZero) {
    ConfigFixture f = test::BuildQdmv21Config(32);
    // The count adds byte 0 (or byte 11 when it is nonzero), byte 1 and byte 3: 4 + 2 + 1 = 7,
    // then 9 + 2 + 1 = 12.
    f.bytes[0] = 4, f.bytes[1] = 2, f.bytes[3] = 1, f.bytes[11] = 0;
    Recording r;
    ASSERT_TRUE(Read(r, "QDMV21", f.bytes));
    EXPECT_EQ(r.config.channelCount, 7);
    f.bytes[11] = 9;
    ASSERT_TRUE(Read(r, "QDMV21", f.bytes));
    EXPECT_EQ(r.config.channelCount, 12);
}

TEST(ConfigurationEdges, Qdmv21VariantNeedsItsWholeLayout) {
    // Zero words at 240 and 244 choose the 6,380-byte variant even in a 6,252-byte part.
    ConfigFixture f = test::BuildQdmv21Config(3);
    std::fill(f.bytes.begin() + 240, f.bytes.begin() + 248, 0);
    Recording r;
    // The variant's reads run past the 6,252 bytes, so the part is refused. Zero padding to 6,380
    // bytes makes it read.
    EXPECT_FALSE(Read(r, "QDMV21", f.bytes));
    f.bytes.resize(6380, 0);
    EXPECT_TRUE(Read(r, "QDMV21", f.bytes));
}

TEST(ConfigurationEdges, Qdmv23WithoutAPlausibleCandidateReadsTheFirst) {
    ByteImage image(6448);
    // Every other byte is zero, so no candidate is plausible. Candidate 2 shares candidate 0's
    // interval byte, so it is the range low 111 rather than 222 that shows candidate 0 was read.
    image.U8(0, 1).U8(1, 1);  // two channels
    image.U8(23, 3);          // candidate 0's and 2's interval index: 10 s
    image.U8(27, 5);          // candidate 1's: 30 s
    image.I32(240, 111);      // channel 1's range low for candidate 0
    image.I32(244, 222);      // for candidate 2
    Recording r;
    ASSERT_TRUE(Read(r, "QDMV23", image.bytes));
    EXPECT_EQ(r.config.interval, 10.0);
    EXPECT_EQ(r.channels[1].rangeLow, 111.0f);
}

// Candidates 0 and 1 both plausible with implausible ranges (65 each): the charset bonus decides,
// and a tie goes to candidate 0. Candidate 0 reads record 1 at 240, candidate 1 at 248.
TEST(ConfigurationEdges, Qdmv23ScoreDecidesAndTiesGoToTheLowerCandidate) {
    // charset0 and charset1 are each candidate's charset byte. The interval is 30 s when candidate
    // 1 wins and 10 s otherwise.
    struct Row {
        uint8_t charset0, charset1;
        const char* name;   // candidate 1 sees it from its fifth byte
        const char* kind1;  // candidate 1's channel kind text
        double interval;
    };
    const Row rows[] = {
        {3, 1, "XXXXBoiler", "FI02", 30.0},  // 65 + 0 against 65 + 5
        {1, 1, "XXXXBoiler", "FI02", 10.0},  // a tie
        {1, 3, "XXXXBoiler", "FI02", 10.0},
        {2, 2, "XXXXBoiler", "VI32", 10.0},
        {3, 1, "XXXX    ", "FI02", 10.0},    // a name of spaces only
        {3, 1, "XXXXBoiler", "FI33", 10.0},  // channel numbers run 01 … 32
        {3, 1, "XXXXBoiler", "AI00", 10.0},
        {3, 1, "XXXXBoiler", "AI021", 10.0},  // five characters
        {3, 1, "XXXXBoiler", "XI02", 10.0},
        {3, 1, "XXXXBoiler", "VI01", 30.0},
    };
    // Rows expecting 30 s are the ones where candidate 1 scores above candidate 0. Every other row
    // leaves a tie or a lead for candidate 0.
    for (const Row& row : rows) {
        ByteImage image(6448);
        image.U8(0, 1).U8(1, 1);               // two channels: record 1 is examined
        image.U8(20, row.charset0).U8(23, 3);  // candidate 0 (and 2): 10 s
        image.U8(24, row.charset1).U8(27, 5);  // candidate 1: 30 s
        image.Text(34, row.name, 25);
        image.I32(240, 2000000).I32(244, 100);  // candidate 0's range, not plausible
        image.I32(248, 5).Text(252, std::string("\0\0AA", 4), 4);  // candidate 1's high, not plausible
        // candidate 0's tag "AA" at 254 ends at 256; its unit at 279 runs into candidate 1's unit
        image.Text(262, "ABCDEFGHIJKLMNOPQRSTUVWXY", 25).Text(287, "kPa", 9);
        // Candidate 0's kind text "AI02" is valid. Only candidate 1's kind varies by row: a number
        // outside 01 to 32, a fifth character or another first letter.
        image.Text(305, "AI02", 5).Text(313, row.kind1, 6);
        Recording r;
        ASSERT_TRUE(Read(r, "QDMV23", image.bytes));
        EXPECT_EQ(r.config.interval, row.interval)
            << int(row.charset0) << " " << int(row.charset1) << " " << row.name << " " << row.kind1;
    }
}

TEST(ConfigurationEdges, Qdmv23ChoosesThePlausibleCandidate) {
    // One channel: record 0 is examined. Candidate 1's name, records and limits lie elsewhere.
    ConfigFixture one = test::BuildQdmv23Config(1, 1);
    Recording r;
    ASSERT_TRUE(Read(r, "QDMV23", one.bytes));
    ExpectFixture(r, one);

    // An implausible range only lowers the score; a charset above 2 too.
    ConfigFixture f = test::BuildQdmv23Config(4, 1);
    ByteImage image;
    image.bytes = f.bytes;
    // 84 + 164 is channel 1's range low and byte 24 its charset, as this fixture lays them out.
    // Both lower the score, yet the same candidate is chosen, so only these two expected fields
    // change.
    image.I32(84 + 164, 1000000).U8(24, 3);
    f.channels[1].rangeLow = 1000000 / 100.0f;  // channel 1 keeps 2 decimals
    f.config.charset = 3;
    Recording s;
    ASSERT_TRUE(Read(s, "QDMV23", image.bytes));
    ExpectFixture(s, f);
}

TEST(ConfigurationEdges, TraditionalChineseWhenCharsetIsTwo) {
    ConfigFixture f = test::BuildQcmv30Config(2);
    // Charset byte 2 decodes channel and name texts as Traditional Chinese, and QCMV30 still
    // applies its ',' fix to tags.
    f.bytes[2] = 2;
    Recording r;
    ASSERT_TRUE(Read(r, "QCMV30", f.bytes));
    EXPECT_EQ(r.config.charset, 2);
    EXPECT_EQ(FieldUtf8(r.channels[1].tag), "溫度,2");
    EXPECT_EQ(FieldUtf8(r.config.deviceName), "鍋爐房.7");

    ConfigFixture u = test::BuildQdmv22Config(2);
    // QDMV22 keeps its charset at byte 20 and leaves the '.' in tags.
    u.bytes[20] = 2;
    Recording utf8;
    ASSERT_TRUE(Read(utf8, "QDMV22", u.bytes));
    EXPECT_EQ(FieldUtf8(utf8.channels[1].tag), "溫度.2");
    EXPECT_EQ(FieldUtf8(utf8.config.deviceName), "鍋爐房-B2");
}

TEST(ConfigurationEdges, TextsKeepAtMostTheirCharacters) {
    ConfigFixture f = test::BuildQdmv22Config(1);
    ByteImage image;
    image.bytes = f.bytes;
    // The tag field here takes 25 bytes and the unit 9. The tag keeps 16 characters, the unit all
    // 9.
    image.Text(80 + 14, "ABCDEFGHIJKLMNOPQRSTUVWXY", 25).Text(80 + 39, "abcdefghi", 9);
    image.Text(34, "Name-of-twenty-five-bytes", 25);
    Recording r;
    ASSERT_TRUE(Read(r, "QDMV22", image.bytes));
    EXPECT_EQ(FieldUtf8(r.channels[0].tag), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(FieldUtf8(r.channels[0].unit), "abcdefghi");
    EXPECT_EQ(FieldUtf8(r.config.deviceName), "Name-of-twenty-");  // the name field holds 15

    ConfigFixture q = test::BuildQcmv31Config(1);
    image.bytes = q.bytes;
    // An 18-byte unit keeps 16 characters, after this layout's '.' to ',' fix.
    image.Text(32 + 25, "unit.of.18.chars.x", 18);
    Recording w;
    ASSERT_TRUE(Read(w, "QCMV31", image.bytes));
    EXPECT_EQ(FieldUtf8(w.channels[0].unit), "unit,of,18,chars");

    ConfigFixture u = test::BuildQfmv10Config(1);
    image.bytes = u.bytes;
    // In this UTF-16 layout a 17-unit tag is cut to 16 and a 9-unit unit to 8, one fewer than
    // QDMV22's unit keeps.
    image.Text16(20, u"ABCDEFGHIJKLMNOPQ", 17).Text16(20 + 34, u"123456789", 9);
    Recording utf16;
    ASSERT_TRUE(Read(utf16, "QFMV10", image.bytes));
    EXPECT_EQ(FieldUtf8(utf16.channels[0].tag), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(FieldUtf8(utf16.channels[0].unit), "12345678");
}

TEST(ConfigurationEdges, ChannelCountKeepsToTheChannelTable) {
    ConfigFixture f = test::BuildQdmv24Config(32);
    // 20 + 20 + 20 = 60 exceeds the table, so the count is clipped to kMaxChannels and the last
    // record still reads.
    f.bytes[0] = f.bytes[1] = f.bytes[3] = 20;
    Recording r;
    ASSERT_TRUE(Read(r, "QDMV24", f.bytes));
    EXPECT_EQ(r.config.channelCount, kMaxChannels);
    EXPECT_EQ(FieldUtf8(r.channels[31].tag), "Tg.32");
}

TEST(ConfigurationEdges, CountBeyondALayoutsRecordsReadsOnlyItsRecords) {
    ConfigFixture f = test::BuildQamv1DConfig(8);
    // The count byte claims 20 channels though the layout holds 8 records. The count is kept, and
    // records past the eighth stay empty and hidden.
    f.bytes[53] = 20;
    Recording r;
    ASSERT_TRUE(Read(r, "QAMV1D", f.bytes));
    EXPECT_EQ(r.config.channelCount, 20);
    EXPECT_EQ(FieldUtf8(r.channels[7].tag), "CH08");
    EXPECT_EQ(FieldUtf8(r.channels[8].tag), "");
    EXPECT_EQ(r.channels[8].shown, 0);
}

TEST(ConfigurationEdges, QgmvImageKeepsItsFamilyCode) {
    ConfigFixture f = test::BuildQgmvConfig(3);
    Recording r;
    ASSERT_TRUE(Read(r, "QGMV100", f.bytes));
    // The image stores its own family code and tag, and these replace the tag the part was read
    // under.
    EXPECT_EQ(r.config.deviceType, 2);
    EXPECT_EQ(FieldUtf8(r.config.configTag), "QCMV30");  // the image's own tag
}

// ---- Shared conversions -------------------------------------------------------------------

TEST(ConfigurationConversions, UnitLists) {
    struct Row {
        UnitList list;
        unsigned index;
        const char16_t* text;
    };
    const Row rows[] = {
        {UnitList::A, 0, u"℃"},       {UnitList::A, 1, u"℉"},       {UnitList::A, 17, u"kgf/cm2"},
        {UnitList::A, 43, u"ppm"},    {UnitList::A, 44, u"%"},      {UnitList::A, 45, u"‰"},
        {UnitList::A, 56, u"MΩcm"},   {UnitList::A, 67, u"ppb"},    {UnitList::A, 68, u"lb"},
        {UnitList::A, 69, u""},       {UnitList::B, 43, u"ppm"},    {UnitList::B, 44, u"ppb"},
        {UnitList::B, 57, u"MOcm"},   {UnitList::B, 68, u"mg/m3"},  {UnitList::B, 69, u"°"},
        {UnitList::B, 73, u"PSI"},    {UnitList::B, 78, u"kNm3"},   {UnitList::B, 79, u""},
        {UnitList::C, 79, u"min"},    {UnitList::C, 80, u"vol%"},   {UnitList::C, 87, u"Gallon"},
        {UnitList::C, 88, u"Gal"},    {UnitList::C, 96, u"bbl"},    {UnitList::C, 97, u"gal"},
        {UnitList::C, 98, u""},       {UnitList::D, 95, u"gal/h"},  {UnitList::D, 96, u""},
        {UnitList::D, 255, u""},      {UnitList::D, 57, u"MOcm"},   {UnitList::C, 0, u"℃"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Utf8(UnitText(row.list, row.index)), Utf8(row.text)) << "list " << int(row.list) << " index " << row.index;
    }
    // Each size is the first index that gives empty text. The loop checks that every index below
    // it has text of 1 to 8 code units.
    EXPECT_EQ(UnitListSize(UnitList::A), 69u);
    EXPECT_EQ(UnitListSize(UnitList::B), 79u);
    EXPECT_EQ(UnitListSize(UnitList::C), 98u);
    EXPECT_EQ(UnitListSize(UnitList::D), 96u);
    for (UnitList list : {UnitList::A, UnitList::B, UnitList::C, UnitList::D}) {
        for (unsigned i = 0; i < UnitListSize(list); ++i) {
            EXPECT_FALSE(UnitText(list, i).empty()) << i;
            EXPECT_LE(UnitText(list, i).size(), 8u) << i;
        }
    }
}

TEST(ConfigurationConversions, ScaledIntegers) {
    // Decimals 0 to 4 divide by 10 to that power, so 1234 with 2 gives 12.34. Any other count
    // returns the value unscaled.
    EXPECT_FLOAT_EQ(ScaleByDecimals(-1234, 0), -1234.0f);
    EXPECT_FLOAT_EQ(ScaleByDecimals(-1234, 1), -123.4f);
    EXPECT_FLOAT_EQ(ScaleByDecimals(1234, 2), 12.34f);
    EXPECT_FLOAT_EQ(ScaleByDecimals(1234, 3), 1.234f);
    EXPECT_FLOAT_EQ(ScaleByDecimals(1234, 4), 0.1234f);
    EXPECT_FLOAT_EQ(ScaleByDecimals(1234, 5), 1234.0f);
    EXPECT_FLOAT_EQ(ScaleByDecimals(1234, 255), 1234.0f);
}

TEST(ConfigurationConversions, Intervals) {
    // Index 3 gives 10 s and index 5 gives 30 s, the values the QDMV23 tests rely on. Indexes from
    // 12 up give 0.
    const double table[] = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 1800, 3600};
    for (unsigned i = 0; i < 12; ++i) EXPECT_EQ(IntervalFromTable(i), table[i]) << i;
    EXPECT_EQ(IntervalFromTable(12), 0.0);
    EXPECT_EQ(IntervalFromTable(255), 0.0);
    // The count form divides 450 by the count in single precision, so 450/7 widened to double
    // differs from the double quotient. A count of 0 gives 0 instead of dividing.
    EXPECT_EQ(IntervalByCount(7), double(450.0f / 7.0f));
    EXPECT_NE(IntervalByCount(7), 450.0 / 7.0);  // single precision, as the recorders compute it
    EXPECT_EQ(IntervalByCount(1), 450.0);
    EXPECT_EQ(IntervalByCount(0), 0.0);
}

TEST(ConfigurationConversions, TextFix) {
    // '.' becomes ',' and 0x1C and 0x1D become 0x7F; other bytes pass through unchanged.
    EXPECT_EQ(FixRecorderText("Temp.1"), "Temp,1");
    EXPECT_EQ(FixRecorderText("a\x1C" "b\x1D" "c"), "a\x7F" "b\x7F" "c");
    EXPECT_EQ(FixRecorderText(""), "");
}

TEST(ConfigurationConversions, SixByteDeviceTimes) {
    struct Row {
        uint8_t bytes[6];
        uint32_t time;
    };
    // The six bytes are the year past 2000, month, day, hour, minute and second. Any out-of-range
    // field, a day the month lacks, or a time past unsigned 32-bit seconds gives 0, and 106 still
    // fits.
    const Row rows[] = {
        {{23, 5, 6, 7, 8, 9}, 1683328089},    // local time of Asia/Shanghai
        {{24, 2, 29, 23, 59, 58}, 1709222398},  // a leap day
        {{0, 1, 1, 0, 0, 0}, 946656000},
        {{23, 2, 29, 0, 0, 0}, 0},  // no leap day in 2023
        {{23, 0, 6, 7, 8, 9}, 0},   // month 0
        {{23, 13, 6, 7, 8, 9}, 0},
        {{23, 5, 0, 7, 8, 9}, 0},
        {{23, 4, 31, 7, 8, 9}, 0},
        {{23, 5, 6, 24, 8, 9}, 0},
        {{23, 5, 6, 25, 8, 9}, 0},  // hour 25
        {{23, 5, 6, 7, 60, 9}, 0},
        {{23, 5, 6, 7, 8, 60}, 0},
        {{0, 0, 0, 0, 0, 0}, 0},
        {{200, 1, 1, 0, 0, 0}, 0},  // 2200: past the 32-bit seconds
        {{106, 1, 1, 0, 0, 0}, 4291718400u},
    };
    for (const Row& row : rows) {
        ByteReader bytes(row.bytes, 6);
        EXPECT_EQ(DeviceTimeAt(bytes, 0), row.time) << int(row.bytes[0]) << "-" << int(row.bytes[1]) << "-"
                                                      << int(row.bytes[2]) << " " << int(row.bytes[3]);
    }
    // Fewer than six readable bytes also give 0.
    uint8_t five[5] = {23, 5, 6, 7, 8};
    ByteReader shortBytes(five, 5);
    EXPECT_EQ(DeviceTimeAt(shortBytes, 0), 0u);
}

// ---- The configuration image ---------------------------------------------------------------

TEST(ConfigurationImageTest, ReadsAndWritesTheSameBytes) {
    // The image layout is read back exactly, and writing it out again must give the original
    // bytes, including the zeros in unused bytes.
    ConfigFixture f = test::BuildQgmvConfig(5);
    Recording r;
    ASSERT_TRUE(Read(r, "QGMV10", f.bytes));
    ExpectFixture(r, f);
    std::vector<uint8_t> image = ConfigurationImage(r);
    ASSERT_EQ(image.size(), kConfigurationImageSize);
    EXPECT_EQ(image, f.bytes);  // unused bytes written as 0
}

// Every layout converted to the image and read back must give the same configuration, so the image
// carries every field any layout has.
TEST(ConfigurationImageTest, RoundTripOfEveryLayout) {
    for (const test::ConfigBuilder& b : test::ConfigBuilders()) {
        SCOPED_TRACE(b.name);
        ConfigFixture f = b.build(b.maxChannels);
        Recording source;
        ASSERT_TRUE(Read(source, f.tag, f.bytes));
        Recording copy;
        // The image is read under the QGMV100 tag, as in the image tests that follow.
        ASSERT_TRUE(Read(copy, "QGMV100", ConfigurationImage(source)));
        ExpectConfiguration(copy, source.config, source.channels, source.extra);
    }
}

TEST(ConfigurationImageTest, EmptyRecordingGivesZeros) {
    Recording r;
    EXPECT_EQ(ConfigurationImage(r), std::vector<uint8_t>(kConfigurationImageSize, 0));
}

TEST(ConfigurationImageTest, ShortImageChangesNothing) {
    std::vector<uint8_t> part = Cut(test::BuildQgmvConfig(2).bytes, kConfigurationImageSize - 1);
    Recording r;
    // A part one byte short of kConfigurationImageSize is refused before anything is written to
    // the recording.
    EXPECT_FALSE(ReadConfigurationImage(r, ByteReader(part.data(), part.size())));
    EXPECT_EQ(r.config.channelCount, 0);
    EXPECT_EQ(r.channels[0].tag[0], 0);
}

TEST(ConfigurationImageTest, ImpossibleChannelCountKeepsToTheTable) {
    ConfigFixture f = test::BuildQgmvConfig(2);
    // Bytes 40 and 41 hold the count little-endian. 0x01F4 is 500, which is clipped to
    // kMaxChannels.
    f.bytes[40] = 0xF4, f.bytes[41] = 0x01;  // 500
    Recording r;
    ASSERT_TRUE(Read(r, "QGMV100", f.bytes));
    EXPECT_EQ(r.config.channelCount, kMaxChannels);
}

// ---- Parts of any size or content ----------------------------------------------------------

// Reads a fresh heap copy of exactly `size` bytes, so a read past the part is past the allocation.
bool ReadExactly(Recording& r, const std::string& tag, const uint8_t* data, size_t size) {
    // A size of zero still allocates one byte, so the reader gets a valid pointer but no readable
    // bytes.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(copy.get(), data, size);
    return ReadConfigurationBytes(r, ByteReader(copy.get(), size), tag);
}

// Rejects channel counts beyond the table. For non-image layouts it also requires each text to end
// in a zero at its last slot, whatever the input was.
void ExpectSaneConfiguration(const Recording& r, bool image) {
    ASSERT_LE(r.config.channelCount, kMaxChannels);
    if (image) return;  // the image is taken byte for byte
    for (const ChannelInfo& c : r.channels) {
        ASSERT_EQ(c.tag[16], 0);
        ASSERT_EQ(c.unit[16], 0);
    }
    ASSERT_EQ(r.config.deviceName[15], 0);
}

TEST(ConfigurationBounds, EveryShorterPartIsRefused) {
    auto r = std::make_unique<Recording>();
    for (const test::ConfigBuilder& b : test::ConfigBuilders()) {
        ConfigFixture f = b.build(b.maxChannels);
        size_t accepted = 0;
        // Every size from 0 up to one byte short must be refused. Adding the bools counts any size
        // that was accepted.
        for (size_t size = 0; size < f.bytes.size(); ++size) accepted += ReadExactly(*r, f.tag, f.bytes.data(), size);
        EXPECT_EQ(accepted, 0u) << b.name;
        // The full part, read from its own exact-size copy, must then be accepted.
        EXPECT_TRUE(ReadExactly(*r, f.tag, f.bytes.data(), f.bytes.size())) << b.name;
    }
}

TEST(ConfigurationBounds, RandomAndDamagedContentStaysInsideThePart) {
    // A fixed seed makes every run draw the same bytes, and the trace prints the seed with any
    // failure.
    const uint32_t seed = 20240229;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto r = std::make_unique<Recording>();
    for (const test::ConfigBuilder& b : test::ConfigBuilders()) {
        SCOPED_TRACE(b.name);
        ConfigFixture f = b.build(b.maxChannels);
        // Parts of exactly the image size are checked as images, whose texts the reader does not
        // terminate.
        bool image = f.bytes.size() == kConfigurationImageSize;
        for (int round = 0; round < 24; ++round) {
            std::vector<uint8_t> part = f.bytes;
            // Even rounds replace every byte and append up to 63 bytes. Odd rounds change 1 to 32
            // random positions of the valid part.
            if (round % 2 == 0) {
                for (uint8_t& byte : part) byte = uint8_t(random());
                part.resize(part.size() + random() % 64, uint8_t(random()));
            } else {
                for (int k = 1 + int(random() % 32); k > 0; --k) part[random() % part.size()] = uint8_t(random());
            }
            // Each round gets a fresh recording, so fields left from one round cannot satisfy the
            // next round's checks.
            r = std::make_unique<Recording>();
            // The part is never shorter than its layout needs, so any content must be accepted
            // rather than refused.
            ASSERT_TRUE(ReadExactly(*r, f.tag, part.data(), part.size())) << "round " << round;
            ExpectSaneConfiguration(*r, image);
        }
    }
}

}  // namespace
}  // namespace qrb

namespace qrb {
namespace {

// A WYLT recorder writes the QAMV4D configuration as an 864-byte part; it must read.
TEST(ConfigurationInWylt, Qamv4dPartOfTheRecorderReads) {
    test::TempDir dir;
    std::vector<uint8_t> config = test::BuildQamv4DConfig(4).bytes;
    ASSERT_EQ(config.size(), 864u);
    Recording r;
    // The file names the family QAMV4, while the configuration's own tag reads back as QAMV4D. The
    // test asks only that the configuration is not refused.
    LoadResult result = LoadRecording(r, dir.Write("w.DTD", BuildWyltFile("", "QAMV4", config, test::BuildDtdv100Part(20, 0, 10))));
    EXPECT_NE(result, LoadResult::BadConfig);
    EXPECT_EQ(FieldUtf8(r.config.configTag), "QAMV4D");
    EXPECT_EQ(r.config.channelCount, 4);
}

}  // namespace
}  // namespace qrb
