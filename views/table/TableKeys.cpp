#include "views/table/TableKeys.h"

#include <algorithm>

namespace qrb {

namespace {

enum class Travel { First, Last, ScreenUp, ScreenDown };

std::optional<Travel> TravelOf(int key) {
    switch (key) {
    case Qt::Key_Home: return Travel::First;
    case Qt::Key_End: return Travel::Last;
    case Qt::Key_PageUp: return Travel::ScreenUp;
    case Qt::Key_PageDown: return Travel::ScreenDown;
    default: return std::nullopt;
    }
}

// The row a travel reaches from `from`, within the rows.
int64_t RowReached(Travel travel, int64_t from, int64_t lastRow, int screenRows) {
    switch (travel) {
    case Travel::First: return 0;
    case Travel::Last: return lastRow;
    case Travel::ScreenUp: return std::max<int64_t>(from - screenRows, 0);
    case Travel::ScreenDown: return std::min(from + screenRows, lastRow);
    }
    return from;
}

}  // namespace

std::optional<TableView> ViewAfterKey(const TableView& view, int key, Qt::KeyboardModifiers modifiers,
                                      int32_t rowCount, int screenRows) {
    const std::optional<Travel> travel = TravelOf(key);
    const Qt::KeyboardModifiers other = modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier);
    if (!travel || other) return std::nullopt;
    // Ctrl goes with Home and End only; they reach the first and last row alike.
    if ((modifiers & Qt::ControlModifier) && (*travel == Travel::ScreenUp || *travel == Travel::ScreenDown))
        return std::nullopt;
    TableView next = view;
    if (rowCount <= 0) return next;
    const int screen = std::max(screenRows, 1);
    const int64_t lastRow = rowCount - 1;
    // The first row of the last screen: the keys never scroll the last row above the window's
    // bottom, though the scroll bar may have.
    const int64_t lastScreen = std::max<int64_t>(rowCount - screen, 0);
    if (modifiers & Qt::ShiftModifier) {
        const int64_t end = RowReached(*travel, std::clamp<int64_t>(view.selectionEnd, 0, lastRow), lastRow, screen);
        next.selectionEnd = end;
        if (end < view.firstRow) next.firstRow = int32_t(end);
        else if (end >= int64_t(view.firstRow) + screen) next.firstRow = int32_t(end - screen + 1);
        return next;
    }
    const int64_t first = RowReached(*travel, view.firstRow, lastRow, screen);
    next.firstRow = int32_t(std::min(first, std::max<int64_t>(lastScreen, view.firstRow)));
    if (*travel == Travel::Last) next.firstRow = int32_t(lastScreen);
    return next;
}

}  // namespace qrb
