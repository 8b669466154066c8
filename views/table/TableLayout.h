#pragma once
// Where the history data table puts things, without a widget: the columns with their widths and
// which of them show, the window's rectangles, the rows that fit, the columns a horizontal
// position leaves visible and the column borders the pointer can grab. The table control paints
// and hit-tests with it; the printed table takes its column rules and header lines from here.
#include <QRect>
#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/Recording.h"
#include "model/TableCells.h"

namespace qrb {

inline constexpr int kTableHeaderHeight = 40;  // two header lines of 20 pixels
inline constexpr int kTableRowHeight = 20;
inline constexpr int kTableScrollBarExtent = 21;
inline constexpr int kRowNumberColumnWidth = 60;
inline constexpr int kTimeColumnWidth = 160;
inline constexpr int kNarrowestDataColumn = 60;
inline constexpr int kNarrowestDraggedColumn = 5;
inline constexpr int kBorderGrip = 2;  // pixels either side of a header border that grab it

// Bytes of a text in the recorder's 8-bit code page. A character the code page lacks counts as
// the one byte of its replacement.
int CodePageLength(std::u16string_view text);
// A channel column's width from its tag: 6 · (n + 1) pixels for n code-page bytes counting the
// terminating zero, at least 60. "F0" gives the F0 columns their 60.
int TagColumnWidth(std::u16string_view tag);

// Whether a data column shows: a channel's value column and its F0 column follow the channel's
// shown flag; the total F0 column always shows.
bool IsColumnShown(const Recording& recording, const TableColumn& column);

// The two header lines of a data column: tag and unit, "F0" and "min", the language's total F0
// text ("总F0") and "min". The screen puts the unit in brackets, paper does not.
struct ColumnHeader {
    QString tag;
    QString unit;
};
ColumnHeader DataColumnHeader(const Recording& recording, const TableColumn& column);

// The control's rectangles for a client size: the table leaves a 21-pixel strip on the right and
// at the bottom for the scroll bars; the bars are one pixel thinner than their strips.
struct TableRects {
    QRect table;
    QRect verticalBar;
    QRect horizontalBar;
    QRect corner;  // between the two bars
};
TableRects TableRectsFor(QSize client);

// Table rows whose top lies inside a table of `height` pixels, below the header.
int VisibleRowSlots(int height);
// Table rows wholly inside it: a screen of rows.
int WholeRowSlots(int height);
// Top of row slot k.
constexpr int RowSlotTop(int k) { return kTableHeaderHeight + kTableRowHeight * k; }
// The row slot under y, counted from the first row below the header and cut toward zero, so the
// lower header line (y 21 … 39) answers 0 and the upper one a negative slot.
constexpr int RowSlotAt(int y) { return (y - kTableHeaderHeight) / kTableRowHeight; }

// One column on screen: `index` into the widths (0 row number, 1 time, 2 + i data column i) and
// its left and right pixel edges.
struct ColumnSpan {
    int index;
    int left;
    int right;
};

// The table's columns and their widths. The row-number and time columns keep their widths for the
// life of the table; SetColumns recomputes the data columns. A horizontal position is the number
// of leading channels scrolled away: each channel goes with its F0 column, and the total F0
// column never goes.
class TableLayout {
public:
    TableLayout();

    // Data columns of the recording with their widths by the rules; a column that does not show
    // is 0 pixels wide.
    void SetColumns(const Recording& recording);
    void ClearColumns();

    const std::vector<TableColumn>& DataColumns() const { return columns_; }
    // Entries: row number, time, then one per data column: as many as the recording needs.
    const std::vector<int>& Widths() const { return widths_; }
    int Width(int index) const { return widths_[size_t(index)]; }
    // A dragged border: never narrower than 5 pixels.
    void SetWidth(int index, int width);
    // Left edge of the data columns.
    int DataLeft() const { return widths_[0] + widths_[1]; }

    // Horizontal positions 0 … HorizontalPositions() − 1: one per channel.
    int HorizontalPositions() const { return int(channelFirstColumn_.size()); }
    // Data column index of the first column left visible at `position`.
    int FirstVisibleDataColumn(int position) const;
    // The columns drawn at `position`, left to right, while they start left of `right`: the row
    // number, the time, then the data columns from the first one left visible.
    std::vector<ColumnSpan> VisibleColumns(int position, int right) const;
    // The column whose right border the pointer at (x, y) grabs: within 2 pixels of the border
    // and inside the header; the total F0 column's border is not grabbed. −1 when none.
    int BorderAt(int position, int right, int x, int y) const;

private:
    std::vector<TableColumn> columns_;
    std::vector<int> widths_;
    std::vector<int> channelFirstColumn_;  // per channel: the data index of its value column
};

}  // namespace qrb
