// qrbtool rows: options, exit codes and the three output formats.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/RowsCommand.h"
#include "tests/cli/ToolRun.h"
#include "tests/fixtures/HistoryFixtures.h"

namespace qrb {
namespace {

using test::kPartT0;
using test::RingKind;

using test::Tool;
using test::ToolRun;

// A file whose only part is an HDV1000 ring of two channels (the ring header gives the channel
// count when there is no configuration): 20 samples, T0 … T0 + 190.
std::string RingFile(const test::TempDir& dir) {
    // The two written blocks join end to end, one from T0 to T0 + 90 and one from T0 + 100 to T0 +
    // 190, so the ring's samples run without a gap.
    test::RingHistorySpec plan{.kind = RingKind::Hdv1000, .currentBlock = 0, .ringSize = 3, .blocks = 2,
                               .channelCount = 2, .channelsPerRecord = 2};
    plan.written = {{2, kPartT0 + 100, kPartT0 + 190, 0, 0, 10}, {1, kPartT0, kPartT0 + 90, 0, 0, 10}};
    // Each call writes ring.QRB anew into the given folder and returns its path.
    return dir.Write("ring.QRB", BuildQuinmorFile("QAMV10", {{"HistData", BuildRingPart(plan)}}));
}

// One row of the usage table; its name becomes the test's name through the instantiation's lambda,
// so it must be unique and a valid identifier.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;  // after "rows FILE"
    int exit;
};

// Lets gtest show a failing case by its name rather than as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

// The control row passes every option together and exits 0, so each refused row fails for its own
// option alone; --bom is accepted only with the csv format, and the default text format refuses
// it.
const UsageCase kUsageCases[] = {
    {"control", {"--step", "3", "--desc", "--limit", "2", "--format", "csv", "--from", "1700000000"}, cli::kExitOk},
    {"stepZero", {"--step", "0"}, cli::kExitUsage},
    {"stepNotANumber", {"--step", "x"}, cli::kExitUsage},
    {"stepNegative", {"--step", "-2"}, cli::kExitUsage},
    {"limitNegative", {"--limit", "-1"}, cli::kExitUsage},
    {"formatUnknown", {"--format", "xml"}, cli::kExitUsage},
    {"fromNotATime", {"--from", "noon"}, cli::kExitUsage},
    {"toWithoutValue", {"--to"}, cli::kExitUsage},
    {"unknownOption", {"--all"}, cli::kExitUsage},
    {"secondFile", {"other.QRB"}, cli::kExitUsage},
    {"bomWithCsv", {"--format", "csv", "--bom"}, cli::kExitOk},
    {"bomWithText", {"--bom"}, cli::kExitUsage},
};

class RowsUsage : public ::testing::TestWithParam<UsageCase> {};

// Every case gets a fresh folder and ring file, so no case sees another's output.
TEST_P(RowsUsage, ExitCode) {
    const UsageCase& c = GetParam();
    test::TempDir dir;
    std::vector<std::string> args{"rows", RingFile(dir)};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ToolRun run = Tool(args);
    EXPECT_EQ(run.exit, c.exit) << run.err;
    // A usage error prints nothing on stdout and names the rows usage on stderr.
    if (c.exit == cli::kExitUsage) {
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage: qrbtool rows FILE"), std::string::npos) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RowsUsage, ::testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return info.param.name; });

TEST(Rows, NoFileIsAUsageError) { EXPECT_EQ(Tool({"rows"}).exit, cli::kExitUsage); }

// Two different failures share the exit code: bytes that are no container at all, and a container
// whose history part cannot be read; only the message tells them apart.
TEST(Rows, UnloadableFileExitsThree) {
    test::TempDir dir;
    ToolRun run = Tool({"rows", dir.Write("x.QRB", std::vector<uint8_t>(64, 'x')), "--format", "json"});
    EXPECT_EQ(run.exit, cli::kExitNotLoaded);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "文件格式错误或其他厂家文件\n");
    // A history part that cannot be read is load result 2.
    std::string bad = dir.Write("h.QRB", BuildQuinmorFile("QAMV10", {{"HistData", std::vector<uint8_t>(64)}}));
    run = Tool({"rows", bad});
    EXPECT_EQ(run.exit, cli::kExitNotLoaded);
    EXPECT_EQ(run.err, "历史数据错误\n");
}

// Samples lie 10 s apart, so step 3 gives rows 30 s apart (22:16:30, then 22:16:00), newest first;
// rowCount still reports all 6, and the "()" headers are channels with neither tag nor unit.
TEST(Rows, JsonOfAFileLimitsRowsButNotTheCount) {
    test::TempDir dir;
    ToolRun run = Tool({"rows", RingFile(dir), "--format", "json", "--step", "3", "--desc", "--limit", "2"});
    ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
    // 20 samples, step 3: 6 rows from the newest down; two printed.
    EXPECT_EQ(run.out,
              R"J({"firstSample":999999984,"lastSample":999999999,"rowCount":6,)J"
              R"J("header":["序号","时间","()","()"],)J"
              R"J("rows":[["1","2023-11-14 22:16:30","0","0"],["2","2023-11-14 22:16:00","0","0"]]})J"
              "\n");
}

// A span that holds no sample reports -1 for both sample ends and a row count of 0.
TEST(Rows, RangeOutsideTheDataHasNoRow) {
    test::TempDir dir;
    ToolRun run = Tool({"rows", RingFile(dir), "--format", "json", "--from", "2030-01-01 00:00:00"});
    ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
    EXPECT_NE(run.out.find(R"("firstSample":-1,"lastSample":-1,"rowCount":0,)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("rows":[])"), std::string::npos) << run.out;
    run = Tool({"rows", RingFile(dir), "--format", "json", "--to", "2000-01-01 00:00:00"});
    EXPECT_NE(run.out.find(R"("rowCount":0,)"), std::string::npos) << run.out;
    // Both ends given the wrong way round are swapped.
    run = Tool({"rows", RingFile(dir), "--format", "json", "--from", "2030-01-01 00:00:00", "--to", "2023-11-14 22:13:20"});
    // After the swap the span runs from 22:13:20, the first sample's time, to 2030, so it covers
    // all 20 samples.
    EXPECT_NE(run.out.find(R"("rowCount":20,)"), std::string::npos) << run.out;
}

// The part holds 30 records, 500 ms apart, numbered 999999970 to 999999999.
TEST(Rows, HalfSecondRecordsReachTheLastRecord) {
    // 30 records at 0.5 s: the last one lies half a second after the part's end time.
    test::TempDir dir;
    std::string path = dir.Write(
        "half.QRB", BuildQuinmorFile("QAXMV10", {{"HistData", test::BuildHdv2001Part({.count = 30, .interval = 500})}}));
    // --from and --to take epoch seconds here, so t0 + 12 and t0 + 14 are seconds 12 and 14 of the
    // run.
    const int64_t t0 = int64_t(kPartT0) - 8 * 3600;  // TZ=Asia/Shanghai
    const std::string t12 = std::to_string(t0 + 12), t14 = std::to_string(t0 + 14);
    ToolRun run = Tool({"rows", path, "--format", "json", "--limit", "0"});
    ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
    EXPECT_NE(run.out.find(R"("firstSample":999999970,"lastSample":999999999,"rowCount":30,)"), std::string::npos)
        << run.out;
    // Seconds 12 to 14 give records 24 to 29, six rows: the last, at 14.5 s, lies past the bound
    // and is still included.
    run = Tool({"rows", path, "--format", "json", "--limit", "0", "--desc", "--from", t12, "--to", t14});
    EXPECT_NE(run.out.find(R"("firstSample":999999994,"lastSample":999999999,"rowCount":6,)"), std::string::npos)
        << run.out;
    // info agrees with rows on both sample ends and on the visible span.
    run = Tool({"info", path, "--json"});
    EXPECT_NE(run.out.find(R"("firstSample":999999970,"lastSample":999999999,)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("visibleFirst":999999970,"visibleLast":999999999,)"), std::string::npos) << run.out;
}

// ---- Formats over a recording with real channel settings -------------------------------------

class RowsFormats : public ::testing::Test {
protected:
    // Four records 10 s apart, with 8 raw columns; the configuration names 2 channels and sets the
    // device type before ReadHistory reads the part.
    void SetUp() override {
        const CQRBXDocPart* part = test::OpenHistoryPart(
            recording, dir,
            test::BuildHdv2001Part({.count = 4, .interval = 10000, .recordLength = 20, .channels = 8, .f0Mask = 0b11}));
        ASSERT_NE(part, nullptr);
        recording.config.deviceType = 5;
        recording.config.channelCount = 2;
        ASSERT_TRUE(ReadHistory(recording, *part));
        recording.extra.bytes[2] = 100;
        SetField(recording.channels[0].tag, u"TI,101");
        SetField(recording.channels[0].unit, u"℃");
        // A comma in one tag and a quote in the other exercise each format's escaping.
        SetField(recording.channels[1].tag, u"压力\"A\"");
        SetField(recording.channels[1].unit, u"kPa");
        // One decimal turns raw 640 into "64.0"; channel 1 keeps the default and prints raw 641 as
        // is.
        recording.channels[0].decimals = 1;
        recording.channels[0].rangeHigh = recording.channels[1].rangeHigh = 10000;
    }
    // Calls WriteRows in-process, without starting the tool, and returns what it wrote.
    std::string Write(cli::RowsOptions options) {
        std::ostringstream out;
        cli::WriteRows(recording, options, out);
        return out.str();
    }
    test::TempDir dir;
    Recording recording;
};

// Step 2 keeps records 0 and 2; for record 2, column 0 is 640 (64.0), column 1 is 641, F0 is 648
// (6.48) and total F0 is 649 (6.49). Fields with a comma or quote are quoted, inner quotes
// doubled, and lines end in CRLF.
TEST_F(RowsFormats, CsvQuotesAsRfc4180) {
    // Raw value of column c in record k: 320·k + c; the F0 column of channel 0 is column 8 and
    // the total F0 column is 9.
    EXPECT_EQ(Write({.step = 2, .format = cli::RowsFormat::Csv}),
              "序号,时间,\"TI,101(℃)\",F0(min),\"压力\"\"A\"\"(kPa)\",总F0(min)\r\n"
              "1,2023-11-14 22:13:20,0.0,0.08,1,0.09\r\n"
              "2,2023-11-14 22:13:40,64.0,6.48,641,6.49\r\n");
}

// From 20 s past the first record, only records 2 and 3 (samples 999999998 and 999999999) remain;
// JSON escapes the quote but leaves the comma bare.
TEST_F(RowsFormats, JsonRowsAscending) {
    EXPECT_EQ(Write({.from = int64_t(kPartT0) - 28800 + 20, .format = cli::RowsFormat::Json}),
              R"J({"firstSample":999999998,"lastSample":999999999,"rowCount":2,)J"
              R"J("header":["序号","时间","TI,101(℃)","F0(min)","压力\"A\"(kPa)","总F0(min)"],)J"
              R"J("rows":[["1","2023-11-14 22:13:40","64.0","6.48","641","6.49"],)J"
              R"J(["2","2023-11-14 22:13:50","96.0","9.68","961","9.69"]]})J"
              "\n");
}

// Descending with limit 2 prints records 3 then 2, while the footer counts all 4 rows.
TEST_F(RowsFormats, TextIsAlignedAndCountsTheRows) {
    std::string text = Write({.descending = true, .limit = 2});
    std::istringstream lines(text);
    std::string header, first, second, footer;
    std::getline(lines, header);
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, footer);
    EXPECT_EQ(first, "   1  2023-11-14 22:13:50       96.0     9.68           961       9.69");
    EXPECT_EQ(second, "   2  2023-11-14 22:13:40       64.0     6.48           641       6.49");
    EXPECT_EQ(header, "序号  时间                 TI,101(℃)  F0(min)  压力\"A\"(kPa)  总F0(min)");
    EXPECT_EQ(footer, "2 of 4 rows");
}

}  // namespace
}  // namespace qrb
