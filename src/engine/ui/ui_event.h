#pragma once

#include <algorithm>
#include <vector>

#include "script/lua_refs.h"

namespace corvane {

/// An event of the interface, to which scripts and host code add listeners. Each event of a component is a
/// class of its own, so that scripts see it under its own name.
template <class... Args>
class UiEvent : public Object {
public:
    using Listener = Callback<Args...>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    /// Removes one registration of the same script function.
    void RemoveListener(const Listener& listener) {
        const auto found = std::ranges::find(listeners_, listener);
        if (found != listeners_.end()) listeners_.erase(found);
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    /// Calls the listeners registered when it starts, in order; listeners may change the list meanwhile.
    /// A failing listener ends the call, and its error reaches the caller.
    void Invoke(Args... arguments) {
        const std::vector<Listener> listeners = listeners_;
        for (const Listener& listener : listeners) listener(arguments...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace corvane
