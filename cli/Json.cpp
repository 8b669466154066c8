/*
 * Writes JSON text straight to an output stream, one call per token, with no tree built in memory.
 * Each value or key call first runs Separate, which uses a stack holding one flag per open object
 * or array to decide whether a comma is needed. Key sets a flag so that the value after it gets no
 * comma. End calls pop the stack without writing a separator, so every Begin must be matched by an
 * End in nesting order. EscapeJson quotes strings for both keys and values.
 */
#include "cli/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace qrb::cli {

std::string EscapeJson(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 2);
    // Iterating as unsigned char keeps bytes of 0x80 and above out of the below-0x20 test, so
    // multi-byte UTF-8 sequences are copied through unchanged.
    for (unsigned char c : utf8) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += char(c);
                }
        }
    }
    return out;
}

// Trace of BeginObject, Key("a"), Int(1), Key("b"): no comma before the brace, no comma before "a"
// because it is first, none before 1 because it follows a key, and a comma before "b", giving
// {"a":1,"b":. At the outermost level, where the stack is empty, nothing is ever separated.
void JsonWriter::Separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (first_.empty()) return;
    if (!first_.back()) out_ << ',';
    first_.back() = false;
}

JsonWriter& JsonWriter::BeginObject() {
    Separate();
    out_ << '{';
    first_.push_back(true);
    return *this;
}

// No Separate call, because a closing bracket never takes a comma; popping an empty stack here is
// undefined.
JsonWriter& JsonWriter::EndObject() {
    out_ << '}';
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    Separate();
    out_ << '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    out_ << ']';
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    Separate();
    out_ << '"' << EscapeJson(key) << "\":";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view utf8) {
    Separate();
    out_ << '"' << EscapeJson(utf8) << '"';
    return *this;
}

JsonWriter& JsonWriter::Int(int64_t value) {
    Separate();
    out_ << value;
    return *this;
}

JsonWriter& JsonWriter::UInt(uint64_t value) {
    Separate();
    out_ << value;
    return *this;
}

JsonWriter& JsonWriter::Number(double value) {
    Separate();
    // JSON has no literal for NaN or infinity, so such values are written as null.
    if (!std::isfinite(value)) {
        out_ << "null";
        return *this;
    }
    char text[64];
    // With no format argument, to_chars yields the shortest round-trip text, which fits easily in
    // 64 characters.
    auto result = std::to_chars(text, text + sizeof text, value);
    out_.write(text, result.ptr - text);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    Separate();
    out_ << (value ? "true" : "false");
    return *this;
}

}  // namespace qrb::cli
