#pragma once
// Terminal columns of UTF-8 texts, so that tables with Chinese tags line up.
#include <cstddef>
#include <string>

namespace qrb::cli {

// East Asian wide characters take two columns, everything else one.
size_t DisplayWidth(const std::string& text);
// The text followed by spaces up to `width` columns (unchanged when it is wider).
std::string PadRight(const std::string& text, size_t width);

}  // namespace qrb::cli
