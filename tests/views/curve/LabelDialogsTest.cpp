// The time label dialogs over a KOVUX file's label part: adding at a given time, and the manager's
// list, Delete, Delete all and OK (the edited list in one write, checked row by row first); a
// refusal is told and leaves the file as it was.
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <climits>
#include <optional>

#include "model/FileImage.h"
#include "resources/ResourceIds.h"
#include "tests/fixtures/EventFixtures.h"
#include "tests/fixtures/Fixtures.h"
#include "tests/views/TestEditor.h"
#include "tests/views/ViewTestSupport.h"
#include "ui/CEditListCtrl.h"
#include "views/curve/CAddLabelDlg.h"
#include "views/curve/CLabelManageDlg.h"

namespace qrb {
namespace {

using test::CapturedMessages;

// 2024-03-04 08:00:00, 08:10:00 and 08:20:00 in Shanghai.
constexpr int64_t kFirst = 1709510400;

// Three labels 600 s apart from kFirst. The middle text is given as raw bytes, the way the file
// stores it, so the file checks compare it byte for byte.
test::ExtensionPartSpec ThreeLabels() {
    return {.labels = {{kFirst, "start"}, {kFirst + 600, "\xce\xc2\xb6\xc8"}, {kFirst + 1200, "end"}}};
}

// A KOVUX file with a label part holding `labels`, or none when not given.
std::vector<uint8_t> KovuxFile(std::optional<test::ExtensionPartSpec> labels) {
    // Slots 2 and 4 are zero-filled and slot 5 is an accumulation part built from one value. Slot
    // 6 gets a label part only when labels are given, so passing nullopt makes a file the dialogs
    // must treat as having no label part.
    KovuxFileSpec plan;
    plan.configTag = "QDMV24";
    plan.slots[2] = std::vector<uint8_t>(4376, 0);
    plan.slots[4] = std::vector<uint8_t>(4376, 0);
    plan.slots[5] = test::BuildAccumPart({1.0});
    if (labels) plan.slots[6] = test::BuildExtensionPart(*labels);
    return BuildKovuxFile(plan);
}

// The editor is declared after the recording, so it binds to a recording that already exists. The
// dialogs change labels through it, and it records each change in editor.changes.
class LabelDialogTest : public ::testing::Test {
protected:
    // Asserts that a label part was found, which InTheFile relies on. A test that never calls Open
    // keeps an empty path and a recording without a label part.
    void Open(std::optional<test::ExtensionPartSpec> labels = ThreeLabels()) {
        path = dir.Write("labels.QRB", KovuxFile(std::move(labels)));
        ASSERT_EQ(LoadRecording(recording, path), LoadResult::Loaded);
        ASSERT_NE(recording.labels.part, nullptr);
    }

    // One label as read back from disk: its time and its raw text bytes. The defaulted == and
    // PrintTo let gtest compare whole lists and print a mismatch readably.
    struct FileLabel {
        int64_t time;
        std::string text;
        bool operator==(const FileLabel&) const = default;
        friend void PrintTo(const FileLabel& l, std::ostream* os) { *os << l.time << " " << l.text; }
    };
    // The labels the file's label part counts.
    std::vector<FileLabel> InTheFile() const {
        // Reads the file again on each call, so it shows what was written rather than the
        // in-memory store. The count is a U16 at offset 0, and record i starts at 16 + 40·i with a
        // 64-bit time and then up to 32 text bytes. For example, the third label's time is at 96
        // and its text at 104.
        std::vector<uint8_t> file = test::ReadFileBytes(path);
        ByteReader part(file.data() + recording.labels.part->dataOffset, 1296);
        std::vector<FileLabel> labels;
        for (int i = 0; i < part.U16(0); ++i) labels.push_back({part.I64(16 + 40 * i), part.Text(24 + 40 * i, 32)});
        return labels;
    }

    test::TempDir dir;
    std::string path;
    Recording recording;
    test::TestEditor editor{recording};
};

const std::vector<std::string> kOldTexts = {"start", "\xce\xc2\xb6\xc8", "end"};

using AddLabelTest = LabelDialogTest;

// Clicking OK appends the label as the fourth entry, index 3. It writes the name to the file in
// the file's stored encoding rather than UTF-8, and reports exactly one Labels change.
TEST_F(AddLabelTest, AddsTheNamedLabelAtTheGivenTime) {
    Open();
    CAddLabelDlg dialog(&editor, kFirst + 90);
    EXPECT_EQ(dialog.TimePicker()->displayFormat(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The expected text is kFirst + 90 in local time, so it holds only in the time zone the kFirst
    // comment assumes.
    EXPECT_EQ(dialog.TimePicker()->text(), QStringLiteral("2024-03-04 08:01:30"));
    EXPECT_TRUE(dialog.NameEdit()->text().isEmpty());
    EXPECT_EQ(dialog.NameEdit()->maxLength(), 24);
    dialog.show();
    dialog.NameEdit()->setText(QStringLiteral("加热"));
    QTest::mouseClick(dialog.Get<QPushButton>(control::Ok), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(recording.labels.count, 4);
    EXPECT_EQ(recording.labels.labels[3].time, kFirst + 90);
    EXPECT_EQ(LabelText(recording.labels.labels[3]), u"加热");
    EXPECT_EQ(InTheFile().back(), (FileLabel{kFirst + 90, "\xbc\xd3\xc8\xc8"}));
    EXPECT_EQ(editor.changes, std::vector<RecordingChange>{RecordingChange::Labels});
}

// The picker's time wins over the constructor's time. The picker is set to the next day at
// 23:59:58 local, and kFirst is that first day at 08:00:00, so the gap is 86400 + 57598 = 143998
// s.
TEST_F(AddLabelTest, TheLabelTakesThePickersTime) {
    Open();
    CAddLabelDlg dialog(&editor, kFirst);
    dialog.TimePicker()->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 58)));
    dialog.accept();
    EXPECT_EQ(recording.labels.labels[3].time, kFirst + 86400 + 15 * 3600 + 59 * 60 + 58);
}

// With no editor, accept still closes the dialog as Accepted, but the store keeps its three
// labels.
TEST_F(AddLabelTest, WithoutAnEditorNothingIsStored) {
    Open();
    CAddLabelDlg dialog(nullptr, kFirst);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(recording.labels.count, 3);
}

// A label that cannot be added is told; the dialog stays open when the name is at fault.
struct AddRefusalCase {
    const char* name;
    int labelsBefore;  // -1: a file without a label part
    const char16_t* labelName;
    const char* message;
    bool staysOpen;
};

class AddLabelRefusal : public LabelDialogTest, public ::testing::WithParamInterface<AddRefusalCase> {};

// labelsBefore ≥ 0 builds that many labels 1 s apart, named L0, L1 and so on. The value -1 skips
// Open, leaving the path empty and the recording without a part. CapturedMessages starts just
// before the click, so it catches only what OK reports.
TEST_P(AddLabelRefusal, TellsWhyAndAddsNothing) {
    const AddRefusalCase& c = GetParam();
    if (c.labelsBefore >= 0) {
        test::ExtensionPartSpec plan;
        for (int i = 0; i < c.labelsBefore; ++i) plan.labels.push_back({kFirst + i, "L" + std::to_string(i)});
        Open(plan);
    }
    // With no file there are no bytes to keep, and the comparison at the end is skipped.
    const std::vector<uint8_t> before = path.empty() ? std::vector<uint8_t>() : test::ReadFileBytes(path);
    CAddLabelDlg dialog(&editor, kFirst);
    dialog.show();
    dialog.NameEdit()->setText(QString::fromStdU16String(c.labelName));
    CapturedMessages messages;
    QTest::mouseClick(dialog.Get<QPushButton>(control::Ok), Qt::LeftButton);
    // The accepted case returns before the checks that nothing changed, because a label was in
    // fact added.
    if (!c.message) {
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return;
    }
    EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(dialog.isVisible(), c.staysOpen);
    if (!c.staysOpen) {
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // max(…, 0) makes the no-label-part case (-1) expect zero labels.
    EXPECT_EQ(recording.labels.count, std::max(c.labelsBefore, 0));
    EXPECT_TRUE(editor.changes.empty());
    if (!path.empty()) {
        EXPECT_EQ(test::ReadFileBytes(path), before);
    }
}

// control: 31 labels plus a 13-character name of 26 bytes makes the 32nd label, which fits.
// the33rd: the store already holds 32. nameTooLong: 14 Han characters need 28 bytes, over the 27
// allowed. nameNotInTheCodePage: the emoji has no encoding in the file. noLabelPart: there is no
// part to write to.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddLabelRefusal,
    ::testing::Values(
        AddRefusalCase{"control", 31, u"一二三四五六七八九十甲乙丙", nullptr, false},
        AddRefusalCase{"the33rd", 32, u"more", "时间标签已满：最多 32 个。", false},
        AddRefusalCase{"nameTooLong", 0, u"一二三四五六七八九十甲乙丙丁",
                       "标签名称太长：文件最多保存 27 个字节（一个汉字占 2 个字节）。", true},
        AddRefusalCase{"nameNotInTheCodePage", 0, u"smile \U0001F600", "标签名称含有文件无法保存的字符。", true},
        AddRefusalCase{"noLabelPart", -1, u"x", "此文件没有标签区，不能保存时间标签。", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows reads columns 0–2 of each row: number, time and name. FileTexts keeps only the raw text
// bytes of the labels on disk.
class LabelManagerTest : public LabelDialogTest {
protected:
    std::vector<QStringList> Rows(const CLabelManageDlg& dialog) const {
        std::vector<QStringList> rows;
        for (int i = 0; i < dialog.List()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = dialog.List()->topLevelItem(i);
            rows.push_back({item->text(0), item->text(1), item->text(2)});
        }
        return rows;
    }
    static void Click(CLabelManageDlg& dialog, int id) { QTest::mouseClick(dialog.Get<QPushButton>(id), Qt::LeftButton); }
    std::vector<std::string> FileTexts() const {
        std::vector<std::string> texts;
        for (const FileLabel& label : InTheFile()) texts.push_back(label.text);
        return texts;
    }
};

// Rows follow the file's order, and the second name is shown converted from its stored bytes.
TEST_F(LabelManagerTest, ListsTheLabelsInTheOrderTheyWereAdded) {
    Open();
    CLabelManageDlg dialog(editor);
    CEditListCtrl* list = dialog.List();
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("序号"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("时间"));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("名称"));
    EXPECT_EQ(list->header()->sectionSize(0), 42);
    EXPECT_EQ(list->header()->sectionSize(1), 135);
    EXPECT_EQ(list->header()->sectionSize(2), 135);
    EXPECT_EQ(Rows(dialog), (std::vector<QStringList>{
                                {"1", "2024-03-04 08:00:00", "start"},
                                {"2", "2024-03-04 08:10:00", QStringLiteral("温度")},
                                {"3", "2024-03-04 08:20:00", "end"},
                            }));
}

// Delete writes to the file at once, without OK. The rows are renumbered from 1, the dialog stays
// open, and exactly one Labels change is reported.
TEST_F(LabelManagerTest, DeletingTheSecondOfThreeRenumbersTheListAndTheFileHoldsTwo) {
    Open();
    CLabelManageDlg dialog(editor);
    dialog.show();
    Click(dialog, control::LabelManagerDelete);  // no row chosen: nothing happens
    EXPECT_EQ(InTheFile().size(), 3u);
    dialog.List()->setCurrentItem(dialog.List()->topLevelItem(1));
    Click(dialog, control::LabelManagerDelete);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Rows(dialog), (std::vector<QStringList>{{"1", "2024-03-04 08:00:00", "start"},
                                                      {"2", "2024-03-04 08:20:00", "end"}}));
    EXPECT_EQ(InTheFile(), (std::vector<FileLabel>{{kFirst, "start"}, {kFirst + 1200, "end"}}));
    EXPECT_EQ(editor.changes, std::vector<RecordingChange>{RecordingChange::Labels});
}

// A name edited in place and not yet stored survives deleting another row, and OK stores it.
TEST_F(LabelManagerTest, DeletingARowKeepsTheNamesEditedInTheOthers) {
    // Right after the Delete, the file still holds the old "end", because Delete writes only
    // stored names. The in-place edit reaches the file only when OK is clicked.
    Open();
    CLabelManageDlg dialog(editor);
    dialog.show();
    dialog.List()->topLevelItem(2)->setText(2, QStringLiteral("finish"));
    dialog.List()->setCurrentItem(dialog.List()->topLevelItem(0));
    Click(dialog, control::LabelManagerDelete);
    EXPECT_EQ(Rows(dialog), (std::vector<QStringList>{{"1", "2024-03-04 08:10:00", QStringLiteral("温度")},
                                                      {"2", "2024-03-04 08:20:00", "finish"}}));
    EXPECT_EQ(FileTexts(), (std::vector<std::string>{"\xce\xc2\xb6\xc8", "end"}));
    Click(dialog, control::Ok);
    EXPECT_EQ(FileTexts(), (std::vector<std::string>{"\xce\xc2\xb6\xc8", "finish"}));
}

// Delete all empties the file at once. OK on the empty list is still accepted and leaves zero
// labels.
TEST_F(LabelManagerTest, DeleteAllThenOkLeavesNone) {
    Open();
    CLabelManageDlg dialog(editor);
    dialog.show();
    Click(dialog, control::LabelManagerDeleteAll);
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 0);
    EXPECT_TRUE(InTheFile().empty());
    Click(dialog, control::Ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(recording.labels.count, 0);
    EXPECT_TRUE(InTheFile().empty());
}

// Names edited in the list are stored by OK, cut to 24 characters; times stay exactly as they
// were, also one the list cannot show.
TEST_F(LabelManagerTest, OkStoresTheEditedNamesCutTo24Characters) {
    // The 30 x's are stored as 24. Times come from the stored labels, not from the list's text, so
    // INT64_MAX is written back unchanged.
    test::ExtensionPartSpec plan = ThreeLabels();
    plan.labels[2].time = INT64_MAX;
    Open(plan);
    CLabelManageDlg dialog(editor);
    dialog.show();
    dialog.List()->topLevelItem(0)->setText(2, QString(30, u'x'));
    dialog.List()->topLevelItem(1)->setText(2, QStringLiteral("保温"));
    Click(dialog, control::Ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(InTheFile(), (std::vector<FileLabel>{{kFirst, std::string(24, 'x')},
                                                    {kFirst + 600, "\xb1\xa3\xce\xc2"},
                                                    {INT64_MAX, "end"}}));
    EXPECT_EQ(LabelText(recording.labels.labels[0]), std::u16string(24, u'x'));
}

// The whole way: a first click on a name, a second click edits it, OK stores what was typed.
TEST_F(LabelManagerTest, ANameEditedInPlaceIsStored) {
    // The first click selects the row and the second opens the line edit. Inside this test, the
    // local name editor is that line edit, which shadows the fixture's editor.
    Open();
    CLabelManageDlg dialog(editor);
    dialog.show();
    // Waits until the dialog is on screen, so visualRect and the clicks land on laid-out rows.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    CEditListCtrl* list = dialog.List();
    const QPoint name = list->visualRect(list->model()->index(2, 2)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, name);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, name);
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 24);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("finish"));
    Click(dialog, control::Ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(FileTexts(), (std::vector<std::string>{"start", "\xce\xc2\xb6\xc8", "finish"}));
}

// A row that cannot be stored is named with its reason; the file and the store keep the old list.
TEST_F(LabelManagerTest, ARefusedRowKeepsTheOldLabelsInTheFile) {
    // Row 0 is a valid rename and row 1 is too long. OK stores none of them: the message names row
    // 1 by its 1-based number, that row becomes current, the file bytes are unchanged and the
    // store still holds "start". So every row is checked before anything is written.
    Open();
    const std::vector<uint8_t> before = test::ReadFileBytes(path);
    CLabelManageDlg dialog(editor);
    dialog.show();
    dialog.List()->topLevelItem(0)->setText(2, QStringLiteral("renamed"));
    dialog.List()->topLevelItem(1)->setText(2, QStringLiteral("一二三四五六七八九十甲乙丙丁"));
    CapturedMessages messages;
    Click(dialog, control::Ok);
    EXPECT_EQ(messages.texts,
              QStringList{QStringLiteral("第 2 行：标签名称太长：文件最多保存 27 个字节（一个汉字占 2 个字节）。")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.List()->currentItem(), dialog.List()->topLevelItem(1));
    EXPECT_EQ(test::ReadFileBytes(path), before);
    EXPECT_EQ(LabelText(recording.labels.labels[0]), u"start");
    EXPECT_TRUE(editor.changes.empty());
}

// A file without a label part: an empty list, and neither Delete all nor OK does anything.
TEST_F(LabelManagerTest, AFileWithoutALabelPartShowsAnEmptyList) {
    // No Open here, so the recording has no label part. Delete all and OK finish silently, with
    // the dialog Accepted and no change reported.
    CLabelManageDlg dialog(editor);
    dialog.show();
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 0);
    CapturedMessages messages;
    Click(dialog, control::LabelManagerDeleteAll);
    Click(dialog, control::Ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_TRUE(editor.changes.empty());
}

// Closing without OK keeps what Delete did, which is in the file already.
TEST_F(LabelManagerTest, ClosingWithoutOkKeepsTheDeletions) {
    // reject() drops the rename typed after the Delete, while the Delete itself was already
    // written.
    Open();
    CLabelManageDlg dialog(editor);
    dialog.show();
    dialog.List()->setCurrentItem(dialog.List()->topLevelItem(0));
    Click(dialog, control::LabelManagerDelete);
    dialog.List()->topLevelItem(0)->setText(2, QStringLiteral("not stored"));
    dialog.reject();
    EXPECT_EQ(FileTexts(), (std::vector<std::string>{"\xce\xc2\xb6\xc8", "end"}));
}

}  // namespace
}  // namespace qrb
