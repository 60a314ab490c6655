#include "services/ui_finder.h"

namespace corvane {
namespace {

SceneComponent* PresentComponent(SceneObject& object, const TypeInfo& type) {
    SceneComponent* component = object.GetComponent(type);
    return Alive(component) ? component : nullptr;
}

}  // namespace

Transform* UI::FindTransform(Transform* parent, const OptionalString& sonName) {
    if (!Alive(parent) || !sonName) return nullptr;
    if (Transform* found = parent->Find(*sonName); Alive(found)) return found;
    for (const auto& child : std::vector(parent->children())) {
        if (Transform* found = FindTransform(child, sonName)) return found;
    }
    return nullptr;
}

Transform* UI::FindTransform(SceneObject* parent, const OptionalString& sonName) {
    return Alive(parent) ? FindTransform(&parent->transform(), sonName) : nullptr;
}

SceneObject* UI::FindGameObject(SceneObject* parent, const OptionalString& sonName) {
    Transform* found = FindTransform(parent, sonName);
    return found ? &found->sceneObject() : nullptr;
}

SceneObject* UI::FindGameObject(Transform* parent, const OptionalString& sonName) {
    Transform* found = FindTransform(parent, sonName);
    return found ? &found->sceneObject() : nullptr;
}

SceneComponent* UI::FindComponentByType(SceneObject* parent, const TypeInfo& comType,
                                        const OptionalString& sonName) {
    return Alive(parent) ? FindComponentByType(&parent->transform(), comType, sonName) : nullptr;
}

SceneComponent* UI::FindComponentByType(Transform* parent, const TypeInfo& comType,
                                        const OptionalString& sonName) {
    if (!Alive(parent)) return nullptr;
    if (!sonName) return PresentComponent(parent->sceneObject(), comType);
    Transform* found = FindTransform(parent, sonName);
    return found ? PresentComponent(found->sceneObject(), comType) : nullptr;
}

SceneComponent* UI::FindComponentByName(SceneObject* parent, const std::string& comName,
                                        const OptionalString& sonName) {
    const TypeInfo* type = Registry::FindLoosely(comName);
    return type ? FindComponentByType(parent, *type, sonName) : nullptr;
}

SceneComponent* UI::FindComponentByName(Transform* parent, const std::string& comName,
                                        const OptionalString& sonName) {
    const TypeInfo* type = Registry::FindLoosely(comName);
    return type ? FindComponentByType(parent, *type, sonName) : nullptr;
}

}  // namespace corvane
