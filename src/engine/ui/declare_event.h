#pragma once

// For api.cpp files that declare the events of their components.

#include "script/api.h"

namespace corvane {

template <class Event>
void DeclareUiEvent(Api& api, const char* name) {
    api.Class<Event>(name)
        .template Constructor<>()
        .template Method<&Event::AddListener>("AddListener")
        .template Method<&Event::RemoveListener>("RemoveListener")
        .template Method<&Event::RemoveAllListeners>("RemoveAllListeners")
        .template Method<&Event::Invoke>("Invoke");
}

}  // namespace corvane
