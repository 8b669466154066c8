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
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("%PDF")) return -1;
    return int(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// Files of a folder, to see that no temporary file stays behind.
QStringList FilesIn(const TempDir& dir) { return QDir(QString::fromStdString(dir.path())).entryList(QDir::Files); }

// ---- Print settings dialog ----------------------------------------------------------------------

class PrintSettingsDialog : public ::testing::Test {
protected:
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

    const QString title64 = QString(60, QLatin1Char('t')) + QStringLiteral("窑炉记录");
    dialog.Get<QRadioButton>(control::PrintColour)->setChecked(true);
    dialog.TitleEdit()->setText(title64);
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
    dialog.reject();
    EXPECT_EQ(QString::fromStdU16String(FieldText(settings.print.title)), title63);
    EXPECT_EQ(settings.print.printChannelNumbers, 1);
}

// ---- Pages, PDF and images ----------------------------------------------------------------------

TEST(PrintJobTest, PagesDrawnInOrderOnNewPages) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    std::vector<std::pair<int, int>> drawn;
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
    EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("pages.pdf")});
    // A4 portrait at 600 dpi, no margins; landscape for the curve.
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_NEAR(sizes[0].width(), 4961, 5);  // the page in whole points
    EXPECT_NEAR(sizes[0].height(), 7016, 5);
    EXPECT_EQ(PdfPageLayout(PrintKind::Curve).orientation(), QPageLayout::Landscape);
    // Stopped after the second page: the earlier file stays, no temporary file is left.
    std::vector<std::pair<int, int>> told;
    EXPECT_FALSE(WritePdf(path, PdfPageLayout(PrintKind::Table), 3, [](QPainter&, const PageSurface&, int, int) {}, &error,
                          [&](int drawn, int total) {
                              told.emplace_back(drawn, total);
                              return drawn < 2;
                          }));
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}}));
    EXPECT_EQ(PdfPages(path), 3);
    EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("pages.pdf")});
    EXPECT_FALSE(WritePdf(Path(dir, "missing/pages.pdf"), PdfPageLayout(PrintKind::Curve), 1,
                          [](QPainter&, const PageSurface&, int, int) {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PrintJobTest, CaptureRectangleAndProposedName) {
    const QRect capture = PreviewCaptureRect(QSize(1000, 600));
    EXPECT_EQ(capture.left(), 150);
    EXPECT_EQ(capture.right(), 849);
    EXPECT_EQ(capture.height(), 600);
    EXPECT_EQ(PreviewCaptureRect(QSize(99, 10)), QRect(14, 0, 71, 10));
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
    EXPECT_EQ(FilesIn(dir), (QStringList{QStringLiteral("a.png"), QStringLiteral("b.JPG"), QStringLiteral("c.bmp")}));
}

// ---- Preview window -----------------------------------------------------------------------------

// A recording with a curve page and a data page over it, and the test's answers to the save and
// print dialogs.
class PrintPreview : public ::testing::Test {
protected:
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
    ~PrintPreview() override {
        SetSaveFileHook(previousChooser);
        CPrintFrame::SetPrintDialogRunner(previousRunner);
        for (CPrintFrame* frame : {curve.data(), table.data()}) delete frame;
    }

    CPrintFrame* Open(PrintKind kind, int pages) {
        auto* frame = new CPrintFrame(nullptr, kind == PrintKind::Curve ? static_cast<CRecordingPage*>(&curvePage) : &dataPage,
                                      kind, pages);
        (kind == PrintKind::Curve ? curve : table) = frame;
        frame->resize(1000, 700);
        frame->StartPreview();
        return frame;
    }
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
    CPrintFrame* c = Open(PrintKind::Curve, 1);
    EXPECT_EQ(c->View()->PageCount(), 1);
    EXPECT_EQ(c->PreviewPrinter().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(ApplicationPrinterSettings().pageLayout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(c->windowTitle(), QStringLiteral("打印"));
    CPrintFrame* t = Open(PrintKind::Table, 2);  // 51 rows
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
    EXPECT_FALSE(t->Bar().Control(control::PreviewZoomOut)->isEnabled());
    t->ZoomIn();
    t->ZoomIn();
    EXPECT_FALSE(t->Bar().Control(control::PreviewZoomIn)->isEnabled());
    EXPECT_TRUE(t->Bar().Control(control::PreviewZoomOut)->isEnabled());
    EXPECT_FALSE(t->Bar().Control(control::PreviewPageCount)->isVisibleTo(t));
}

// However many pages, the preview draws the page it shows, and that once.
TEST_F(PrintPreview, DrawsOnlyThePageInView) {
    CPrintFrame* frame = Open(PrintKind::Table, 1000);
    QCoreApplication::processEvents();
    CPreviewView* view = frame->View();
    const QImage first = view->PagePicture();
    EXPECT_FALSE(first.isNull());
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
    printed = Path(dir, "printed.pdf");
    Open(PrintKind::Table, 2)->Print();
    EXPECT_EQ(dialogPages, 2);
    EXPECT_EQ(PdfPages(printed), 2);
    DeleteClosed();
    EXPECT_TRUE(table.isNull());
    // Cancelled in the print dialog: nothing printed, the preview closes all the same.
    printed.clear();
    Open(PrintKind::Curve, 1)->Print();
    DeleteClosed();
    EXPECT_TRUE(curve.isNull());
    EXPECT_EQ(ApplicationPrinterSettings().pageLayout.orientation(), QPageLayout::Landscape);
}

TEST_F(PrintPreview, EscapeCloses) {
    CPrintFrame* frame = Open(PrintKind::Curve, 1);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame->View(), Qt::Key_Escape);
    DeleteClosed();
    EXPECT_TRUE(curve.isNull());
}

TEST_F(PrintPreview, SaveImageCapturesTheMiddleOfTheView) {
    CPrintFrame* frame = Open(PrintKind::Curve, 1);
    CapturedMessages messages;
    answer = Path(dir, "shot.png");
    frame->SaveImage();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Print_"))) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral("|png")));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("保存成功！")});
    const QImage shot(answer);
    EXPECT_EQ(shot.size(), PreviewCaptureRect(frame->View()->size()).size());
    // The page in it, drawn by the curve page's control: curves across its middle.
    int curve = 0;
    for (int y = shot.height() / 4; y < shot.height() * 3 / 4; ++y)
        for (int x = 0; x < shot.width(); ++x) curve += QColor(shot.pixel(x, y)).saturation() > 100;
    EXPECT_GT(curve, 50);
    // A name whose extension names no image kind, and a cancelled dialog.
    answer = Path(dir, "shot.gif");
    frame->SaveImage();
    EXPECT_EQ(messages.texts.last(), QStringLiteral("图片保存失败！"));
    answer.clear();
    frame->SaveImage();
    EXPECT_EQ(messages.texts.size(), 2);
    EXPECT_FALSE(QFile::exists(Path(dir, "shot.gif")));
}

TEST_F(PrintPreview, PdfHoldsEveryPage) {
    CPrintFrame* frame = Open(PrintKind::Table, 2);
    CapturedMessages messages;
    answer = Path(dir, "table.pdf");
    frame->SavePdf();
    EXPECT_EQ(PdfPages(answer), 2);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("保存成功！")});
    answer = Path(dir, "missing/table.pdf");
    frame->SavePdf();
    EXPECT_TRUE(messages.texts.last().startsWith(QStringLiteral("PDF保存失败："))) << messages.texts.last().toStdString();
}

}  // namespace
}  // namespace qrb
