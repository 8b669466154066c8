// qrbtool print: the printed pages of a history file as a PDF, drawn headless by the same code as
// the print preview: the curve page (one landscape page of the view window a query leaves) or the
// data table (portrait pages of 50 rows).
#include <QFile>
#include <QPainter>
#include <ostream>
#include <set>

#include "cli/ChannelList.h"
#include "cli/HeadlessApplication.h"
#include "cli/RowsCommand.h"
#include "cli/ToolSettings.h"
#include "export/PrintJob.h"
#include "resources/Resources.h"
#include "views/curve/CurveCanvas.h"
#include "views/curve/CurveRender.h"
#include "views/curve/PrintedCurvePage.h"
#include "views/table/PrintedTablePage.h"

namespace qrb::cli {

namespace {

// The texts of the settings' interface language while it lives; the tool's own afterwards.
class LanguageTexts {
public:
    explicit LanguageTexts(int language) : previous_(CurrentResources()) {
        if (language >= 1 && language <= 3) LoadLanguageResources(language);
    }
    ~LanguageTexts() { SetCurrentResources(previous_); }

private:
    LanguageModule previous_;
};

}  // namespace

const CommandUsage kPrintUsage{
    "print",
    "FILE OUT.pdf",
    {kLinkOption,
     {"--page", "curve|table",
      "curve: one landscape page of the curve over the span; table: portrait pages of 50 rows", true},
     kFromOption, kToOption, kStepOption, kDescendingOption, kHideOption, kSettingsOption, kEnvelopeOption},
    "the printed curve or table as a PDF",
    "The pages the program prints, with the print settings and interface language of INI."};

int RunPrint(const std::vector<std::string>& argsIn, ToolStreams io) {
    Arguments args;
    RowsOptions options;
    std::set<int> hidden;
    std::string error;
    bool parsed = args.Parse(argsIn, kPrintUsage, error) &&
                  ReadRowsOptions(args, options, error);
    const std::optional<std::string> page = args.Value("--page");
    if (parsed && (!page || (*page != "curve" && *page != "table"))) {
        error = "--page must be curve or table";
        parsed = false;
    }
    if (parsed && args.Flag("--envelope") && *page != "curve") {
        error = "--envelope draws the curve page only";
        parsed = false;
    }
    parsed = parsed && ReadHiddenChannels(args, hidden, error);
    if (!parsed || args.Positionals().size() != 2) return UsageError(io.err, error, kPrintUsage);

    EnsureHeadlessApplication();
    AppSettings settings;
    if (!ReadToolSettings(args, "print", settings, io.err)) return kExitRefused;
    Recording recording;
    if (const int exit = LoadLinkedForTool(recording, args, io.err)) return exit;
    if (!ShowChannels(recording, hidden, io.err)) return kExitRefused;
    const LanguageTexts texts(settings.misc.language);

    const PrintKind kind = *page == "curve" ? PrintKind::Curve : PrintKind::Table;
    // The pages the print preview would print: the same snapshot of the curve or of the table.
    std::unique_ptr<PrintedPages> printed;
    if (kind == PrintKind::Curve) {
        CurveCanvas canvas;
        PrepareCurveCanvas(canvas, recording, settings, kDefaultCurveClient, options.from, options.to);
        printed = std::make_unique<PrintedCurvePages>(PrintSourceOf(canvas));
    } else {
        printed = std::make_unique<PrintedTablePages>(PrintedTableSourceOf(recording, TableRows(recording.history, options)));
    }
    const int pages = printed->PageCount();
    const std::string& out = args.Positionals()[1];
    QString reason;
    if (!WritePdf(QFile::decodeName(out.c_str()), PdfPageLayout(kind), pages, DrawerOf(*printed), &reason)) {
        io.err << "cannot write " << out << ": " << reason.toStdString() << '\n';
        return kExitRefused;
    }
    io.out << "wrote " << pages << (pages == 1 ? " page" : " pages") << " of the " << *page << " to " << out << '\n';
    return kExitOk;
}

}  // namespace qrb::cli
