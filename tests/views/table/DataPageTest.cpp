// The data page: the step box, query, restore and the order radios as the table's range, step
// and order; the state the recording window's commands read; Enter and Escape; the band layout.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "resources/ResourceIds.h"
#include "tests/views/table/TableFixture.h"
#include "ui/LocalTimePickers.h"
#include "ui/RecordingEditor.h"
#include "ui/TemplateDialog.h"
#include "views/table/CHistDataCtrl.h"
#include "views/table/CHistDataDlg.h"
#include "views/table/DataPageInputs.h"

namespace qrb {
namespace {

using test::kTableT0;
using test::TableRecording;

// One row of the step-text table: the typed text, the step ParseRowStep must give, and the box's
// text afterwards. The typed form stays when it parses within range (" 7x", "+4"); otherwise the
// box shows the number.
struct StepCase {
    const char* name;
    const char* text;
    uint32_t step;
    const char* shown;  // the box's text after the query
};

// Lets gtest name a failing case by its name rather than print the struct's bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// Zero, negative, empty or digitless text falls back to step 1. Leading spaces, a plus sign and
// trailing letters are tolerated. Anything above 65535, even a number too large for 64 bits, is
// capped at 65535 and the box is rewritten.
const StepCase kStepCases[] = {
    {"three", "3", 3, "3"},
    {"zero", "0", 1, "1"},
    {"negative", "-2", 1, "1"},
    {"letters", "abc", 1, "1"},
    {"empty", "", 1, "1"},
    {"leadingDigitsCount", " 7x", 7, " 7x"},
    {"plusSign", "+4", 4, "+4"},
    {"largest", "65535", 65535, "65535"},
    {"aboveLargestIsCapped", "65536", 65535, "65535"},
    {"farAboveIsCapped", "99999999999999999999", 65535, "65535"},
};

class StepTexts : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepTexts, GiveAStepAndTheTextShown) {
    RowStepInput input = ParseRowStep(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(input.step, GetParam().step);
    EXPECT_EQ(input.text, QString::fromUtf8(GetParam().shown));
}

// The generator turns each case's name into the instance suffix, e.g.
// Texts/StepTexts.GiveAStepAndTheTextShown/zero.
INSTANTIATE_TEST_SUITE_P(Texts, StepTexts, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return info.param.name; });

// The first expectation assumes the process runs in Shanghai local time (UTC+8): 2023-11-15
// 06:13:20 there is 22:13:20 UTC the day before, 1,700,000,000 seconds. A date before 1900 gives a
// false result, as does a skipped wall-clock time.
TEST(CombineLocalTimeTest, RefusesTimesThatDoNotExist) {
    EXPECT_EQ(CombineLocalTime(QDate(2023, 11, 15), QTime(6, 13, 20)), 1'700'000'000);
    EXPECT_FALSE(CombineLocalTime(QDate(1899, 12, 31), QTime(12, 0)));
    // Shanghai's clocks went from 02:00 to 03:00 on 4 May 1986.
    EXPECT_FALSE(CombineLocalTime(QDate(1986, 5, 4), QTime(2, 30)));
}

// Each test gets a fresh, parentless page at 1000 by 500 showing the fixture's recording, so it
// starts from the whole recording at step 1, ascending.
class DataPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.Loaded());
        // CreateDataPage returns a base pointer; the cast relies on it creating a CHistDataDlg,
        // and with no parent the unique_ptr is the page's only owner.
        page.reset(static_cast<CHistDataDlg*>(CreateDataPage(nullptr)));
        page->resize(1000, 500);
        page->SetRecording(&fixture.recording);
    }
    template <typename Widget>
    Widget* Get(int id) const { return page->Controls().Get<Widget>(id); }
    // fromSecsSinceEpoch yields local time, matching the local recombination in Picked; nothing
    // shown changes until a query runs.
    void SetRange(int64_t start, int64_t end) {
        QDateTime from = QDateTime::fromSecsSinceEpoch(start), to = QDateTime::fromSecsSinceEpoch(end);
        Get<QDateTimeEdit>(control::StartDatePicker)->setDate(from.date());
        Get<QDateTimeEdit>(control::StartTimePicker)->setTime(from.time());
        Get<QDateTimeEdit>(control::EndDatePicker)->setDate(to.date());
        Get<QDateTimeEdit>(control::EndTimePicker)->setTime(to.time());
    }
    // Only edits the text; the step takes effect when a query reads it.
    void SetStep(const char* text) { Get<QComboBox>(control::RowStepBox)->setEditText(QString::fromUtf8(text)); }
    QString StepText() const { return Get<QComboBox>(control::RowStepBox)->currentText(); }
    void Click(int id) { Get<QAbstractButton>(id)->click(); }
    // Seconds after the first sample of each row, in table order.
    std::vector<int64_t> RowTimes() const {
        // With the fixture's samples ten seconds apart, step 1 gives 0, 10, ..., 90.
        const RowSet* rows = page->ShownRows();
        std::vector<int64_t> times;
        for (int32_t r = 0; r < rows->rowCount; ++r)
            times.push_back(fixture.recording.history.TimeOfSample(rows->SampleOfRow(r)) - kTableT0);
        return times;
    }
    int64_t Picked(int dateId, int timeId) const {
        return QDateTime(Get<QDateTimeEdit>(dateId)->date(), Get<QDateTimeEdit>(timeId)->time()).toSecsSinceEpoch();
    }

    // Declared before page so it is destroyed after it: members die in reverse order, and the page
    // keeps a pointer to fixture.recording.
    TableRecording fixture;
    std::unique_ptr<CHistDataDlg> page;
};

TEST_F(DataPageTest, StartsOverTheWholeRecording) {
    EXPECT_EQ(RowTimes(), (std::vector<int64_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(page->ShownTimeSpan(), std::pair(kTableT0, kTableT0 + 90));
    EXPECT_EQ(Picked(control::StartDatePicker, control::StartTimePicker), kTableT0);
    EXPECT_EQ(Picked(control::EndDatePicker, control::EndTimePicker), kTableT0 + 90);
    EXPECT_EQ(StepText(), QStringLiteral("1"));
    EXPECT_EQ(Get<QComboBox>(control::RowStepBox)->count(), 10);
    EXPECT_TRUE(Get<QRadioButton>(control::AscendingRadio)->isChecked());
}

// Ten samples at step 3 make three rows. Ascending takes samples 0, 3 and 6; descending counts
// back from the last sample, giving 9, 6 and 3, so the two orders need not show the same samples.
TEST_F(DataPageTest, StepThreeAscendingThenDescendingKeepsRangeAndStep) {
    SetStep("3");
    Click(control::QueryButton);
    EXPECT_EQ(RowTimes(), (std::vector<int64_t>{0, 30, 60}));
    Click(control::DescendingRadio);
    EXPECT_EQ(RowTimes(), (std::vector<int64_t>{90, 60, 30}));
    EXPECT_EQ(page->ShownRows()->rowStep, 3u);
    EXPECT_TRUE(page->ShownRows()->descending);
}

// The range 64..16 is swapped to 16..64, holding samples 20 to 60; step 2 keeps two rows, 20 and
// 40 ascending or 60 and 40 descending. The span and the start picker still report the range as
// entered.
TEST_F(DataPageTest, QueryTakesThePickersRangeAndShowsTheCombinedTimes) {
    SetRange(kTableT0 + 64, kTableT0 + 16);  // reversed: the table swaps it
    SetStep("2");
    Click(control::QueryButton);
    EXPECT_EQ(RowTimes(), (std::vector<int64_t>{20, 40}));
    EXPECT_EQ(page->ShownTimeSpan(), std::pair(kTableT0 + 64, kTableT0 + 16));
    EXPECT_EQ(Picked(control::StartDatePicker, control::StartTimePicker), kTableT0 + 64);
    // Order changes keep this range and step.
    Click(control::DescendingRadio);
    EXPECT_EQ(RowTimes(), (std::vector<int64_t>{60, 40}));
    Click(control::AscendingRadio);
    EXPECT_EQ(RowTimes(), (std::vector<int64_t>{20, 40}));
}

TEST_F(DataPageTest, UnusableStepTextsBecomeOneOrTheLargestStep) {
    SetStep("abc");
    Click(control::QueryButton);
    EXPECT_EQ(StepText(), QStringLiteral("1"));
    EXPECT_EQ(RowTimes().size(), 10u);
    SetStep("70000");
    Click(control::QueryButton);
    EXPECT_EQ(StepText(), QStringLiteral("65535"));
    EXPECT_EQ(page->ShownRows()->rowStep, 65535u);
    // At step 65535 ten samples fill no row, so rowCount is 0 while the step is kept.
    EXPECT_EQ(page->ShownRows()->rowCount, 0);
}

TEST_F(DataPageTest, RestorePutsStepOneBackAndKeepsTheOrder) {
    SetRange(kTableT0 + 20, kTableT0 + 60);
    SetStep("5");
    Click(control::QueryButton);
    Click(control::DescendingRadio);
    // Restore resets range and step but not the order radio, so all ten rows return in reverse.
    Click(control::RestoreButton);
    EXPECT_EQ(StepText(), QStringLiteral("1"));
    EXPECT_EQ(RowTimes(), (std::vector<int64_t>{90, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
    EXPECT_EQ(page->ShownTimeSpan(), std::pair(kTableT0, kTableT0 + 90));
    EXPECT_TRUE(Get<QRadioButton>(control::DescendingRadio)->isChecked());
}

TEST_F(DataPageTest, QueryOfATimeThatDoesNotExistLeavesTheTable) {
    SetStep("3");
    Click(control::QueryButton);
    Get<QDateTimeEdit>(control::StartDatePicker)->setDate(QDate(1986, 5, 4));
    Get<QDateTimeEdit>(control::StartTimePicker)->setTime(QTime(2, 30));
    SetStep("2");
    // 1986-05-04 02:30 does not exist locally, so Query fails and the step-3 rows and span stay;
    // the box keeps "2" instead of being rewritten.
    EXPECT_FALSE(page->Query());
    EXPECT_EQ(RowTimes(), (std::vector<int64_t>{0, 30, 60}));
    EXPECT_EQ(StepText(), QStringLiteral("2"));
    EXPECT_EQ(page->ShownTimeSpan(), std::pair(kTableT0, kTableT0 + 90));
}

// The hide-curves dialog changes shown flags, then has the page run its query again.
TEST_F(DataPageTest, HiddenChannelsRerunTheQueryWithTheSameRange) {
    SetStep("3");
    Click(control::QueryButton);
    ASSERT_NE(page->ShownRows(), nullptr);
    fixture.recording.channels[1].shown = 0;
    // Re-runs the query with the stored range and step: the rows stay while channel 1's column,
    // index 4 after row number, time, channel 0 and its F0 column, collapses.
    page->RecordingChanged(RecordingChange::ChannelsShown);
    EXPECT_EQ(RowTimes(), (std::vector<int64_t>{0, 30, 60}));
    EXPECT_EQ(page->Table()->Layout().Width(4), 0);
}

// In a window that closes on Escape and takes Enter for its default button, the page keeps both.
TEST_F(DataPageTest, EnterAndEscapeCloseNothing) {
    // A QDialog closes on Escape and presses its default button on Enter; an editable QComboBox
    // adds its text to the list on Enter by default, which the count check watches.
    QDialog host;
    auto* hosted = static_cast<CHistDataDlg*>(CreateDataPage(&host));
    (new QVBoxLayout(&host))->addWidget(hosted);
    hosted->SetRecording(&fixture.recording);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    auto* stepBox = hosted->Controls().Get<QComboBox>(control::RowStepBox);
    for (QWidget* target : {static_cast<QWidget*>(stepBox->lineEdit()), static_cast<QWidget*>(hosted->Table())}) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(target, key);
    }
    EXPECT_TRUE(host.isVisible());
    EXPECT_EQ(stepBox->count(), 10);
}

TEST_F(DataPageTest, BandControlsKeepTheirPlacesAndTheTableFillsTheRest) {
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    page->resize(1200, 600);
    const TemplateControls& controls = page->Controls();
    // The band is 24 dialog units high in the page's own units; below it the DataTable host takes
    // the full width and the remaining height.
    int band = DialogUnitsToPixels(0, 0, 0, 24, controls.Units()).height();
    ASSERT_GT(band, 0);
    QWidget* host = controls.Control(control::DataTable);
    EXPECT_EQ(host->geometry(), QRect(0, band, 1200, 600 - band));
    EXPECT_EQ(page->Table()->parentWidget(), host);
    for (int id : {control::StartDatePicker, control::RowStepBox, control::DescendingRadio, control::RestoreButton}) {
        QWidget* w = controls.Control(id);
        EXPECT_EQ(w->x(), controls.Rect(id).x()) << id;
        EXPECT_EQ(w->size(), controls.Rect(id).size()) << id;
        // Integer halves: a 20-pixel control in a 36-pixel band sits at y 8.
        EXPECT_EQ(w->y(), band / 2 - w->height() / 2) << id;
    }
}

}  // namespace
}  // namespace qrb
