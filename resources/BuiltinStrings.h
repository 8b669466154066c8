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

// The shell's part of the built-in table (BuiltinShellStrings.cpp).
const std::unordered_map<int, const char*>& BuiltinShellStringTable();

}  // namespace qrb
