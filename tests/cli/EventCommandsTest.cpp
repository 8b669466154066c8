// qrbtool over the event lists and the time labels: info's listing, and the labels command with
// its exit codes.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/Tool.h"
#include "tests/cli/ToolRun.h"
#include "tests/fixtures/EventFixtures.h"
#include "tests/fixtures/Fixtures.h"

namespace qrb {
namespace {

using test::ReadFileBytes;
using test::TempDir;

using test::Tool;
using test::ToolRun;

// Checks each piece on its own, so the pieces may appear in any order; a missing one is reported
// together with the whole text.
void ExpectContains(const std::string& text, const std::vector<std::string>& pieces) {
    for (const std::string& piece : pieces) EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
}

// Builds a QUINMOR container with three event lists and an accumulation report, each list with
// total and ringPosition set to the number of ring slots it fills.
std::vector<uint8_t> EventFile() {
    test::EventPartSpec alarms, power, log;
    alarms.total = 2;
    alarms.ringPosition = 2;
    // The numbers after the time line up with the JSON fields checked below: kind 3, channel 1,
    // value 0, state 1; the year byte 24 comes out as a four-digit year in the listing.
    alarms.ring[1] = test::AlarmEntryBytes({24, 5, 6, 7, 8, 9}, 3, 1, 0, 1);
    // Kind 0 and state 7 make the entry whose JSON carries an empty kindText and stateText.
    alarms.ring[0] = test::AlarmEntryBytes({24, 5, 6, 7, 0, 0}, 0, 40, 0, 7);
    power.total = 1;
    power.ringPosition = 1;
    // Power goes off at 10:00:00 and returns at 11:01:01, so the listing gives the outage as 0d
    // 01:01:01.
    power.ring[0] = test::PowerEntryBytes({24, 1, 1, 10, 0, 0}, {24, 1, 1, 11, 1, 1});
    log.total = 2;
    log.ringPosition = 2;
    // Log code 0 has a text of its own, while code 14 gets the fallback text; both listings expect
    // the two.
    log.ring[1] = test::LogEntryBytes({24, 2, 3, 4, 5, 6}, 0);
    log.ring[0] = test::LogEntryBytes({24, 2, 3, 4, 5, 7}, 14);
    // Only two values are given, yet the JSON expects a third value of 0 after them.
    return BuildQuinmorFile("QCMV30", {{"AlarmList", test::BuildEventPart(alarms)},
                                       {"PowerRecord", test::BuildEventPart(power)},
                                       {"SystemLog", test::BuildEventPart(log)},
                                       {"AccumReport", test::BuildAccumPart({12.5, 3.25})}});
}

// Runs info on one file twice, as plain text and then as --json; a QUINMOR file has no label part,
// so the text reads "not available".
TEST(InfoCommand, ListsTheEventsWithTheirTexts) {
    TempDir dir;
    std::string path = dir.Write("events.QRB", EventFile());
    ToolRun text = Tool({"info", path});
    ASSERT_EQ(text.exit, cli::kExitOk) << text.err;
    ExpectContains(text.out, {"Alarms:      2", "2024-05-06 07:08:09", "低低报", "报警", "#41",
                              "Power failures: 1", "off 2024-01-01 10:00:00  on 2024-01-01 11:01:01  0d 01:01:01",
                              "Log:         2", "2024-02-03 04:05:06  进入组态界面", "2024-02-03 04:05:07  unknow event",
                              "Accumulation:", "Labels:      not available"});
    ToolRun json = Tool({"info", path, "--json"});
    ASSERT_EQ(json.exit, cli::kExitOk);
    ExpectContains(json.out, {R"("kind":3,"channel":1,"value":0,"state":1,"kindText":"低低报","stateText":"报警")",
                              R"("kindText":"","stateText":"")", R"("code":14,"text":"unknow event")",
                              R"("accumReport":{"loaded":true,"values":[12.5,3.25,0)"});
}

// Writes a KOVUX file with configuration tag QDMV24 and an accumulation part in slot 5, and
// returns its path.
std::string KovuxLabelFile(const TempDir& dir) {
    KovuxFileSpec plan;
    plan.configTag = "QDMV24";
    plan.slots[5] = test::BuildAccumPart({1});
    return dir.Write("labels.QRB", BuildKovuxFile(plan));
}

// Walks the label lifecycle on one file, each step as a separate tool run, so every change must be
// on disk before the next run reads it.
TEST(LabelsCommand, AddListRemoveClear) {
    TempDir dir;
    std::string path = KovuxLabelFile(dir);
    ToolRun add = Tool({"labels", path, "add", "2024-03-04 08:30:00", "开炉"});
    ASSERT_EQ(add.exit, cli::kExitOk) << add.err;
    EXPECT_EQ(add.out, "label 0 added\n");
    // The epoch seconds 1709512200 are the same instant as the wall time above read at UTC+8, so
    // both labels list with one time, in the order they were added.
    ASSERT_EQ(Tool({"labels", path, "add", "1709512200", "second"}).exit, cli::kExitOk);
    EXPECT_EQ(Tool({"labels", path, "list"}).out,
              "0  2024-03-04 08:30:00  开炉\n1  2024-03-04 08:30:00  second\n");  // TZ=Asia/Shanghai
    // The list prints the object that info holds as its "labels" member.
    const std::string labels = R"({"bound":true,"count":2,"entries":[{"time":1709512200,"text":"开炉"},)"
                               R"({"time":1709512200,"text":"second"}]})";
    EXPECT_EQ(Tool({"labels", path, "list", "--json"}).out, labels + "\n");
    // The labels object is followed directly by info's closing brace, so it is the last member of
    // info's JSON.
    ExpectContains(Tool({"info", path, "--json"}).out, {R"("labels":)" + labels + "}\n"});
    ToolRun info = Tool({"info", path});
    ExpectContains(info.out, {"Labels:      2", "  0  2024-03-04 08:30:00  开炉"});
    // Removing index 0 renumbers the rest: the second label is then listed as 0.
    EXPECT_EQ(Tool({"labels", path, "remove", "0"}).out, "label 0 removed\n");
    EXPECT_EQ(Tool({"labels", path, "list"}).out, "0  2024-03-04 08:30:00  second\n");
    EXPECT_EQ(Tool({"labels", path, "clear"}).exit, cli::kExitOk);
    EXPECT_EQ(Tool({"labels", path, "list"}).out, "");
}

// One refused label command: its test name, the words after the file, whether the file is built as
// KOVUX or as the QUINMOR event file, and a piece the error text must contain.
struct RefusalCase {
    const char* name;
    std::vector<std::string> args;  // after "labels FILE"
    bool kovux;
    const char* message;
};

class LabelsRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Each refusal exits with kExitRefused, writes nothing to stdout, gives its reason on stderr and
// leaves the file's bytes unchanged.
TEST_P(LabelsRefusal, ExitsWith1AndLeavesTheFile) {
    const RefusalCase& c = GetParam();
    TempDir dir;
    std::string path = c.kovux ? KovuxLabelFile(dir) : dir.Write("q.QRB", EventFile());
    // A change gives a KOVUX file its label part; after it, a refused change writes nothing.
    if (c.kovux) {
        ASSERT_EQ(Tool({"labels", path, "clear"}).exit, cli::kExitOk);
    }
    // The bytes are taken after the clear, so the comparison sees only what the refused command
    // did.
    std::vector<uint8_t> before = ReadFileBytes(path);
    std::vector<std::string> args = {"labels", path};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ToolRun run = Tool(args);
    EXPECT_EQ(run.exit, cli::kExitRefused);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileBytes(path), before);
}

// tooLong uses 28 bytes, one past the 27-byte limit; noSuchLabel runs on the cleared file, so the
// count is 0. The lambda names each instance after its case, e.g.
// Cases/LabelsRefusal.ExitsWith1AndLeavesTheFile/tooLong.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelsRefusal,
    ::testing::Values(
        RefusalCase{"tooLong", {"add", "0", std::string(28, 'x')}, true, "more than 27 bytes in code page GBK"},
        RefusalCase{"notInTheCodePage", {"add", "0", "\xF0\x9F\x98\x80"}, true, "cannot hold"},
        RefusalCase{"invalidUtf8", {"add", "0", "a\xFF"}, true, "not valid UTF-8"},
        RefusalCase{"noSuchLabel", {"remove", "0"}, true, "there is no label 0 (the file has 0)"},
        RefusalCase{"quinmorAdd", {"add", "0", "x"}, false, "keeps no labels"},
        RefusalCase{"quinmorClear", {"clear"}, false, "keeps no labels"}),
    [](const auto& info) { return info.param.name; });

// Missing file or subcommand, an unknown subcommand, add without text, a time or index that does
// not parse or is negative, and an option or word the subcommand does not take: each exits with
// kExitUsage and prints nothing to stdout.
TEST(LabelsCommand, UsageErrors) {
    TempDir dir;
    std::string path = KovuxLabelFile(dir);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"labels"},
             {"labels", path},
             {"labels", path, "rename"},
             {"labels", path, "add", "0"},
             {"labels", path, "add", "yesterday", "x"},
             {"labels", path, "remove", "first"},
             {"labels", path, "remove", "-1"},
             {"labels", path, "clear", "--json"},
             {"labels", path, "list", "extra"}}) {
        ToolRun run = Tool(args);
        EXPECT_EQ(run.exit, cli::kExitUsage) << ::testing::PrintToString(args);
        EXPECT_EQ(run.out, "");
    }
    // A well-formed command on a file that does not exist is a load failure, not a usage error.
    EXPECT_EQ(Tool({"labels", dir.File("missing.QRB"), "list"}).exit, cli::kExitNotLoaded);
}

}  // namespace
}  // namespace qrb
