/*
 * Paints the whole history table into an image in one pass. ComposeTable builds a Composer, which
 * derives the visible column spans and the selection band once from the layout and view. Compose
 * then runs the painting steps in a fixed order, each drawing over the ones before it. Lines and
 * CellText wrap the one QPainter that every step shares. Only the rows that fall in the image are
 * decoded, each through one RowCursor moved from row to row.
 */
#include "views/table/TablePicture.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "model/RowCursor.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/Fonts.h"

namespace qrb {

namespace {

using namespace table_colour;

constexpr int kHeaderLine = kTableHeaderHeight / 2;
constexpr int kRowTextInset = 4;
constexpr int kTagInset = 2;
constexpr int kUnitInset = 4;

// Solid one-pixel lines and fills in table coordinates; end coordinates are exclusive.
class Lines {
public:
    explicit Lines(QPainter& painter) : painter_(painter) {}
    void Horizontal(int x0, int x1, int y, const QColor& colour) {
        if (x1 > x0) painter_.fillRect(QRect(x0, y, x1 - x0, 1), colour);
    }
    void Vertical(int x, int y0, int y1, const QColor& colour) {
        if (y1 > y0) painter_.fillRect(QRect(x, y0, 1, y1 - y0), colour);
    }
    void Fill(int x0, int y0, int x1, int y1, const QColor& colour) {
        if (x1 > x0 && y1 > y0) painter_.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), colour);
    }

private:
    QPainter& painter_;
};

// Text centred on one line in its cell, cut at the cell's edges when it is wider.
class CellText {
public:
    CellText(QPainter& painter, const QFont& font) : painter_(painter), metrics_(font) {}
    void Draw(const QRect& cell, const QString& text, const QColor& colour) {
        if (cell.width() < 1 || text.isEmpty()) return;
        int width = metrics_.horizontalAdvance(text);
        // Centres horizontally and vertically: the baseline is the cell top, plus half the height
        // left over after the font's height, plus the ascent. A 70-pixel text in a 56-pixel cell
        // starts 7 pixels left of the cell.
        int x = cell.left() + (cell.width() - width) / 2;
        int baseline = cell.top() + (cell.height() - metrics_.height()) / 2 + metrics_.ascent();
        painter_.setPen(colour);
        if (width <= cell.width()) {
            painter_.drawText(x, baseline, text);
            return;
        }
        painter_.save();
        // The clip is set only for text wider than its cell, and save/restore stops it from
        // cutting whatever is drawn later.
        painter_.setClipRect(cell);
        painter_.drawText(x, baseline, text);
        painter_.restore();
    }

private:
    QPainter& painter_;
    QFontMetrics metrics_;
};

QRect Inset(int left, int right, int top, int height, int inset) {
    // A zero-width column inset by 4 gives a width of −8, which CellText::Draw rejects, so hidden
    // columns get no text.
    return QRect(left + inset, top, right - left - 2 * inset, height);
}

// The selected block's rows relative to the first row drawn; its pixel band runs from the top
// of row lo to one pixel below row hi. Rows far off screen give coordinates past the table's
// edges, so they are kept in 64 bits until clipped.
struct SelectionBand {
    int64_t lo;
    int64_t hi;
    // Row lo = 0 tops out at 40, the top of the first row slot. hi = 0 ends at 61, one pixel past
    // the next row's top at 60, because band ends are exclusive. For example, anchor 5, end 3 and
    // first row 2 give lo 1, hi 3, top 60 and bottom 121.
    int64_t Top() const { return int64_t(kTableRowHeight) * (lo + 2); }
    int64_t Bottom() const { return int64_t(kTableRowHeight) * (hi + 3) + 1; }
};

// Clamping just outside the image keeps the value within int, while a line drawn from a clamped
// end still covers every visible pixel.
int ClipY(int64_t y, int height) { return int(std::clamp<int64_t>(y, -1, int64_t(height) + 1)); }

// Dotted black outline of the selection block; the gaps show its fill.
void DottedOutline(QPainter& painter, int x0, int y0, int x1, int y1, int height) {
    auto dot = [&](int x, int y) {
        if (y >= 0 && y < height) painter.fillRect(QRect(x, y, 1, 1), Qt::black);
    };
    for (int x = x0; x < x1; x += 2) {
        dot(x, y0);
        dot(x, y1 - 1);
    }
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
        if ((y - y0) % 2) continue;
        dot(x0, y);
        dot(x1 - 1, y);
    }
}

class Composer {
public:
    // The subtraction from firstRow is done in 64 bits, so a selection far above or below the
    // window gives negative or large offsets instead of overflowing.
    Composer(QImage& image, const Recording* recording, const RowSet& rows, const TableLayout& layout,
             const TableView& view, const TableTexts& texts)
        : painter_(&image),
          lines_(painter_),
          text_(painter_, texts.font),
          recording_(recording),
          rows_(rows),
          layout_(layout),
          view_(view),
          texts_(texts),
          right_(image.width()),
          bottom_(image.height()),
          w0_(layout.Width(0)),
          fixed_(layout.DataLeft()),
          columns_(layout.VisibleColumns(view.horizontalPosition, right_)),
          selection_{std::min(view.selectionAnchor, view.selectionEnd) - view.firstRow,
                     std::max(view.selectionAnchor, view.selectionEnd) - view.firstRow} {
        painter_.setFont(texts.font);
    }

    // The order matters. The grid draws over the selection fill, the pressed edges draw over the
    // grid, and the header band covers anything that reached the header. The texts and rows come
    // last so they sit on top.
    void Compose() {
        Background();
        SelectionBlock();
        Grid();
        PressedRows();
        HeaderBand();
        HeaderTexts();
        Rows();
    }

private:
    void Background() {
        lines_.Fill(0, 0, right_, bottom_, kBackground);
        lines_.Horizontal(0, right_, 0, Qt::black);
        lines_.Horizontal(0, right_, bottom_ - 1, Qt::black);
        lines_.Vertical(0, 0, bottom_, Qt::black);
        lines_.Vertical(right_ - 1, 0, bottom_, Qt::black);
        lines_.Fill(0, 0, fixed_, bottom_ - 1, kFixedBand);
    }

    void SelectionBlock() {
        int64_t top = selection_.Top(), bottom = selection_.Bottom();
        // When the band straddles the header, its top is moved to the header's bottom, so the
        // dotted outline starts there and not in the header.
        if (top < kTableHeaderHeight && bottom > kTableHeaderHeight) top = kTableHeaderHeight;
        if (bottom <= 0 || top >= bottom_) return;
        int y0 = ClipY(top, bottom_), y1 = ClipY(bottom, bottom_);
        lines_.Fill(fixed_, y0, right_, y1, kSelection);
        DottedOutline(painter_, fixed_, y0, right_, y1, bottom_);
    }

    void Grid() {
        for (int y = kTableHeaderHeight; y < bottom_; y += kTableRowHeight) {
            lines_.Horizontal(fixed_, right_, y, kGrid);
            lines_.Horizontal(0, fixed_, y, kGrid);
        }
        lines_.Vertical(fixed_, 0, bottom_, kGrid);
        for (const ColumnSpan& span : columns_)
            if (span.index >= 2 && span.right < right_) lines_.Vertical(span.right, 0, bottom_, kGrid);
        lines_.Vertical(0, 0, bottom_, kGrid);
        lines_.Vertical(w0_, 0, bottom_, kGrid);
        lines_.Vertical(1, 0, bottom_, Qt::black);
        lines_.Vertical(fixed_ + 1, 0, bottom_, Qt::black);
    }

    // The selected rows' number and time cells look pressed; nothing is drawn over the header.
    void PressedRows() {
        int64_t top = selection_.Top(), bottom = selection_.Bottom();
        // Nothing is drawn when the band ends at or above the header's bottom or starts below the
        // image.
        if (bottom <= kTableHeaderHeight || top >= bottom_) return;
        auto across = [&](int64_t y, const QColor& colour) {
            if (y >= kTableHeaderHeight && y < bottom_) lines_.Horizontal(0, fixed_, int(y), colour);
        };
        auto down = [&](int x, int64_t y0, const QColor& colour) {
            lines_.Vertical(x, ClipY(std::max<int64_t>(y0, kTableHeaderHeight), bottom_), ClipY(bottom, bottom_), colour);
        };
        across(top, kGrid);
        across(top + 1, kGrid);
        down(2, top + 1, kGrid);
        down(3, top + 1, kGrid);
        // Only the selected rows that reach into the window.
        int64_t count = selection_.hi - selection_.lo + 1;
        // Iterates only over rows near the window. With lo = −102, top is −2000, so first = 2040 /
        // 20 − 1 = 101, whose white lower edge lands at y 40. With a 300-pixel image, last is at
        // most 2300 / 20 + 1 = 116, so a huge selection costs at most 16 passes.
        int64_t first = std::max<int64_t>(0, (kTableHeaderHeight - top) / kTableRowHeight - 1);
        int64_t last = std::min<int64_t>(count - 1, (bottom_ - top) / kTableRowHeight + 1);
        for (int64_t j = first; j <= last; ++j) {
            int64_t rowTop = top + kTableRowHeight * j;
            // The first row's inner grey line was already drawn at top + 1. Each later row gets
            // one below its top, and every row gets a white line at its bottom.
            if (j > 0) across(rowTop + 1, kGrid);
            across(rowTop + kTableRowHeight, Qt::white);
        }
        down(fixed_, top, Qt::white);
    }

    void HeaderBand() {
        // Fills only up to right_ − 1, so the right frame line drawn by Background stays. The
        // black and white lines at y 1–2 and x 0–1 form the header's raised edge.
        lines_.Fill(0, 0, right_ - 1, kTableHeaderHeight, kFixedBand);
        lines_.Horizontal(0, right_ - 1, 1, Qt::black);
        lines_.Vertical(0, 0, kTableHeaderHeight, Qt::black);
        lines_.Horizontal(1, right_ - 1, 2, Qt::white);
        lines_.Vertical(1, 2, kTableHeaderHeight, Qt::white);
        for (const ColumnSpan& span : columns_) {
            // Stops at the first span whose right edge passes the image, and each white highlight
            // sits one pixel right of its grey border and one pixel lower.
            if (span.right > right_) break;
            lines_.Vertical(span.right, 2, kTableHeaderHeight, kGrid);
            lines_.Vertical(span.right + 1, 3, kTableHeaderHeight + 1, Qt::white);
        }
    }

    void HeaderTexts() {
        text_.Draw(Inset(0, w0_, 0, kTableHeaderHeight, kTagInset), texts_.rowNumber, Qt::black);
        // The row-number and time headers are centred over both header lines; data columns put the
        // tag on the upper line and the bracketed unit on the lower one.
        text_.Draw(Inset(w0_, fixed_, 0, kTableHeaderHeight, kUnitInset), texts_.time, Qt::black);
        if (!recording_) return;
        for (const ColumnSpan& span : columns_) {
            if (span.index < 2) continue;
            ColumnHeader header = DataColumnHeader(*recording_, layout_.DataColumns()[size_t(span.index - 2)]);
            text_.Draw(Inset(span.left, span.right, 0, kHeaderLine, kTagInset), header.tag, Qt::black);
            text_.Draw(Inset(span.left, span.right, kHeaderLine, kHeaderLine, kUnitInset),
                       QLatin1Char('[') + header.unit + QLatin1Char(']'), Qt::black);
        }
    }

    void Rows() {
        if (!recording_ || rows_.rowCount <= 0) return;
        // Counts a partly visible last row, and the loop stops early at the row count or a
        // negative row.
        int slots = VisibleRowSlots(bottom_);
        RowCursor cursor(*recording_, rows_);
        for (int k = 0; k < slots; ++k) {
            int64_t row = int64_t(view_.firstRow) + k;
            if (row < 0 || row >= rows_.rowCount) break;
            cursor.MoveTo(int32_t(row));
            Row(row, cursor, RowSlotTop(k));
        }
    }

    void Row(int64_t row, const RowCursor& cursor, int top) {
        auto cell = [&](const ColumnSpan& span) {
            return Inset(span.left, span.right, top, kTableRowHeight, kRowTextInset);
        };
        for (const ColumnSpan& span : columns_) {
            if (span.index == 0) {
                text_.Draw(cell(span), QString::fromStdString(RowNumberText(row)), Qt::black);
            } else if (span.index == 1) {
                text_.Draw(cell(span), QString::fromStdString(SampleTimeText(cursor)), Qt::black);
            } else if (span.right > span.left) {
                TableCell value = DataCell(*recording_, layout_.DataColumns()[size_t(span.index - 2)], cursor);
                text_.Draw(cell(span), QString::fromStdString(value.text), value.alarm ? kAlarm : QColor(Qt::black));
            }
        }
    }

    QPainter painter_;
    Lines lines_;
    CellText text_;
    const Recording* recording_;
    const RowSet& rows_;
    const TableLayout& layout_;
    const TableView& view_;
    const TableTexts& texts_;
    int right_;
    int bottom_;
    int w0_;
    int fixed_;
    std::vector<ColumnSpan> columns_;
    SelectionBand selection_;
};

}  // namespace

TableTexts LoadTableTexts() {
    TableTexts texts;
    texts.rowNumber = LoadText(text::RowNumber);
    texts.time = LoadText(text::TimeHeader);
    texts.font = PixelFont(QStringLiteral("simsun"), 12);
    return texts;
}

void ComposeTable(QImage& image, const Recording* recording, const RowSet& rows, const TableLayout& layout,
                  const TableView& view, const TableTexts& texts) {
    if (image.isNull()) return;
    Composer(image, recording, rows, layout, view, texts).Compose();
}

}  // namespace qrb
