#pragma once
// Text conversions of the model: 16-bit texts in fixed fields, the recorder's 8-bit code page,
// UTF-8 and the Simplified → Traditional Chinese mapping.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace qrb {

// The 8-bit code page of recorder texts and label texts (an iconv name; GBK unless changed).
void SetCodePage(const std::string& name);
// True when the system can convert from and to the named code page.
bool IsKnownCodePage(const std::string& name);
const std::string& CodePage();

std::u16string AnsiToWide(std::string_view bytes);
// Converts to the 8-bit code page; false when a character has no form there.
bool WideToAnsi(std::u16string_view text, std::string& out);
std::u16string Utf8ToWide(std::string_view bytes);
std::string WideToUtf8(std::u16string_view text);
// Maps up to 64 characters of Simplified Chinese to Traditional Chinese; the input when that fails.
std::u16string ToTraditionalChinese(std::u16string_view text);

// Fixed 16-bit text fields: NUL-terminated inside the array.
template <size_t N>
void SetField(char16_t (&field)[N], std::u16string_view text, size_t maxUnits = N - 1) {
    size_t n = std::min({text.size(), maxUnits, N - 1});
    size_t i = 0;
    for (; i < n && text[i] != 0; ++i) field[i] = text[i];
    for (; i < N; ++i) field[i] = 0;
}

template <size_t N>
std::u16string FieldText(const char16_t (&field)[N]) {
    size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return std::u16string(field, n);
}

template <size_t N>
std::string FieldUtf8(const char16_t (&field)[N]) {
    return WideToUtf8(FieldText(field));
}

}  // namespace qrb
