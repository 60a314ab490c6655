#pragma once

namespace corvane {
namespace detail {

template <class T>
inline T* globalInstance = nullptr;

void OnReleaseGlobals(void (*release)());

}  // namespace detail

/// The one `T` of the running game, made on first use. Main thread only.
///
/// Static classes keep their state here and not in static variables, so that it ends with the game, in
/// order, and a process can run one game after another.
template <class T>
T& Global() {
    T*& instance = detail::globalInstance<T>;
    if (!instance) [[unlikely]] {
        instance = new T();
        detail::OnReleaseGlobals([] {
            T* released = detail::globalInstance<T>;
            detail::globalInstance<T> = nullptr;
            delete released;
        });
    }
    return *instance;
}

/// The one `T` if it exists. For destructors, which must not bring a released global back.
template <class T>
T* ExistingGlobal() {
    return detail::globalInstance<T>;
}

/// Destroys every global, the youngest first.
void ReleaseGlobals();

}  // namespace corvane
