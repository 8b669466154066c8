#pragma once
// The settings file as an ini document: sections and keys matched without regard to case, and
// every line the program does not change kept as it was. Records are stored in the struct
// profile form: two upper-case hexadecimal digits per byte, then two for the 8-bit sum.
#include <QByteArray>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

namespace qrb {

class ProfileFile {
public:
    // Reads the file; a missing or unreadable file gives an empty document.
    explicit ProfileFile(const QString& path);

    std::optional<QByteArray> Value(std::string_view section, std::string_view key) const;
    void SetValue(std::string_view section, std::string_view key, const QByteArray& value);
    // Writes the document back through a replacement file (see model/ReplacementFile.h), so a
    // crash never leaves half a settings file; false with the system's error code when that fails.
    bool Save(int* errorNumber = nullptr) const;

private:
    int FindSection(std::string_view section) const;
    int FindKey(int sectionLine, std::string_view key) const;
    int SectionEnd(int sectionLine) const;

    QString path_;
    std::vector<QByteArray> lines_;
    bool utf16_ = false;     // the file is UTF-16LE with a byte-order mark
    bool utf8Bom_ = false;
    bool crlf_ = true;       // line ends as the file had them (CR LF for a new file)
};

// The stored form of a record, and its reading: exactly 2 × (size + 1) hexadecimal digits of
// either case whose last two are the byte sum; anything else is no record.
QByteArray EncodeProfileStruct(const void* data, size_t size);
bool DecodeProfileStruct(const QByteArray& value, void* out, size_t size);

// The key's record; false without a valid one.
bool ReadProfileStruct(const ProfileFile& file, std::string_view section, std::string_view key, void* out, size_t size);
// The key's decimal integer (leading sign and digits; none gives 0), or `missing` without the key.
int ReadProfileInt(const ProfileFile& file, std::string_view section, std::string_view key, int missing);

// The same, reading the file afresh.
bool ReadProfileStruct(const QString& path, std::string_view section, std::string_view key, void* out, size_t size);

}  // namespace qrb
