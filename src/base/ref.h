#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

namespace corvane {

/// Base of what `Ref` shares. The count is not atomic: such objects belong to the main thread.
class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) {}
    RefCounted& operator=(const RefCounted&) { return *this; }
    virtual ~RefCounted() = default;

    void AddRef() const { ++references_; }
    void Release() const {
        if (--references_ == 0) Delete();
    }

private:
    void Delete() const;

    mutable int references_ = 0;
};

/// A counted reference. Any pointer to an object made by `New` can be turned into one.
///
/// It tests true whenever it is not null; `Alive` is the test for an engine object that may be destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object), counted_(object) { Retain(); }
    Ref(const Ref& other) : object_(other.object_), counted_(other.counted_) { Retain(); }
    Ref(Ref&& other) noexcept { Swap(other); }
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}
    ~Ref() {
        if (counted_) counted_->Release();
    }

    Ref& operator=(Ref other) noexcept {
        Swap(other);
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    operator T*() const { return object_; }

private:
    void Retain() {
        if (counted_) counted_->AddRef();
    }
    void Swap(Ref& other) noexcept {
        std::swap(object_, other.object_);
        std::swap(counted_, other.counted_);
    }

    T* object_ = nullptr;
    // The same object. Keeping both lets a header hold a Ref to a class that it only forward-declares.
    const RefCounted* counted_ = nullptr;
};

template <class T, class... Args>
Ref<T> New(Args&&... args) {
    return new T(std::forward<Args>(args)...);
}

}  // namespace corvane
