#pragma once

#include "base/text.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "script/lua_refs.h"

namespace corvane {

class Button;
class CanvasRenderer;
class CanvasScaler;
class CustomData;
class CustomDataSet;

/// Helpers that scripts call as methods of a scene object. Missing names, components and layers give null,
/// an empty value or no effect; only `AddChild` logs.
class GameObjectExtend {
public:
    // The object's timer. Nothing happens when it has none.
    static void StopTimer(SceneObject& object, bool cleanup);
    static void PauseTimer(SceneObject& object);
    static void ResumeTimer(SceneObject& object);

    // Hierarchy. "Destroy" waits for the end of the frame; "Immediate" does not.
    static SceneObject* GetParent(SceneObject& object);
    /// By name or path of names below the object.
    static SceneObject* GetChildByName(SceneObject& object, const OptionalString& name);
    /// A new array of the direct children.
    static LuaTableRef GetChildren(SceneObject& object);
    /// A new array of the components of that type on the object and below.
    static LuaTableRef GetAllComponents(SceneObject& object, const TypeInfo& type,
                                        bool includeInactive = false);
    /// Keeps the child's local position, rotation and scale.
    static void AddChild(SceneObject& object, SceneObject* child);
    static void RemoveFromParent(SceneObject& object) { object.Destroy(); }
    static void RemoveFromParentImmediate(SceneObject& object) { object.DestroyImmediate(); }
    static void RemoveChildByName(SceneObject& object, const OptionalString& name);
    static void RemoveAllChildren(SceneObject& object);
    static void RemoveAllChildrenImmediate(SceneObject& object);
    static Ref<SceneObject> Clone(SceneObject& object);
    static void Destroy(SceneObject& object) { object.Destroy(); }
    static void DestroyImmediate(SceneObject* object);

    // Finding, with the search of `UI.FindTransform` or by path.
    static SceneObject* FindGameObject(SceneObject& object, const OptionalString& sonName);
    static SceneObject* FindGameObjectByPath(SceneObject& object, const OptionalString& sonNamePath);
    static Transform* FindTransform(SceneObject& object, const OptionalString& sonName);
    static Transform* FindTransformByPath(SceneObject& object, const OptionalString& sonNamePath);
    static SceneComponent* FindComponentByType(SceneObject& object, const TypeInfo& comType,
                                               const OptionalString& sonName = std::nullopt);
    static SceneComponent* FindComponentByName(SceneObject& object, const std::string& comName,
                                               const OptionalString& sonName = std::nullopt);
    static SceneComponent* TryAddComponent(SceneObject& object, const TypeInfo& comType);

    // Layers, for the object and all its descendants.
    static void SetLayer(SceneObject& object, const std::string& layerName);
    static void SetLayerID(SceneObject& object, int layerID);
    /// Moves those on the old layer only.
    static void RenameLayerID(SceneObject* object, const OptionalString& oldLayerName, int newLayerID);
    static void RenameLayerID(SceneObject* object, int oldLayerID, int newLayerID);
    /// Every canvas and renderer of the object and below, inactive ones included.
    static void SetSortingLayerID(SceneObject& object, int sortingLayerID);

    // Interface size and placement; nothing, or zero, without a rect transform.
    static Vector2 GetContentSize(SceneObject& object);
    static Rect GetContentRect(SceneObject& object);
    /// Resizes around the pivot, keeping the anchors.
    static void SetContentSize(SceneObject& object, float width, float height);
    static void SetContentWidth(SceneObject& object, float width);
    static void SetContentHeight(SceneObject& object, float height);
    static void SetAnchoredPositionXY(SceneObject& object, float x, float y);
    static void SetAnchoredPositionX(SceneObject& object, float x);
    static void SetAnchoredPositionY(SceneObject& object, float y);

    // Transform setters; each keeps the components it does not name.
    static void SetLocalScale(SceneObject& object, float scale);
    static void SetLocalPosition(SceneObject& object, float x, float y, float z);
    static void SetLocalPositionX(SceneObject& object, float x);
    static void SetLocalPositionY(SceneObject& object, float y);
    static void SetLocalPositionZ(SceneObject& object, float z);
    static void SetLocalPositionXY(SceneObject& object, float x, float y);
    static void SetLocalPositionXZ(SceneObject& object, float x, float z);
    static void SetLocalPositionYZ(SceneObject& object, float y, float z);
    static void SetPosition(SceneObject& object, float x, float y, float z);
    static void SetPositionX(SceneObject& object, float x);
    static void SetPositionY(SceneObject& object, float y);
    static void SetPositionZ(SceneObject& object, float z);
    static void SetPositionXY(SceneObject& object, float x, float y);
    static void SetPositionXZ(SceneObject& object, float x, float z);
    static void SetPositionYZ(SceneObject& object, float y, float z);
    static void SetLocalEulerAngleX(SceneObject& object, float x);
    static void SetLocalEulerAngleY(SceneObject& object, float y);
    static void SetLocalEulerAngleZ(SceneObject& object, float z);

    static RectTransform* GetComponent_RectTransform(SceneObject& object);
    static RectTransform* AddComponent_RectTransform(SceneObject& object);
    static CanvasScaler* GetComponent_CanvasScaler(SceneObject& object);
    static CanvasScaler* AddComponent_CanvasScaler(SceneObject& object);
    static CanvasRenderer* GetComponent_CanvasRenderer(SceneObject& object);
    static CanvasRenderer* AddComponent_CanvasRenderer(SceneObject& object);

    // The "Tag" entry of the object's data, as a number or as a text; the two share one slot.
    /// Rounded half to even; beyond 32 bits it saturates.
    static int GetTag(SceneObject& object);
    static void SetTag(SceneObject& object, int tag);
    static OptionalString GetStringTag(SceneObject& object);
    static void SetStringTag(SceneObject& object, const OptionalString& tag);
    static CustomDataSet* GetCustomDataSet(SceneObject& object);
    static CustomData* GetCustomData(SceneObject& object, const OptionalString& key);
    static void SetCustomData(SceneObject& object, const OptionalString& key, Ref<CustomData> data);
    static void RemoveCustomDataKey(SceneObject& object, const OptionalString& key);
};

/// Helpers that scripts call as methods of any component.
class ComponentExtend {
public:
    static RectTransform* GetComponent_RectTransform(SceneComponent& component);
    static CanvasScaler* GetComponent_CanvasScaler(SceneComponent& component);
    static CanvasRenderer* GetComponent_CanvasRenderer(SceneComponent& component);
};

/// Shows a button's state sprites on its target image, without changing the button's own state. Nothing
/// happens when the button has no target image.
class ButtonExtend {
public:
    static void SetHighlightedState(Button& button);
    static void SetPressedState(Button& button);
    static void SetSelectedState(Button& button);
    static void SetDisabledState(Button& button);
};

}  // namespace corvane
