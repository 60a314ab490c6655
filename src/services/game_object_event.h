#pragma once

#include "engine/scene/scene_component.h"
#include "script/lua_refs.h"

namespace corvane {

/// Calls its script handlers when its object is destroyed. A handler added twice is called once.
class GameObjectEvent : public SceneComponent {
public:
    void AddExitHandler(LuaFunctionRef handler);
    void RemoveExitHandler(const LuaFunctionRef& handler);

    /// A failing handler ends the walk, and its error is logged.
    void OnDestroy() override;

private:
    std::vector<LuaFunctionRef> exitHandlers;
};

}  // namespace corvane
