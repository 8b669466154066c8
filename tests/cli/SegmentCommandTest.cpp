// qrbtool demo and qrbtool segment: the demo file loads, a span of it exports, and failures exit
// with 1 and their reason.
#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>

#include "cli/Tool.h"
#include "tests/cli/ToolRun.h"
#include "tests/fixtures/Fixtures.h"

namespace qrb {
namespace {

using test::ReadFileBytes;
using test::TempDir;

using test::Tool;
using test::ToolRun;

// The path counts as existing when stat succeeds on it.
bool Exists(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0;
}

class DemoAndSegment : public ::testing::Test {
protected:
    // Writes the demo file with the tool's own demo command, so every test reads a file the tool
    // produced.
    void SetUp() override {
        demo = dir.File("DEMO.QRB");
        ToolRun run = Tool({"demo", demo});
        ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
        EXPECT_NE(run.out.find("demo recording written to " + demo), std::string::npos) << run.out;
    }

    TempDir dir;
    std::string demo;
};

TEST_F(DemoAndSegment, DemoLoadsWithEverythingItShows) {
    ToolRun info = Tool({"info", demo});
    ASSERT_EQ(info.exit, cli::kExitOk) << info.err;
    for (const char* piece : {"configuration QDMV24", "Channels:    16, every 10 s", "HDV1000", "in 3 runs",
                              "log scale", "Power failures: 2", "Log:         15", "unknow event", "Labels:      5"})
        EXPECT_NE(info.out.find(piece), std::string::npos) << piece;
    EXPECT_EQ(info.out.find("Load:"), std::string::npos);  // load result 9
}

// At 10 s per sample, 14:00 to 14:29:50 gives 180 samples, and 17:00 after the gap adds one: 181
// in two blocks.
TEST_F(DemoAndSegment, SpanAcrossTheFirstGapExportsTwoBlocks) {
    std::string out = dir.File("span.QRB");
    ToolRun run = Tool({"segment", demo, out, "--from", "2024-03-05 14:00:00", "--to", "2024-03-05 17:00:00"});
    ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
    EXPECT_EQ(run.out, "181 samples in 2 blocks written to " + out + "\n");  // 14:00–14:29:50 and 17:00
    ToolRun info = Tool({"info", out});
    ASSERT_EQ(info.exit, cli::kExitOk) << info.err;
    EXPECT_NE(info.out.find("HDXV100, 2 segments in 2 runs, 181 samples"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("configuration QDMV24"), std::string::npos);
}

// The tool refuses a target in a missing folder, a target that is the source file itself, and a
// demo written into a missing folder.
TEST_F(DemoAndSegment, FailuresExitWith1AndTheirReason) {
    ToolRun missing = Tool({"segment", demo, dir.File("none/out.QRB")});
    EXPECT_EQ(missing.exit, cli::kExitRefused);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "segment: cannot write " + dir.File("none/out.QRB") + ": No such file or directory\n");
    // A refused write leaves no partial file behind.
    EXPECT_FALSE(Exists(dir.File("none/out.QRB")));

    std::vector<uint8_t> before = ReadFileBytes(demo);
    // With the source as its own target, the refusal leaves every byte of the source unchanged.
    ToolRun self = Tool({"segment", demo, demo});
    EXPECT_EQ(self.exit, cli::kExitRefused);
    EXPECT_NE(self.err.find("the file is open in this program"), std::string::npos) << self.err;
    EXPECT_EQ(ReadFileBytes(demo), before);

    ToolRun demoFails = Tool({"demo", dir.File("none/DEMO.QRB")});
    EXPECT_EQ(demoFails.exit, cli::kExitRefused);
    EXPECT_NE(demoFails.err.find("demo: cannot write"), std::string::npos);
}

// A span that ends before it starts or holds no sample: exit 1 with its message, no file written
// and an earlier file at the target as it was.
TEST_F(DemoAndSegment, SpansWithoutSamplesAreRefused) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;  // null: the control, which exports
    };
    // An empty span at 17:00 still holds that sample and exports; one second less is reversed;
    // 2030, with or without an end, and the 15:00–16:00 gap hold no sample.
    const Case cases[] = {
        {"2024-03-05 17:00:00", "2024-03-05 17:00:00", nullptr},
        {"2024-03-05 17:00:00", "2024-03-05 16:59:59", "结束时间早于开始时间。\n"},
        {"2030-01-01 00:00:00", "2030-01-02 00:00:00", "所选时段内没有历史数据，没有写入文件。\n"},
        {"2030-01-01 00:00:00", nullptr, "所选时段内没有历史数据，没有写入文件。\n"},
        {"2024-03-05 15:00:00", "2024-03-05 16:00:00", "所选时段内没有历史数据，没有写入文件。\n"},  // the gap
    };
    // A recognisable filler, so the test can tell whether the target was overwritten.
    const std::vector<uint8_t> earlier(3000, 0x5A);
    for (const Case& c : cases) {
        // Each case restores the filler, so the control's export cannot hide a later case's write.
        const std::string out = dir.Write("out.QRB", earlier);
        std::vector<std::string> args{"segment", demo, out, "--from", c.from};
        if (c.to) args.insert(args.end(), {"--to", c.to});
        ToolRun run = Tool(args);
        if (!c.message) {
            EXPECT_EQ(run.exit, cli::kExitOk) << run.err;
            EXPECT_NE(ReadFileBytes(out), earlier);
            continue;
        }
        EXPECT_EQ(run.exit, cli::kExitRefused) << c.from;
        EXPECT_EQ(run.err, c.message) << c.from;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(ReadFileBytes(out), earlier) << c.from;
    }
    // A refused span with a target that does not exist yet must not create it.
    ToolRun fresh =
        Tool({"segment", demo, dir.File("new.QRB"), "--from", "2024-03-05 17:00:00", "--to", "2024-03-05 16:00:00"});
    EXPECT_EQ(fresh.exit, cli::kExitRefused);
    EXPECT_FALSE(Exists(dir.File("new.QRB")));
}

TEST(SegmentCommand, UsageErrors) {
    TempDir dir;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"segment"},
             {"segment", "a.QRB"},
             {"segment", "a.QRB", "b.QRB", "c.QRB"},
             {"segment", "a.QRB", "b.QRB", "--from", "noon"},
             {"segment", "a.QRB", "b.QRB", "--to"},
             {"demo"},
             {"demo", "a.QRB", "b.QRB"}}) {
        ToolRun run = Tool(args);
        EXPECT_EQ(run.exit, cli::kExitUsage) << ::testing::PrintToString(args);
        EXPECT_EQ(run.out, "");
    }
    // A missing input is a load failure rather than a usage error, and the output is not created.
    EXPECT_EQ(Tool({"segment", dir.File("missing.QRB"), dir.File("out.QRB")}).exit, cli::kExitNotLoaded);
    EXPECT_FALSE(Exists(dir.File("out.QRB")));
}

}  // namespace
}  // namespace qrb
