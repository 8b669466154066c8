#pragma once
// The built-in (Simplified Chinese) string table, looked up by resource number.
#include <string>
#include <unordered_map>
#include <vector>

namespace qrb {

// UTF-8 text of string `id`, or an empty text when the table has none.
std::string BuiltinString(int id);

// Every number the built-in tables hold, ascending (a language file must supply each of them).
std::vector<int> BuiltinStringIds();

// The parts of the built-in table, one per area of the program (Builtin*Strings.cpp).
using BuiltinStringTable = std::unordered_map<int, const char*>;
const BuiltinStringTable& BuiltinModelStringTable();   // event texts and load messages
const BuiltinStringTable& BuiltinShellStringTable();   // main window, status bar, recording window
const BuiltinStringTable& BuiltinCurveStringTable();   // curve page, curve control, labels, printed curve
const BuiltinStringTable& BuiltinTableStringTable();   // data page and data table
const BuiltinStringTable& BuiltinDialogStringTable();  // display settings, event lists, statistics
const BuiltinStringTable& BuiltinExportStringTable();  // Excel export, printing and preview

}  // namespace qrb
