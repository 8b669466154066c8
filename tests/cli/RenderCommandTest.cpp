// qrbtool render: the curve page's picture as an opaque PNG, drawn by the curve view's own code
// (the same pixels), with the file's time labels, the settings file's display settings and
// language, the query's span, and its exit codes.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <memory>

#include "cli/HeadlessApplication.h"
#include "cli/Tool.h"
#include "model/DemoRecording.h"
#include "tests/cli/ToolRun.h"
#include "tests/fixtures/Fixtures.h"
#include "ui/AppSettings.h"
#include "views/curve/CHistCurveCtrl.h"
#include "views/curve/CurveCanvas.h"
#include "views/curve/ViewWindow.h"

namespace qrb {
namespace {

using test::TempDir;
using test::Tool;
using test::ToolRun;

class RenderCommand : public ::testing::Test {
protected:
    void SetUp() override {
        cli::EnsureHeadlessApplication();  // what the command does; settings find their folder with it
        demo = dir.Write("DEMO.QRB", BuildDemoRecording());
        defaults = std::make_unique<AppSettings>();
        defaults->ResetCurveSettings();
    }

    // What the curve control of a page shows for the demo file at that size: the page starts it
    // on the whole recording and paints it, then queries [from, to] as its query button does.
    QImage Expected(const AppSettings& settings, QSize size, std::optional<int64_t> from = {},
                    std::optional<int64_t> to = {}) {
        Recording recording;
        EXPECT_EQ(LoadRecording(recording, demo), LoadResult::Loaded);
        const HistoryStore& store = recording.history;
        // The envelope as the control shows it once its summary is built.
        if (settings.curveEnvelope) recording.summary.BuildNow();
        CHistCurveCtrl control;
        control.Canvas().SetSettings(&settings);
        control.SetRecording(&recording);
        control.SetViewTimes(store.FirstTime(), store.LastTime());
        control.resize(size);
        control.EnsureLaidOut();
        int64_t start = from.value_or(store.FirstTime()), end = to.value_or(store.LastTime());
        if ((from || to) && HoldQueryToRecording(store, start, end)) {
            control.SetViewTimes(start, end);
            control.RedrawView(1);
        }
        return control.grab().toImage().convertToFormat(QImage::Format_RGB888);
    }
    QImage Rendered(const std::string& png) {
        QImage image(QString::fromStdString(png));
        EXPECT_FALSE(image.isNull());
        EXPECT_FALSE(image.hasAlphaChannel());
        return image.convertToFormat(QImage::Format_RGB888);
    }

    TempDir dir;
    std::string demo;
    std::unique_ptr<AppSettings> defaults;
};

TEST_F(RenderCommand, DrawsTheCurvePagesPictureWithTheDefaults) {
    const std::string png = dir.File("curve.png");
    ToolRun run = Tool({"render", demo, png});
    ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
    EXPECT_EQ(run.out, "curve of 1200 x 700 pixels written to " + png + "\n");
    const QImage image = Rendered(png);
    EXPECT_EQ(image.size(), QSize(1200, 700));
    EXPECT_EQ(image, Expected(*defaults, QSize(1200, 700)));
    // The plot's background, clear of the first time label's texts (from plot x 5, y 11).
    EXPECT_EQ(QColor(image.pixel(150, 62)), QColor(251, 251, 247));
}

// Each of the demo file's labels stands as a line in the background's complement at its column,
// up to the plot's top, where nothing else is drawn; a copy whose labels were cleared has none.
TEST_F(RenderCommand, DrawsTheFilesTimeLabels) {
    QRect plot;
    std::vector<int> columns;
    {
        Recording recording;  // closed again before the command opens the file
        ASSERT_EQ(LoadRecording(recording, demo), LoadResult::Loaded);
        ASSERT_EQ(recording.labels.count, 5);
        CurveCanvas canvas;  // the command's layout and view window
        canvas.SetSettings(defaults.get());
        canvas.SetRecording(&recording);
        canvas.SetViewTimes(recording.history.FirstTime(), recording.history.LastTime());
        canvas.Layout(QSize(1200, 700));
        plot = canvas.Areas().plot;
        for (int i = 0; i < recording.labels.count; ++i) {
            columns.push_back(LabelColumn(recording.history, canvas.PlotMapping(), recording.labels.labels[i].time));
            ASSERT_GE(columns.back(), 0) << i;
        }
    }

    const std::string unlabelled = dir.Write("UNLABELLED.QRB", BuildDemoRecording());
    {
        Recording copy;
        ASSERT_EQ(LoadRecording(copy, unlabelled), LoadResult::Loaded);
        ASSERT_TRUE(ClearLabels(copy));
    }
    const QColor line = ComplementOf(defaults->curve.backgroundColour);
    const QColor background = ColourOf(defaults->curve.backgroundColour);
    for (const auto& [file, colour] : {std::pair{demo, line}, std::pair{unlabelled, background}}) {
        const std::string png = dir.File("labels.png");
        ToolRun run = Tool({"render", file, png});
        ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
        const QImage image = Rendered(png);
        for (int x : columns)
            for (int y = 0; y < 5; ++y)
                EXPECT_EQ(QColor(image.pixel(plot.left() + x, plot.top() + y)), colour) << file << " " << x << "," << y;
    }
}

TEST_F(RenderCommand, SizeSettingsAndSpanAsAsked) {
    AppSettings settings;
    settings.filePath = QString::fromStdString(dir.File("QRB-Config.ini"));
    settings.ResetCurveSettings();
    settings.curve.backgroundColour = 0x00203040;  // RGB(64, 48, 32)
    settings.curve.scale2Enabled = 1;
    settings.SaveCurveSettings();
    settings.misc.language = 3;
    settings.SaveMiscSettings();
    const std::string png = dir.File("span.png");
    ToolRun run = Tool({"render", demo, png, "--width", "900", "--height", "500", "--settings",
                        settings.filePath.toStdString(), "--from", "2024-03-05 12:00:00", "--to",
                        "2024-03-06 12:00:00"});
    ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
    const QImage image = Rendered(png);
    EXPECT_EQ(image.size(), QSize(900, 500));
    EXPECT_EQ(QColor(image.pixel(60, 70)), QColor(64, 48, 32));
    AppSettings loaded;
    loaded.filePath = settings.filePath;
    loaded.LoadCurveSettings();
    loaded.LoadMiscSettings();
    ASSERT_EQ(loaded.misc.language, 3);
    const auto from = cli::ParseTimeArgument("2024-03-05 12:00:00");
    const auto to = cli::ParseTimeArgument("2024-03-06 12:00:00");
    EXPECT_EQ(image, Expected(loaded, QSize(900, 500), from, to));
    EXPECT_NE(image, Expected(loaded, QSize(900, 500)));  // the span is not the whole recording
    EXPECT_NE(image, Expected(*defaults, QSize(900, 500), from, to));
}

// --envelope draws the curve with its min/max envelope, as the control does with the option on;
// without the flag the settings file's option does not count.
TEST_F(RenderCommand, EnvelopeOnlyWithTheFlag) {
    AppSettings settings;
    settings.filePath = QString::fromStdString(dir.File("QRB-Config.ini"));
    settings.ResetCurveSettings();
    settings.curveEnvelope = true;
    settings.SaveCurveEnvelope();
    const std::string png = dir.File("envelope.png");
    for (bool flag : {false, true}) {
        std::vector<std::string> args{"render", demo, png, "--settings", settings.filePath.toStdString()};
        if (flag) args.push_back("--envelope");
        ToolRun run = Tool(args);
        ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
        settings.curveEnvelope = flag;
        EXPECT_EQ(Rendered(png), Expected(settings, QSize(1200, 700))) << flag;
    }
    EXPECT_NE(Rendered(png), Expected(*defaults, QSize(1200, 700)));
}

TEST_F(RenderCommand, ExitCodes) {
    const std::string png = dir.File("x.png");
    const std::string junk = dir.Write("junk.QRB", std::vector<uint8_t>(100, 7));
    struct {
        std::vector<std::string> args;
        int exit;
    } const cases[] = {
        {{"render", demo, png, "--width", "320", "--height", "200"}, cli::kExitOk},  // control row
        {{"render", demo}, cli::kExitUsage},
        {{"render", demo, png, "--width", "0"}, cli::kExitUsage},
        {{"render", demo, png, "--height", "20000"}, cli::kExitUsage},
        {{"render", demo, png, "--width", "12px"}, cli::kExitUsage},
        {{"render", demo, png, "--from", "yesterday"}, cli::kExitUsage},
        {{"render", demo, png, "--zoom", "2"}, cli::kExitUsage},
        {{"render", junk, png}, cli::kExitNotLoaded},
        {{"render", demo, png, "--settings", dir.File("missing.ini")}, cli::kExitRefused},
        {{"render", demo, dir.File("none/x.png")}, cli::kExitRefused},
    };
    for (const auto& c : cases) {
        ToolRun run = Tool(c.args);
        EXPECT_EQ(run.exit, c.exit) << c.args.back() << ": " << run.err;
        if (c.exit != cli::kExitOk) {
            EXPECT_FALSE(run.err.empty());
        }
    }
    // A picture smaller than the control's areas still draws.
    ToolRun tiny = Tool({"render", demo, png, "--width", "3", "--height", "2"});
    EXPECT_EQ(tiny.exit, cli::kExitOk) << tiny.err;
}

}  // namespace
}  // namespace qrb
