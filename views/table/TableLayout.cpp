/*
 * Sizes the history table from the recording and the window. SetColumns fills widths_ in the same
 * order as columns_, after the two fixed columns, and records each channel's value column in
 * channelFirstColumn_, which turns a horizontal position into a starting data column.
 * VisibleColumns lays those widths out left to right as pixel spans, and BorderAt hit-tests the
 * right edges of those spans. The free functions turn a client size or a height into rectangles
 * and row counts without touching any layout state.
 */
#include "views/table/TableLayout.h"

#include <algorithm>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace qrb {

namespace {

constexpr const char16_t* kF0Header = u"F0";
constexpr const char16_t* kF0Unit = u"min";

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

}  // namespace

// The whole text is converted first. Only when that fails is it counted character by character, so
// a character the code page cannot hold costs one byte instead of failing the whole length.
int CodePageLength(std::u16string_view text) {
    std::string bytes;
    if (WideToAnsi(text, bytes)) return int(bytes.size());
    // Character by character, as the platform's conversion replaces each one it cannot hold.
    int length = 0;
    for (size_t i = 0; i < text.size();) {
        size_t units = IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
        length += WideToAnsi(text.substr(i, units), bytes) ? int(bytes.size()) : 1;
        i += units;
    }
    return length;
}

int TagColumnWidth(std::u16string_view tag) {
    // The length plus one for the terminating zero gives n. For "F0", n is 3 and 6 · 4 = 24, so
    // the 60-pixel floor wins; a 12-byte tag gives n = 13 and 84 pixels.
    int n = CodePageLength(tag) + 1;
    return std::max(6 * (n + 1), kNarrowestDataColumn);
}

bool IsColumnShown(const Recording& recording, const TableColumn& column) {
    if (column.kind == ColumnKind::TotalF0) return true;
    return column.channel >= 0 && column.channel < kMaxChannels && recording.channels[column.channel].shown;
}

ColumnHeader DataColumnHeader(const Recording& recording, const TableColumn& column) {
    switch (column.kind) {
        case ColumnKind::Value: {
            const ChannelInfo& channel = recording.channels[column.channel];
            return {QString::fromStdU16String(FieldText(channel.tag)), QString::fromStdU16String(FieldText(channel.unit))};
        }
        case ColumnKind::F0: return {QString::fromUtf16(kF0Header), QString::fromUtf16(kF0Unit)};
        case ColumnKind::TotalF0: return {LoadText(text::TotalF0Header), QString::fromUtf16(kF0Unit)};
    }
    return {};
}

TableRects TableRectsFor(QSize client) {
    // A 400 × 300 client gives a 379 × 279 table, bars 20 pixels thick at x 379 and y 279, and a
    // 21 × 21 corner at (379, 279). A client narrower than 21 pixels leaves a zero-width table.
    int width = std::max(0, client.width() - kTableScrollBarExtent);
    int height = std::max(0, client.height() - kTableScrollBarExtent);
    TableRects r;
    r.table = QRect(0, 0, width, height);
    r.verticalBar = QRect(width, 0, kTableScrollBarExtent - 1, height);
    r.horizontalBar = QRect(0, height, width, kTableScrollBarExtent - 1);
    r.corner = QRect(width, height, kTableScrollBarExtent, kTableScrollBarExtent);
    return r;
}

int VisibleRowSlots(int height) {
    int below = height - kTableHeaderHeight;
    // Rounds up so a partly visible last row counts. A 95-pixel table leaves 55 pixels below the
    // header, with row tops at 40, 60 and 80, so 3 slots; WholeRowSlots gives 2.
    return below <= 0 ? 0 : (below + kTableRowHeight - 1) / kTableRowHeight;
}

int WholeRowSlots(int height) { return std::max(height - kTableHeaderHeight, 0) / kTableRowHeight; }

TableLayout::TableLayout() : widths_{kRowNumberColumnWidth, kTimeColumnWidth} {}

void TableLayout::ClearColumns() {
    columns_.clear();
    channelFirstColumn_.clear();
    // Keeps the first two entries, so the row-number and time widths, dragged or not, survive a
    // new recording.
    widths_.resize(2);
}

void TableLayout::SetColumns(const Recording& recording) {
    ClearColumns();
    columns_ = TableColumns(recording);
    widths_.reserve(2 + columns_.size());
    for (size_t i = 0; i < columns_.size(); ++i) {
        const TableColumn& column = columns_[i];
        int width = column.kind == ColumnKind::Value ? TagColumnWidth(FieldText(recording.channels[column.channel].tag))
                                                     : TagColumnWidth(kF0Header);
        widths_.push_back(IsColumnShown(recording, column) ? width : 0);
        if (column.kind == ColumnKind::Value) channelFirstColumn_.push_back(int(i));
    }
}

void TableLayout::SetWidth(int index, int width) {
    if (index < 0 || size_t(index) >= widths_.size()) return;
    widths_[size_t(index)] = std::max(width, kNarrowestDraggedColumn);
}

int TableLayout::FirstVisibleDataColumn(int position) const {
    // Position 0 or below, or no channels, starts at data column 0. A position past the last
    // channel stays at the last channel's value column.
    if (position <= 0 || channelFirstColumn_.empty()) return 0;
    if (size_t(position) >= channelFirstColumn_.size()) return channelFirstColumn_.back();
    return channelFirstColumn_[size_t(position)];
}

std::vector<ColumnSpan> TableLayout::VisibleColumns(int position, int right) const {
    std::vector<ColumnSpan> spans;
    int left = 0;
    auto add = [&](int index) {
        spans.push_back({index, left, left + widths_[size_t(index)]});
        left += widths_[size_t(index)];
    };
    add(0);
    add(1);
    // A column is added while its left edge is left of `right`, so the last span may reach past
    // it. With fixed widths 60 and 160, right 300 and data widths 72, 72, the spans run 220–292
    // and 292–364, then stop.
    for (size_t i = size_t(FirstVisibleDataColumn(position)); i < columns_.size() && left < right; ++i)
        add(int(i) + 2);
    return spans;
}

int TableLayout::BorderAt(int position, int right, int x, int y) const {
    if (y < 0 || y > kTableHeaderHeight) return -1;
    for (const ColumnSpan& span : VisibleColumns(position, right)) {
        // The total F0 border is skipped. The first span within kBorderGrip wins, and that
        // includes the row-number and time borders.
        if (span.index >= 2 && columns_[size_t(span.index - 2)].kind == ColumnKind::TotalF0) continue;
        if (x >= span.right - kBorderGrip && x <= span.right + kBorderGrip) return span.index;
    }
    return -1;
}

}  // namespace qrb
