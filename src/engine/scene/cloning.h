#pragma once

#include "engine/scene/scene_object.h"

namespace corvane {

/// A copy of a hierarchy, in the scene, under `parent` if one is given. It wakes once it is complete.
///
/// Declared fields are copied. References into the hierarchy point into the copy, plain objects are copied
/// too, assets and other objects are shared, and script functions and tables are left behind.
Ref<SceneObject> Instantiate(const SceneObject& original, Transform* parent = nullptr);

/// A copy of any engine object. For a component, the twin in a copy of its object.
Ref<EngineObject> InstantiateAny(const EngineObject& original, Transform* parent = nullptr);

}  // namespace corvane
