#pragma once

#include "base/math.h"
#include "engine/scene/scene_object.h"

namespace corvane {

class BaseRaycaster;
class Camera;
class EventSystem;

/// One object under a pointer, as a raycaster saw it.
struct RaycastResult {
    Ref<SceneObject> gameObject;
    /// Held, like everything in event data: scripts may keep the data past the raycaster's end.
    Ref<BaseRaycaster> module;
    float distance = 0;
    int index = 0;  ///< In the raycast's list.
    int depth = 0;  ///< Drawing order within its canvas; later is in front.
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition{};
    Vector2 screenPosition{};

    bool isValid() const;
    void Clear() { *this = {}; }
};

/// What every event carries. Handlers may mark it used.
///
/// Scripts may keep event data for as long as they like, so what it points to is held, and a destroyed
/// event system or raycaster answers as none.
class BaseEventData : public Object {
public:
    explicit BaseEventData(EventSystem* system = nullptr);

    void Use() { used = true; }
    void Reset() { used = false; }
    SceneObject* selectedObject() const;

    Ref<EventSystem> eventSystem;
    bool used = false;
};

/// The state of one pointer (the mouse or a finger) between its events.
class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    using BaseEventData::BaseEventData;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    bool IsScrolling() const { return scrollDelta.x != 0 || scrollDelta.y != 0; }
    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;
    SceneObject* hitObject() const {
        return Alive(pointerCurrentRaycast.gameObject) ? pointerCurrentRaycast.gameObject.get() : nullptr;
    }

    Ref<SceneObject> pointerEnter;
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> lastPress;
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<SceneObject>> hovered;
    bool eligibleForClick = false;
    int pointerId = -1;
    Vector2 position{};
    Vector2 delta{};
    Vector2 pressPosition{};
    float clickTime = 0;
    int clickCount = 0;
    Vector2 scrollDelta{};
    bool useDragThreshold = true;
    bool dragging = false;
    InputButton button = InputButton::Left;
};

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

/// A move of the selection by keyboard or gamepad.
class AxisEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    Vector2 moveVector{};
    MoveDirection moveDir = MoveDirection::None;
};

}  // namespace corvane
