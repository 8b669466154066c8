/*
 * Builds byte images in a zero-filled, growing buffer. Fixed-width text fields are padded and
 * check bytes computed, and the builders place parts and directory entries for the Quinmor, KOVUX
 * and WYLT layouts. WriteFileBytes stores a result on disk.
 */
#include "model/FileImage.h"

#include <cstring>
#include <fstream>

namespace qrb {

ByteImage& ByteImage::Put(size_t offset, const void* data, size_t length) {
    // Writing past the end grows the image; any skipped bytes stay 0.
    if (offset + length > bytes.size()) bytes.resize(offset + length, 0);
    if (length) std::memcpy(bytes.data() + offset, data, length);
    return *this;
}

ByteImage& ByteImage::Text(size_t offset, std::string_view text, size_t fieldSize) {
    std::vector<uint8_t> field(fieldSize, 0);
    // If the text fills the field, no NUL terminator is kept.
    std::memcpy(field.data(), text.data(), std::min(text.size(), fieldSize));
    return Put(offset, field.data(), field.size());
}

ByteImage& ByteImage::Text16(size_t offset, std::u16string_view text, size_t fieldUnits) {
    std::vector<char16_t> field(fieldUnits, 0);
    std::memcpy(field.data(), text.data(), std::min(text.size(), fieldUnits) * 2);
    return Put(offset, field.data(), field.size() * 2);
}

uint8_t ByteImage::Sum(size_t offset, size_t length) const {
    uint8_t sum = 0;
    // Sums mod 256, stopping at the image's end.
    for (size_t i = offset; i < offset + length && i < bytes.size(); ++i) sum = uint8_t(sum + bytes[i]);
    return sum;
}

ByteImage& ByteImage::Check(size_t checkOffset, size_t from, size_t length, bool onesComplement) {
    uint8_t sum = Sum(from, length);
    // Sum 0x30 gives 0xD0 in two's complement, so the total wraps to 0, or 0xCF in one's
    // complement, so the total is 0xFF.
    return U8(checkOffset, onesComplement ? uint8_t(~sum) : uint8_t(-sum));
}

std::vector<uint8_t> BuildQuinmorFile(std::string_view configTag, const std::vector<NamedPart>& parts,
                                      std::string_view version) {
    ByteImage image(32);
    image.Text(0, "Quinmor", 8).Text(8, version, 8).Text(16, configTag, 12);
    for (const NamedPart& part : parts) {
        size_t at = image.size();
        image.Bytes(at, part.data);
        size_t entry = image.size();
        // Each part's data comes before its entry: size, 10-byte name, a zero byte, and a check at
        // 15.
        image.U32(entry, uint32_t(part.data.size())).Text(entry + 4, part.name, 10).U8(entry + 14, 0);
        image.Check(entry + 15, entry, 15);
        if (part.badCheck) image.U8(entry + 15, uint8_t(image.bytes[entry + 15] + 1));
    }
    return image.bytes;
}

std::vector<uint8_t> BuildKovuxFile(const KovuxFileSpec& plan) {
    ByteImage image(96);
    image.Text(0, "KOVUX", 6).Text(6, plan.version, 8).Text(14, plan.configTag, 10).U16(24, plan.exportWord);
    for (size_t i = 0; i < plan.slots.size(); ++i) {
        // An absent slot leaves its offset word (32 + 4i) and size word (64 + 4i) at 0.
        if (!plan.slots[i]) continue;
        size_t at = image.size();
        image.Bytes(at, *plan.slots[i]);
        image.U32(32 + 4 * i, uint32_t(at)).U32(64 + 4 * i, uint32_t(plan.slots[i]->size()));
    }
    image.U32(28, uint32_t(image.size()));
    return image.bytes;
}

std::vector<uint8_t> BuildWyltFile(std::string_view codeAt120, std::string_view codeAt140,
                                   const std::vector<uint8_t>& config, const std::vector<uint8_t>& history) {
    ByteImage image(32);
    image.Text(0, "WYLT", 4).Text(4, "HISDATA", 8);
    image.Bytes(32, config);
    image.Text(120, codeAt120, 5).Text(140, codeAt140, 5);
    image.Bytes(32 + config.size(), history);
    // Short images are padded to 256 bytes.
    if (image.size() < 256) image.Resize(256);
    return image.bytes;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // False if the file could not be opened or written.
    return bool(out);
}

}  // namespace qrb
