// Prints the script API, as the registry declares it, as Markdown: `make docs` writes it to docs/api.md.

#include <fmt/core.h>

#include <algorithm>
#include <cstdio>

#include "app/game.h"
#include "script/type_info.h"

namespace corvane {
namespace {

// Spells a value as it appears in the Markdown for defaults and constants: text goes between
// double quotes, so the string nil and the value nil read differently. Kinds without a case here
// fall back on their own description.
std::string Literal(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Nil: return "nil";
        case Value::Kind::Bool: return value.AsBool() ? "true" : "false";
        case Value::Kind::Integer: return std::to_string(value.AsInteger());
        case Value::Kind::Number: return fmt::format("{}", value.AsNumber());
        case Value::Kind::String: return '"' + value.AsString() + '"';
        default: return value.Describe();
    }
}

/// One line for each overload: its parameters with their defaults, and its results.
std::vector<std::string> Signatures(const Method& method, bool skipSelf) {
    std::vector<std::string> lines;
    for (const Overload& overload : method.overloads) {
        std::string parameters;
        // Methods are printed with a colon, which passes the receiver implicitly, so parameter 0
        // is left out for them.
        const size_t first = skipSelf ? 1 : 0;
        const size_t count = overload.parameters.size();
        for (size_t i = first; i < count; ++i) {
            if (i > first) parameters += ", ";
            parameters += overload.parameters[i]->kind == Shape::Kind::Varargs
                              ? "..."
                              : overload.parameters[i]->Describe();
            // Defaults belong to the last parameters, so both lists are matched from their ends.
            // With three parameters and two defaults, fromEnd runs 3, 2, 1: the first parameter
            // gets none, the second takes end()[-2], the third end()[-1]. The cast comes before
            // the minus because negating an unsigned size would wrap round.
            const size_t fromEnd = count - i;
            if (fromEnd <= overload.defaults.size()) {
                parameters += " = " + Literal(overload.defaults.end()[-static_cast<ptrdiff_t>(fromEnd)]);
            }
        }
        std::string results;
        // A count of 0 or 1 adds no note.
        if (overload.resultCount > 1) results = fmt::format(" → {} results", overload.resultCount);
        lines.push_back("(" + parameters + ")" + results);
    }
    return lines;
}

// Prints one list item for each overload. The heading waits for the first method that passes the
// filter, so a table that is empty or wholly hidden leaves no trace.
void Members(const char* heading, const OrderedMap<Method>& methods, bool skipSelf, const std::string& call) {
    bool any = false;
    for (const auto& [name, method] : methods) {
        if (method.hidden || name.starts_with("__")) continue;
        if (!any) std::printf("\n%s:\n\n", heading);
        any = true;
        for (const std::string& signature : Signatures(method, skipSelf))
            std::printf("- `%s%s%s`\n", call.c_str(), name.c_str(), signature.c_str());
    }
}

void Print(const TypeInfo& type) {
    const char* kinds[] = {"namespace", "class", "struct", "enumeration"};
    std::printf("\n### %s\n\n", type.name.c_str());
    // The kind's numeric value is the index, so the array must keep the order of TypeInfo::Kind
    // and gain an entry whenever a kind is added.
    std::string line = kinds[static_cast<int>(type.kind)];
    if (type.isStatic) line = "static class";
    if (type.base && type.base->name != "Object") line += ", derives from `" + type.base->name + "`";
    std::printf("%s\n", line.c_str());
    if (type.kind == TypeInfo::Kind::Enum) {
        std::printf("\n");
        for (const auto& [name, value] : type.constants)
            std::printf("- `%s` = %s\n", name.c_str(), Literal(value).c_str());
        // An enumeration's constants are its whole entry; going on would list them again under
        // Constants.
        return;
    }
    if (type.constructor) {
        std::printf("\nConstructors:\n\n");
        for (const std::string& signature : Signatures(type.constructor, false))
            std::printf("- `%s%s`\n", type.shortName().data(), signature.c_str());
    }
    Members("Statics", type.statics, false, std::string(type.shortName()) + ".");
    Members("Methods", type.methods, true, ":");
    bool any = false;
    for (const auto& [name, property] : type.properties) {
        // Hidden halves are for scene data, cloning and messages only.
        const bool readable = property.getter && !property.getter.hidden;
        // Each half counts only if it exists and isn't hidden: a visible getter with a hidden
        // setter prints as read-only, and with both hidden the property is left out.
        const bool writable = property.setter && !property.setter.hidden;
        if (!readable && !writable) continue;
        if (!any) std::printf("\nFields and properties:\n\n");
        any = true;
        std::printf("- `%s%s` %s%s\n", property.isStatic ? "static " : "", name.c_str(),
                    property.shape ? property.shape->Describe().c_str() : "",
                    !writable   ? " (read-only)"
                    : !readable ? " (write-only)"
                                : "");
    }
    any = false;
    for (const auto& [name, value] : type.constants) {
        if (!any) std::printf("\nConstants:\n\n");
        any = true;
        std::printf("- `%s` = %s\n", name.c_str(), Literal(value).c_str());
    }
}

}  // namespace
}  // namespace corvane

int main() {
    using namespace corvane;
    // Has to run before the registry is read below.
    DeclareTypes();
    std::printf(
        "# The script API\n\n"
        "Every type that scripts can reach, under the global `Host`, as the host declares it; made by `make "
        "docs`.\nParameters show what they take (`?` takes nil too) and their defaults; statics take a dot, "
        "methods a colon.\nThe behaviours behind them are in the other documents of this folder.\n\n## "
        "Types\n");
    // A copy of the pointers, so filtering and sorting don't touch the registry's own list.
    std::vector<const TypeInfo*> types(Registry::Types().begin(), Registry::Types().end());
    // A type inside a hidden one is out of reach too.
    std::erase_if(types, [](const TypeInfo* type) {
        // Tries the full name, then cuts one segment at a time: A.B.C, A.B, A. A prefix that isn't
        // a registered type is passed over, and the walk ends after the name without a dot.
        for (std::string_view name = type->name;; name = name.substr(0, name.rfind('.'))) {
            const TypeInfo* enclosing = Registry::Find(name);
            if (enclosing && enclosing->hidden) return true;
            if (name.find('.') == std::string_view::npos) return false;
        }
    });
    // Sorting by full name keeps the output independent of declaration order and puts an enclosing
    // type ahead of those nested in it.
    std::ranges::sort(types, {}, &TypeInfo::name);
    for (const TypeInfo* type : types) Print(*type);
    return 0;
}
