/*
 * Registers helper functions as extensions of scene objects, components and buttons.
 * DeclareSceneHelpers is the entry; it passes the Api to DeclareGameObjectExtend, which fills
 * three static classes in turn. Nearly all entries bind a function of GameObjectExtend,
 * ComponentExtend or ButtonExtend directly, while two small adapters add forms that take a vector.
 * The adapters and the aliased helpers sit in an unnamed namespace, so they cannot clash with
 * names elsewhere.
 */
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/selectable.h"
#include "script/api.h"
#include "services/api_topics.h"
#include "services/custom_data.h"
#include "services/game_object_extend.h"

namespace corvane {
namespace {

using X = GameObjectExtend;

// Adapter that lets the size be given as one vector: (200, 50) becomes the call
// SetContentSize(object, 200, 50). It is registered under the same name as the function it
// forwards to, so callers see two forms of SetContentSize.
void SetContentSizeOf(SceneObject& object, Vector2 size) {
    X::SetContentSize(object, size.x, size.y);
}

// The vector form of SetPosition. It goes to the transform directly instead of through
// GameObjectExtend, so a change made to X::SetPosition does not reach this form.
void SetPositionTo(SceneObject& object, Vector3 position) {
    object.transform().SetPosition(position);
}

// The object being extended is the first parameter of each adapter, and of both RenameLayerID
// overloads, where it is a pointer.
void DeclareGameObjectExtend(Api& api) {
    // An overloaded function cannot be a template argument by name alone, so Pick selects each
    // RenameLayerID by its parameter types: one takes an optional string, the other an int. C++
    // default arguments are not part of a function's type and are lost when it is passed this way,
    // which is why StopTimer and GetAllComponents state theirs again with Default(false).
    // SetContentSize and SetPosition are each registered twice, first as the vector adapter and
    // then as the GameObjectExtend function. A new overload needs its own entry with the same
    // string.
    api.StaticClass("GameObjectExtend")
        .Extension<X::StopTimer>("StopTimer", Default(false))
        .Extension<X::PauseTimer>("PauseTimer")
        .Extension<X::ResumeTimer>("ResumeTimer")
        .Extension<X::GetParent>("GetParent")
        .Extension<X::GetChildByName>("GetChildByName")
        .Extension<X::GetChildren>("GetChildren")
        .Extension<X::GetAllComponents>("GetAllComponents", Default(false))
        .Extension<X::AddChild>("AddChild")
        .Extension<X::RemoveFromParent>("RemoveFromParent")
        .Extension<X::RemoveFromParentImmediate>("RemoveFromParentImmediate")
        .Extension<X::RemoveChildByName>("RemoveChildByName")
        .Extension<X::RemoveAllChildren>("RemoveAllChildren")
        .Extension<X::RemoveAllChildrenImmediate>("RemoveAllChildrenImmediate")
        .Extension<X::Clone>("Clone")
        .Extension<X::Destroy>("Destroy")
        .Extension<X::DestroyImmediate>("DestroyImmediate")
        .Extension<X::FindGameObject>("FindGameObject")
        .Extension<X::FindGameObjectByPath>("FindGameObjectByPath")
        .Extension<X::FindTransform>("FindTransform")
        .Extension<X::FindTransformByPath>("FindTransformByPath")
        .Extension<X::FindComponentByType>("FindComponentByType")
        .Extension<X::FindComponentByName>("FindComponentByName")
        .Extension<X::TryAddComponent>("TryAddComponent")
        .Extension<X::SetLayer>("SetLayer")
        .Extension<X::SetLayerID>("SetLayerID")
        .Extension<Pick<SceneObject*, const OptionalString&, int>(X::RenameLayerID)>("RenameLayerID")
        .Extension<Pick<SceneObject*, int, int>(X::RenameLayerID)>("RenameLayerID")
        .Extension<X::SetSortingLayerID>("SetSortingLayerID")
        .Extension<X::GetContentSize>("GetContentSize")
        .Extension<X::GetContentRect>("GetContentRect")
        .Extension<SetContentSizeOf>("SetContentSize")
        .Extension<X::SetContentSize>("SetContentSize")
        .Extension<X::SetContentWidth>("SetContentWidth")
        .Extension<X::SetContentHeight>("SetContentHeight")
        .Extension<X::SetAnchoredPositionXY>("SetAnchoredPositionXY")
        .Extension<X::SetAnchoredPositionX>("SetAnchoredPositionX")
        .Extension<X::SetAnchoredPositionY>("SetAnchoredPositionY")
        .Extension<X::SetLocalScale>("SetLocalScale")
        .Extension<X::SetLocalPosition>("SetLocalPosition")
        .Extension<X::SetLocalPositionX>("SetLocalPositionX")
        .Extension<X::SetLocalPositionY>("SetLocalPositionY")
        .Extension<X::SetLocalPositionZ>("SetLocalPositionZ")
        .Extension<X::SetLocalPositionXY>("SetLocalPositionXY")
        .Extension<X::SetLocalPositionXZ>("SetLocalPositionXZ")
        .Extension<X::SetLocalPositionYZ>("SetLocalPositionYZ")
        .Extension<SetPositionTo>("SetPosition")
        .Extension<X::SetPosition>("SetPosition")
        .Extension<X::SetPositionX>("SetPositionX")
        .Extension<X::SetPositionY>("SetPositionY")
        .Extension<X::SetPositionZ>("SetPositionZ")
        .Extension<X::SetPositionXY>("SetPositionXY")
        .Extension<X::SetPositionXZ>("SetPositionXZ")
        .Extension<X::SetPositionYZ>("SetPositionYZ")
        .Extension<X::SetLocalEulerAngleX>("SetLocalEulerAngleX")
        .Extension<X::SetLocalEulerAngleY>("SetLocalEulerAngleY")
        .Extension<X::SetLocalEulerAngleZ>("SetLocalEulerAngleZ")
        .Extension<X::GetComponent_RectTransform>("GetComponent_RectTransform")
        .Extension<X::AddComponent_RectTransform>("AddComponent_RectTransform")
        .Extension<X::GetComponent_CanvasScaler>("GetComponent_CanvasScaler")
        .Extension<X::AddComponent_CanvasScaler>("AddComponent_CanvasScaler")
        .Extension<X::GetComponent_CanvasRenderer>("GetComponent_CanvasRenderer")
        .Extension<X::AddComponent_CanvasRenderer>("AddComponent_CanvasRenderer")
        .Extension<X::GetTag>("GetTag")
        .Extension<X::SetTag>("SetTag")
        .Extension<X::GetStringTag>("GetStringTag")
        .Extension<X::SetStringTag>("SetStringTag")
        .Extension<X::GetCustomDataSet>("GetCustomDataSet")
        .Extension<X::GetCustomData>("GetCustomData")
        .Extension<X::SetCustomData>("SetCustomData")
        .Extension<X::RemoveCustomDataKey>("RemoveCustomDataKey");

    // Three getters share their names with entries of GameObjectExtend but are bound to
    // ComponentExtend's own functions, so a change to one set has to be repeated in the other. The
    // AddComponent forms exist for scene objects alone.
    api.StaticClass("ComponentExtend")
        .Extension<ComponentExtend::GetComponent_RectTransform>("GetComponent_RectTransform")
        .Extension<ComponentExtend::GetComponent_CanvasScaler>("GetComponent_CanvasScaler")
        .Extension<ComponentExtend::GetComponent_CanvasRenderer>("GetComponent_CanvasRenderer");

    // One setter per button state, each bound to a separate function; there is no entry here for
    // the normal state.
    api.StaticClass("ButtonExtend")
        .Extension<ButtonExtend::SetHighlightedState>("SetHighlightedState")
        .Extension<ButtonExtend::SetPressedState>("SetPressedState")
        .Extension<ButtonExtend::SetSelectedState>("SetSelectedState")
        .Extension<ButtonExtend::SetDisabledState>("SetDisabledState");
}

}  // namespace

// The name declared in api_topics.h. A further static class for scene helpers can be added behind
// it without changing the callers.
void DeclareSceneHelpers(Api& api) {
    DeclareGameObjectExtend(api);
}

}  // namespace corvane
