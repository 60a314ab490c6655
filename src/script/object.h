#pragma once

#include <string>

#include "base/ref.h"

namespace corvane {

class TypeInfo;

/// Base of every class whose instances scripts and scene data can hold. Make one with `New`.
class Object : public RefCounted {
public:
    /// The declared type of the most derived class. Not for use in constructors.
    const TypeInfo& type() const { return type_ ? *type_ : FindType(); }
    /// Only engine objects are ever destroyed. Their memory stays for as long as anything refers to them.
    bool destroyed() const { return destroyed_; }

    /// What a script's `tostring` gives.
    virtual std::string ToString() const;
    /// Called once scene data or cloning has set all fields. Throw to refuse them.
    virtual void OnLoaded() {}

protected:
    void SetType(const TypeInfo& type) { type_ = &type; }
    void MarkDestroyed() { destroyed_ = true; }

private:
    friend class TypeInfo;

    const TypeInfo& FindType() const;

    bool destroyed_ = false;
    mutable const TypeInfo* type_ = nullptr;
};

/// False for null and for a destroyed object.
inline bool Alive(const Object* object) {
    return object && !object->destroyed();
}

/// `object`, which must be alive; otherwise an error that calls it `what`.
template <class T>
T& Required(T* object, const char* what) {
    [[noreturn]] void ThrowMissing(const char* what);
    if (!Alive(object)) ThrowMissing(what);
    return *object;
}

template <class T>
T& Required(const Ref<T>& object, const char* what) {
    return Required(object.get(), what);
}

/// A mutable buffer. A parameter of this type also takes a script string; results that are bytes are
/// plain `std::string`s.
class Bytes : public Object {
public:
    Bytes() = default;
    explicit Bytes(std::string bytes) : data(std::move(bytes)) {}

    std::string ToString() const override { return data; }

    std::string data;
};

}  // namespace corvane
