#pragma once

#include "engine/scene/scene_object.h"

namespace corvane {

/// Helpers that scripts call as methods of a scene object.
class GameObjectExtend {
public:
    // The object's timer. Nothing happens when it has none.
    static void StopTimer(SceneObject& object, bool cleanup);
    static void PauseTimer(SceneObject& object);
    static void ResumeTimer(SceneObject& object);
};

}  // namespace corvane
