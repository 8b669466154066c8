/*
 * Reads a language file into a map from section name to a map from key to text, with both names
 * lower-cased so that lookups ignore case. Load clears what was loaded, checks the file's size,
 * reads it whole and hands the bytes to Parse. Parse walks the text line by line, tracking the
 * current section, and sets the loaded flag. Value lower-cases its arguments in the same way
 * before it searches.
 */
#include "resources/LanguageModule.h"

#include <cctype>
#include <fstream>
#include <iterator>

namespace qrb {

namespace {

// Language files are a few kilobytes; anything far larger is not one.
constexpr std::streamoff kMaxFileSize = 4 << 20;

// Each char is cast to unsigned char because passing a negative char, such as a UTF-8 byte, to
// isspace or tolower is undefined.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Quotes are stripped only when both ends have one, so "\"  a \"" gives "  a ". An unknown escape
// such as \x is kept as both characters, and a lone trailing backslash is copied as it is.
std::string Unescape(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            char next = value[++i];
            if (next == 't') out += '\t';
            else if (next == 'n') out += '\n';
            else if (next == '\\') out += '\\';
            else if (next == '"') out += '"';
            else {
                out += '\\';
                out += next;
            }
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

bool LanguageModule::Load(const std::string& path) {
    Clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // tellg gives -1 when it fails.
    if (size < 0 || size > kMaxFileSize) return false;
    in.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    // A short read fails here, and the sections stay empty.
    if (!in.read(text.data(), size)) return false;
    Parse(text);
    return true;
}

void LanguageModule::Parse(std::string_view text) {
    sections_.clear();
    // Drops a UTF-8 byte order mark so that the first line still parses.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string section;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // A last line with no newline has end == npos, so substr takes the rest and text becomes
        // empty, ending the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            // "[Menu 128]" becomes "menu 128", the name MenuText builds. A header with no ']'
            // clears the section, so the lines after it are skipped until the next valid header.
            section = close == std::string_view::npos ? std::string() : Lower(Trim(line.substr(1, close - 1)));
            continue;
        }
        size_t equals = line.find('=');
        // Key lines before any section header are ignored.
        if (equals == std::string_view::npos || section.empty()) continue;
        std::string key = Lower(Trim(line.substr(0, equals)));
        if (key.empty()) continue;
        // The value is trimmed before it is unescaped, so spaces inside quotes survive. emplace
        // keeps the first text for a duplicate key.
        sections_[section].emplace(key, Unescape(Trim(line.substr(equals + 1))));
    }
    loaded_ = true;
}

std::optional<std::string> LanguageModule::Value(std::string_view section, std::string_view key) const {
    auto s = sections_.find(Lower(section));
    if (s == sections_.end()) return std::nullopt;
    auto k = s->second.find(Lower(key));
    if (k == s->second.end()) return std::nullopt;
    return k->second;
}

}  // namespace qrb
