#pragma once
// The printed data table: portrait pages of 50 rows of the table's row set, on any paint device,
// laid out in millimetres of that device. A frame, the title, two header rows and the data rows
// of the shown columns (the screen table's rule: a channel's F0 column goes with its channel, the
// total F0 column always shows), and a footer with the device, the interval and the page number.
// Values are black: paper has no alarm colouring.
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/RowSet.h"
#include "model/TableCells.h"
#include "ui/PageMetrics.h"
#include "ui/PrintedPages.h"
#include "views/table/TableLayout.h"

class QPaintDevice;
class QPainter;

namespace qrb {

class Recording;

inline constexpr int kPrintedRowsPerPage = 50;

// Pages of a printed table of `rowCount` rows: ⌈rowCount / 50⌉; an empty table still prints one
// page with its header.
int PrintedTablePageCount(int64_t rowCount);

// The data columns on paper: the screen table's columns that show.
std::vector<TableColumn> PrintedColumns(const Recording& recording);

// Where everything goes on a page, in device pixels.
struct PrintedTableLayout {
    PageScale page;
    QRect frame;          // the device less 10 mm on every side
    int rowHeight = 0;    // a 52nd of the frame: two header rows and 50 data rows
    int rowNumberWidth = 0;
    int timeWidth = 0;
    int dataWidth = 0;    // every data column; 0 without data columns
    int dataColumns = 0;
    QRect title;
    QRect footer;         // split into thirds
    int titlePixels = 0;  // font heights
    int textPixels = 0;   // footer and header
    int rowPixels = 0;    // data rows

    // Left edge and width of column `index`: 0 row number, 1 time, 2 + i data column i.
    int ColumnLeft(int index) const;
    int ColumnWidth(int index) const;
    // Top of data row slot k (0 … 49) and of the header.
    int RowTop(int k) const { return frame.top() + (2 + k) * rowHeight; }
    QRect Cell(int index, int k) const { return QRect(ColumnLeft(index), RowTop(k), ColumnWidth(index), rowHeight); }
    // The footer's thirds: 0 left, 1 middle, 2 right.
    QRect FooterThird(int third) const;
};

PrintedTableLayout LayoutPrintedTablePage(QSize size, PageScale page, int dataColumns);

// The header's texts on paper, all in one font size: the largest (up to the layout's text size)
// at which every text fits its cell, the narrowest column deciding. A tag too wide for its column
// is broken over two lines before it is made smaller: the tag's lines and the unit then share the
// header's two rows in thirds.
struct PrintedHeader {
    int pixels = 0;
    std::vector<QStringList> columns;  // per data column: the tag's line or two lines, then the unit
};
PrintedHeader FitPrintedHeader(const PrintedTableLayout& layout, const std::vector<ColumnHeader>& headers,
                               const QString& timeHeader, const QPaintDevice* device);

// The footer's texts: device, interval, and "page - count".
struct PrintedTableFooter {
    QString device;
    QString interval;
    QString page;
};
PrintedTableFooter TableFooterTexts(const Recording& recording, int page, int pageCount);

// What the pages print: the recording's samples and channels (which never change while it is
// open), and copies of the table's rows (range, step and order) and of the columns that show. A
// source taken once prints the same pages however the table changes afterwards.
struct PrintedTableSource {
    const Recording* recording = nullptr;
    RowSet rows;
    std::vector<TableColumn> columns;
};
PrintedTableSource PrintedTableSourceOf(const Recording& recording, const RowSet& rows);

// Draws page `page` (from 1) of `pageCount` of the source's rows with a painter whose coordinates
// are those of the surface.
PrintedTableLayout DrawPrintedTablePage(QPainter& painter, const PageSurface& surface, const PrintedTableSource& source,
                                        int page, int pageCount);

// The table's printed pages, from a source taken when a preview opens: ⌈rows / 50⌉ of them.
class PrintedTablePages : public PrintedPages {
public:
    explicit PrintedTablePages(PrintedTableSource source) : source_(std::move(source)) {}
    int PageCount() const override { return PrintedTablePageCount(source_.rows.rowCount); }
    void DrawPage(QPainter& painter, const PageSurface& surface, int page, int count) const override;

private:
    PrintedTableSource source_;
};

}  // namespace qrb
