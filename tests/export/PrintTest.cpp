// Printing: the print settings dialog (what it stores and cuts), the pages drawn in order on a
// paged device and into a PDF written safely, the preview's capture rectangle and image files,
// and the preview window over a curve page and a data page: its pages and orientation, printing,
// saving an image and a PDF.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <memory>

#include "export/CPreviewView.h"
#include "export/CPrintFrame.h"
#include "export/CPrintSetDlg.h"
#include "export/PrintJob.h"
#include "resources/ResourceIds.h"
#include "tests/export/ExportFixture.h"
#include "tests/views/ViewTestSupport.h"
#include "ui/AppSettings.h"
#include "views/curve/CHistCurveDlg.h"
#include "views/table/CHistDataDlg.h"

namespace qrb {
namespace {

using test::CapturedMessages;
using test::TempDir;

QString Path(const TempDir& dir, const char* name) { return QString::fromStdString(dir.File(name)); }

// Pages of a PDF file: its page objects.
int PdfPages(const QString& path) {
    // Returns -1 for a file that cannot be read or does not start as a PDF.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("%PDF")) return -1;
    // Latin-1 maps each byte to one character. "/Type /Page" not followed by "s" counts page
    // objects and skips the "/Pages" tree nodes.
    return int(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// Files of a folder, to see that no temporary file stays behind.
QStringList FilesIn(const TempDir& dir) { return QDir(QString::fromStdString(dir.path())).entryList(QDir::Files); }

// ---- Print settings dialog ----------------------------------------------------------------------

class PrintSettingsDialog : public ::testing::Test {
protected:
    // The settings file does not exist yet in the fresh folder, so the dialog shows what
    // LoadPrintSettings leaves when it has none.
    PrintSettingsDialog() {
        settings.filePath = Path(dir, "QRB-Config.ini");
        settings.LoadPrintSettings();
    }
    TempDir dir;
    AppSettings settings;
};

TEST_F(PrintSettingsDialog, ShowsTheSettingsAndOkStoresThemCut) {
    SetField(settings.print.footer[2], u"Shift B");
    settings.print.printChannelColourAndTag = 1;
    CPrintSetDlg dialog(settings);
    EXPECT_EQ(dialog.TemplateId(), 198);
    EXPECT_TRUE(dialog.Get<QRadioButton>(control::PrintBlackAndWhite)->isChecked());
    EXPECT_EQ(dialog.TitleEdit()->text(), QStringLiteral("历史曲线"));
    EXPECT_EQ(dialog.FooterEdit(2)->text(), QStringLiteral("Shift B"));
    EXPECT_TRUE(dialog.Get<QCheckBox>(control::PrintChannelNumbers)->isChecked());
    EXPECT_TRUE(dialog.Get<QCheckBox>(control::PrintChannelColourAndTag)->isChecked());
    EXPECT_FALSE(dialog.Get<QCheckBox>(control::PrintHideTime)->isChecked());

    // 60 + 4 = 64 characters; the stored title keeps the first 63, so the last character is cut.
    const QString title64 = QString(60, QLatin1Char('t')) + QStringLiteral("窑炉记录");
    // Choosing the colour radio button stores colourMode 0, as checked below.
    dialog.Get<QRadioButton>(control::PrintColour)->setChecked(true);
    dialog.TitleEdit()->setText(title64);
    // A footer of 32 characters is cut to 31, and one of 31 is kept whole.
    dialog.FooterEdit(0)->setText(QString(32, QLatin1Char('f')));
    dialog.FooterEdit(7)->setText(QString(31, QLatin1Char('g')));
    dialog.Get<QCheckBox>(control::PrintHideTime)->setChecked(true);
    dialog.accept();
    EXPECT_EQ(QString::fromStdU16String(FieldText(settings.print.title)), title64.left(63));
    EXPECT_EQ(QString::fromStdU16String(FieldText(settings.print.footer[0])), QString(31, QLatin1Char('f')));
    EXPECT_EQ(QString::fromStdU16String(FieldText(settings.print.footer[7])), QString(31, QLatin1Char('g')));
    EXPECT_EQ(settings.print.colourMode, 0);
    EXPECT_EQ(settings.print.hideTime, 1);
    // Written to the settings file at once.
    AppSettings reread;
    reread.filePath = settings.filePath;
    reread.LoadPrintSettings();
    EXPECT_EQ(QString::fromStdU16String(FieldText(reread.print.title)), title64.left(63));
    EXPECT_EQ(reread.print.hideTime, 1);
}

TEST_F(PrintSettingsDialog, TitleOfSixtyThreeIsStoredWholeAndCancelChangesNothing) {
    // 63 is the limit, so a title of that length is kept whole.
    const QString title63(63, QLatin1Char('x'));
    {
        CPrintSetDlg dialog(settings);
        dialog.TitleEdit()->setText(title63);
        dialog.accept();
    }
    EXPECT_EQ(QString::fromStdU16String(FieldText(settings.print.title)), title63);
    CPrintSetDlg dialog(settings);
    dialog.TitleEdit()->setText(QStringLiteral("other"));
    dialog.Get<QCheckBox>(control::PrintChannelNumbers)->setChecked(false);
    // reject must leave both the title and the checkbox's setting as they were.
    dialog.reject();
    EXPECT_EQ(QString::fromStdU16String(FieldText(settings.print.title)), title63);
    EXPECT_EQ(settings.print.printChannelNumbers, 1);
}

// ---- Pages, PDF and images ----------------------------------------------------------------------

// A device whose pages after the first cannot be started.
class NoSecondPage : public QPdfWriter {
public:
    using QPdfWriter::QPdfWriter;
    // The first page needs no newPage, so page 1 is drawn and page 2 cannot start.
    bool newPage() override { return false; }
};

TEST(PrintJobTest, APageThatCannotBeStartedStopsThePrintAndSaysSo) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    NoSecondPage writer(&buffer);
    std::vector<int> drawn;
    // The arguments are the first page, the last page and the page count: pages 1 to 3 of 3.
    const PagesResult result =
        PaintPages(writer, 1, 3, 3, [&](QPainter&, const PageSurface&, int page, int) { drawn.push_back(page); });
    EXPECT_FALSE(result);
    EXPECT_EQ(result.outcome, PagesResult::Outcome::PageNotStarted);
    EXPECT_EQ(result.page, 2);
    EXPECT_EQ(drawn, std::vector<int>{1});
    EXPECT_EQ(PrintFailureText(result, QStringLiteral("HP")), QStringLiteral("无法开始第 2 页，打印已中止。"));
    EXPECT_EQ(PrintFailureText(PagesResult{PagesResult::Outcome::NotOpened}, QStringLiteral("HP")),
              QStringLiteral("打印机“HP”无法打开，没有打印。"));
    // A print stopped on purpose shows no message.
    EXPECT_TRUE(PrintFailureText(PagesResult{PagesResult::Outcome::Stopped}, QStringLiteral("HP")).isEmpty());
}

TEST(PrintJobTest, PagesDrawnInOrderOnNewPages) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    std::vector<std::pair<int, int>> drawn;
    // Pages 2 to 4 are drawn in order, and each call is told the total of 5.
    EXPECT_TRUE(PaintPages(writer, 2, 4, 5, [&](QPainter&, const PageSurface&, int page, int count) {
        drawn.emplace_back(page, count);
    }));
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{2, 5}, {3, 5}, {4, 5}}));
}

TEST(PrintJobTest, PdfWrittenWholeOrNotAtAll) {
    TempDir dir;
    const QString path = Path(dir, "pages.pdf");
    QString error;
    std::vector<QSize> sizes;
    ASSERT_TRUE(WritePdf(path, PdfPageLayout(PrintKind::Table), 3,
                         [&](QPainter& painter, const PageSurface& surface, int, int) {
                             sizes.push_back(surface.pixels);
                             painter.drawLine(0, 0, 100, 100);
                         },
                         &error))
        << error.toStdString();
    EXPECT_EQ(PdfPages(path), 3);
    // Only the PDF is left, so no temporary file stays after a successful write.
    EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("pages.pdf")});
    // A4 portrait at 600 dpi, no margins; landscape for the curve.
    ASSERT_EQ(sizes.size(), 3u);
    // An A4 page of 595 × 842 points at 600/72 pixels a point is about 4958 × 7017.
    EXPECT_NEAR(sizes[0].width(), 4961, 5);  // the page in whole points
    EXPECT_NEAR(sizes[0].height(), 7016, 5);
    EXPECT_EQ(PdfPageLayout(PrintKind::Curve).orientation(), QPageLayout::Landscape);
    // Stopped after the second page: the earlier file stays, no temporary file is left.
    std::vector<std::pair<int, int>> told;
    // The progress callback is told (pages drawn, total) after each page, and false stops the
    // write. After page 2, 2 < 2 is false, so the write stops there.
    EXPECT_FALSE(WritePdf(path, PdfPageLayout(PrintKind::Table), 3, [](QPainter&, const PageSurface&, int, int) {}, &error,
                          [&](int drawn, int total) {
                              told.emplace_back(drawn, total);
                              return drawn < 2;
                          }));
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}}));
    // The stopped write leaves the earlier 3-page PDF as it was.
    EXPECT_EQ(PdfPages(path), 3);
    EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("pages.pdf")});
    EXPECT_FALSE(WritePdf(Path(dir, "missing/pages.pdf"), PdfPageLayout(PrintKind::Curve), 1,
                          [](QPainter&, const PageSurface&, int, int) {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PrintJobTest, ProposedName) {
    // The name is "Print_" followed by the date and time as yyyyMMddHHmmss.
    EXPECT_EQ(ProposedPreviewName(QDateTime(QDate(2024, 1, 31), QTime(15, 45, 0))), QStringLiteral("Print_20240131154500"));
}

TEST(PrintJobTest, ImagesByExtension) {
    TempDir dir;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    struct Case {
        const char* name;
        bool saved;
        QByteArray format;
    };
    // The format is chosen from the extension, ignoring case (.JPG). GIF and a name with no
    // extension are refused, and so is a missing folder. A file that does not exist leaves the
    // reader's format empty.
    for (const Case& c : {Case{"a.png", true, "png"}, Case{"b.JPG", true, "jpeg"}, Case{"c.bmp", true, "bmp"},
                          Case{"d.gif", false, ""}, Case{"e", false, ""}, Case{"missing/f.png", false, ""}}) {
        const QString path = Path(dir, c.name);
        EXPECT_EQ(SaveImageByExtension(image, path), c.saved) << c.name;
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), c.format) << c.name;
        if (c.saved) {
            EXPECT_EQ(reader.read().size(), QSize(40, 30)) << c.name;
        }
    }
    // Only the three accepted images exist, so a refused save creates no file.
    EXPECT_EQ(FilesIn(dir), (QStringList{QStringLiteral("a.png"), QStringLiteral("b.JPG"), QStringLiteral("c.bmp")}));
}

// ---- Preview window -----------------------------------------------------------------------------

// A recording with a curve page and a data page over it, and the test's answers to the save and
// print dialogs.
class PrintPreview : public ::testing::Test {
protected:
    // 51 records give a 2-page table. The save hook records the proposed name, filters and suffix,
    // and returns answer. The print runner records the page count and prints into the file
    // printed; an empty printed cancels the dialog.
    explicit PrintPreview(uint32_t records = 51) {
        test::BuildExportRecording(recording, dir, records);
        curvePage.SetRecording(&recording);
        curvePage.resize(900, 600);
        dataPage.SetRecording(&recording);
        dataPage.resize(900, 600);
        previousChooser = SetSaveFileHook([this](QWidget*, const SaveQuestion& question) {
            asked.append(question.proposedName + QLatin1Char('|') + question.filters + QLatin1Char('|') +
                         question.defaultSuffix);
            return answer;
        });
        previousRunner = CPrintFrame::SetPrintDialogRunner([this](QPrinter& printer, QWidget*, int pages) {
            dialogPages = pages;
            printer.setOutputFileName(printed);
            return !printed.isEmpty();
        });
    }
    // Frames delete themselves when closed. The QPointers are then null, and deleting null does
    // nothing, so only frames still open are deleted here.
    ~PrintPreview() override {
        SetSaveFileHook(previousChooser);
        CPrintFrame::SetPrintDialogRunner(previousRunner);
        for (CPrintFrame* frame : {curve.data(), table.data()}) delete frame;
    }

    CPrintFrame* Open(PrintKind kind) {
        // Kept in a QPointer, so the fixture can tell whether the frame has closed and deleted
        // itself.
        auto* frame = new CPrintFrame(nullptr, kind == PrintKind::Curve ? static_cast<CRecordingPage*>(&curvePage) : &dataPage,
                                      kind);
        (kind == PrintKind::Curve ? curve : table) = frame;
        frame->resize(1000, 700);
        frame->StartPreview();
        return frame;
    }
    // Closed frames are removed through deleteLater; delivering the deferred deletes now makes
    // their QPointers null.
    static void DeleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TempDir dir;
    Recording recording;
    CHistCurveDlg curvePage;
    CHistDataDlg dataPage;
    QPointer<CPrintFrame> curve, table;
    QString answer;   // the save dialog's answer
    QString printed;  // where the print dialog prints to; empty: cancelled
    QStringList asked;
    int dialogPages = 0;
    SaveFileHook previousChooser;
    CPrintFrame::PrintDialogRunner previousRunner;
};

TEST_F(PrintPreview, CurveIsOneLandscapePageTableFiftyRowsAPortraitPage) {
    CPrintFrame* c = Open(PrintKind::Curve);
    EXPECT_EQ(c->View()->PageCount(), 1);
    EXPECT_EQ(c->PreviewPrinter().pageLayout().orientation(), QPageLayout::Landscape);
    // The application's printer settings take the orientation of the last preview opened.
    EXPECT_EQ(ApplicationPrinterSettings().pageLayout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(c->windowTitle(), QStringLiteral("打印"));
    // 51 rows at 50 a page make 2 pages.
    CPrintFrame* t = Open(PrintKind::Table);  // 51 rows
    EXPECT_EQ(t->View()->PageCount(), 2);
    EXPECT_EQ(t->PreviewPrinter().pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(ApplicationPrinterSettings().pageLayout.orientation(), QPageLayout::Portrait);
    // Paging follows the bar.
    EXPECT_FALSE(t->Bar().Control(control::PreviewPrevious)->isEnabled());
    EXPECT_TRUE(t->Bar().Control(control::PreviewNext)->isEnabled());
    t->NextPage();
    EXPECT_EQ(t->View()->CurrentPage(), 2);
    EXPECT_TRUE(t->Bar().Control(control::PreviewPrevious)->isEnabled());
    EXPECT_FALSE(t->Bar().Control(control::PreviewNext)->isEnabled());
    // Zoom Out is off at the base level, and two Zoom Ins reach the top level.
    EXPECT_FALSE(t->Bar().Control(control::PreviewZoomOut)->isEnabled());
    t->ZoomIn();
    t->ZoomIn();
    EXPECT_FALSE(t->Bar().Control(control::PreviewZoomIn)->isEnabled());
    EXPECT_TRUE(t->Bar().Control(control::PreviewZoomOut)->isEnabled());
    EXPECT_FALSE(t->Bar().Control(control::PreviewPageCount)->isVisibleTo(t));
}

// However many pages, the preview draws the page it shows, and that once.
class PrintPreviewOfManyPages : public PrintPreview {
protected:
    // 5000 records make 100 pages of 50 rows.
    PrintPreviewOfManyPages() : PrintPreview(5000) {}
};

TEST_F(PrintPreviewOfManyPages, DrawsOnlyThePageInView) {
    CPrintFrame* frame = Open(PrintKind::Table);
    ASSERT_EQ(frame->PageCount(), 100);
    // Lets the view handle its pending events, such as its first paint, before the draw count is
    // read.
    QCoreApplication::processEvents();
    CPreviewView* view = frame->View();
    const QImage first = view->PagePicture();
    EXPECT_FALSE(first.isNull());
    // PagesDrawn counts real draws. Asking for the same page's picture again must not draw it
    // again.
    EXPECT_EQ(view->PagesDrawn(), 1);
    frame->NextPage();
    view->PagePicture();
    view->PagePicture();
    EXPECT_EQ(view->PagesDrawn(), 2);
    EXPECT_EQ(view->CurrentPage(), 2);
    // The printer's page scaled to the view: A4 or letter, portrait, the whole page in view.
    EXPECT_GT(first.height(), first.width());
    EXPECT_LE(first.height(), view->viewport()->height());
}

TEST_F(PrintPreview, PrintPrintsEveryPageThenCloses) {
    // The print runner prints into this file, so the printed pages can be counted.
    printed = Path(dir, "printed.pdf");
    Open(PrintKind::Table)->Print();
    EXPECT_EQ(dialogPages, 2);
    EXPECT_EQ(PdfPages(printed), 2);
    DeleteClosed();
    EXPECT_TRUE(table.isNull());
    // Cancelled in the print dialog: nothing printed, the preview closes all the same.
    printed.clear();
    Open(PrintKind::Curve)->Print();
    DeleteClosed();
    EXPECT_TRUE(curve.isNull());
    EXPECT_EQ(ApplicationPrinterSettings().pageLayout.orientation(), QPageLayout::Landscape);
}

TEST_F(PrintPreview, EscapeCloses) {
    CPrintFrame* frame = Open(PrintKind::Curve);
    // Key presses reach the view only when its window is active.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame->View(), Qt::Key_Escape);
    DeleteClosed();
    EXPECT_TRUE(curve.isNull());
}

// The current page drawn straight onto an image of `dotsPerInch` as the preview's printer lays
// it out: what a saved image must equal.
QImage PageDrawnDirectly(const CPrintFrame& frame, const PrintedPages& pages, int page, double dotsPerInch) {
    const QPrinter& printer = frame.PreviewPrinter();
    const QPageLayout layout = printer.pageLayout();
    // The page is drawn at the printer's resolution, scaled to the wanted dpi: 150 dpi on a 600
    // dpi printer gives a scale of 0.25.
    const double scale = dotsPerInch / printer.resolution();
    const QSize paper = layout.fullRectPixels(printer.resolution()).size();
    QImage image(int(paper.width() * scale), int(paper.height() * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRect printable = layout.paintRectPixels(printer.resolution());
    painter.scale(scale, scale);
    // Moves the origin to the printable area and clips to it, as the printer's margins do.
    painter.translate(printable.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), printable.size()));
    pages.DrawPage(painter, frame.View()->PrinterSurface(), page, pages.PageCount());
    return image;
}

struct SavedPageCase {
    const char* name;
    PrintKind kind;
    int page;
    int zoom;
};

class PrintPreviewSavedPage : public PrintPreview, public ::testing::WithParamInterface<SavedPageCase> {};

// "Save image" saves the page itself at the preview's zoom, never less than 150 dpi: pixel for
// pixel the page drawn directly, the whole page and nothing of the window around it.
TEST_P(PrintPreviewSavedPage, EqualsThePageDrawnDirectly) {
    const SavedPageCase& c = GetParam();
    CPrintFrame* frame = Open(c.kind);
    // Moves to the case's page and zoom level, which the saved image must follow.
    for (int page = 1; page < c.page; ++page) frame->NextPage();
    for (int level = 0; level < c.zoom; ++level) frame->ZoomIn();
    CapturedMessages messages;
    answer = Path(dir, "page.png");
    frame->SaveImage();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Print_"))) << asked[0].toStdString();
    // The default suffix is png, so the hook's record ends with it.
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral("|png")));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("保存成功！")});
    const QImage saved = QImage(answer).convertToFormat(QImage::Format_RGB32);
    // Zooming in raises the view's dpi; below 150 dpi the image is saved at 150.
    const double dotsPerInch = std::max(150.0, frame->View()->DotsPerInch());
    // dots per metre × 0.0254 gives dots per inch.
    EXPECT_NEAR(saved.dotsPerMeterX() * 0.0254, dotsPerInch, 0.5);
    // A fresh snapshot of the same page draws the same content without going through the preview.
    const std::unique_ptr<PrintedPages> pages =
        (c.kind == PrintKind::Curve ? static_cast<CRecordingPage&>(curvePage) : dataPage).PrintSnapshot();
    const QImage direct = PageDrawnDirectly(*frame, *pages, c.page, dotsPerInch);
    EXPECT_EQ(saved.size(), direct.size());
    EXPECT_TRUE(saved == direct) << "the saved page differs from the page drawn directly";
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintPreviewSavedPage,
                         ::testing::Values(SavedPageCase{"curve", PrintKind::Curve, 1, 0},
                                           SavedPageCase{"curveZoomedIn", PrintKind::Curve, 1, 2},
                                           SavedPageCase{"tableSecondPage", PrintKind::Table, 2, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PrintPreview, SaveImageRefusesOtherKindsAndACancelledDialogSavesNothing) {
    CPrintFrame* frame = Open(PrintKind::Curve);
    CapturedMessages messages;
    // A .gif is refused with the general failure text, and a missing folder gets its own text.
    answer = Path(dir, "shot.gif");
    frame->SaveImage();
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("图片保存失败！")});
    answer = Path(dir, "missing/shot.png");
    frame->SaveImage();
    EXPECT_EQ(messages.texts.last(), QStringLiteral("图片保存失败：文件夹不存在"));
    // An empty answer cancels the question, so nothing is saved and no third message is shown.
    answer.clear();
    frame->SaveImage();
    EXPECT_EQ(messages.texts.size(), 2);
    // Only h.QRB is in the folder, so none of the three attempts wrote a file.
    EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("h.QRB")});
}

// A printer that does not open: the print says so, names it, and the preview closes.
TEST_F(PrintPreview, APrinterThatDoesNotOpenIsTold) {
    CapturedMessages messages;
    // Printing into a missing folder keeps the printer from opening. The name in the message is
    // the output path here.
    printed = Path(dir, "missing/printed.pdf");
    Open(PrintKind::Table)->Print();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("打印机“%1”无法打开，没有打印。").arg(printed));
    DeleteClosed();
    EXPECT_TRUE(table.isNull());
}

// Once the recording window's page is gone, the preview prints, writes and saves nothing, and
// says why instead of reporting success.
TEST_F(PrintPreview, APreviewWhosePageIsGoneOutputsNothing) {
    // The page is owned here, so it can be destroyed while its preview is still open.
    auto page = std::make_unique<CHistDataDlg>();
    page->SetRecording(&recording);
    auto* frame = new CPrintFrame(nullptr, page.get(), PrintKind::Table);
    table = frame;
    frame->StartPreview();
    ASSERT_TRUE(frame->SourceAlive());
    page.reset();
    EXPECT_FALSE(frame->SourceAlive());
    CapturedMessages messages;
    answer = Path(dir, "gone.pdf");
    frame->SavePdf();
    answer = Path(dir, "gone.png");
    frame->SaveImage();
    printed = Path(dir, "gone-printed.pdf");
    frame->Print();
    // Each of the three outputs refuses with the same message, without asking for a file name or
    // running the print dialog.
    EXPECT_EQ(messages.texts, QStringList(3, QStringLiteral("此预览所属的记录窗口已关闭，无法输出。")));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(dialogPages, 0);
    EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("h.QRB")});
}

TEST_F(PrintPreview, PdfHoldsEveryPage) {
    CPrintFrame* frame = Open(PrintKind::Table);
    CapturedMessages messages;
    answer = Path(dir, "table.pdf");
    frame->SavePdf();
    // 51 rows give 2 PDF pages.
    EXPECT_EQ(PdfPages(answer), 2);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("保存成功！")});
    answer = Path(dir, "missing/table.pdf");
    frame->SavePdf();
    // A missing folder gives the PDF failure prefix followed by a reason.
    EXPECT_TRUE(messages.texts.last().startsWith(QStringLiteral("PDF保存失败："))) << messages.texts.last().toStdString();
}

}  // namespace
}  // namespace qrb
