#pragma once

#include "base/text.h"
#include "engine/scene/scene_object.h"

namespace corvane {

/// Finds descendants by name. The search tries a name, or a path of names, below the parent first, then
/// below each child in turn, so that a node's direct children come before anything deeper, and an earlier
/// child's whole subtree before a later child. Inactive objects count. Destroyed results are null.
class UI {
public:
    static Transform* FindTransform(Transform* parent, const OptionalString& sonName);
    static Transform* FindTransform(SceneObject* parent, const OptionalString& sonName);
    static SceneObject* FindGameObject(SceneObject* parent, const OptionalString& sonName);
    static SceneObject* FindGameObject(Transform* parent, const OptionalString& sonName);

    /// Without a name, the parent's own component; else that of the object found.
    static SceneComponent* FindComponentByType(SceneObject* parent, const TypeInfo& comType,
                                               const OptionalString& sonName = std::nullopt);
    static SceneComponent* FindComponentByType(Transform* parent, const TypeInfo& comType,
                                               const OptionalString& sonName = std::nullopt);
    /// The type by its name; null for a name that names no type.
    static SceneComponent* FindComponentByName(SceneObject* parent, const std::string& comName,
                                               const OptionalString& sonName = std::nullopt);
    static SceneComponent* FindComponentByName(Transform* parent, const std::string& comName,
                                               const OptionalString& sonName = std::nullopt);

    /// On the object found; never on the parent itself.
    template <class T>
    static T* FindComponent(Transform* parent, const OptionalString& sonName) {
        Transform* found = sonName ? FindTransform(parent, sonName) : nullptr;
        T* component = found ? found->sceneObject().GetComponent<T>() : nullptr;
        return Alive(component) ? component : nullptr;
    }
    template <class T>
    static T* FindComponent(SceneObject* parent, const OptionalString& sonName) {
        return Alive(parent) ? FindComponent<T>(&parent->transform(), sonName) : nullptr;
    }
};

}  // namespace corvane
