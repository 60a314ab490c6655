#include "services/game_object_event.h"

#include <algorithm>

namespace corvane {

void GameObjectEvent::AddExitHandler(LuaFunctionRef handler) {
    if (std::ranges::find(exitHandlers, handler) == exitHandlers.end())
        exitHandlers.push_back(std::move(handler));
}

void GameObjectEvent::RemoveExitHandler(const LuaFunctionRef& handler) {
    std::erase(exitHandlers, handler);
}

void GameObjectEvent::OnDestroy() {
    const std::vector<LuaFunctionRef> handlers = std::exchange(exitHandlers, {});
    for (const LuaFunctionRef& handler : handlers) handler.Call();
}

}  // namespace corvane
