// qrbtool's contract: exit codes, streams and the info object.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/Tool.h"
#include "tests/cli/ToolRun.h"
#include "tests/fixtures/Fixtures.h"

namespace qrb {
namespace {

using test::Tool;
using test::ToolRun;

// No command, an unknown command, info without a file, an unknown option, --codepage without its
// value, and an unknown code page given before the command all exit with kExitUsage.
TEST(QrbTool, UsageErrors) {
    EXPECT_EQ(Tool({}).exit, cli::kExitUsage);
    EXPECT_EQ(Tool({"frobnicate"}).exit, cli::kExitUsage);
    EXPECT_EQ(Tool({"info"}).exit, cli::kExitUsage);
    EXPECT_EQ(Tool({"info", "a", "--bogus"}).exit, cli::kExitUsage);
    EXPECT_EQ(Tool({"info", "a", "--codepage"}).exit, cli::kExitUsage);
    EXPECT_EQ(Tool({"--codepage", "NO-SUCH-PAGE", "info", "a"}).exit, cli::kExitUsage);
}

// A file that cannot be loaded leaves stdout empty even with --json, and only its message goes to
// stderr: first for bytes that form no container, then for a QUINMOR file whose Config part is
// nine zero bytes.
TEST(QrbTool, UnloadableFileGoesToStderrOnly) {
    test::TempDir dir;
    ToolRun run = Tool({"info", dir.Write("x.QRB", std::vector<uint8_t>(100, 'x')), "--json"});
    EXPECT_EQ(run.exit, cli::kExitNotLoaded);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "文件格式错误或其他厂家文件\n");
    run = Tool({"info", dir.Write("c.QRB", BuildQuinmorFile("QAMV11", {{"Config", std::vector<uint8_t>(9)}}))});
    EXPECT_EQ(run.exit, cli::kExitNotLoaded);
    EXPECT_EQ(run.err, "组态错误\n");
}

// A container whose only part is not a configuration still loads: no channels or segments, a
// firstSample of -1, sixteen zero extra bytes as 32 hex digits, and labels not bound.
TEST(QrbTool, InfoJsonOfAnEmptyRecording) {
    test::TempDir dir;
    std::string path = dir.Write("empty.QRB", BuildQuinmorFile("X", {{"Notes", std::vector<uint8_t>(3, 1)}}));
    ToolRun run = Tool({"info", path, "--json"});
    ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
    for (const char* piece : {R"("loadResult":9)", R"("brand":"Quinmor")", R"("fileName":"empty.QRB")",
                              R"("parts":[{"name":"Notes","dataOffset":32,"size":3}])", R"("channels":[])",
                              R"("extra":"00000000000000000000000000000000")", R"("firstSample":-1)",
                              R"("segments":[])", R"("labels":{"bound":false,"count":0,"entries":[]})"}) {
        EXPECT_NE(run.out.find(piece), std::string::npos) << piece << "\n" << run.out;
    }
    ToolRun text = Tool({"info", path});
    EXPECT_EQ(text.exit, cli::kExitOk);
    EXPECT_NE(text.out.find("Notes at 32, 3 bytes"), std::string::npos) << text.out;
}

TEST(QrbTool, TimeArguments) {
    EXPECT_EQ(cli::ParseTimeArgument("1700000000"), 1700000000);
    // The expected value is the epoch of that wall time read as UTC, minus eight hours, so the
    // parser reads the time in the local zone.
    EXPECT_EQ(cli::ParseTimeArgument("2024-01-02 03:04:05"), 1704164645 - 8 * 3600);  // TZ=Asia/Shanghai
    EXPECT_FALSE(cli::ParseTimeArgument("2024-13-02 03:04:05"));
    // An impossible day is refused rather than rolled into the next month, while the leap day
    // below is accepted.
    EXPECT_FALSE(cli::ParseTimeArgument("2024-02-30 00:00:00"));
    EXPECT_TRUE(cli::ParseTimeArgument("2024-02-29 00:00:00"));
    EXPECT_FALSE(cli::ParseTimeArgument("yesterday"));
    EXPECT_FALSE(cli::ParseTimeArgument(""));
}

}  // namespace
}  // namespace qrb
