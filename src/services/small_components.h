#pragma once

#include "engine/scene/scene_component.h"
#include "script/lua_refs.h"

namespace corvane {

class Text;

/// Shows the frame rate in a green label at the lower left of "Canvas/pop/3", refreshed once a second. The
/// label is made again when it is gone, once that parent exists.
class FpsUI : public SceneComponent {
public:
    /// Builds a new label; nothing when the parent does not exist.
    void InitUI();

    void Awake() override { InitUI(); }
    void Update() override;

private:
    Ref<Text> fpsText;
    float time = 0;
    int frameCount = 0;
    Ref<SceneObject> fpsObj;
};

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

/// Scales its object, once, against a screen that differs from the 1280x720 design.
class IgnoreParentScale : public SceneComponent {
public:
    void Start() override;
};

}  // namespace corvane
