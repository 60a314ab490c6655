/*
 * Keeps the process-wide tree of declared types and resolves calls to their members.
 * `Registry::Add` grows the tree one name segment at a time and files each declared type by order
 * and by native class, and the `Find` functions read it back. A call goes through
 * `Method::Select`, which ranks the overloads on copies of the arguments, then fits the caller's
 * own array to the winner. `Method::Call` and `Property::Set` supply that array themselves. When
 * nothing fits, `Refuse` works out which message to throw.
 */
#include "script/type_info.h"

#include <fmt/core.h>

#include <algorithm>
#include <deque>
#include <typeindex>

#include "base/error.h"
#include "base/text.h"

namespace corvane {
namespace {

// Types refer to each other by plain pointer, so a node must never move. A deque keeps its
// elements in place as it grows at the end, which a vector would not. `declared` leaves out the
// namespaces that `Add` creates along the way.
struct Tables {
    TypeInfo root{.name = "Host"};
    std::deque<TypeInfo> nodes;
    std::vector<const TypeInfo*> declared;
    std::unordered_map<std::type_index, const TypeInfo*> byClass;
};

Tables& TheTables() {
    static Tables& tables = *new Tables();  // Left alone at exit, which is quicker.
    return tables;
}

// The nearest type wins: a member of a derived type hides the base's member of the same name
// together with all its overloads, since the two sets are not merged.
template <class Member>
const Member* FindInherited(const TypeInfo* type, OrderedMap<Member> TypeInfo::*members,
                            const std::string& name) {
    for (; type; type = type->base) {
        if (const Member* member = (type->*members).Find(name)) return member;
    }
    return nullptr;
}

bool IsVariadic(const Overload& overload) {
    return !overload.parameters.empty() && overload.parameters.back()->kind == Shape::Kind::Varargs;
}

/// Fits argument `index`, which is nil when it was left out. The default steps in for what is left out,
/// and for a nil that the parameter cannot take.
int FitArgument(const Overload& overload, size_t index, Value& argument, bool leftOut) {
    // High enough that an overload with a default, which costs 1, beats one that merely tolerates
    // nil for the missing argument.
    constexpr int kLeftOut = 64;
    const Shape& shape = *overload.parameters[index];
    // Defaults line up with the end of the parameter list. With 4 parameters and 2 defaults, index
    // 2 gives `fromEnd` 2 and takes the first default, while index 1 gives 3 and has none. A nil
    // passed explicitly to a nullable parameter stays nil.
    const size_t fromEnd = overload.parameters.size() - index;
    if (argument.IsNil() && fromEnd <= overload.defaults.size() && (leftOut || !shape.nullable)) {
        argument = overload.defaults.end()[-fromEnd];
        return Fit(argument, shape) == kNoFit ? kNoFit : 1;
    }
    const int cost = Fit(argument, shape);
    return cost != kNoFit && leftOut ? kLeftOut : cost;
}

// Sums the cost of each fixed parameter. Arguments taken up by a trailing `Varargs` add nothing to
// the total.
int Cost(const Overload& overload, std::span<const Value> arguments) {
    const size_t fixed = overload.parameters.size() - IsVariadic(overload);
    if (arguments.size() > fixed && !IsVariadic(overload)) return kNoFit;
    int total = 0;
    for (size_t i = 0; i < fixed; ++i) {
        // A copy, because fitting rewrites the value and the other overloads must still see the
        // original.
        Value trial = i < arguments.size() ? arguments[i] : Value();
        const int cost = FitArgument(overload, i, trial, i >= arguments.size());
        if (cost == kNoFit) return kNoFit;
        total += cost;
    }
    return total;
}

// Does in place what `Cost` only tries out. Slots from `count` up to the last parameter must exist
// and be nil. On failure, the arguments before the failing one stay converted.
bool FitAll(const Overload& overload, Value* arguments, size_t count) {
    const size_t fixed = overload.parameters.size() - IsVariadic(overload);
    if (count > fixed && !IsVariadic(overload)) return false;
    for (size_t i = 0; i < fixed; ++i) {
        if (FitArgument(overload, i, arguments[i], i >= count) == kNoFit) return false;
    }
    if (IsVariadic(overload)) {
        // Gathers the surplus into one list in the slot after the fixed parameters: with 1 fixed
        // parameter and 3 arguments, slots 1 and 2 become a list in slot 1. `max` gives an empty
        // list, not a reversed range, when fewer arguments came than there are fixed parameters.
        arguments[fixed] = Value::OfList({arguments + fixed, arguments + std::max(count, fixed)});
    }
    return true;
}

template <class Items, class Describe>
std::string Parenthesized(const Items& items, size_t first, Describe describe) {
    std::string text;
    for (size_t i = first; i < items.size(); ++i) text += (i > first ? ", " : "") + describe(items[i]);
    return "(" + text + ")";
}

}  // namespace

const Overload* Method::Best(std::span<const Value> arguments) const {
    const Overload* best = nullptr;
    int lowest = 0;
    for (const Overload& overload : overloads) {
        const int cost = Cost(overload, arguments);
        // The strict comparison keeps the earlier overload on a tie, so the order of declaration
        // matters.
        if (cost != kNoFit && (!best || cost < lowest)) {
            best = &overload;
            lowest = cost;
        }
    }
    return best;
}

const Overload& Method::Select(Value* arguments, size_t count) const {
    // A lone overload needs no ranking, as `FitAll` alone decides whether it takes the arguments.
    // With no overloads, `Best` gives null and `Refuse` throws.
    const Overload* overload = overloads.size() == 1 ? overloads.data() : Best({arguments, count});
    if (!overload || !FitAll(*overload, arguments, count)) Refuse({arguments, count});
    return *overload;
}

bool Method::Accepts(std::span<const Value> arguments) const {
    return Best(arguments) != nullptr;
}

Value Method::Call(std::span<const Value> arguments) const {
    // The extra slots start as nil, which is what fitting expects of arguments left out. `Select`
    // is still given the original count, so that it can tell them from nils that were passed.
    std::vector<Value> fitted(std::max(arguments.size(), maxParameters));
    std::ranges::copy(arguments, fitted.begin());
    Value results[Overload::kMaxResults];
    Select(fitted.data(), arguments.size()).call(fitted.data(), results);
    return results[0];
}

// Checks the likeliest causes in order: no function at all, then a wrong or destroyed object, then
// the remaining arguments.
void Method::Refuse(std::span<const Value> arguments) const {
    if (overloads.empty()) throw Error(name + " is not available");
    if (!isStatic) {
        Value self = arguments.empty() ? Value() : arguments.front();
        const Shape& expected = *overloads.front().parameters.front();
        if (Fit(self, expected) == kNoFit) {
            if (const Object* object = self.AsObject(); object && object->destroyed()) {
                throw Error(fmt::format("{}: the {} has been destroyed", name, object->type().name));
            }
            throw Error(fmt::format("{} expects a {} before the colon, got {}", name, expected.Describe(),
                                    self.Describe()));
        }
    }
    // The object has already been found to fit, so it is left out of both lists.
    const size_t first = isStatic ? 0 : 1;
    std::string expected;
    for (const Overload& overload : overloads) {
        expected += expected.empty() ? "" : " or ";
        expected += Parenthesized(overload.parameters, first, [](const Shape* s) { return s->Describe(); });
    }
    throw Error(fmt::format("{} expects {}, got {}", name, expected,
                            Parenthesized(arguments, first, [](const Value& v) { return v.Describe(); })));
}

void Property::Set(Value& owner, const Value& value) const {
    // Just two slots, so a setter may have no more than two parameters.
    Value arguments[] = {owner, value};
    Value results[Overload::kMaxResults];
    setter.Select(arguments, 2).call(arguments, results);
    // A struct lives inside its `Value`, so the setter changed only the copy in the array; this
    // hands the change back to the caller.
    owner = arguments[0];
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    return this == &other || (base && base->IsA(other));
}

const Method* TypeInfo::FindMethod(const std::string& member) const {
    return FindInherited(this, &TypeInfo::methods, member);
}

const Method* TypeInfo::FindStatic(const std::string& member) const {
    return FindInherited(this, &TypeInfo::statics, member);
}

const Property* TypeInfo::FindProperty(const std::string& member) const {
    return FindInherited(this, &TypeInfo::properties, member);
}

Ref<Object> TypeInfo::Create() const {
    if (!create) throw Error(fmt::format("a {} cannot be created this way", name));
    const Ref<Object> object = create();
    // The creating function takes no arguments and so cannot know which entry it runs for; the
    // entry is recorded here.
    object->type_ = this;
    return object;
}

const TypeInfo& Registry::Root() {
    return TheTables().root;
}

const std::vector<const TypeInfo*>& Registry::Types() {
    return TheTables().declared;
}

const TypeInfo* Registry::Find(std::string_view name) {
    const TypeInfo* node = &Root();
    for (const std::string_view segment : Split(name, '.')) {
        const auto* child = node->nested.Find(std::string(segment));
        if (!child) return nullptr;
        node = *child;
    }
    // A namespace is only a step on the way to a type, so a name that ends on one counts as not
    // found.
    return node->kind == TypeInfo::Kind::Namespace ? nullptr : node;
}

const TypeInfo* Registry::FindLoosely(std::string_view name) {
    if (const TypeInfo* type = Find(name)) return type;
    // Searches in order of declaration, so the first of several types with the same short name is
    // found.
    const auto found = std::ranges::find(Types(), name, &TypeInfo::shortName);
    return found == Types().end() ? nullptr : *found;
}

const TypeInfo* Registry::Find(const std::type_info& nativeClass) {
    const auto found = TheTables().byClass.find(nativeClass);
    return found == TheTables().byClass.end() ? nullptr : found->second;
}

TypeInfo& Registry::Add(std::string_view name, TypeInfo::Kind kind, const std::type_info* nativeClass) {
    Tables& tables = TheTables();
    TypeInfo* node = &tables.root;
    for (const std::string_view segment : Split(name, '.')) {
        const TypeInfo*& child = node->nested[std::string(segment)];
        if (!child) {
            // Each segment is a view into `name`, so this takes everything up to its end: for
            // "A.B.C" the nodes are named "A", "A.B" and "A.B.C". New nodes start as namespaces.
            child = &tables.nodes.emplace_back(TypeInfo{.name = std::string(name.begin(), segment.end())});
        }
        node = const_cast<TypeInfo*>(child);
    }
    // A node that exists only because something nested in it was declared earlier is still a
    // namespace, and may become a type now. One that already has another kind is a duplicate.
    if (node->kind != TypeInfo::Kind::Namespace) throw Error(fmt::format("{} is declared twice", name));
    node->kind = kind;
    tables.declared.push_back(node);
    if (nativeClass) tables.byClass[*nativeClass] = node;
    return *node;
}

// The name comes from `std::type_info`, so its spelling depends on the compiler and may be
// mangled.
void detail::ThrowUndeclared(const std::type_info& nativeType) {
    throw Error(fmt::format("the native type {} has not been declared", nativeType.name()));
}

}  // namespace corvane
