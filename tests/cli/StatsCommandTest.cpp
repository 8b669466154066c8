// qrbtool stats: the statistics of every channel with the texts the statistics list shows, its
// options and exit codes.
#include <gtest/gtest.h>

#include <regex>

#include "model/Statistics.h"
#include "tests/cli/ToolRun.h"
#include "tests/fixtures/ConfigFixtures.h"
#include "tests/fixtures/HistoryFixtures.h"

namespace qrb {
namespace {

using test::Tool;
using test::ToolRun;

// Three channels (the third not shown) configured as QAXMV10, ten records 10 s apart.
std::string StatsFile(const test::TempDir& dir) {
    test::ConfigFixture config = test::BuildQaxmv10Config(3);
    std::vector<uint8_t> history = test::BuildHdv0000Part({.count = 10, .interval = 10, .recordLength = 6, .channels = 3});
    return dir.Write("stats.QRB", BuildQuinmorFile(config.tag, {{"Config", config.bytes}, {"HistData", history}}));
}

std::string Json(const std::vector<StatisticsRowTexts>& rows) {
    std::string json = R"({"rows":[)";
    for (size_t i = 0; i < rows.size(); ++i) {
        json += (i ? "," : "") + std::string(R"({"tag":")") + rows[i].tag + R"(","peak":")" + rows[i].peak +
                R"(","valley":")" + rows[i].valley + R"(","average":")" + rows[i].average + R"("})";
    }
    return json + "]}\n";
}

// What the statistics give over the loaded file, every channel counted as shown.
std::vector<StatisticsRowTexts> Expected(const std::string& path, int64_t from, int64_t to) {
    Recording recording;
    EXPECT_EQ(LoadRecording(recording, path), LoadResult::Loaded);
    EXPECT_EQ(recording.channels[2].shown, 0);  // the hidden channel still gets its row
    StatisticsRun run(recording, from, to, StatisticsRun::Channels::All);
    run.Advance(UINT64_MAX);
    return run.RowTexts();
}

TEST(StatsCommand, JsonRowsOverTheWholeRecordingOrASpan) {
    test::TempDir dir;
    std::string path = StatsFile(dir);
    int64_t first = 0, last = 0;
    {
        Recording recording;  // a file is open in one place at a time
        ASSERT_EQ(LoadRecording(recording, path), LoadResult::Loaded);
        first = recording.history.FirstTime();
        last = recording.history.LastTime();
    }
    ASSERT_EQ(last - first, 90);

    ToolRun whole = Tool({"stats", path, "--json"});
    ASSERT_EQ(whole.exit, cli::kExitOk) << whole.err;
    std::vector<StatisticsRowTexts> rows = Expected(path, first, last);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NE(rows[0].peak, rows[0].valley);  // the span holds different values
    EXPECT_EQ(whole.out, Json(rows));

    ToolRun span = Tool({"stats", path, "--json", "--from", std::to_string(first + 20), "--to", std::to_string(first + 40)});
    EXPECT_EQ(span.out, Json(Expected(path, first + 20, first + 40)));
    EXPECT_NE(span.out, whole.out);
}

TEST(StatsCommand, EndBeforeStartIsRefused) {
    test::TempDir dir;
    std::string path = StatsFile(dir);
    ToolRun run = Tool({"stats", path, "--json", "--from", "2024-01-02 00:00:00", "--to", "2024-01-01 00:00:00"});
    EXPECT_EQ(run.exit, cli::kExitRefused);
    EXPECT_EQ(run.err, "结束时间早于开始时间。\n");
    EXPECT_EQ(run.out, "");
}

// A missing end is the file's last time, a missing start its first, but never past the given other
// end: one bound beyond the data gives an empty span, as rows does, not an end before its start.
TEST(StatsCommand, OneBoundBeyondTheDataIsAnEmptySpan) {
    test::TempDir dir;
    std::string path = StatsFile(dir);
    const ToolRun empty = Tool({"stats", path, "--json", "--from", "2099-01-01 00:00:00", "--to", "2099-01-01 00:00:00"});
    ASSERT_EQ(empty.exit, cli::kExitOk) << empty.err;
    const std::pair<std::string, std::string> bounds[] = {{"--from", "2099-01-01 00:00:00"},
                                                          {"--to", "2000-01-01 00:00:00"}};
    for (const auto& [option, time] : bounds) {
        const ToolRun run = Tool({"stats", path, "--json", option, time});
        EXPECT_EQ(run.exit, cli::kExitOk) << option << ": " << run.err;
        EXPECT_EQ(run.out, empty.out) << option;
    }
}

// Each key keeps the list's text: a log channel's powers of ten in the table's exponent form, and
// "---" for a channel no step found a sample of.
TEST(StatsCommand, JsonKeepsTheListsTextsForLogChannelsAndEmptySpans) {
    test::TempDir dir;
    std::string path = StatsFile(dir);
    ToolRun whole = Tool({"stats", path, "--json"});
    ASSERT_EQ(whole.exit, cli::kExitOk) << whole.err;
    const std::regex logRow(R"(\{"tag":"温度\.2","peak":"\d\.\dE[+-]\d+",)"
                            R"("valley":"\d\.\dE[+-]\d+","average":"\d\.\dE[+-]\d+"\})");
    EXPECT_TRUE(std::regex_search(whole.out, logRow)) << whole.out;
    ToolRun after = Tool({"stats", path, "--json", "--from", "2099-01-01 00:00:00", "--to", "2099-01-02 00:00:00"});
    ASSERT_EQ(after.exit, cli::kExitOk) << after.err;
    const StatisticsRowTexts dashes{"", "---", "---", "---"};
    std::vector<StatisticsRowTexts> rows(3, dashes);
    rows[0].tag = "Tg.1";
    rows[1].tag = "温度.2";
    rows[2].tag = "Tg.3";
    EXPECT_EQ(after.out, Json(rows));
}

TEST(StatsCommand, TextIsATableUnderTheListsHeadings) {
    test::TempDir dir;
    std::string path = StatsFile(dir);
    ToolRun run = Tool({"stats", path});
    ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
    std::vector<StatisticsRowTexts> rows = Expected(path, 0, 0);  // for the tags
    std::istringstream lines(run.out);
    std::string header, line;
    std::getline(lines, header);
    EXPECT_EQ(header.substr(0, header.find(' ')), "通道");
    for (const char* heading : {"峰值", "谷值", "均值"}) EXPECT_NE(header.find(heading), std::string::npos) << header;
    int count = 0;
    while (std::getline(lines, line)) {
        ASSERT_LT(size_t(count), rows.size());
        EXPECT_EQ(line.rfind(rows[size_t(count)].tag, 0), 0u) << line;
        ++count;
    }
    EXPECT_EQ(count, 3);
}

TEST(StatsCommand, ExitCodes) {
    test::TempDir dir;
    std::string path = StatsFile(dir);
    EXPECT_EQ(Tool({"stats", path}).exit, cli::kExitOk);  // control
    for (std::vector<std::string> args : {std::vector<std::string>{"stats"},
                                          {"stats", path, "other.QRB"},
                                          {"stats", path, "--from", "noon"},
                                          {"stats", path, "--to"},
                                          {"stats", path, "--csv"}}) {
        ToolRun run = Tool(args);
        EXPECT_EQ(run.exit, cli::kExitUsage) << args.size();
        EXPECT_NE(run.err.find("usage: qrbtool stats FILE"), std::string::npos) << run.err;
    }
    ToolRun foreign = Tool({"stats", dir.Write("x.QRB", std::vector<uint8_t>(64, 'x'))});
    EXPECT_EQ(foreign.exit, cli::kExitNotLoaded);
    EXPECT_EQ(foreign.err, "文件格式错误或其他厂家文件\n");
    // A file without history has no interval to walk: refused.
    test::ConfigFixture config = test::BuildQaxmv10Config(2);
    ToolRun empty = Tool({"stats", dir.Write("e.QRB", BuildQuinmorFile(config.tag, {{"Config", config.bytes}}))});
    EXPECT_EQ(empty.exit, cli::kExitRefused) << empty.out;
    EXPECT_EQ(empty.err, "记录间隔无效，无法统计\n");
    EXPECT_EQ(empty.out, "");
}

}  // namespace
}  // namespace qrb
