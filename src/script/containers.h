#pragma once

#include "script/convert.h"

namespace corvane {

class Api;

/// A host list as scripts see it: live, with `#`, 1-based indexing, `pairs`, `ipairs`, `Add`, `Remove`,
/// `Contains` and `Clear`. Scripts may change it whenever they run, so a walk that calls them goes by index.
class ListView : public Object {
public:
    static void Declare(Api& api);

    virtual size_t size() const = 0;
    /// Throws once the owner has been destroyed, as every member does.
    std::vector<Value> Elements() const;
    bool IsSharedListOf(const Shape& element) const { return shared_ && &element == &element_; }

    /// Counts changes, for walks that must notice them. Native code that changes the list calls `Touch`.
    unsigned version() const { return version_; }
    void Touch() { ++version_; }

protected:
    ListView(const Shape& element, bool shared);

    /// The object whose member the list is; null when it has none.
    virtual const Object* owner() const { return nullptr; }

    virtual Value Load(size_t index) const = 0;
    /// `index` may be the size, to append.
    virtual void Store(size_t index, Value& fitted) = 0;
    virtual void Erase(size_t first, size_t last) = 0;

private:
    /// Throws the destroyed-object error, named after `member`, once the owner has been destroyed.
    void RequireLiveOwner(const char* member) const;
    void Assign(int64_t position, Value value, const char* member = "ListView");
    std::optional<size_t> IndexOf(const Value& value, const char* member) const;

    const Shape& element_;
    bool shared_;
    unsigned version_ = 0;
};

/// A host map as scripts see it: live, with `#`, indexing by text and `pairs`. Assigning nil removes a key.
class MapView : public Object {
public:
    static void Declare(Api& api);

    /// Throws once the owner has been destroyed, as every member does.
    Value::Record Members() const;

protected:
    explicit MapView(const Shape& element);

    /// The object whose member the map is; null when it has none.
    virtual const Object* owner() const { return nullptr; }

    virtual std::vector<std::string> Keys() const = 0;
    virtual Value Load(const std::string& key) const = 0;
    virtual void Store(const std::string& key, Value& fitted) = 0;
    virtual void Erase(const std::string& key) = 0;

private:
    void RequireLiveOwner(const char* member) const;

    const Shape& element_;
};

template <class T>
class VectorView : public ListView {
public:
    VectorView(std::vector<T>& items, const Object* owner, bool shared = false)
        : ListView(Convert<T>::shape, shared), items_(items), owner_(owner) {}

    size_t size() const override { return items_.size(); }

protected:
    const Object* owner() const override { return owner_.get(); }

private:
    Value Load(size_t index) const override { return Convert<T>::To(items_[index]); }
    void Store(size_t index, Value& fitted) override {
        if (index == items_.size()) return items_.push_back(Convert<T>::From(fitted));
        items_[index] = Convert<T>::From(fitted);
    }
    void Erase(size_t first, size_t last) override {
        items_.erase(items_.begin() + first, items_.begin() + last);
    }

    std::vector<T>& items_;
    Ref<const Object> owner_;
};

template <class T>
class OrderedMapView : public MapView {
public:
    OrderedMapView(OrderedMap<T>& map, const Object* owner)
        : MapView(Convert<T>::shape), map_(map), owner_(owner) {}

protected:
    const Object* owner() const override { return owner_.get(); }

private:
    std::vector<std::string> Keys() const override { return map_.Keys(); }
    Value Load(const std::string& key) const override {
        const T* found = map_.Find(key);
        return found ? Convert<T>::To(*found) : Value();
    }
    void Store(const std::string& key, Value& fitted) override { map_[key] = Convert<T>::From(fitted); }
    void Erase(const std::string& key) override { map_.Erase(key); }

    OrderedMap<T>& map_;
    Ref<const Object> owner_;
};

/// A live view of a container that is a member of `owner`, or of a `Global` when there is no owner.
/// Declared fields of these types arrive as such views by themselves.
template <class T>
Ref<ListView> ViewOf(std::vector<T>& items, const Object* owner = nullptr) {
    return New<VectorView<T>>(items, owner);
}

template <class T>
Ref<MapView> ViewOf(OrderedMap<T>& map, const Object* owner = nullptr) {
    return New<OrderedMapView<T>>(map, owner);
}

namespace detail {

template <class T>
struct ListItems {
    std::vector<T> items;
};

}  // namespace detail

/// A list that is held by reference and may be null. A script's array becomes a new one; one that came
/// from the host is shared.
template <class T>
class List : public detail::ListItems<T>, public VectorView<T> {
public:
    explicit List(std::vector<T> elements = {})
        : detail::ListItems<T>{std::move(elements)}, VectorView<T>(this->items, nullptr, true) {}
};

template <class T>
struct Convert<Ref<List<T>>> {
    static constexpr Shape shape{Shape::Kind::SharedList, true, nullptr, &Convert<T>::shape};
    static Value To(const Ref<List<T>>& list) { return Value::OfObject(list); }
    static Ref<List<T>> From(Value& value) {
        if (value.kind() == Value::Kind::List) return New<List<T>>(Convert<std::vector<T>>::From(value));
        return static_cast<List<T>*>(value.AsObject());
    }
};

}  // namespace corvane
