/*
 * Sets up a tree widget as a report list. SetReportColumns lays out headed columns and keeps each
 * column's alignment in the header item, and AddReportRow reads it back for every cell of a new
 * row, so columns must be set before rows are added. SetUpReportList adds row selection, the
 * grid-line delegate and a Ctrl+C shortcut that copies the selected rows through ReportText.
 * LastColumnFill keeps the last column reaching the viewport's right edge.
 */
#include "ui/ReportList.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>

#include "resources/Resources.h"

namespace qrb {

namespace {

constexpr QRgb kGridColour = 0xD8D8D8;

// Draws each cell as usual, then its right and bottom grid lines.
class GridLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        // The lines are drawn after the default painting so they lie over the cell's selection
        // background.
        DrawCellGrid(*painter, option.rect);
    }
};

// Widens the last column over the room the others leave in the list's viewport.
class LastColumnFill : public QObject {
public:
    LastColumnFill(QTreeWidget& list, int width) : QObject(&list), list_(list), width_(width) {
        list.viewport()->installEventFilter(this);
        connect(list.header(), &QHeaderView::sectionResized, this, [this](int section) {
            // Resizes of the last column itself are ignored, because Fit resizes that column and
            // would otherwise be triggered again by its own change.
            if (section != list_.columnCount() - 1) Fit();
        });
        Fit();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) Fit();
        return false;
    }

private:
    void Fit() {
        const int last = list_.columnCount() - 1;
        if (last < 0) return;
        int room = list_.viewport()->width();
        for (int c = 0; c < last; ++c) room -= list_.header()->sectionSize(c);
        // Example: a 500-pixel viewport with other columns of 120 and 180 leaves 200, so the last
        // column becomes max(width_, 200). When the other columns use up the viewport, it stays at
        // width_.
        list_.header()->resizeSection(last, std::max(width_, room));
    }

    QTreeWidget& list_;
    int width_;
};

void AppendLine(QString& text, const QStringList& cells) {
    // Every cell, the last one too, is followed by a tab, so a line of n cells has n tabs before
    // its CR LF.
    for (const QString& cell : cells) text += cell + u'\t';
    text += QStringLiteral("\r\n");
}

QStringList Cells(const QTreeWidgetItem& item, int columns) {
    QStringList cells;
    for (int c = 0; c < columns; ++c) cells.append(item.text(c));
    return cells;
}

}  // namespace

void SetReportColumns(QTreeWidget& list, const std::vector<ReportColumn>& columns) {
    list.clear();
    list.setColumnCount(int(columns.size()));
    QTreeWidgetItem* header = list.headerItem();
    for (size_t i = 0; i < columns.size(); ++i) {
        int c = int(i);
        header->setText(c, LoadText(columns[i].heading));
        header->setTextAlignment(c, columns[i].alignment | Qt::AlignVCenter);
        // The alignment is kept in the header's UserRole data so that AddReportRow can give it to
        // each new row's cells.
        header->setData(c, Qt::UserRole, int(columns[i].alignment));
        list.header()->resizeSection(c, columns[i].width);
    }
}

void DrawCellGrid(QPainter& painter, const QRect& cell) {
    painter.save();
    painter.setPen(QColor::fromRgb(kGridColour));
    painter.drawLine(cell.topRight(), cell.bottomRight());
    painter.drawLine(cell.bottomLeft(), cell.bottomRight());
    painter.restore();
}

void ShowGridLines(QTreeWidget& list) { list.setItemDelegate(new GridLineDelegate(&list)); }

void SetUpReportList(QTreeWidget& list) {
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setAllColumnsShowFocus(true);
    ShowGridLines(list);
    list.header()->setSectionResizeMode(QHeaderView::Interactive);
    list.header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The shortcut is parented to the list and limited to it by WidgetShortcut, so Ctrl+C pressed
    // in another widget does not copy this list.
    auto* copy = new QShortcut(QKeySequence::Copy, &list);
    copy->setContext(Qt::WidgetShortcut);
    QObject::connect(copy, &QShortcut::activated, &list, [&list] { CopyReportText(list, true); });
}

void FillWithLastColumn(QTreeWidget& list, int width) { new LastColumnFill(list, width); }

void AddReportRow(QTreeWidget& list, const QStringList& cells) {
    auto* item = new QTreeWidgetItem(cells);
    const QTreeWidgetItem* header = list.headerItem();
    for (int c = 0; c < list.columnCount(); ++c)
        item->setTextAlignment(c, Qt::Alignment(header->data(c, Qt::UserRole).toInt()) | Qt::AlignVCenter);
    list.addTopLevelItem(item);
}

QString ReportText(const QTreeWidget& list, bool selectedOnly) {
    const int columns = list.columnCount();
    QString text;
    // The header line is always written, so an empty list or an empty selection still gives one
    // line.
    AppendLine(text, Cells(*list.headerItem(), columns));
    for (int r = 0; r < list.topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = list.topLevelItem(r);
        if (!selectedOnly || item->isSelected()) AppendLine(text, Cells(*item, columns));
    }
    return text;
}

void CopyReportText(const QTreeWidget& list, bool selectedOnly) {
    if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setText(ReportText(list, selectedOnly));
}

}  // namespace qrb
