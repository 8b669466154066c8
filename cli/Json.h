#pragma once
// A small streaming JSON writer for qrbtool's output.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qrb::cli {

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);

    JsonWriter& String(std::string_view utf8);
    JsonWriter& Int(int64_t value);
    JsonWriter& UInt(uint64_t value);
    // Shortest text that reads back to the same double; null when not finite.
    JsonWriter& Number(double value);
    JsonWriter& Bool(bool value);

    template <typename T>
    JsonWriter& Field(std::string_view key, T value);

private:
    void Separate();
    std::ostream& out_;
    std::vector<bool> first_;  // per open container: nothing written yet
    bool afterKey_ = false;
};

std::string EscapeJson(std::string_view utf8);

template <typename T>
JsonWriter& JsonWriter::Field(std::string_view key, T value) {
    Key(key);
    if constexpr (std::is_same_v<T, bool>) return Bool(value);
    else if constexpr (std::is_floating_point_v<T>) return Number(double(value));
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) return Int(int64_t(value));
    else if constexpr (std::is_integral_v<T>) return UInt(uint64_t(value));
    else return String(value);
}

}  // namespace qrb::cli
