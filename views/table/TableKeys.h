#pragma once
// The data table's keys that travel through its rows: Home and End (the first and the last row),
// Page Up and Page Down (a screen of rows), Ctrl+Home and Ctrl+End (as Home and End). Alone they
// move the view, as the scroll bar does; with Shift they move the selection's end to the row they
// reach and bring it into view, the anchor staying where it was.
#include <QKeyEvent>
#include <cstdint>
#include <optional>

#include "views/table/TablePicture.h"

namespace qrb {

// The view after a key over `rowCount` rows of which `screenRows` fit wholly in the window; none
// when the key is not one of these.
std::optional<TableView> ViewAfterKey(const TableView& view, int key, Qt::KeyboardModifiers modifiers,
                                      int32_t rowCount, int screenRows);

}  // namespace qrb
