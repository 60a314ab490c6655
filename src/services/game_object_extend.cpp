#include "services/game_object_extend.h"

#include <cfenv>

#include "engine/scene/cloning.h"
#include "engine/scene/layers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "script/script_env.h"
#include "services/custom_data.h"
#include "services/sorting_layer_group.h"
#include "services/timer.h"
#include "services/ui_finder.h"

namespace corvane {
namespace {

constexpr const char* kTagKey = "Tag";

SceneObject* ObjectOf(Transform* transform) {
    return Alive(transform) ? &transform->sceneObject() : nullptr;
}

template <class Set>
void ForSubtree(SceneObject& object, Set set) {
    for (SceneObject* each : object.Subtree(true)) set(*each);
}

void RenameLayer(SceneObject& object, int oldLayer, int newLayer) {
    if (object.layer() == oldLayer) object.SetLayer(newLayer);
    for (const auto& child : std::vector(object.transform().children()))
        RenameLayer(child->sceneObject(), oldLayer, newLayer);
}

RectTransform* RectOf(SceneObject& object) {
    return object.transform().AsRect();
}

/// The x or y half of resizing around the pivot.
void Resize(RectTransform& rect, int axis, float size) {
    Vector2 min = rect.offsetMin(), max = rect.offsetMax();
    const float change = size - rect.rect().size()[axis];
    min[axis] -= change * rect.pivot()[axis];
    max[axis] += change * (1 - rect.pivot()[axis]);
    rect.SetOffsets(min, max);
}

template <class Change>
void ChangeLocalPosition(SceneObject& object, Change change) {
    Vector3 position = object.transform().localPosition();
    change(position);
    object.transform().SetLocalPosition(position);
}

template <class Change>
void ChangePosition(SceneObject& object, Change change) {
    Vector3 position = object.transform().position();
    change(position);
    object.transform().SetPosition(position);
}

template <class Change>
void ChangeLocalEuler(SceneObject& object, Change change) {
    Vector3 angles = object.transform().localEulerAngles();
    change(angles);
    object.transform().SetLocalEulerAngles(angles);
}

int RoundedTag(double number) {
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(number);
    std::fesetround(mode);
    return SaturatingCast<int>(rounded);
}

}  // namespace

void GameObjectExtend::StopTimer(SceneObject& object, bool cleanup) {
    Timer* timer = object.GetComponent<Timer>();
    if (!timer) return;
    timer->Clear();
    if (cleanup) timer->Destroy();
}

void GameObjectExtend::PauseTimer(SceneObject& object) {
    if (Timer* timer = object.GetComponent<Timer>()) timer->Pause();
}

void GameObjectExtend::ResumeTimer(SceneObject& object) {
    if (Timer* timer = object.GetComponent<Timer>()) timer->Resume();
}

SceneObject* GameObjectExtend::GetParent(SceneObject& object) {
    return ObjectOf(object.transform().parent());
}

SceneObject* GameObjectExtend::GetChildByName(SceneObject& object, const OptionalString& name) {
    return name ? ObjectOf(object.transform().Find(*name)) : nullptr;
}

LuaTableRef GameObjectExtend::GetChildren(SceneObject& object) {
    std::vector<SceneObject*> children;
    for (const auto& child : object.transform().children()) children.push_back(&child->sceneObject());
    return LuaUtil::ToLuaArray(children);
}

LuaTableRef GameObjectExtend::GetAllComponents(SceneObject& object, const TypeInfo& type,
                                               bool includeInactive) {
    return LuaUtil::ToLuaArray(object.GetComponentsInChildren(type, includeInactive));
}

void GameObjectExtend::AddChild(SceneObject& object, SceneObject* child) {
    if (!Alive(child)) return Log::Error("gameObject is null in AddChild!");
    child->transform().SetParent(&object.transform(), false);
}

void GameObjectExtend::RemoveChildByName(SceneObject& object, const OptionalString& name) {
    if (SceneObject* child = GetChildByName(object, name)) child->Destroy();
}

void GameObjectExtend::RemoveAllChildren(SceneObject& object) {
    const auto children = object.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->sceneObject().Destroy();
}

void GameObjectExtend::RemoveAllChildrenImmediate(SceneObject& object) {
    const auto children = object.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->sceneObject().DestroyImmediate();
}

Ref<SceneObject> GameObjectExtend::Clone(SceneObject& object) {
    return Instantiate(object);
}

void GameObjectExtend::DestroyImmediate(SceneObject* object) {
    if (Alive(object)) object->DestroyImmediate();
}

SceneObject* GameObjectExtend::FindGameObject(SceneObject& object, const OptionalString& sonName) {
    return UI::FindGameObject(&object, sonName);
}

SceneObject* GameObjectExtend::FindGameObjectByPath(SceneObject& object, const OptionalString& sonNamePath) {
    return ObjectOf(FindTransformByPath(object, sonNamePath));
}

Transform* GameObjectExtend::FindTransform(SceneObject& object, const OptionalString& sonName) {
    return UI::FindTransform(&object, sonName);
}

Transform* GameObjectExtend::FindTransformByPath(SceneObject& object, const OptionalString& sonNamePath) {
    Transform* found = sonNamePath ? object.transform().Find(*sonNamePath) : nullptr;
    return Alive(found) ? found : nullptr;
}

SceneComponent* GameObjectExtend::FindComponentByType(SceneObject& object, const TypeInfo& comType,
                                                      const OptionalString& sonName) {
    return UI::FindComponentByType(&object, comType, sonName);
}

SceneComponent* GameObjectExtend::FindComponentByName(SceneObject& object, const std::string& comName,
                                                      const OptionalString& sonName) {
    return UI::FindComponentByName(&object, comName, sonName);
}

SceneComponent* GameObjectExtend::TryAddComponent(SceneObject& object, const TypeInfo& comType) {
    SceneComponent* existing = object.GetComponent(comType);
    return Alive(existing) ? existing : &object.AddComponent(comType);
}

void GameObjectExtend::SetLayer(SceneObject& object, const std::string& layerName) {
    const int layer = LayerMask::NameToLayer(layerName);
    if (layer >= 0) SetLayerID(object, layer);
}

void GameObjectExtend::SetLayerID(SceneObject& object, int layerID) {
    ForSubtree(object, [&](SceneObject& each) { each.SetLayer(layerID); });
}

void GameObjectExtend::RenameLayerID(SceneObject* object, const OptionalString& oldLayerName,
                                     int newLayerID) {
    if (!Alive(object) || IsNullOrEmpty(oldLayerName)) return;
    RenameLayerID(object, LayerMask::NameToLayer(*oldLayerName), newLayerID);
}

void GameObjectExtend::RenameLayerID(SceneObject* object, int oldLayerID, int newLayerID) {
    if (Alive(object)) RenameLayer(*object, oldLayerID, newLayerID);
}

void GameObjectExtend::SetSortingLayerID(SceneObject& object, int sortingLayerID) {
    SortingLayerGroup::ApplySortingLayer(object, sortingLayerID);
}

Vector2 GameObjectExtend::GetContentSize(SceneObject& object) {
    const RectTransform* rect = RectOf(object);
    return rect ? rect->rect().size() : Vector2{};
}

Rect GameObjectExtend::GetContentRect(SceneObject& object) {
    const RectTransform* rect = RectOf(object);
    return rect ? rect->rect() : Rect{};
}

void GameObjectExtend::SetContentSize(SceneObject& object, float width, float height) {
    if (RectTransform* rect = RectOf(object)) {
        Resize(*rect, 0, width);
        Resize(*rect, 1, height);
    }
}

void GameObjectExtend::SetContentWidth(SceneObject& object, float width) {
    if (RectTransform* rect = RectOf(object)) Resize(*rect, 0, width);
}

void GameObjectExtend::SetContentHeight(SceneObject& object, float height) {
    if (RectTransform* rect = RectOf(object)) Resize(*rect, 1, height);
}

void GameObjectExtend::SetAnchoredPositionXY(SceneObject& object, float x, float y) {
    if (RectTransform* rect = RectOf(object)) rect->SetAnchoredPosition({x, y});
}

void GameObjectExtend::SetAnchoredPositionX(SceneObject& object, float x) {
    if (RectTransform* rect = RectOf(object)) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

void GameObjectExtend::SetAnchoredPositionY(SceneObject& object, float y) {
    if (RectTransform* rect = RectOf(object)) rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

void GameObjectExtend::SetLocalScale(SceneObject& object, float scale) {
    object.transform().SetLocalScale(Vector3(scale));
}

void GameObjectExtend::SetLocalPosition(SceneObject& object, float x, float y, float z) {
    object.transform().SetLocalPosition({x, y, z});
}

void GameObjectExtend::SetLocalPositionX(SceneObject& object, float x) {
    ChangeLocalPosition(object, [&](Vector3& p) { p.x = x; });
}

void GameObjectExtend::SetLocalPositionY(SceneObject& object, float y) {
    ChangeLocalPosition(object, [&](Vector3& p) { p.y = y; });
}

void GameObjectExtend::SetLocalPositionZ(SceneObject& object, float z) {
    ChangeLocalPosition(object, [&](Vector3& p) { p.z = z; });
}

void GameObjectExtend::SetLocalPositionXY(SceneObject& object, float x, float y) {
    ChangeLocalPosition(object, [&](Vector3& p) { p.x = x, p.y = y; });
}

void GameObjectExtend::SetLocalPositionXZ(SceneObject& object, float x, float z) {
    ChangeLocalPosition(object, [&](Vector3& p) { p.x = x, p.z = z; });
}

void GameObjectExtend::SetLocalPositionYZ(SceneObject& object, float y, float z) {
    ChangeLocalPosition(object, [&](Vector3& p) { p.y = y, p.z = z; });
}

void GameObjectExtend::SetPosition(SceneObject& object, float x, float y, float z) {
    object.transform().SetPosition({x, y, z});
}

void GameObjectExtend::SetPositionX(SceneObject& object, float x) {
    ChangePosition(object, [&](Vector3& p) { p.x = x; });
}

void GameObjectExtend::SetPositionY(SceneObject& object, float y) {
    ChangePosition(object, [&](Vector3& p) { p.y = y; });
}

void GameObjectExtend::SetPositionZ(SceneObject& object, float z) {
    ChangePosition(object, [&](Vector3& p) { p.z = z; });
}

void GameObjectExtend::SetPositionXY(SceneObject& object, float x, float y) {
    ChangePosition(object, [&](Vector3& p) { p.x = x, p.y = y; });
}

void GameObjectExtend::SetPositionXZ(SceneObject& object, float x, float z) {
    ChangePosition(object, [&](Vector3& p) { p.x = x, p.z = z; });
}

void GameObjectExtend::SetPositionYZ(SceneObject& object, float y, float z) {
    ChangePosition(object, [&](Vector3& p) { p.y = y, p.z = z; });
}

void GameObjectExtend::SetLocalEulerAngleX(SceneObject& object, float x) {
    ChangeLocalEuler(object, [&](Vector3& a) { a.x = x; });
}

void GameObjectExtend::SetLocalEulerAngleY(SceneObject& object, float y) {
    ChangeLocalEuler(object, [&](Vector3& a) { a.y = y; });
}

void GameObjectExtend::SetLocalEulerAngleZ(SceneObject& object, float z) {
    ChangeLocalEuler(object, [&](Vector3& a) { a.z = z; });
}

RectTransform* GameObjectExtend::GetComponent_RectTransform(SceneObject& object) {
    return RectOf(object);
}

RectTransform* GameObjectExtend::AddComponent_RectTransform(SceneObject& object) {
    return object.AddComponent<RectTransform>().AsRect();
}

CanvasScaler* GameObjectExtend::GetComponent_CanvasScaler(SceneObject& object) {
    CanvasScaler* scaler = object.GetComponent<CanvasScaler>();
    return Alive(scaler) ? scaler : nullptr;
}

CanvasScaler* GameObjectExtend::AddComponent_CanvasScaler(SceneObject& object) {
    return &object.AddComponent<CanvasScaler>();
}

CanvasRenderer* GameObjectExtend::GetComponent_CanvasRenderer(SceneObject& object) {
    CanvasRenderer* renderer = object.GetComponent<CanvasRenderer>();
    return Alive(renderer) ? renderer : nullptr;
}

CanvasRenderer* GameObjectExtend::AddComponent_CanvasRenderer(SceneObject& object) {
    return &object.AddComponent<CanvasRenderer>();
}

int GameObjectExtend::GetTag(SceneObject& object) {
    const CustomDataSet* set = GetCustomDataSet(object);
    const CustomData* slot = set ? set->GetCustomData(kTagKey) : nullptr;
    return slot ? RoundedTag(slot->numberValue) : 0;
}

void GameObjectExtend::SetTag(SceneObject& object, int tag) {
    static_cast<CustomDataSet*>(TryAddComponent(object, TypeOf<CustomDataSet>()))
        ->SetNumberValue(kTagKey, tag);
}

OptionalString GameObjectExtend::GetStringTag(SceneObject& object) {
    const CustomDataSet* set = GetCustomDataSet(object);
    const CustomData* slot = set ? set->GetCustomData(kTagKey) : nullptr;
    return slot ? slot->stringValue : "";
}

void GameObjectExtend::SetStringTag(SceneObject& object, const OptionalString& tag) {
    static_cast<CustomDataSet*>(TryAddComponent(object, TypeOf<CustomDataSet>()))
        ->SetStringValue(kTagKey, tag);
}

CustomDataSet* GameObjectExtend::GetCustomDataSet(SceneObject& object) {
    CustomDataSet* set = object.GetComponent<CustomDataSet>();
    return Alive(set) ? set : nullptr;
}

CustomData* GameObjectExtend::GetCustomData(SceneObject& object, const OptionalString& key) {
    const CustomDataSet* set = GetCustomDataSet(object);
    return set ? set->GetCustomData(key) : nullptr;
}

void GameObjectExtend::SetCustomData(SceneObject& object, const OptionalString& key, Ref<CustomData> data) {
    static_cast<CustomDataSet*>(TryAddComponent(object, TypeOf<CustomDataSet>()))
        ->SetCustomData(key, std::move(data));
}

void GameObjectExtend::RemoveCustomDataKey(SceneObject& object, const OptionalString& key) {
    if (CustomDataSet* set = GetCustomDataSet(object)) set->RemoveKey(key);
}

RectTransform* ComponentExtend::GetComponent_RectTransform(SceneComponent& component) {
    return component.transform().AsRect();
}

CanvasScaler* ComponentExtend::GetComponent_CanvasScaler(SceneComponent& component) {
    return GameObjectExtend::GetComponent_CanvasScaler(component.sceneObject());
}

CanvasRenderer* ComponentExtend::GetComponent_CanvasRenderer(SceneComponent& component) {
    return GameObjectExtend::GetComponent_CanvasRenderer(component.sceneObject());
}

namespace {

void ShowSprite(Button& button, Ref<Sprite> SpriteState::*sprite) {
    Image* image = dynamic_cast<Image*>(button.targetGraphic.get());
    if (!Alive(image)) return;
    image->SetSprite(button.spriteState ? ((*button.spriteState).*sprite).get() : nullptr);
}

}  // namespace

void ButtonExtend::SetHighlightedState(Button& button) {
    ShowSprite(button, &SpriteState::highlightedSprite);
}

void ButtonExtend::SetPressedState(Button& button) {
    ShowSprite(button, &SpriteState::pressedSprite);
}

void ButtonExtend::SetSelectedState(Button& button) {
    ShowSprite(button, &SpriteState::selectedSprite);
}

void ButtonExtend::SetDisabledState(Button& button) {
    ShowSprite(button, &SpriteState::disabledSprite);
}

}  // namespace corvane
