// qrbtool print: the printed curve page (one landscape page) or the data table (portrait pages of
// 50 rows of the query's rows) as a PDF, and its exit codes.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "cli/HeadlessApplication.h"
#include "cli/Tool.h"
#include "model/DemoRecording.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "tests/cli/ToolRun.h"
#include "tests/fixtures/Fixtures.h"
#include "ui/AppSettings.h"

namespace qrb {
namespace {

using test::TempDir;
using test::Tool;
using test::ToolRun;

// The defaults (−1 pages, not landscape) are what `ReadPdf` returns when the file cannot be opened
// or does not start with `%PDF`.
struct PdfFacts {
    int pages = -1;
    bool landscape = false;
};

// The page objects of a PDF and whether its first page is wider than tall.
PdfFacts ReadPdf(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromLatin1(file.readAll());
    if (!text.startsWith(QStringLiteral("%PDF"))) return {};
    PdfFacts facts;
    // The character after `/Page` must not be 's', so the `/Pages` tree node is not counted as a
    // page.
    facts.pages = int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)")).match(text);
    // Only the first MediaBox is read. A box such as `[0 0 842 595]` counts as landscape because
    // its width is greater than its height.
    facts.landscape = box.hasMatch() && box.captured(1).toDouble() > box.captured(2).toDouble();
    return facts;
}

// Times are passed to the tool as plain seconds.
std::string Seconds(int64_t t) { return std::to_string(t); }

class PrintCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The Qt application is set up before the fixture builds anything in-process; the demo
        // bytes are then written to DEMO.QRB.
        cli::EnsureHeadlessApplication();
        demo = dir.Write("DEMO.QRB", BuildDemoRecording(&facts));
    }
    TempDir dir;
    DemoFacts facts;
    std::string demo;
};

TEST_F(PrintCommand, TableInPortraitPagesOfFiftyRows) {
    struct Case {
        std::vector<std::string> options;
        int pages;
    };
    // 101 samples 10 s apart: 101 rows, or 50 with every second one.
    const std::string to = Seconds(facts.firstTime + 1000);
    for (const Case& c : {Case{{"--to", to}, 3}, Case{{"--to", to, "--step", "2", "--desc"}, 1},
                          Case{{"--to", to, "--hide", "1,2,16"}, 3}}) {
        // Every case writes the same path, overwriting the previous case's PDF.
        const std::string pdf = dir.File("table.pdf");
        std::vector<std::string> args = {"print", demo, pdf, "--page", "table"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ToolRun run = Tool(args);
        ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
        // The message uses "page" for exactly one page and "pages" otherwise.
        EXPECT_EQ(run.out, "wrote " + std::to_string(c.pages) + (c.pages == 1 ? " page" : " pages") + " of the table to " +
                               pdf + "\n");
        const PdfFacts written = ReadPdf(pdf);
        EXPECT_EQ(written.pages, c.pages);
        EXPECT_FALSE(written.landscape);
    }
}

TEST_F(PrintCommand, CurveOnOneLandscapePage) {
    // The print settings and the interface language of a settings file; the tool's own texts after.
    AppSettings settings;
    settings.filePath = QString::fromStdString(dir.File("QRB-Config.ini"));
    // The print settings are reset first, so only the colour mode and the interface language
    // differ from the defaults in the file passed with `--settings`.
    settings.ResetPrintSettings();
    settings.print.colourMode = 0;
    settings.SavePrintSettings();
    settings.misc.language = 1;
    settings.SaveMiscSettings();
    const std::string pdf = dir.File("curve.pdf");
    // The span is given as local date-times rather than seconds.
    ToolRun run = Tool({"print", demo, pdf, "--page", "curve", "--from", "2024-03-05 00:00:00", "--to", "2024-03-06 00:00:00",
                        "--settings", settings.filePath.toStdString()});
    ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
    // After the run, the in-process text for the print start time must still be the Chinese one.
    EXPECT_EQ(LoadText(text::PrintStartTime), QStringLiteral("开始时间："));
    EXPECT_EQ(run.out, "wrote 1 page of the curve to " + pdf + "\n");
    const PdfFacts written = ReadPdf(pdf);
    EXPECT_EQ(written.pages, 1);
    EXPECT_TRUE(written.landscape);
}

TEST_F(PrintCommand, RefusalsAndUsageErrors) {
    const std::string pdf = dir.File("out.pdf");
    // The 64 bytes of 0x5A are not a recording, so this case must end with `kExitNotLoaded`.
    const std::string foreign = dir.Write("foreign.QRB", std::vector<uint8_t>(64, 0x5A));
    struct Case {
        std::vector<std::string> args;
        int exit;
        // `err` is matched as a prefix (`rfind(err, 0) == 0`); an empty string accepts any
        // message.
        std::string err;  // the start of the message
    };
    const Case cases[] = {
        {{"print", demo, pdf, "--page", "table", "--to", Seconds(facts.firstTime + 100)}, cli::kExitOk, ""},  // control
        {{"print", demo, pdf}, cli::kExitUsage, "--page must be curve or table"},
        {{"print", demo, pdf, "--page", "labels"}, cli::kExitUsage, "--page must be curve or table"},
        {{"print", demo, "--page", "curve"}, cli::kExitUsage, "usage: qrbtool print"},
        {{"print", demo, pdf, "--page", "table", "--hide", "0"}, cli::kExitUsage, "--hide needs channel numbers"},
        {{"print", demo, pdf, "--page", "table", "--step", "x"}, cli::kExitUsage, ""},
        {{"print", demo, pdf, "--page", "curve", "--envelope"}, cli::kExitOk, ""},
        {{"print", demo, pdf, "--page", "table", "--envelope"}, cli::kExitUsage, "--envelope draws the curve page only"},
        {{"print", demo, pdf, "--page", "table", "--hide", "17"}, cli::kExitRefused, "no channel 17"},
        {{"print", demo, pdf, "--page", "curve", "--settings", dir.File("none.ini")}, cli::kExitRefused,
         "print: cannot read the settings file"},
        {{"print", demo, dir.File("missing/out.pdf"), "--page", "curve"}, cli::kExitRefused, "cannot write"},
        {{"print", foreign, pdf, "--page", "curve"}, cli::kExitNotLoaded, ""},
    };
    for (const Case& c : cases) {
        // The PDF is removed before each case, so the file must exist exactly when that case's run
        // succeeded.
        QFile::remove(QString::fromStdString(pdf));
        ToolRun run = Tool(c.args);
        // `args[3]` serves as a short label for the failing case.
        EXPECT_EQ(run.exit, c.exit) << c.args[3] << ' ' << run.err;
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
        EXPECT_EQ(QFile::exists(QString::fromStdString(pdf)), c.exit == cli::kExitOk) << run.err;
    }
}

}  // namespace
}  // namespace qrb
