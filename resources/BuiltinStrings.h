#pragma once
// The built-in (Simplified Chinese) string table, looked up by resource number.
#include <string>

namespace qrb {

// UTF-8 text of string `id`, or an empty text when the table has none.
std::string BuiltinString(int id);

}  // namespace qrb
