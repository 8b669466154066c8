#pragma once
// Byte images of history files built in code: the demo recording and the tests' fixtures are
// made with these, so no binary file needs to be kept anywhere.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrb {

// A growable little-endian byte image; every Put grows it as needed.
class ByteImage {
public:
    ByteImage() = default;
    explicit ByteImage(size_t size) : bytes(size, 0) {}

    size_t size() const { return bytes.size(); }
    void Resize(size_t size) { bytes.resize(size, 0); }

    ByteImage& U8(size_t offset, uint8_t v) { return Put(offset, &v, 1); }
    ByteImage& U16(size_t offset, uint16_t v) { return Put(offset, &v, 2); }
    ByteImage& I16(size_t offset, int16_t v) { return Put(offset, &v, 2); }
    ByteImage& U32(size_t offset, uint32_t v) { return Put(offset, &v, 4); }
    ByteImage& I32(size_t offset, int32_t v) { return Put(offset, &v, 4); }
    ByteImage& I64(size_t offset, int64_t v) { return Put(offset, &v, 8); }
    ByteImage& F32(size_t offset, float v) { return Put(offset, &v, 4); }
    ByteImage& F64(size_t offset, double v) { return Put(offset, &v, 8); }
    // 8-bit text, NUL-padded to fieldSize bytes (cut when longer).
    ByteImage& Text(size_t offset, std::string_view text, size_t fieldSize);
    // UTF-16 text, NUL-padded to fieldUnits code units.
    ByteImage& Text16(size_t offset, std::u16string_view text, size_t fieldUnits);
    ByteImage& Bytes(size_t offset, const std::vector<uint8_t>& data) { return Put(offset, data.data(), data.size()); }
    ByteImage& Put(size_t offset, const void* data, size_t length);

    uint8_t Sum(size_t offset, size_t length) const;
    // Writes at checkOffset the byte that makes [from, from + length) plus the check sum to 0
    // (two's complement), or to 0xFF (one's complement).
    ByteImage& Check(size_t checkOffset, size_t from, size_t length, bool onesComplement = false);

    std::vector<uint8_t> bytes;
};

struct NamedPart {
    std::string name;
    std::vector<uint8_t> data;
    bool badCheck = false;  // damage the directory entry's check byte
};

// Quinmor kind: 32-byte header, then each part followed by its 16-byte directory entry.
std::vector<uint8_t> BuildQuinmorFile(std::string_view configTag, const std::vector<NamedPart>& parts,
                                      std::string_view version = "QRBV30");

// KOVUX kind with a slot table: the present slots are laid out one after another from byte 96.
struct KovuxFileSpec {
    std::string version = "QRBV20";
    std::string configTag;
    uint16_t exportWord = 0;
    std::array<std::optional<std::vector<uint8_t>>, 8> slots;
};
std::vector<uint8_t> BuildKovuxFile(const KovuxFileSpec& plan);

// WYLT kind: configuration part at 32 (model codes at file offsets 120 and 140), history after it.
std::vector<uint8_t> BuildWyltFile(std::string_view codeAt120, std::string_view codeAt140,
                                   const std::vector<uint8_t>& config, const std::vector<uint8_t>& history);

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace qrb
