/*
 * Reads an INI-style settings file into memory as raw lines, looks up and changes "key=value"
 * entries under "[section]" headers, and writes the lines back with the encoding and line ends the
 * file had. The constructor reads the whole file once. Value, SetValue and the Read helpers then
 * work only on lines_, and nothing reaches the disk until Save. Section and key names compare
 * case-insensitively for ASCII letters, and the first matching section and the first matching key
 * win. Binary structs are stored as hex with a trailing one-byte checksum.
 */
#include "ui/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include "model/ReplacementFile.h"

namespace qrb {

namespace {

// A settings file is a few kilobytes; a far larger one is treated as absent rather than read.
constexpr qint64 kMaxFileSize = 16 << 20;

// Compares byte for byte, folding only ASCII A–Z to lower case; any other byte, such as part of a
// UTF-8 sequence, must match exactly.
bool NameEquals(QByteArrayView a, std::string_view b) {
    if (size_t(a.size()) != b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i) {
        char x = a[qsizetype(i)], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The name of a "[section]" line, or nothing for other lines.
std::optional<QByteArray> SectionName(const QByteArray& line) {
    QByteArray t = line.trimmed();
    if (!t.startsWith('[')) return std::nullopt;
    // Leading blanks are allowed, and anything after the first ']' is ignored: "  [ Main ] x"
    // names "Main", while "[Main" with no ']' is not a header.
    qsizetype close = t.indexOf(']');
    if (close < 0) return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// Returns the value of one hex digit in either case, or -1 for any other character, which makes
// DecodeProfileStruct fail.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// When the file cannot be opened or exceeds the size limit, no lines are read, so Value finds
// nothing and a later Save writes only what SetValue added.
ProfileFile::ProfileFile(const QString& path) : path_(path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize) return;
    QByteArray bytes = file.readAll();
    // Text after a UTF-16LE byte order mark is decoded and held as UTF-8; Save converts it back
    // and writes the mark again.
    if (bytes.startsWith("\xFF\xFE")) {
        utf16_ = true;
        QStringDecoder decode(QStringDecoder::Utf16LE);
        bytes = QString(decode(bytes.mid(2))).toUtf8();
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        utf8Bom_ = true;
        bytes = bytes.mid(3);
    }
    // An empty file takes CRLF. Otherwise one CRLF anywhere is enough, so a file that mixes line
    // ends is saved entirely in CRLF.
    crlf_ = bytes.isEmpty() || bytes.contains("\r\n");
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        lines_.push_back(line);
    }
    // split() leaves an empty piece after a final line end; it is written back as that line end.
    if (!lines_.empty() && lines_.back().isEmpty()) lines_.pop_back();
}

// Returns the index of the first header whose name matches, or -1; a duplicate section further
// down is never looked at.
int ProfileFile::FindSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        std::optional<QByteArray> name = SectionName(lines_[i]);
        if (name && NameEquals(*name, section)) return int(i);
    }
    return -1;
}

// Returns one past the section's last line: the next header's index, or lines_.size() for the
// final section.
int ProfileFile::SectionEnd(int sectionLine) const {
    size_t i = size_t(sectionLine) + 1;
    while (i < lines_.size() && !SectionName(lines_[i])) ++i;
    return int(i);
}

// Only lines that contain '=' count. The key is the trimmed text before the first '=', so "Width =
// 5" matches "width".
int ProfileFile::FindKey(int sectionLine, std::string_view key) const {
    int end = SectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        const QByteArray& line = lines_[size_t(i)];
        qsizetype equals = line.indexOf('=');
        if (equals < 0) continue;
        if (NameEquals(line.left(equals).trimmed(), key)) return i;
    }
    return -1;
}

std::optional<QByteArray> ProfileFile::Value(std::string_view section, std::string_view key) const {
    int s = FindSection(section);
    if (s < 0) return std::nullopt;
    int k = FindKey(s, key);
    if (k < 0) return std::nullopt;
    const QByteArray& line = lines_[size_t(k)];
    // Everything after the first '=' is the value, trimmed: "Name = a=b " gives "a=b".
    return line.mid(line.indexOf('=') + 1).trimmed();
}

void ProfileFile::SetValue(std::string_view section, std::string_view key, const QByteArray& value) {
    QByteArray keyText(key.data(), qsizetype(key.size()));
    int s = FindSection(section);
    if (s < 0) {
        // A missing section is appended at the end of the file together with its key, with no
        // blank line before it.
        lines_.push_back("[" + QByteArray(section.data(), qsizetype(section.size())) + "]");
        lines_.push_back(keyText + "=" + value);
        return;
    }
    int k = FindKey(s, key);
    if (k >= 0) {
        QByteArray& line = lines_[size_t(k)];
        // Keeps the key's spelling as it stands in the file but drops any spaces around '='.
        line = line.left(line.indexOf('=')).trimmed() + "=" + value;
        return;
    }
    // New keys go after the section's last non-empty line, so blank lines between sections stay.
    int at = SectionEnd(s);
    while (at > s + 1 && lines_[size_t(at - 1)].trimmed().isEmpty()) --at;
    // Example: a header at 3, "a=1" at 4, a blank line at 5 and the next header at 6 give a
    // SectionEnd of 6, which steps back to 5, so the new key goes between "a=1" and the blank
    // line.
    lines_.insert(lines_.begin() + at, keyText + "=" + value);
}

bool ProfileFile::Save(int* errorNumber) const {
    QByteArray text;
    const char* end = crlf_ ? "\r\n" : "\n";
    // Every line, the last included, gets the remembered line end, so a file that lacked a final
    // line end gains one.
    for (const QByteArray& line : lines_) text += line + end;
    QByteArray bytes;
    if (utf16_) {
        QStringEncoder encode(QStringEncoder::Utf16LE);
        bytes = "\xFF\xFE" + QByteArray(encode(QString::fromUtf8(text)));
    } else {
        bytes = (utf8Bom_ ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text;
    }
    // Creates the parent folder first so that a settings file can be saved into a folder that does
    // not exist yet; the result of mkpath is not checked.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    return ReplaceFileContents(QFile::encodeName(path_).toStdString(),
                               std::string_view(bytes.constData(), size_t(bytes.size())), nullptr, errorNumber);
}

// Writes each byte as two upper-case hex digits, then the byte sum modulo 256 the same way. For
// example, bytes 01 FF give "01FF00", which is 2 × (size + 1) characters.
QByteArray EncodeProfileStruct(const void* data, size_t size) {
    static const char kDigits[] = "0123456789ABCDEF";
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    QByteArray out;
    out.reserve(qsizetype(2 * (size + 1)));
    uint8_t sum = 0;
    for (size_t i = 0; i < size; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
        sum = uint8_t(sum + bytes[i]);
    }
    out += kDigits[sum >> 4];
    out += kDigits[sum & 15];
    return out;
}

// Accepts only exactly 2 × (size + 1) hex digits, in either case, whose last byte equals the sum
// of the others. out is written only after every check has passed, so it is untouched when the
// result is false.
bool DecodeProfileStruct(const QByteArray& value, void* out, size_t size) {
    if (size_t(value.size()) != 2 * (size + 1)) return false;
    std::vector<uint8_t> bytes(size + 1);
    for (size_t i = 0; i <= size; ++i) {
        int high = HexDigit(value[qsizetype(2 * i)]);
        int low = HexDigit(value[qsizetype(2 * i + 1)]);
        if (high < 0 || low < 0) return false;
        bytes[i] = uint8_t(high * 16 + low);
    }
    uint8_t sum = 0;
    for (size_t i = 0; i < size; ++i) sum = uint8_t(sum + bytes[i]);
    if (sum != bytes[size]) return false;
    std::copy(bytes.begin(), bytes.begin() + std::ptrdiff_t(size), static_cast<uint8_t*>(out));
    return true;
}

// Returns false when the key is absent or its value fails to decode; out is then left as it was.
bool ReadProfileStruct(const ProfileFile& file, std::string_view section, std::string_view key, void* out, size_t size) {
    std::optional<QByteArray> value = file.Value(section, key);
    return value && DecodeProfileStruct(*value, out, size);
}

// Parses like atoi: an optional sign, then digits up to the first other character. "12px" gives
// 12, and "" or "px" gives 0; missing is returned only when the key is absent.
int ReadProfileInt(const ProfileFile& file, std::string_view section, std::string_view key, int missing) {
    std::optional<QByteArray> value = file.Value(section, key);
    if (!value) return missing;
    const QByteArray& v = *value;
    qsizetype i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
    int64_t n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        n = n * 10 + (v[i] - '0');
        if (n > INT32_MAX) n = int64_t(INT32_MAX) + 1;  // saturate; the wrap below keeps 32 bits
    }
    // Negating and then casting through uint32_t keeps the low 32 bits: "-5" stays -5 and
    // "-2147483648" comes back as INT_MIN.
    return int(uint32_t(negative ? -n : n));
}

bool ReadProfileStruct(const QString& path, std::string_view section, std::string_view key, void* out, size_t size) {
    // Reads and parses the whole file for this one lookup.
    return ReadProfileStruct(ProfileFile(path), section, key, out, size);
}

}  // namespace qrb
