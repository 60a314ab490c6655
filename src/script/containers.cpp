/*
 * Gives scripts table-like access to live host containers by registering metamethods and methods
 * for lists and maps. The registered handlers check that the container's owner is still alive,
 * then go through the virtual `Load`, `Store` and `Erase`, which the typed views implement on the
 * real container. List positions are 1-based for scripts and 0-based below that layer. Script
 * changes to a list also advance its version, so that walks can notice them; maps keep no such
 * count.
 */
#include "script/containers.h"

#include <fmt/core.h>

#include "base/error.h"
#include "script/api.h"

namespace corvane {

ListView::ListView(const Shape& element, bool shared) : element_(element), shared_(shared) {
    // The type set here is `ListView` itself, so views of different element types all share the
    // members that `Declare` registers.
    SetType(TypeOf<ListView>());
}

namespace {

// A null owner passes, since such a container has no object whose destruction could end it.
void RequireLive(const Object* owner, const char* member) {
    if (owner && owner->destroyed())
        throw Error(fmt::format("{}: the {} has been destroyed", member, owner->type().name));
}

}  // namespace

void ListView::RequireLiveOwner(const char* member) const {
    RequireLive(owner(), member);
}

std::vector<Value> ListView::Elements() const {
    RequireLiveOwner("ListView");
    std::vector<Value> elements;
    elements.reserve(size());
    for (size_t i = 0; i < size(); ++i) elements.push_back(Load(i));
    return elements;
}

// Writes an element or appends one. With 3 elements, position 4 reaches `Store(3)`, which appends,
// while 0 and 5 throw, so a list never gets gaps.
void ListView::Assign(int64_t position, Value value, const char* member) {
    RequireLiveOwner(member);
    RequireFit(value, element_, "the list");
    if (position < 1 || position > static_cast<int64_t>(size()) + 1) {
        throw Error(fmt::format("index {} is out of range for a list of {}", position, size()));
    }
    Store(position - 1, value);
    // Comes after `Store`, so a write that throws leaves the version as it was.
    Touch();
}

// Linear search that converts each element before comparing; the result is the 0-based index of
// the first match.
std::optional<size_t> ListView::IndexOf(const Value& value, const char* member) const {
    RequireLiveOwner(member);
    for (size_t i = 0; i < size(); ++i) {
        if (Load(i) == value) return i;
    }
    return std::nullopt;
}

void ListView::Declare(Api& api) {
    api.Class<ListView>("ListView")
        .Method("__len",
                [](ListView& list, Varargs) {
                    list.RequireLiveOwner("ListView");
                    return list.size();
                })
        .Method("__index",
                [](ListView& list, int64_t position) {
                    list.RequireLiveOwner("ListView");
                    // Reading outside the list gives nil instead of an error, unlike writing,
                    // which lets `ipairs` stop at the end.
                    const bool inside = position >= 1 && position <= static_cast<int64_t>(list.size());
                    return inside ? list.Load(position - 1) : Value();
                })
        .Method("__newindex", [](ListView& list, int64_t position,
                                 Value value) { list.Assign(position, std::move(value)); })
        .Method("__keys",
                [](ListView& list) {
                    list.RequireLiveOwner("ListView");
                    std::vector<size_t> keys(list.size());
                    for (size_t i = 0; i < keys.size(); ++i) keys[i] = i + 1;
                    return keys;
                })
        .Method("Add", [](ListView& list,
                          const Value& value) { list.Assign(list.size() + 1, value, "ListView.Add"); })
        .Method("Contains",
                [](ListView& list, const Value& value) {
                    return list.IndexOf(value, "ListView.Contains").has_value();
                })
        .Method("Remove",
                [](ListView& list, const Value& value) {
                    const auto index = list.IndexOf(value, "ListView.Remove");
                    if (!index) return false;
                    // The range is half-open, so this erases just the first match; later
                    // duplicates stay.
                    list.Erase(*index, *index + 1);
                    list.Touch();
                    return true;
                })
        .Method("Clear", [](ListView& list) {
            list.RequireLiveOwner("ListView.Clear");
            list.Erase(0, list.size());
            list.Touch();
        });
}

MapView::MapView(const Shape& element) : element_(element) {
    SetType(TypeOf<MapView>());
}

void MapView::RequireLiveOwner(const char* member) const {
    RequireLive(owner(), member);
}

Value::Record MapView::Members() const {
    RequireLiveOwner("MapView");
    Value::Record members;
    // `Keys` returns its own vector, so the loop doesn't iterate over the map itself.
    for (const std::string& key : Keys()) members.emplace_back(key, Load(key));
    return members;
}

void MapView::Declare(Api& api) {
    api.Class<MapView>("MapView")
        .Method("__len",
                [](MapView& map, Varargs) {
                    map.RequireLiveOwner("MapView");
                    return map.Keys().size();
                })
        .Method("__index",
                [](MapView& map, const Value& key) {
                    map.RequireLiveOwner("MapView");
                    // A key that isn't a string reads as nil, just like an absent one.
                    return key.IsString() ? map.Load(key.AsString()) : Value();
                })
        .Method("__newindex",
                [](MapView& map, const std::string& key, Value value) {
                    map.RequireLiveOwner("MapView");
                    // Must precede the fit check, or nil would be refused for elements that aren't
                    // nullable and the key couldn't be removed.
                    if (value.IsNil()) return map.Erase(key);
                    RequireFit(value, map.element_, "the map");
                    map.Store(key, value);
                })
        .Method("__keys", [](MapView& map) {
            map.RequireLiveOwner("MapView");
            return map.Keys();
        });
}

}  // namespace corvane
