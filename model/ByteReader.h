#pragma once
// Bounds-checked little-endian reads over a byte range (a mapped file or one part of it).
// A read that would pass the end yields zero and sets a sticky error; callers check ok() once.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>

namespace qrb {

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const uint8_t* data, size_t size) : data_(size ? data : nullptr), size_(data ? size : 0) {}

    size_t size() const { return size_; }
    const uint8_t* data() const { return data_; }
    bool ok() const { return ok_; }
    void ClearError() { ok_ = true; }

    bool Has(size_t offset, size_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }

    uint8_t U8(size_t offset) { return Read<uint8_t>(offset); }
    int8_t I8(size_t offset) { return Read<int8_t>(offset); }
    uint16_t U16(size_t offset) { return Read<uint16_t>(offset); }
    int16_t I16(size_t offset) { return Read<int16_t>(offset); }
    uint32_t U32(size_t offset) { return Read<uint32_t>(offset); }
    int32_t I32(size_t offset) { return Read<int32_t>(offset); }
    int64_t I64(size_t offset) { return Read<int64_t>(offset); }
    float F32(size_t offset) { return Read<float>(offset); }
    double F64(size_t offset) { return Read<double>(offset); }

    // Copies length bytes; on a short range copies nothing and sets the error.
    bool Copy(size_t offset, void* out, size_t length) {
        if (!Has(offset, length)) { ok_ = false; return false; }
        if (length) std::memcpy(out, data_ + offset, length);
        return true;
    }

    // NUL-terminated 8-bit text inside a field of maxLength bytes (shorter when the range ends).
    std::string Text(size_t offset, size_t maxLength) {
        std::string text;
        if (offset >= size_) { ok_ = false; return text; }
        size_t end = offset + std::min(maxLength, size_ - offset);
        for (size_t i = offset; i < end && data_[i] != 0; ++i) text.push_back(char(data_[i]));
        return text;
    }

    // The bytes [offset, offset + length) clipped to this range.
    ByteReader Sub(size_t offset, size_t length) const {
        if (offset >= size_) return ByteReader();
        return ByteReader(data_ + offset, std::min(length, size_ - offset));
    }

    // 8-bit sum of the bytes [offset, offset + length); 0 outside the range.
    uint8_t Sum(size_t offset, size_t length) const {
        if (!Has(offset, length)) return 0;
        uint8_t sum = 0;
        for (size_t i = 0; i < length; ++i) sum = uint8_t(sum + data_[offset + i]);
        return sum;
    }

private:
    template <typename T>
    T Read(size_t offset) {
        T value{};
        if (!Has(offset, sizeof(T))) { ok_ = false; return value; }
        std::memcpy(&value, data_ + offset, sizeof(T));  // files and host are little-endian
        return value;
    }

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool ok_ = true;
};

}  // namespace qrb
