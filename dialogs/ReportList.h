#pragma once
// The report lists of the dialogs (QTreeWidget): grid lines between the cells, as the recorder
// software's lists have them.
class QTreeWidget;
class QPainter;
class QRect;

namespace qrb {

// Gives the list a delegate that draws each cell's right and bottom grid line over the usual cell.
void ShowGridLines(QTreeWidget* list);
// The grid lines of one cell.
void DrawCellGrid(QPainter* painter, const QRect& cell);

}  // namespace qrb
