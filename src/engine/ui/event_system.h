#pragma once

#include <map>
#include <vector>

#include "base/signal.h"
#include "engine/ui/event_data.h"

namespace corvane {

struct InputEvent;

/// Turns the frame's input into interface events: pointers from the mouse and fingers, and moves, submits
/// and cancels of the selection from the keyboard. It also keeps the selection. The one enabled last is the
/// current one; only it handles input, right after the frame's input is known.
class EventSystem : public SceneComponent {
public:
    static EventSystem* current();

    SceneObject* currentSelectedGameObject() const;
    /// Deselects the old object and selects the new one; a change made from their handlers is refused.
    void SetSelectedGameObject(SceneObject* selected, BaseEventData* eventData = nullptr);
    bool alreadySelecting() const { return selecting_; }

    /// Every hit under the pointer, front to back.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    /// Whether the pointer (the mouse by default) is over an interface object.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    Ref<SceneObject> firstSelectedGameObject;
    bool sendNavigationEvents = true;
    /// How far, in pixels, a pointer moves before a drag begins.
    int pixelDragThreshold = 10;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void ReleaseResources() override;

private:
    void Process();
    void ProcessPointer(const InputEvent& event);
    void ProcessKey(const InputEvent& event);
    struct Pointer {
        Ref<PointerEventData> data;
        bool pressed = false;
    };

    Pointer& PointerFor(int id, int button, Vector2 position);
    void Raycast(PointerEventData& pointer, Vector2 position);
    void Press(Pointer& pointer);
    void Release(Pointer& pointer);
    void Drag(Pointer& pointer);
    void HandleEnterExit(PointerEventData& pointer, SceneObject* entered);

    Ref<SceneObject> selected_;
    bool selecting_ = false;
    std::map<std::pair<int, int>, Pointer> pointers_;
    std::vector<RaycastResult> hits_;
    Connection input_;
};

}  // namespace corvane
