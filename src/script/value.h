#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "script/object.h"

namespace corvane {

class Json;

/// Any value that passes between scripts, scene data and host code. As a parameter it takes anything.
///
/// The `As` accessors do not check the kind.
class Value {
public:
    enum class Kind : uint8_t {
        Nil,
        Bool,
        Integer,
        Number,  ///< Every script number, whole or not.
        String,
        Struct,  ///< A copied value such as a vector.
        Object,
        Type,
        List,    ///< Reaches a script as a new array.
        Record,  ///< Reaches a script as a new table with text keys.
        Function,
        Table,
        Foreign,  ///< Any other script value; it can only be handed back.
    };
    using Record = std::vector<std::pair<std::string, Value>>;

    static constexpr size_t kMaxStructSize = 64;

    Value() = default;

    static Value OfBool(bool value) { return Inline(Kind::Bool, value); }
    static Value OfInteger(int64_t value) { return Inline(Kind::Integer, value); }
    /// An integer that may lie beyond the signed range.
    static Value OfUnsigned(uint64_t value) {
        Value integer = Inline(Kind::Integer, value);
        integer.unsigned_ = value > INT64_MAX;
        return integer;
    }
    static Value OfNumber(double value) { return Inline(Kind::Number, value); }
    static Value OfString(std::string text);
    static Value OfStruct(const TypeInfo& type, const void* bytes, size_t size);
    /// Null gives nil.
    static Value OfObject(const Object* object) { return OfBox(Kind::Object, const_cast<Object*>(object)); }
    static Value OfType(const TypeInfo* type);
    static Value OfList(std::vector<Value> elements);
    static Value OfRecord(Record members);
    static Value OfJson(const Json& json);
    static Value OfBox(Kind kind, RefCounted* box) {
        Value value;
        if (box) value.kind_ = kind;
        value.box_ = box;
        return value;
    }

    Kind kind() const { return kind_; }
    bool IsNil() const { return kind_ == Kind::Nil; }
    bool IsNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Number; }
    bool IsString() const { return kind_ == Kind::String; }
    /// Anything but nil and false.
    bool IsTruthy() const { return kind_ == Kind::Bool ? AsBool() : !IsNil(); }

    bool AsBool() const { return Read<bool>(); }
    /// For a number, only when it is whole and within range.
    int64_t AsInteger() const {
        return kind_ == Kind::Integer ? Read<int64_t>() : static_cast<int64_t>(Read<double>());
    }
    double AsNumber() const {
        if (kind_ == Kind::Number) return Read<double>();
        return unsigned_ ? static_cast<double>(Read<uint64_t>()) : static_cast<double>(Read<int64_t>());
    }
    /// An integer beyond the signed range, which `AsInteger` cannot give.
    bool IsUnsigned() const { return unsigned_; }
    /// For an integer, its bits.
    uint64_t AsUnsigned() const { return Read<uint64_t>(); }
    const std::string& AsString() const;
    /// Null for any other kind.
    Object* AsObject() const { return kind_ == Kind::Object ? static_cast<Object*>(box_.get()) : nullptr; }
    const std::vector<Value>& AsList() const;
    const Record& AsRecord() const;
    RefCounted* box() const { return box_; }
    /// The type of a struct, or the one that a type handle stands for.
    const TypeInfo* type() const { return type_; }
    void* bytes() { return bytes_; }
    const void* bytes() const { return bytes_; }

    /// What it is, in words, for messages.
    std::string Describe() const;

    /// Numbers, texts and structs by content, the rest by identity.
    bool operator==(const Value& other) const;

    // For the binding, which fills argument slots in place. The value must be nil.
    void InitNumber(double number) {
        kind_ = Kind::Number;
        std::memcpy(bytes_, &number, sizeof number);
    }
    void InitObject(Object& object) {
        kind_ = Kind::Object;
        box_ = &object;
    }

private:
    template <class T>
    static Value Inline(Kind kind, T content) {
        Value value;
        value.kind_ = kind;
        std::memcpy(value.bytes_, &content, sizeof content);
        return value;
    }

    template <class T>
    T Read() const {
        T content;
        std::memcpy(&content, bytes_, sizeof content);
        return content;
    }

    Kind kind_ = Kind::Nil;
    bool unsigned_ = false;
    const TypeInfo* type_ = nullptr;
    Ref<RefCounted> box_;
    alignas(8) unsigned char bytes_[kMaxStructSize]{};
};

/// As the last parameter of a member, takes all further arguments.
struct Varargs : std::vector<Value> {
    using vector::vector;
};

}  // namespace corvane
