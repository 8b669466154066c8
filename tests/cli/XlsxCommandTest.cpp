// qrbtool xlsx: the workbook holds the table rows of the range, step and order with the shown
// channels; usage errors, refusals and failures leave no file of their own and an earlier file
// as it was; progress only on a terminal.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "model/DemoRecording.h"
#include "tests/cli/ToolRun.h"
#include "tests/fixtures/Fixtures.h"
#include "tests/xlsx/XlsxReader.h"

namespace qrb {
namespace {

using test::Tool;
using test::ToolRun;

class XlsxCommand : public ::testing::Test {
protected:
    void SetUp() override {
        static const std::vector<uint8_t> demo = BuildDemoRecording();  // made once: it takes a while
        file = dir.Write("demo.QRB", demo);
    }

    test::TempDir dir;
    std::string file;
};

// The lines of `rows --format csv` split into their fields (the demo file's texts hold no comma
// and no quote, so no field is quoted).
std::vector<std::vector<std::string>> CsvLines(const std::string& csv) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(csv);
    std::string line;
    while (std::getline(in, line, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string>& fields = lines.emplace_back();
        std::istringstream fieldsIn(line);
        std::string field;
        while (std::getline(fieldsIn, field, ',')) fields.push_back(field);
    }
    return lines;
}

TEST_F(XlsxCommand, WritesTheTableRowsWithTheShownChannels) {
    const std::vector<std::string> range{"--from", "2024-03-05 10:00:00", "--to", "2024-03-09 12:00:00", "--step", "97",
                                         "--desc"};
    std::vector<std::string> args{"xlsx", file, dir.File("out.xlsx"), "--hide", "2,16"};
    args.insert(args.end(), range.begin(), range.end());
    ToolRun run = Tool(args);
    ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
    EXPECT_EQ(run.err, "");

    std::vector<std::string> rowsArgs{"rows", file, "--format", "csv"};
    rowsArgs.insert(rowsArgs.end(), range.begin(), range.end());
    ToolRun rows = Tool(rowsArgs);
    ASSERT_EQ(rows.exit, cli::kExitOk);
    ASSERT_EQ(rows.out.find('"'), std::string::npos);
    struct {
        std::vector<std::string> header;
        std::vector<std::vector<std::string>> rows;
    } table;
    std::vector<std::vector<std::string>> lines = CsvLines(rows.out);
    table.header = lines.at(0);
    table.rows.assign(lines.begin() + 1, lines.end());
    ASSERT_EQ(table.header.size(), 18u);  // number, time, 16 channels
    ASSERT_GT(table.rows.size(), 100u);
    EXPECT_EQ(run.out, "wrote " + std::to_string(table.rows.size()) + " of " + std::to_string(table.rows.size()) +
                           " rows to " + dir.File("out.xlsx") + "\n");

    std::optional<test::XlsxWorkbook> workbook = test::ReadXlsx(dir.File("out.xlsx"));
    ASSERT_TRUE(workbook);
    const test::XlsxSheet& sheet = workbook->sheets.at(0);
    ASSERT_EQ(sheet.rowCount, int(table.rows.size()) + 1);
    // The table's columns without channels 2 and 16.
    std::vector<size_t> kept{0, 1};
    for (size_t c = 2; c < 18; ++c)
        if (c != 3 && c != 17) kept.push_back(c);
    for (size_t k = 0; k < kept.size(); ++k) EXPECT_EQ(sheet.Cell(0, int(k))->text, table.header[kept[k]]) << k;
    EXPECT_EQ(sheet.Cell(0, int(kept.size())), nullptr);
    for (size_t r = 0; r < table.rows.size(); ++r) {
        SCOPED_TRACE(::testing::Message() << "row " << r);
        const std::vector<std::string>& texts = table.rows[r];
        EXPECT_EQ(sheet.Cell(int(r) + 1, 0)->number, double(r + 1));
        EXPECT_EQ(sheet.Cell(int(r) + 1, 1)->text, texts[1]);
        for (size_t k = 2; k < kept.size(); ++k) {
            const test::XlsxCell* cell = sheet.Cell(int(r) + 1, int(k));
            ASSERT_TRUE(cell && cell->isNumber);
            double shown = std::stod(texts[kept[k]]);
            // The text rounds the number to the channel's decimals (3 at most in this file); the
            // vacuum channel's text is 10^x with one decimal.
            if (cell->numberFormat == "0.0E+0") EXPECT_NEAR(cell->number / shown, 1, 0.06) << k;
            else EXPECT_NEAR(cell->number, shown, 0.0005 + 1e-9) << k;
        }
    }
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;  // after "xlsx FILE"
    int exit;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

const UsageCase kUsageCases[] = {
    {"control", {"OUT", "--step", "1000", "--hide", "1,3"}, cli::kExitOk},
    {"noTarget", {}, cli::kExitUsage},
    {"stepZero", {"OUT", "--step", "0"}, cli::kExitUsage},
    {"hideNotANumber", {"OUT", "--hide", "x"}, cli::kExitUsage},
    {"hideChannelZero", {"OUT", "--hide", "0"}, cli::kExitUsage},
    {"hideEmptyItem", {"OUT", "--hide", "1,,2"}, cli::kExitUsage},
    {"limitIsNoOptionHere", {"OUT", "--limit", "3"}, cli::kExitUsage},
    {"hideBeyondTheChannels", {"OUT", "--hide", "3,17"}, cli::kExitRefused},
};

class XlsxUsage : public XlsxCommand, public ::testing::WithParamInterface<UsageCase> {};

// A refused command writes nothing: an earlier file at OUT stays as it was.
TEST_P(XlsxUsage, ExitCodeAndTheTarget) {
    const UsageCase& c = GetParam();
    const std::vector<uint8_t> earlier{'o', 'l', 'd'};
    std::string out = dir.Write("out.xlsx", earlier);
    std::vector<std::string> args{"xlsx", file};
    for (const std::string& a : c.args) args.push_back(a == "OUT" ? out : a);
    ToolRun run = Tool(args);
    EXPECT_EQ(run.exit, c.exit) << run.err;
    if (c.exit == cli::kExitOk) {
        EXPECT_TRUE(test::ReadXlsx(out));
        return;
    }
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(test::ReadFileBytes(out), earlier);
    if (c.exit == cli::kExitUsage) EXPECT_NE(run.err.find("usage: qrbtool xlsx FILE OUT.xlsx"), std::string::npos) << run.err;
    else EXPECT_EQ(run.err, "no channel 17: the file has 16 channels\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, XlsxUsage, ::testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(XlsxCommand, AFailedWriteSaysWhyAndLeavesNoFile) {
    ToolRun run = Tool({"xlsx", file, dir.File("missing/out.xlsx")});
    EXPECT_EQ(run.exit, cli::kExitRefused);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "cannot write " + dir.File("missing/out.xlsx") + ": No such file or directory\n");
    // A folder in the way of the target: the finished workbook cannot take its name.
    std::filesystem::create_directory(dir.File("taken.xlsx"));
    run = Tool({"xlsx", file, dir.File("taken.xlsx"), "--step", "1000"});
    EXPECT_EQ(run.exit, cli::kExitRefused);
    EXPECT_EQ(run.err, "cannot write " + dir.File("taken.xlsx") + ": Is a directory\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("taken.xlsx")));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
    EXPECT_EQ(names.size(), 2u);  // demo.QRB and taken.xlsx: no temporary file left
}

TEST_F(XlsxCommand, UnloadableFileExitsThree) {
    ToolRun run = Tool({"xlsx", dir.Write("x.QRB", std::vector<uint8_t>(64, 'x')), dir.File("out.xlsx")});
    EXPECT_EQ(run.exit, cli::kExitNotLoaded);
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.xlsx")));
}

TEST_F(XlsxCommand, ProgressGoesToATerminalOnly) {
    std::ostringstream out, err;
    int exit = cli::RunTool({"xlsx", file, dir.File("out.xlsx"), "--step", "10"}, {out, err, true});
    ASSERT_EQ(exit, cli::kExitOk);
    const std::string progress = err.str();
    EXPECT_EQ(progress.rfind("\rrow 1 of 5940 (0%)", 0), 0u) << progress;
    EXPECT_NE(progress.find("\rrow 5882 of 5940 (99%)"), std::string::npos);
    EXPECT_NE(progress.find("\rcompressing the workbook"), std::string::npos);
    EXPECT_EQ(progress.back(), '\n');
    EXPECT_EQ(Tool({"xlsx", file, dir.File("out.xlsx"), "--step", "10"}).err, "");
}

}  // namespace
}  // namespace qrb
