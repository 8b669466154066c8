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

constexpr int kFrameRows = 2 + kPrintedRowsPerPage;  // two header rows, then the data rows
constexpr int kFramePen = 5;
constexpr int kHeaderDrop = 4;  // the channels' header texts stand 4 pixels lower
constexpr int kCentred = Qt::AlignCenter | Qt::TextSingleLine;

QString HeaderFace() { return QStringLiteral("Microsoft Yahei"); }

}  // namespace

int PrintedTablePageCount(int64_t rowCount) {
    if (rowCount <= 0) return 1;
    return int((rowCount + kPrintedRowsPerPage - 1) / kPrintedRowsPerPage);
}

std::vector<TableColumn> PrintedColumns(const Recording& recording) {
    std::vector<TableColumn> columns = TableColumns(recording);
    std::erase_if(columns, [&](const TableColumn& column) { return !IsColumnShown(recording, column); });
    return columns;
}

// ---- Layout -------------------------------------------------------------------------------------

PrintedTableLayout LayoutPrintedTablePage(QSize size, PageScale page, int dataColumns) {
    PrintedTableLayout l;
    l.page = page;
    const int margin = page.Mm(10);
    l.frame = QRect(margin, margin, std::max(0, size.width() - 2 * margin), std::max(0, size.height() - 2 * margin));
    l.rowHeight = l.frame.height() / kFrameRows;
    l.rowNumberWidth = page.Mm(15);
    l.timeWidth = page.Mm(40);
    l.dataColumns = std::max(dataColumns, 0);
    // Without a data column only the row numbers and times print.
    if (l.dataColumns > 0) l.dataWidth = std::max(0, l.frame.width() - l.rowNumberWidth - l.timeWidth) / l.dataColumns;
    l.textPixels = page.Mm(4);
    l.titlePixels = 2 * l.textPixels;
    l.rowPixels = int(0.7 * l.textPixels);
    l.title = QRect(l.frame.left(), page.Mm(3), l.frame.width(), page.Mm(6));
    l.footer = QRect(l.frame.left(), l.frame.top() + l.frame.height() + page.Mm(4), l.frame.width(), l.textPixels);
    return l;
}

int PrintedTableLayout::ColumnLeft(int index) const {
    if (index <= 0) return frame.left();
    if (index == 1) return frame.left() + rowNumberWidth;
    return frame.left() + rowNumberWidth + timeWidth + (index - 2) * dataWidth;
}

int PrintedTableLayout::ColumnWidth(int index) const {
    return index == 0 ? rowNumberWidth : index == 1 ? timeWidth : dataWidth;
}

QRect PrintedTableLayout::FooterThird(int third) const {
    const int width = footer.width() / 3;
    return QRect(footer.left() + third * width, footer.top(), width, footer.height());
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
    TablePageDrawing(QPainter& painter, const PrintedTableLayout& layout, const Recording& recording, const RowSet& rows,
                     const std::vector<TableColumn>& columns)
        : painter_(painter), layout_(layout), recording_(recording), rows_(rows), columns_(columns) {}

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
    int ColumnCount() const { return 2 + int(columns_.size()); }

    void Text(const QRect& box, int flags, const QString& text) {
        if (box.width() < 1 || text.isEmpty()) return;
        painter_.drawText(box, flags, text);
    }

    // A cell's text in the painter's font (whose metrics are given), or smaller (down to half its
    // height) so that it fits the cell's width: narrow columns would cut a tag or a value at both
    // ends.
    void FittedText(const QRect& box, const QString& text, const QFontMetrics& metrics) {
        if (box.width() < 1 || text.isEmpty()) return;
        const QFont font = painter_.font();
        const int width = metrics.horizontalAdvance(text);
        if (width <= box.width()) {
            painter_.drawText(box, kCentred, text);
            return;
        }
        QFont smaller = font;
        smaller.setPixelSize(std::max(font.pixelSize() * box.width() / width, (font.pixelSize() + 1) / 2));
        painter_.setFont(smaller);
        painter_.drawText(box, kCentred, text);
        painter_.setFont(font);
    }

    void Frame() {
        painter_.setPen(QPen(Qt::black, kFramePen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        const QRect& f = layout_.frame;
        if (f.width() > 1 && f.height() > 1) painter_.drawRect(QRect(f.left(), f.top(), f.width() - 1, f.height() - 1));
    }

    // The row lines under the header and between the rows, and the column borders.
    void Lines() {
        painter_.setPen(QPen(Qt::black, 1));
        const QRect& f = layout_.frame;
        const int right = f.left() + f.width() - 1, bottom = f.top() + f.height() - 1;
        for (int k = 0; k < kPrintedRowsPerPage; ++k) painter_.drawLine(f.left(), layout_.RowTop(k), right, layout_.RowTop(k));
        // The last data column's border is the frame's.
        const int borders = columns_.empty() ? 2 : ColumnCount() - 1;
        for (int index = 0; index < borders; ++index) {
            const int x = layout_.ColumnLeft(index) + layout_.ColumnWidth(index);
            if (x < right) painter_.drawLine(x, f.top(), x, bottom);
        }
    }

    void Title() {
        painter_.setPen(Qt::black);
        painter_.setFont(PixelFont(HeaderFace(), layout_.titlePixels, QFont::DemiBold));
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
        painter_.setFont(PixelFont(HeaderFace(), layout_.textPixels));
        const QFontMetrics metrics(painter_.font(), painter_.device());
        const int top = layout_.frame.top(), h = layout_.rowHeight;
        auto twoRows = [&](int index) { return QRect(layout_.ColumnLeft(index), top, layout_.ColumnWidth(index), 2 * h); };
        Text(twoRows(0), kCentred, QStringLiteral("##"));
        Text(twoRows(1), kCentred, LoadText(text::TimeHeader));
        for (size_t i = 0; i < columns_.size(); ++i) {
            const int index = 2 + int(i);
            const ColumnHeader header = DataColumnHeader(recording_, columns_[i]);
            const QRect first(layout_.ColumnLeft(index), top + kHeaderDrop, layout_.ColumnWidth(index), h);
            FittedText(first, header.tag, metrics);
            FittedText(first.translated(0, h), header.unit, metrics);
        }
    }

    void Rows(int page) {
        if (rows_.rowCount <= 0 || page < 1) return;
        painter_.setFont(PixelFont(QStringLiteral("Times New Roman"), layout_.rowPixels));
        const QFontMetrics metrics(painter_.font(), painter_.device());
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
    if (!source.recording) return layout;
    painter.save();
    TablePageDrawing(painter, layout, *source.recording, source.rows, source.columns).Draw(page, pageCount);
    painter.restore();
    return layout;
}

void PrintedTablePages::DrawPage(QPainter& painter, const PageSurface& surface, int page, int count) const {
    DrawPrintedTablePage(painter, surface, source_, page, count);
}

}  // namespace qrb
