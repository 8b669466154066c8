#pragma once
// The report lists of the event and statistics dialogs: a list control (a QTreeWidget of the
// template) with headed columns of fixed pixel widths and alignments, full-row selection, grid
// lines, and Ctrl+C, which copies the selected rows as tab-separated text under the header line.
#include <QString>
#include <QStringList>
#include <Qt>
#include <vector>

class QPainter;
class QRect;
class QTreeWidget;

namespace qrb {

struct ReportColumn {
    int heading;  // string number of the heading
    Qt::Alignment alignment;
    int width;    // pixels
};

// Replaces the list's columns and rows with empty columns as given.
void SetReportColumns(QTreeWidget& list, const std::vector<ReportColumn>& columns);
// Full-row selection of one or more rows, grid lines and Ctrl+C; once per list.
void SetUpReportList(QTreeWidget& list);
// The last column reaches the list's right edge: at least `width` pixels, and as wide as the room
// the other columns leave, whenever the list's size or their widths change. Once per list.
void FillWithLastColumn(QTreeWidget& list, int width);
void AddReportRow(QTreeWidget& list, const QStringList& cells);
// Only the grid lines (the hide-curves list); and the grid lines of one cell, for lists that
// draw their cells themselves (the editable list).
void ShowGridLines(QTreeWidget& list);
void DrawCellGrid(QPainter& painter, const QRect& cell);

// The list as clipboard text: the header line, then every row (or the selected ones), each cell
// followed by a tab and each line by CR LF.
QString ReportText(const QTreeWidget& list, bool selectedOnly = false);
void CopyReportText(const QTreeWidget& list, bool selectedOnly = false);

}  // namespace qrb
