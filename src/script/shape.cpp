/*
 * Measures how well a script value suits a declared shape, converting it where needed. Fit settles
 * nil first and then picks a check by the shape's kind; lists and maps call Fit again for their
 * elements. The result is a distance, 0 for an exact match and more for a looser one, or kNoFit.
 * The value is passed by reference because a string, list or map may be replaced by its converted
 * form. RequireFit turns a misfit into an error.
 */
#include "script/shape.h"

#include <fmt/core.h>

#include <cmath>

#include "script/containers.h"
#include "script/lua_refs.h"
#include "script/type_info.h"

namespace corvane {
namespace {

// Added once per step up the class hierarchy, so an object two bases below the declared type has
// distance 2.
constexpr int kWidened = 1;    // To a base class, a real number or nil.
constexpr int kConverted = 8;  // To another kind.
constexpr int kToAny = 32;

int FitIf(bool fits) {
    return fits ? 0 : kNoFit;
}

int FitInteger(const Value& value, const Shape& shape) {
    if (!value.IsNumber()) return kNoFit;
    if (value.kind() == Value::Kind::Number) {
        const double number = value.AsNumber();
        // NaN fails the first test, as it equals nothing. The range tests must come before
        // AsInteger is called.
        if (number != std::floor(number) || number < -0x1p63) return kNoFit;
        // From 2^63 up to 2^64 a number fits only an unsigned 64-bit shape.
        if (number >= 0x1p63) return FitIf(shape.unsignedWide && number < 0x1p64);
    }
    if (value.IsUnsigned()) return FitIf(shape.unsignedWide);
    const int64_t integer = value.AsInteger();
    const TypeInfo* enumeration = shape.declaredType();
    return FitIf(integer >= shape.min && integer <= shape.max &&
                 (!enumeration || enumeration->Takes(integer)));
}

int FitObject(Value& value, const Shape& shape) {
    // Strings are the one kind of value turned into an object, and only where Bytes is declared.
    if (value.IsString() && shape.declaredType() == &TypeOf<Bytes>()) {
        value = Value::OfObject(New<Bytes>(value.AsString()));
        return kConverted;
    }
    const Object* object = value.AsObject();
    // A destroyed object passes only where nil would.
    if (!object || (object->destroyed() && !shape.nullable)) return kNoFit;
    int distance = 0;
    for (const TypeInfo* type = &object->type(); type; type = type->base, distance += kWidened) {
        if (type == shape.declaredType()) return distance;
    }
    return kNoFit;
}

int FitList(Value& value, const Shape& shape) {
    std::vector<Value> elements;
    if (const auto* view = dynamic_cast<const ListView*>(value.AsObject())) {
        // A matching view passes as it is, so the callee works on the same list. Other sources are
        // gathered into a new one.
        if (shape.kind == Shape::Kind::SharedList && view->IsSharedListOf(*shape.element)) return 0;
        elements = view->Elements();
    } else if (value.kind() == Value::Kind::Table) {
        elements = LuaTableRef(value).Elements();
    } else if (value.kind() == Value::Kind::List) {
        elements = value.AsList();
    } else {
        return kNoFit;
    }
    bool fits = true;
    // Stops converting at the first element that does not fit.
    for (Value& element : elements) fits = fits && Fit(element, *shape.element) != kNoFit;
    value = Value::OfList(std::move(elements));
    return fits ? kConverted : kNoFit;
}

int FitMap(Value& value, const Shape& shape) {
    Value::Record members;
    if (const auto* view = dynamic_cast<const MapView*>(value.AsObject())) {
        members = view->Members();
    } else if (value.kind() == Value::Kind::Table) {
        members = LuaTableRef(value).Members();
    } else if (value.kind() == Value::Kind::Record) {
        members = value.AsRecord();
    } else {
        return kNoFit;
    }
    for (auto& member : members) {
        // Returns before `value` is assigned, so a map that does not fit is left as it was.
        if (Fit(member.second, *shape.element) == kNoFit) return kNoFit;
    }
    value = Value::OfRecord(std::move(members));
    return kConverted;
}

std::string DescribeKind(const Shape& shape) {
    // Comes first so that an enumeration, which is checked as an integer, is shown by its name.
    if (const TypeInfo* type = shape.declaredType()) return type->name;
    switch (shape.kind) {
        case Shape::Kind::Any: return "any value";
        case Shape::Kind::Bool: return "boolean";
        case Shape::Kind::Integer:
            if (shape.unsignedWide) return "integer 0..18446744073709551615";
            // The full signed ranges read just "integer", while a shape from 0 to 255 reads
            // "integer 0..255".
            return shape.max == INT32_MAX || (shape.max == INT64_MAX && shape.min < 0)
                       ? "integer"
                       : fmt::format("integer {}..{}", shape.min, shape.max);
        case Shape::Kind::Number: return "number";
        case Shape::Kind::String: return "string";
        case Shape::Kind::Type: return "type";
        case Shape::Kind::Function: return "function";
        case Shape::Kind::Table: return "table";
        case Shape::Kind::List:
        case Shape::Kind::SharedList: return "list of " + shape.element->Describe();
        case Shape::Kind::Map: return "map of " + shape.element->Describe();
        case Shape::Kind::Varargs: return "...";
        case Shape::Kind::Struct:
        case Shape::Kind::Object: break;
    }
    return "undeclared type";
}

}  // namespace

std::string Shape::Describe() const {
    // Any takes nil regardless, so a question mark would add nothing.
    return DescribeKind(*this) + (nullable && kind != Kind::Any ? "?" : "");
}

int Fit(Value& value, const Shape& shape) {
    using Kind = Shape::Kind;
    // Handled before the switch, so the checks for the single kinds need not consider nil.
    if (value.IsNil() && shape.kind != Kind::Any) return shape.nullable ? kWidened : kNoFit;
    switch (shape.kind) {
        case Kind::Any:
        case Kind::Varargs: return kToAny;
        case Kind::Bool: return FitIf(value.kind() == Value::Kind::Bool);
        case Kind::Integer: return FitInteger(value, shape);
        // The whole number 5 has distance 1 here but 0 for an Integer shape, which makes the
        // integer the closer match; 5.5 fits only here.
        case Kind::Number: return value.IsNumber() ? kWidened : kNoFit;
        case Kind::String: return FitIf(value.IsString());
        case Kind::Struct:
            return FitIf(value.kind() == Value::Kind::Struct && value.type() == shape.declaredType());
        case Kind::Object: return FitObject(value, shape);
        case Kind::Type: return FitIf(value.kind() == Value::Kind::Type);
        case Kind::Function: return FitIf(value.kind() == Value::Kind::Function);
        case Kind::Table: return FitIf(value.kind() == Value::Kind::Table);
        case Kind::List:
        case Kind::SharedList: return FitList(value, shape);
        case Kind::Map: return FitMap(value, shape);
    }
    return kNoFit;
}

void RequireFit(Value& value, const Shape& shape, const char* what) {
    if (Fit(value, shape) == kNoFit) {
        throw Error(fmt::format("{} expects {}, got {}", what, shape.Describe(), value.Describe()));
    }
}

}  // namespace corvane
