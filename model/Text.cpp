/*
 * Converts text between UTF-16 (char16_t strings), a settable 8-bit code page, UTF-8 and, through
 * OpenCC, Traditional Chinese. Every encoding conversion goes through Convert, which runs iconv.
 * Convert is given 16-bit text as raw UTF-16LE bytes, and the 16-bit result is rebuilt from its
 * output bytes. The code page name is one process-wide string; it is GBK until SetCodePage
 * replaces it, and the 8-bit conversions read it again at each call.
 */
#include "model/Text.h"

#include <iconv.h>
#include <mutex>
#include <opencc/opencc.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace qrb {

namespace {

std::string& CodePageName() {
    static std::string name = "GBK";
    return name;
}

// Runs iconv over the whole input; stops at the first byte that does not convert when strict.
bool Convert(const char* to, const char* from, std::string_view input, std::string& output, bool strict) {
    output.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return false;
    // The buffer holds four output bytes per input byte plus slack. If iconv still runs out of
    // room, it reports E2BIG, and the loop drains the buffer into output and goes round again.
    std::vector<char> buffer(input.size() * 4 + 16);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    bool complete = true;
    while (inLeft > 0) {
        char* out = buffer.data();
        size_t outLeft = buffer.size();
        size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
        // Whatever iconv wrote before it stopped is kept, so a failed conversion still leaves the
        // converted prefix in output.
        output.append(buffer.data(), buffer.size() - outLeft);
        if (r != size_t(-1)) continue;
        if (errno == E2BIG) continue;
        // Non-strict callers get a best-effort text with the failing units dropped, but the result
        // is still false.
        complete = false;
        if (strict || errno == EINVAL) break;  // EINVAL: a truncated sequence at the end
        // Skip the unit that has no meaning (a byte, or a lone surrogate of a 16-bit text).
        size_t unit = std::min(std::string_view(from) == "UTF-16LE" ? size_t(2) : size_t(1), inLeft);
        in += unit;
        inLeft -= unit;
    }
    iconv_close(cd);
    return complete;
}

std::u16string FromUtf16Bytes(const std::string& bytes) {
    // An odd trailing byte is dropped: 5 bytes give 2 units.
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
}

std::string_view AsBytes(std::u16string_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size() * 2};
}

}  // namespace

void SetCodePage(const std::string& name) { CodePageName() = name; }

bool IsKnownCodePage(const std::string& name) {
    iconv_t cd = iconv_open("UTF-16LE", name.c_str());
    if (cd == iconv_t(-1)) return false;
    iconv_close(cd);
    return true;
}
const std::string& CodePage() { return CodePageName(); }

std::u16string AnsiToWide(std::string_view bytes) {
    std::string converted;
    Convert("UTF-16LE", CodePageName().c_str(), bytes, converted, false);
    return FromUtf16Bytes(converted);
}

bool WideToAnsi(std::u16string_view text, std::string& out) {
    return Convert(CodePageName().c_str(), "UTF-16LE", AsBytes(text), out, true);
}

std::u16string Utf8ToWide(std::string_view bytes) {
    std::string converted;
    Convert("UTF-16LE", "UTF-8", bytes, converted, false);
    return FromUtf16Bytes(converted);
}

std::string WideToUtf8(std::u16string_view text) {
    std::string converted;
    Convert("UTF-8", "UTF-16LE", AsBytes(text), converted, false);
    return converted;
}

std::u16string ToTraditionalChinese(std::u16string_view text) {
    static std::mutex lock;
    static opencc_t converter = opencc_open(OPENCC_DEFAULT_CONFIG_SIMP_TO_TRAD);
    // The converter is opened once, on the first call, and then shared. If opening failed, every
    // call returns the text unchanged.
    if (converter == opencc_t(-1)) return std::u16string(text);
    // Only the first 64 units are mapped. For a 100-unit text, the last 36 units are appended
    // unchanged after the mapped head.
    std::u16string head(text.substr(0, 64));
    std::string utf8 = WideToUtf8(head);
    char* mapped = nullptr;
    {
        // The lock serialises the use of the one shared converter across threads.
        std::lock_guard<std::mutex> guard(lock);
        mapped = opencc_convert_utf8(converter, utf8.data(), utf8.size());
    }
    if (!mapped) return std::u16string(text);
    std::u16string result = Utf8ToWide(mapped);
    opencc_convert_utf8_free(mapped);
    result.append(text.substr(head.size()));
    return result;
}

}  // namespace qrb
