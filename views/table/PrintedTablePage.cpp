/*
 * Lays out and draws one printed page of the data table. LayoutPrintedTablePage turns the page
 * size and scale into a frame of 52 equal rows, with fixed row-number and time columns and the
 * remaining width split among the data columns. FitPrintedHeader picks one header font size for
 * all data headers, breaking tags over two lines where that allows a larger size. TablePageDrawing
 * then draws the frame, lines, title, footer, header and the page's rows in that order.
 * DrawPrintedTablePage wraps the drawing in a painter save and restore, and PrintedTablePages
 * draws from the source copy it holds.
 */
#include "views/table/PrintedTablePage.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "model/Recording.h"
#include "model/RowCursor.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/Fonts.h"
#include "views/table/TableLayout.h"

namespace qrb {

namespace {

// 2 + 50 gives 52 rows of equal height in the frame.
constexpr int kFrameRows = 2 + kPrintedRowsPerPage;  // two header rows, then the data rows
constexpr int kFramePen = 5;
constexpr int kHeaderDrop = 4;  // the channels' header texts stand 4 pixels lower
constexpr int kCentred = Qt::AlignCenter | Qt::TextSingleLine;

// This one face serves the title, the footer and the header.
QString HeaderFace() { return QStringLiteral("Microsoft Yahei"); }

}  // namespace

int PrintedTablePageCount(int64_t rowCount) {
    if (rowCount <= 0) return 1;
    // Rounds up: 101 rows give (101 + 49) / 50 = 3 pages.
    return int((rowCount + kPrintedRowsPerPage - 1) / kPrintedRowsPerPage);
}

std::vector<TableColumn> PrintedColumns(const Recording& recording) {
    std::vector<TableColumn> columns = TableColumns(recording);
    // Only the columns that IsColumnShown accepts stay, in the screen table's order.
    std::erase_if(columns, [&](const TableColumn& column) { return !IsColumnShown(recording, column); });
    return columns;
}

// ---- Layout -------------------------------------------------------------------------------------

PrintedTableLayout LayoutPrintedTablePage(QSize size, PageScale page, int dataColumns) {
    PrintedTableLayout l;
    l.page = page;
    const int margin = page.Mm(10);
    // The size is clamped to 0 when the device is narrower or shorter than 20 mm.
    l.frame = QRect(margin, margin, std::max(0, size.width() - 2 * margin), std::max(0, size.height() - 2 * margin));
    // Integer division leaves the remainder below the last row, e.g. a 2620-pixel frame gives rows
    // of 50 pixels with 20 pixels spare.
    l.rowHeight = l.frame.height() / kFrameRows;
    l.rowNumberWidth = page.Mm(15);
    l.timeWidth = page.Mm(40);
    l.dataColumns = std::max(dataColumns, 0);
    // Without a data column only the row numbers and times print.
    if (l.dataColumns > 0) l.dataWidth = std::max(0, l.frame.width() - l.rowNumberWidth - l.timeWidth) / l.dataColumns;
    l.textPixels = page.Mm(4);
    l.titlePixels = 2 * l.textPixels;
    // Data rows use 70% of the header and footer text size.
    l.rowPixels = int(0.7 * l.textPixels);
    l.title = QRect(l.frame.left(), page.Mm(3), l.frame.width(), page.Mm(6));
    // The footer sits 4 mm below the frame's bottom edge, one text height tall.
    l.footer = QRect(l.frame.left(), l.frame.top() + l.frame.height() + page.Mm(4), l.frame.width(), l.textPixels);
    return l;
}

int PrintedTableLayout::ColumnLeft(int index) const {
    // Index 0 or below maps to the frame's left edge; index 3 lies at left + rowNumberWidth +
    // timeWidth + one dataWidth.
    if (index <= 0) return frame.left();
    if (index == 1) return frame.left() + rowNumberWidth;
    return frame.left() + rowNumberWidth + timeWidth + (index - 2) * dataWidth;
}

int PrintedTableLayout::ColumnWidth(int index) const {
    // Every index other than 0 and 1, negative ones included, gets the data width.
    return index == 0 ? rowNumberWidth : index == 1 ? timeWidth : dataWidth;
}

QRect PrintedTableLayout::FooterThird(int third) const {
    // Each third is an integer share, so a 1000-pixel footer gives thirds of 333 pixels.
    const int width = footer.width() / 3;
    return QRect(footer.left() + third * width, footer.top(), width, footer.height());
}

// ---- Header -------------------------------------------------------------------------------------

namespace {

// A header cell: its lines stacked in slots of equal height across its width.
struct HeaderCell {
    QStringList lines;
    int width = 0;
    int slotHeight = 0;
};

bool Fits(const HeaderCell& cell, const QFontMetricsF& metrics) {
    // A cell fits when the font's line height fits one slot and each line fits the cell's width.
    if (metrics.height() > cell.slotHeight) return false;
    for (const QString& line : cell.lines)
        if (metrics.horizontalAdvance(line) > cell.width) return false;
    return true;
}

// The largest size up to `pixels` at which the cell holds its lines, from the metrics at `pixels`
// (text grows with its size).
double LargestFit(const HeaderCell& cell, const QFontMetricsF& metrics, int pixels) {
    // The scale starts at the height ratio, capped at 1, and each line's width ratio can only
    // lower it. For example, slot 30 with height 40 gives 0.75, and a 200-wide line in 150 also
    // gives 0.75.
    double scale = std::min(1.0, cell.slotHeight / metrics.height());
    for (const QString& line : cell.lines) {
        const double width = metrics.horizontalAdvance(line);
        if (width > 0) scale = std::min(scale, cell.width / width);
    }
    return pixels * scale;
}

// The tag in two lines as even as they can be, broken between any two characters (a blank at the
// break goes).
QStringList TwoLines(const QString& tag, const QFontMetricsF& metrics) {
    QStringList best;
    double widest = 0;
    // Every break position is tried except one between a surrogate pair. The strict comparison
    // keeps the earliest of equally wide breaks, and the result is empty when no break leaves text
    // on both sides.
    for (qsizetype i = 1; i < tag.size(); ++i) {
        if (tag.at(i).isLowSurrogate()) continue;
        const QString first = tag.left(i).trimmed(), second = tag.mid(i).trimmed();
        if (first.isEmpty() || second.isEmpty()) continue;
        const double wider = std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
        if (best.isEmpty() || wider < widest) {
            best = {first, second};
            widest = wider;
        }
    }
    return best;
}

}  // namespace

PrintedHeader FitPrintedHeader(const PrintedTableLayout& layout, const std::vector<ColumnHeader>& headers,
                               const QString& timeHeader, const QPaintDevice* device) {
    // At least one pixel is kept free beside each border.
    const int inset = std::max(layout.page.Mm(0.5), 1);  // kept free beside the borders
    // thirds splits the two header rows into three equal slots.
    const int rowHeight = layout.rowHeight, thirds = 2 * rowHeight / 3;
    auto cell = [&](QStringList lines, int width, int slotHeight) {
        return HeaderCell{std::move(lines), std::max(width - 2 * inset, 0), slotHeight};
    };
    const int maximum = std::max(layout.textPixels, 1);
    const QFontMetricsF full(PixelFont(HeaderFace(), maximum), device);
    // Per data column the tag on one line, and on two where it has two.
    std::vector<HeaderCell> oneLine, twoLines;
    double pixels = maximum;
    // The "##" and time headers span both header rows as a single slot and can only lower the
    // size.
    for (const HeaderCell& fixed : {cell({QStringLiteral("##")}, layout.rowNumberWidth, 2 * rowHeight),
                                    cell({timeHeader}, layout.timeWidth, 2 * rowHeight)})
        pixels = std::min(pixels, LargestFit(fixed, full, maximum));
    for (const ColumnHeader& header : headers) {
        // In one-line form, the tag and the unit take one header row each.
        oneLine.push_back(cell({header.tag, header.unit}, layout.dataWidth, rowHeight));
        QStringList broken = TwoLines(header.tag, full);
        double best = LargestFit(oneLine.back(), full, maximum);
        if (!broken.isEmpty()) {
            broken.append(header.unit);
            twoLines.push_back(cell(broken, layout.dataWidth, thirds));
            // Each column allows the larger of its one-line and two-line sizes, and the smallest
            // of these across all columns wins.
            best = std::max(best, LargestFit(twoLines.back(), full, maximum));
        } else {
            // The empty placeholder keeps twoLines indexed like headers.
            twoLines.push_back(HeaderCell{});
        }
        pixels = std::min(pixels, best);
    }
    // Text does not grow quite in step with its size: step down until every cell holds its text.
    PrintedHeader fitted;
    // The loop starts from the estimate and steps down one pixel at a time. The one-line form is
    // preferred wherever it fits, and the loop stops at 1 pixel even if some cell still does not
    // fit.
    for (fitted.pixels = std::max(int(pixels), 1);; --fitted.pixels) {
        const QFontMetricsF metrics(PixelFont(HeaderFace(), fitted.pixels), device);
        fitted.columns.clear();
        bool all = true;
        for (size_t i = 0; i < headers.size(); ++i) {
            const bool whole = Fits(oneLine[i], metrics);
            const bool broken = !whole && !twoLines[i].lines.isEmpty() && Fits(twoLines[i], metrics);
            all = all && (whole || broken);
            fitted.columns.push_back(broken ? twoLines[i].lines : oneLine[i].lines);
        }
        if (all || fitted.pixels <= 1) break;
    }
    return fitted;
}

PrintedTableFooter TableFooterTexts(const Recording& recording, int page, int pageCount) {
    return {LoadText(text::PrintDevice) + QString::fromStdU16String(FieldText(recording.config.deviceName)),
            LoadText(text::PrintInterval) + FormatText(LoadText(text::IntervalSeconds), {recording.config.interval}),
            FormatText(LoadText(text::PrintPageOfPages), {page, pageCount})};
}

// ---- Drawing ------------------------------------------------------------------------------------

namespace {

class TablePageDrawing {
public:
    // References are held, so a drawing must not outlive its arguments; DrawPrintedTablePage uses
    // it only inside one call.
    TablePageDrawing(QPainter& painter, const PrintedTableLayout& layout, const Recording& recording, const RowSet& rows,
                     const std::vector<TableColumn>& columns)
        : painter_(painter), layout_(layout), recording_(recording), rows_(rows), columns_(columns) {}

    // Each step sets its own pen or font, so the order only decides what is painted over what.
    void Draw(int page, int pageCount) {
        painter_.setBrush(Qt::NoBrush);
        painter_.setBackgroundMode(Qt::TransparentMode);
        Frame();
        Lines();
        Title();
        Footer(page, pageCount);
        Header();
        Rows(page);
    }

private:
    // The row-number and time columns, plus one column per data column.
    int ColumnCount() const { return 2 + int(columns_.size()); }

    void Text(const QRect& box, int flags, const QString& text) {
        // Zero-width boxes and empty texts draw nothing.
        if (box.width() < 1 || text.isEmpty()) return;
        painter_.drawText(box, flags, text);
    }

    // A cell's text in the painter's font (whose metrics are given), or smaller (down to half its
    // height) so that it fits the cell's width: narrow columns would cut a value at both ends.
    void FittedText(const QRect& box, const QString& text, const QFontMetrics& metrics) {
        if (box.width() < 1 || text.isEmpty()) return;
        const QFont font = painter_.font();
        const int width = metrics.horizontalAdvance(text);
        if (width <= box.width()) {
            painter_.drawText(box, kCentred, text);
            return;
        }
        QFont smaller = font;
        // The size is scaled to the box width but never below half, e.g. pixel size 20 with text
        // 120 wide in a 90-wide box gives max(15, 10) = 15.
        smaller.setPixelSize(std::max(font.pixelSize() * box.width() / width, (font.pixelSize() + 1) / 2));
        painter_.setFont(smaller);
        painter_.drawText(box, kCentred, text);
        painter_.setFont(font);
    }

    void Frame() {
        painter_.setPen(QPen(Qt::black, kFramePen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        const QRect& f = layout_.frame;
        // The frame rectangle is drawn one pixel narrower and shorter so it stays inside the
        // frame.
        if (f.width() > 1 && f.height() > 1) painter_.drawRect(QRect(f.left(), f.top(), f.width() - 1, f.height() - 1));
    }

    // The row lines under the header and between the rows, and the column borders.
    void Lines() {
        painter_.setPen(QPen(Qt::black, 1));
        const QRect& f = layout_.frame;
        const int right = f.left() + f.width() - 1, bottom = f.top() + f.height() - 1;
        // The line for k = 0 lies under the header, and the one for k = 49 lies above the last
        // row; the frame itself closes the bottom.
        for (int k = 0; k < kPrintedRowsPerPage; ++k) painter_.drawLine(f.left(), layout_.RowTop(k), right, layout_.RowTop(k));
        // The last data column's border is the frame's.
        const int borders = columns_.empty() ? 2 : ColumnCount() - 1;
        for (int index = 0; index < borders; ++index) {
            const int x = layout_.ColumnLeft(index) + layout_.ColumnWidth(index);
            // A border at or past the frame's right side is left to the frame.
            if (x < right) painter_.drawLine(x, f.top(), x, bottom);
        }
    }

    void Title() {
        painter_.setPen(Qt::black);
        painter_.setFont(PixelFont(HeaderFace(), layout_.titlePixels, QFont::DemiBold));
        // TextDontClip lets a long title run beyond its rectangle.
        Text(layout_.title, kCentred | Qt::TextDontClip, LoadText(text::DataTab));
    }

    void Footer(int page, int pageCount) {
        const PrintedTableFooter texts = TableFooterTexts(recording_, page, pageCount);
        painter_.setFont(PixelFont(HeaderFace(), layout_.textPixels));
        const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
        Text(layout_.FooterThird(0), flags | Qt::AlignLeft, texts.device);
        Text(layout_.FooterThird(1), flags | Qt::AlignHCenter, texts.interval);
        Text(layout_.FooterThird(2), flags | Qt::AlignRight, texts.page);
    }

    void Header() {
        std::vector<ColumnHeader> headers;
        for (const TableColumn& column : columns_) headers.push_back(DataColumnHeader(recording_, column));
        const QString time = LoadText(text::TimeHeader);
        // The header is fitted on every page with the painter's own device metrics.
        const PrintedHeader fitted = FitPrintedHeader(layout_, headers, time, painter_.device());
        painter_.setFont(PixelFont(HeaderFace(), fitted.pixels));
        const int top = layout_.frame.top(), h = layout_.rowHeight;
        auto twoRows = [&](int index) { return QRect(layout_.ColumnLeft(index), top, layout_.ColumnWidth(index), 2 * h); };
        Text(twoRows(0), kCentred, QStringLiteral("##"));
        Text(twoRows(1), kCentred, time);
        for (size_t i = 0; i < columns_.size(); ++i) {
            const int index = 2 + int(i);
            const QStringList& lines = fitted.columns[i];
            // A tag on one line and its unit take a header row each; two lines and the unit a third.
            const int slot = lines.size() > 2 ? 2 * h / 3 : h;
            for (qsizetype k = 0; k < lines.size(); ++k)
                Text(QRect(layout_.ColumnLeft(index), top + kHeaderDrop + int(k) * slot, layout_.ColumnWidth(index), slot),
                     kCentred, lines[k]);
        }
    }

    void Rows(int page) {
        // Pages count from 1; empty row sets and page numbers below 1 draw no rows.
        if (rows_.rowCount <= 0 || page < 1) return;
        painter_.setFont(PixelFont(QStringLiteral("Times New Roman"), layout_.rowPixels));
        const QFontMetrics metrics(painter_.font(), painter_.device());
        // For example, page 3 covers rows 100 to 149, and the loop stops early at rowCount.
        const int64_t first = int64_t(page - 1) * kPrintedRowsPerPage;
        RowCursor cursor(recording_, rows_);
        for (int k = 0; k < kPrintedRowsPerPage; ++k) {
            const int64_t row = first + k;
            if (row >= rows_.rowCount) break;
            cursor.MoveTo(int32_t(row));
            Text(layout_.Cell(0, k), kCentred, QString::fromStdString(RowNumberText(row)));
            Text(layout_.Cell(1, k), kCentred, QString::fromStdString(SampleTimeText(cursor)));
            for (size_t i = 0; i < columns_.size(); ++i)
                FittedText(layout_.Cell(2 + int(i), k), QString::fromStdString(DataCell(recording_, columns_[i], cursor).text),
                           metrics);
        }
    }

    QPainter& painter_;
    const PrintedTableLayout& layout_;
    const Recording& recording_;
    const RowSet& rows_;
    const std::vector<TableColumn>& columns_;
};

}  // namespace

PrintedTableSource PrintedTableSourceOf(const Recording& recording, const RowSet& rows) {
    return PrintedTableSource{&recording, rows, PrintedColumns(recording)};
}

PrintedTableLayout DrawPrintedTablePage(QPainter& painter, const PageSurface& surface, const PrintedTableSource& source,
                                        int page, int pageCount) {
    const PrintedTableLayout layout = LayoutPrintedTablePage(surface.pixels, surface.Scale(), int(source.columns.size()));
    // Without a recording the layout is returned and nothing is drawn.
    if (!source.recording) return layout;
    // Saving and restoring keeps the pen, font and brush changes made while drawing away from the
    // caller's painter.
    painter.save();
    TablePageDrawing(painter, layout, *source.recording, source.rows, source.columns).Draw(page, pageCount);
    painter.restore();
    return layout;
}

void PrintedTablePages::DrawPage(QPainter& painter, const PageSurface& surface, int page, int count) const {
    DrawPrintedTablePage(painter, surface, source_, page, count);
}

}  // namespace qrb
