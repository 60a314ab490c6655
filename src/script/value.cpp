/*
 * Builds the values that need more than a plain copy of a scalar, and describes and compares
 * values of every kind. Strings, lists and records go into reference-counted boxes, so copying
 * such a `Value` shares its content, while structs are copied into the value itself. The kind is
 * the only record of what a box holds, so each factory and its `As` accessor must agree on the
 * content type.
 */
#include "script/value.h"

#include <fmt/core.h>

#include "base/json.h"
#include "script/type_info.h"

namespace corvane {
namespace {

template <class T>
struct Box : RefCounted {
    explicit Box(T value) : content(std::move(value)) {}
    // Const because several values may share one box; a change through one would show in the
    // others.
    const T content;
};

template <class T>
Value Boxed(Value::Kind kind, T content) {
    return Value::OfBox(kind, New<Box<T>>(std::move(content)));
}

// The cast is unchecked: `T` must be exactly the type that `Boxed` was given, so test the kind
// first.
template <class T>
const T& Unboxed(const Value& value) {
    return static_cast<const Box<T>*>(value.box())->content;
}

// Five elements show as the first four followed by ", ...". Nested lists are described in the same
// way.
std::string DescribeList(const std::vector<Value>& elements) {
    constexpr size_t kShown = 4;
    std::string text;
    for (size_t i = 0; i < elements.size() && i < kShown; ++i)
        text += (i ? ", " : "") + elements[i].Describe();
    return "{" + text + (elements.size() > kShown ? ", ...}" : "}");
}

}  // namespace

Value Value::OfString(std::string text) {
    return Boxed(Kind::String, std::move(text));
}

Value Value::OfStruct(const TypeInfo& type, const void* bytes, size_t size) {
    Value value;
    value.kind_ = Kind::Struct;
    value.type_ = &type;
    // `size` must not exceed `kMaxStructSize`, and the struct must be one that can be copied byte
    // by byte. The bytes after it stay zero.
    std::memcpy(value.bytes_, bytes, size);
    return value;
}

Value Value::OfType(const TypeInfo* type) {
    Value value;
    // A null type leaves the kind at nil.
    if (type) value.kind_ = Kind::Type;
    value.type_ = type;
    return value;
}

Value Value::OfList(std::vector<Value> elements) {
    return Boxed(Kind::List, std::move(elements));
}

Value Value::OfRecord(Record members) {
    return Boxed(Kind::Record, std::move(members));
}

Value Value::OfJson(const Json& json) {
    if (json.IsBool()) return OfBool(json.AsBool());
    // Asked before `IsNumber` so that an integer keeps all 64 bits; a double is exact only up to
    // 2^53.
    if (json.IsInteger()) return OfInteger(json.AsInteger());
    if (json.IsNumber()) return OfNumber(json.AsNumber());
    if (json.IsString()) return OfString(json.AsString());
    if (json.IsArray()) {
        std::vector<Value> elements;
        for (const Json& element : json.AsArray()) elements.push_back(OfJson(element));
        return OfList(std::move(elements));
    }
    if (json.IsObject()) {
        Record members;
        for (const auto& [key, member] : json.AsObject()) members.emplace_back(key, OfJson(member));
        return OfRecord(std::move(members));
    }
    // JSON null ends up here as nil, and inside an array it still takes up its position.
    return {};
}

const std::string& Value::AsString() const {
    return Unboxed<std::string>(*this);
}

const std::vector<Value>& Value::AsList() const {
    return Unboxed<std::vector<Value>>(*this);
}

const Value::Record& Value::AsRecord() const {
    return Unboxed<Record>(*this);
}

std::string Value::Describe() const {
    switch (kind_) {
        case Kind::Nil: return "nil";
        case Kind::Bool: return "boolean";
        case Kind::Integer:
            return unsigned_ ? fmt::format("number {}", AsUnsigned()) : fmt::format("number {}", AsInteger());
        case Kind::Number: return fmt::format("number {}", AsNumber());
        case Kind::String: return "string";
        case Kind::Struct: return type_->name;
        case Kind::Object: return (AsObject()->destroyed() ? "destroyed " : "") + AsObject()->type().name;
        case Kind::Type: return "type " + type_->name;
        case Kind::List: return DescribeList(AsList());
        case Kind::Function: return "function";
        case Kind::Record:
        case Kind::Table: return "table";
        case Kind::Foreign: break;
    }
    return "script value";
}

bool Value::operator==(const Value& other) const {
    // An integer and a number compare as doubles, so 3 equals 3.0.
    if (kind_ != other.kind_) return IsNumber() && other.IsNumber() && AsNumber() == other.AsNumber();
    switch (kind_) {
        case Kind::Bool: return AsBool() == other.AsBool();
        // The flag separates -1 from 2^64 - 1, which have the same bits.
        case Kind::Integer: return AsUnsigned() == other.AsUnsigned() && unsigned_ == other.unsigned_;
        case Kind::Number: return AsNumber() == other.AsNumber();
        case Kind::String: return AsString() == other.AsString();
        // Compares raw bytes, so fields of 0.0 and -0.0 differ here although they are equal as
        // numbers.
        case Kind::Struct: return type_ == other.type_ && std::memcmp(bytes_, other.bytes_, type_->size) == 0;
        // Two nils are equal, but two lists with the same elements are not unless they share a
        // box.
        default: return type_ == other.type_ && box_ == other.box_;
    }
}

}  // namespace corvane
