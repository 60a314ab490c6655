#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace corvane {

/// A JSON value. Objects keep their keys in file order. An accessor used on the wrong kind throws.
class Json {
public:
    using Array = std::vector<Json>;
    using Members = std::vector<std::pair<std::string, Json>>;

    /// Deeper text is refused, so code may walk a value recursively.
    static constexpr int kMaxDepth = 256;

    Json() = default;
    Json(bool value) : value_(value) {}
    Json(int64_t value) : value_(value) {}
    /// Stays unsigned only beyond the signed range, so that every integer has one form.
    Json(uint64_t value) {
        if (value <= INT64_MAX) {
            value_ = static_cast<int64_t>(value);
        } else {
            value_ = value;
        }
    }
    Json(double value) : value_(value) {}
    Json(std::string value) : value_(std::move(value)) {}
    Json(const char* value) : value_(std::string(value)) {}
    Json(Array value) : value_(std::move(value)) {}
    Json(Members value) : value_(std::move(value)) {}

    /// Throws an `Error` with the line and column of the first fault. A byte-order mark is skipped.
    static Json Parse(std::string_view text);
    /// The JSON text, without white space.
    std::string Dump() const;
    /// A string's own characters; for anything else the JSON text.
    std::string Text() const;

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsBool() const { return std::holds_alternative<bool>(value_); }
    /// Written without fraction or exponent, and within the signed 64-bit range.
    bool IsInteger() const { return std::holds_alternative<int64_t>(value_); }
    /// Written without fraction or exponent, beyond the signed range and within the unsigned one.
    bool IsUnsignedInteger() const { return std::holds_alternative<uint64_t>(value_); }
    bool IsNumber() const {
        return IsInteger() || IsUnsignedInteger() || std::holds_alternative<double>(value_);
    }
    bool IsString() const { return std::holds_alternative<std::string>(value_); }
    bool IsArray() const { return std::holds_alternative<Array>(value_); }
    bool IsObject() const { return std::holds_alternative<Members>(value_); }
    /// The kind in words, for messages.
    const char* KindName() const;

    bool AsBool() const;
    int64_t AsInteger() const;
    uint64_t AsUnsignedInteger() const;
    double AsNumber() const;
    const std::string& AsString() const;
    const Array& AsArray() const;
    const Members& AsObject() const;

    /// The member `key`; null when there is none or this is no object.
    const Json* Find(std::string_view key) const;
    /// The member `key`, which must exist.
    const Json& At(std::string_view key) const;

private:
    template <class T>
    const T& Get(const char* expected) const;

    std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, Array, Members> value_;
};

}  // namespace corvane
