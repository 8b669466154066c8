// The editable list: a first click makes a cell current, a second click on the current name cell
// edits it in place over that cell; the edit ends with Enter, Escape or when the focus leaves,
// and the current cell is forgotten when the focus leaves the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "ui/CEditListCtrl.h"

namespace qrb {
namespace {

class EditListTest : public ::testing::Test {
protected:
    EditListTest() {
        auto* layout = new QVBoxLayout(&host);
        list = new CEditListCtrl(&host);
        button = new QPushButton(QStringLiteral("elsewhere"), &host);
        layout->addWidget(list);
        layout->addWidget(button);
        list->setHeaderLabels({QStringLiteral("No."), QStringLiteral("Time"), QStringLiteral("Name")});
        list->header()->resizeSection(0, 42);
        list->header()->resizeSection(1, 135);
        list->header()->resizeSection(2, 135);
        for (const char* name : {"first", "second", ""})
            new QTreeWidgetItem(list, {QStringLiteral("1"), QStringLiteral("2024-03-04 08:00:00"), QString::fromUtf8(name)});
        host.resize(400, 300);
        host.show();
        QApplication::setActiveWindow(&host);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
    }

    QRect Cell(int row, int column) const { return list->visualRect(list->model()->index(row, column)); }
    void ClickCell(int row, int column) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, Cell(row, column).center()); }
    QLineEdit* Editor() const { return list->viewport()->findChild<QLineEdit*>(); }
    QString Name(int row) const { return list->topLevelItem(row)->text(2); }
    QColor Pixel(QPoint p) const { return list->viewport()->grab().toImage().pixelColor(p); }

    QWidget host;
    CEditListCtrl* list = nullptr;
    QPushButton* button = nullptr;
};

TEST_F(EditListTest, FirstClickSelectsTheCellSecondClickEditsItOverTheCell) {
    ClickCell(1, 2);
    EXPECT_EQ(list->CurrentRow(), 1);
    EXPECT_EQ(list->CurrentColumn(), 2);
    EXPECT_TRUE(list->CellSelected());
    EXPECT_FALSE(list->IsEditing());

    ClickCell(1, 2);
    ASSERT_TRUE(list->IsEditing());
    QLineEdit* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("second"));
    const QRect cell = Cell(1, 2);
    EXPECT_EQ(editor->geometry().left(), cell.left() + 4);
    EXPECT_EQ(editor->geometry().right(), cell.right());
    EXPECT_EQ(editor->geometry().top(), cell.top());
}

TEST_F(EditListTest, OnlyTheNameColumnIsEdited) {
    for (int column : {0, 1}) {
        ClickCell(0, column);
        ClickCell(0, column);
        EXPECT_FALSE(list->IsEditing()) << column;
        EXPECT_EQ(list->CurrentColumn(), column);
    }
}

TEST_F(EditListTest, AClickOnAnotherCellOnlyMovesTheCurrentCell) {
    ClickCell(0, 2);
    ClickCell(1, 2);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(list->CurrentRow(), 1);
    ClickCell(1, 2);
    EXPECT_TRUE(list->IsEditing());
}

// The first press of a double click selects, the double click event edits.
TEST_F(EditListTest, ADoubleClickOnANameEditsIt) {
    ClickCell(2, 2);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, Cell(2, 2).center());
    EXPECT_TRUE(list->IsEditing());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, Cell(2, 2).center());
    EXPECT_TRUE(list->IsEditing());
}

TEST_F(EditListTest, FocusLeavingTheListEndsTheEditKeepingTheTextAndForgetsTheCell) {
    ClickCell(0, 2);
    ClickCell(0, 2);
    ASSERT_TRUE(list->IsEditing());
    Editor()->selectAll();
    QTest::keyClicks(Editor(), QStringLiteral("renamed"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(Name(0), QStringLiteral("renamed"));
    EXPECT_EQ(list->CurrentRow(), -1);
    EXPECT_EQ(list->CurrentColumn(), -1);
    EXPECT_FALSE(list->CellSelected());
}

TEST_F(EditListTest, EnterKeepsTheTextEscapeTheOldOne) {
    ClickCell(0, 2);
    ClickCell(0, 2);
    Editor()->selectAll();
    QTest::keyClicks(Editor(), QStringLiteral("kept"));
    QTest::keyClick(Editor(), Qt::Key_Return);
    QTest::qWait(0);  // the edit box commits from the event loop
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(Name(0), QStringLiteral("kept"));
    EXPECT_EQ(list->CurrentRow(), 0);  // the focus stayed in the list

    ClickCell(0, 2);
    ASSERT_TRUE(list->IsEditing());
    Editor()->selectAll();
    QTest::keyClicks(Editor(), QStringLiteral("dropped"));
    QTest::keyClick(Editor(), Qt::Key_Escape);
    QTest::qWait(0);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(Name(0), QStringLiteral("kept"));
}

TEST_F(EditListTest, TheEditBoxTakesAtMostTheLimit) {
    list->SetMaxEditLength(24);
    ClickCell(1, 2);
    ClickCell(1, 2);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->maxLength(), 24);
}

TEST_F(EditListTest, AClickBelowTheRowsDeselectsTheCell) {
    ClickCell(0, 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, list->viewport()->height() - 5));
    EXPECT_FALSE(list->CellSelected());
    ClickCell(0, 2);  // a first click again, not an edit
    EXPECT_FALSE(list->IsEditing());
}

// Only the current cell is highlighted, from 4 pixels right of its left edge; its row is not.
TEST_F(EditListTest, TheCurrentCellIsHighlightedNotItsRow) {
    ClickCell(1, 2);
    const QColor highlight = list->palette().color(QPalette::Highlight);
    const QColor base = list->palette().color(QPalette::Base);
    const QRect cell = Cell(1, 2);
    const int y = cell.center().y();
    // Between the end of the text and the end of the highlight, 10 pixels further.
    const int inside = cell.left() + 6 + list->fontMetrics().horizontalAdvance(QStringLiteral("second")) + 4;
    EXPECT_EQ(Pixel(QPoint(inside, y)), highlight);
    EXPECT_EQ(Pixel(QPoint(cell.left() + 2, y)), base);
    EXPECT_EQ(Pixel(QPoint(Cell(1, 0).left() + 3, y)), base);
    EXPECT_EQ(Pixel(QPoint(Cell(0, 2).left() + 5, Cell(0, 2).center().y())), base);
    button->setFocus();
    EXPECT_EQ(Pixel(QPoint(inside, y)), base);
}

}  // namespace
}  // namespace qrb
