/*
 * Counts the terminal columns of UTF-8 text, two for code points in the listed wide ranges and one
 * for any other, and pads text with spaces to a column count.
 */
#include "cli/TextWidth.h"

#include <cstdint>

namespace qrb::cli {

size_t DisplayWidth(const std::string& text) {
    size_t width = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = uint8_t(text[i]);
        // The lead byte gives the sequence length, and the mask keeps its payload bits. For the
        // bytes C3 A9, length is 2, 0xC3 & 0x1F = 3, and then (3 << 6) | 0x29 = 0xE9. A sequence
        // cut short at the end still counts as one character.
        size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < text.size(); ++k) cp = (cp << 6) | (uint8_t(text[i + k]) & 0x3F);
        bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                    (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                    (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0xFFE0 && cp <= 0xFFE6);
        width += wide ? 2 : 1;
        i += length;
    }
    return width;
}

// Never shortens: a text as wide as width, or wider, comes back unchanged.
std::string PadRight(const std::string& text, size_t width) {
    size_t used = DisplayWidth(text);
    return used >= width ? text : text + std::string(width - used, ' ');
}

}  // namespace qrb::cli
