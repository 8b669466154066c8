#include "ui/ReportList.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPainter>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTreeWidget>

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
        DrawCellGrid(*painter, option.rect);
    }
};

void AppendLine(QString& text, const QStringList& cells) {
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
    auto* copy = new QShortcut(QKeySequence::Copy, &list);
    copy->setContext(Qt::WidgetShortcut);
    QObject::connect(copy, &QShortcut::activated, &list, [&list] { CopyReportText(list, true); });
}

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
