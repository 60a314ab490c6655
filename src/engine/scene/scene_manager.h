#pragma once

#include "engine/scene/scene_object.h"

namespace corvane {

/// The one open scene, and the roots of all hierarchies.
class SceneManager {
public:
    /// Replaces the scene at the end of the frame.
    static void LoadScene(const std::string& name);
    /// Replaces the scene with "scenes/<name>.json" of the package, the asset of that path in a loaded
    /// bundle, or a built-in scene. Bad data throws and leaves the old scene in place.
    static void LoadSceneNow(const std::string& name);
    /// Supplies the JSON of a scene for packages that lack it.
    static void AddBuiltinScene(const std::string& name, std::string json);
    static const std::string& sceneName();

    /// The roots that a scene load would destroy, oldest first.
    static std::vector<SceneObject*> SceneRoots();
    /// Those and the persistent ones.
    static std::vector<SceneObject*> AllRoots();
    /// Every object that is active in the hierarchy, depth first.
    static std::vector<SceneObject*> ActiveObjects();

    /// Raises an engine event on every active object.
    template <class... Args>
    static void Broadcast(void (SceneComponent::*event)(Args...), Args... arguments) {
        for (SceneObject* object : ActiveObjects()) object->Raise(event, arguments...);
    }

    static void LoadPendingScene();
    /// Persistent objects and prefabs too.
    static void DestroyEverything();

private:
    friend class SceneObject;
    friend class Transform;

    static void AddRoot(SceneObject& object, Residence residence);
    static void RemoveRoot(SceneObject& object);
};

}  // namespace corvane
