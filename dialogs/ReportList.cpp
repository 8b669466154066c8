/*
 * Adds grid lines to report lists. ShowGridLines gives the list a delegate parented to it, which
 * paints each cell as usual and then DrawCellGrid's right and bottom edges in a light grey
 * darkened by a tenth.
 */
#include "ReportList.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace qrb {

namespace {

class GridLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        DrawCellGrid(painter, option.rect);
    }
};

}  // namespace

void DrawCellGrid(QPainter* painter, const QRect& cell) {
    // save and restore keep the pen change from reaching the painting that follows.
    painter->save();
    painter->setPen(QColor(0xF0, 0xF0, 0xF0).darker(110));
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->restore();
}

void ShowGridLines(QTreeWidget* list) { list->setItemDelegate(new GridLineDelegate(list)); }

}  // namespace qrb
