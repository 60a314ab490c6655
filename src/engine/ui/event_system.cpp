/*
 * Turns a frame's input into calls on handler components. In the Input phase the current system
 * takes the events in order: key presses go to the selection, while pointer events are raycast
 * first and then become enter, exit, press, release, drag or scroll calls. State that lasts
 * between events sits in one PointerEventData per pair of pointer id and button, and button 0's
 * data also tracks hover for the whole pointer. Handlers may destroy objects or disable the system
 * midway, so references are held and state is checked again.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "base/global.h"
#include "engine/graphics/camera.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/input.h"
#include "engine/scene/time.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/raycaster.h"

namespace corvane {
namespace {

using Kind = InputEvent::Kind;

struct EventSystems {
    std::vector<EventSystem*> enabled;
};

/// Front to back: raycasters by priority, then sorting layer and order, then drawing depth, then distance.
bool InFront(const RaycastResult& a, const RaycastResult& b) {
    // Both modules are read without a null check, so a raycaster has to fill in `module` on its
    // hits. Camera depth decides only when both have a camera.
    if (a.module != b.module) {
        const Camera* cameraA = a.module->eventCamera();
        const Camera* cameraB = b.module->eventCamera();
        if (cameraA && cameraB && cameraA->depth != cameraB->depth) return cameraA->depth > cameraB->depth;
        if (a.module->sortOrderPriority() != b.module->sortOrderPriority())
            return a.module->sortOrderPriority() > b.module->sortOrderPriority();
        if (a.module->renderOrderPriority() != b.module->renderOrderPriority())
            return a.module->renderOrderPriority() > b.module->renderOrderPriority();
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depth counts within one canvas, so hits from different modules skip it and go on to
    // distance, nearest first.
    if (a.depth != b.depth && a.module == b.module) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

// Climbs from `a` itself to the first object that `b` counts as a child of; null for separate
// trees.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
    if (!Alive(a) || !Alive(b)) return nullptr;
    for (Transform* up = &a->transform(); up; up = up->parent()) {
        if (b->transform().IsChildOf(*up)) return &up->sceneObject();
    }
    return nullptr;
}

constexpr float kDoubleClickTime = 0.3f;

}  // namespace

bool RaycastResult::isValid() const {
    return Alive(module.get()) && Alive(gameObject);
}

BaseEventData::BaseEventData(EventSystem* system) : eventSystem(system) {}

SceneObject* BaseEventData::selectedObject() const {
    return Alive(eventSystem.get()) ? eventSystem->currentSelectedGameObject() : nullptr;
}

Camera* PointerEventData::enterEventCamera() const {
    const BaseRaycaster* module = pointerCurrentRaycast.module;
    return Alive(module) ? module->eventCamera() : nullptr;
}

Camera* PointerEventData::pressEventCamera() const {
    const BaseRaycaster* module = pointerPressRaycast.module;
    return Alive(module) ? module->eventCamera() : nullptr;
}

EventSystem* EventSystem::current() {
    const auto& enabled = Global<EventSystems>().enabled;
    return enabled.empty() ? nullptr : enabled.back();
}

void EventSystem::OnEnable() {
    Global<EventSystems>().enabled.push_back(this);
    input_ = FrameLoop::On(FrameLoop::Phase::Input).Connect([this] {
        if (current() == this) Process();
    });
    if (!Alive(selected_) && Alive(firstSelectedGameObject)) SetSelectedGameObject(firstSelectedGameObject);
}

void EventSystem::OnDisable() {
    input_.Disconnect();
    std::erase(Global<EventSystems>().enabled, this);
    // Walks a copy, because exit handlers can run code that changes pointers_; a null target sends
    // exit to whatever is still hovered.
    for (auto& [key, pointer] : std::map(pointers_)) HandleEnterExit(*pointer.data, nullptr);
    pointers_.clear();
}

// Pointer data holds a reference back to this system, so clearing the map also breaks that cycle.
void EventSystem::ReleaseResources() {
    pointers_.clear();
    hits_.clear();
    selected_ = nullptr;
}

SceneObject* EventSystem::currentSelectedGameObject() const {
    return Alive(selected_) ? selected_.get() : nullptr;
}

// Does nothing if the selection would stay the same, which includes passing null while the
// selected object is dead.
void EventSystem::SetSelectedGameObject(SceneObject* selected, BaseEventData* eventData) {
    if (selecting_) throw Error("the selection cannot change while it is changing");
    if (Alive(selected) ? selected == selected_.get() : !Alive(selected_)) return;
    selecting_ = true;
    const Ref<BaseEventData> fallback = eventData ? nullptr : New<BaseEventData>(this);
    BaseEventData& data = eventData ? *eventData : *fallback;
    // Swapped before the calls, so a deselect handler that asks for the selection already gets the
    // new object.
    const Ref<SceneObject> old = std::exchange(selected_, Alive(selected) ? selected : nullptr);
    ExecuteEvents::Execute(old, data, ExecuteEvents::deselectHandler);
    ExecuteEvents::Execute(selected_, data, ExecuteEvents::selectHandler);
    // Execute logs a handler's failure instead of passing it on; otherwise an exception would skip
    // this line and later changes would be refused.
    selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    const std::vector<BaseRaycaster*> raycasters = BaseRaycaster::all();
    for (BaseRaycaster* raycaster : raycasters) {
        if (raycaster->isActiveAndEnabled()) raycaster->Raycast(eventData, results);
    }
    // Numbered across all raycasters before sorting, so InFront can settle a full tie by which hit
    // was added first.
    for (size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int>(i);
    std::ranges::stable_sort(results, InFront);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& [key, pointer] : pointers_) {
        if (key.first == pointerId && Alive(pointer.data->pointerEnter)) return true;
    }
    return false;
}

void EventSystem::Process() {
    // Copied: a handler may feed more input, which waits for the next frame.
    const std::vector<InputEvent> events = Input::events();
    const Ref<EventSystem> held = this;
    for (const InputEvent& event : events) {
        if (!isActiveAndEnabled()) return;
        if (event.kind == Kind::KeyDown) {
            ProcessKey(event);
        } else if (event.kind != Kind::KeyUp) {
            ProcessPointer(event);
        }
    }
    if (Alive(selected_)) {
        const Ref<BaseEventData> data = New<BaseEventData>(this);
        ExecuteEvents::Execute(selected_, *data, ExecuteEvents::updateSelectedHandler);
    }
}

// An entry without data is new. Its position starts at the event's, so the first delta is zero: a
// finger landing at (200, 300) does not seem to have jumped there from (0, 0).
EventSystem::Pointer& EventSystem::PointerFor(int id, int button, Vector2 position) {
    Pointer& pointer = pointers_[{id, button}];
    if (!pointer.data) {
        pointer.data = New<PointerEventData>(this);
        pointer.data->pointerId = id;
        pointer.data->button = static_cast<PointerEventData::InputButton>(button);
        pointer.data->position = position;
    }
    return pointer;
}

void EventSystem::Raycast(PointerEventData& data, Vector2 position) {
    data.Reset();
    // Must come before the position is overwritten: going from (10, 10) to (13, 14) gives (3, 4).
    data.delta = position - data.position;
    data.position = position;
    RaycastAll(data, hits_);
    data.pointerCurrentRaycast = hits_.empty() ? RaycastResult() : hits_.front();
    hits_.clear();
}

void EventSystem::ProcessPointer(const InputEvent& event) {
    const bool mouse = event.pointer == InputEvent::kMouse;
    const int button = mouse ? std::clamp(event.button, 0, 2) : 0;
    const std::pair key(event.pointer, button);
    // Held, and the pointer looked up again after each handler: a handler may disable this system, which
    // lets go of its pointers.
    const Ref<PointerEventData> primary = PointerFor(event.pointer, 0, event.position).data;
    const Ref<PointerEventData> data = PointerFor(event.pointer, button, event.position).data;
    const auto still = [&]() -> Pointer* {
        const auto found = pointers_.find(key);
        return isActiveAndEnabled() && found != pointers_.end() ? &found->second : nullptr;
    };
    // The wheel turns where the mouse is; a window may not say where that is.
    const Vector2 position = mouse && event.kind == Kind::Scroll ? primary->position : event.position;
    // One pointer's buttons share its place; the first button tracks what it is over.
    for (int other = 0; mouse && other < 3; ++other) {
        // A move is raycast for one button's data only, so the others get their delta here;
        // without it a drag with another button would see no movement. Buttons not used yet get no
        // entry.
        if (other != button && pointers_.contains({event.pointer, other})) {
            PointerEventData& each = *pointers_[{event.pointer, other}].data;
            each.delta = position - each.position;
            each.position = position;
        }
    }
    Raycast(*data, position);
    if (primary != data) {
        primary->position = position;
        primary->pointerCurrentRaycast = data->pointerCurrentRaycast;
    }
    switch (event.kind) {
        case Kind::PointerDown:
            HandleEnterExit(*primary, data->hitObject());
            if (Pointer* pointer = still()) Press(*pointer);
            break;
        case Kind::PointerUp:
            if (Pointer* pointer = still()) Release(*pointer);
            if (!isActiveAndEnabled()) return;
            // A mouse is still somewhere after release, but a lifted finger is not: its hovered
            // objects get exit and its entry goes, so a later touch with that id starts afresh.
            if (mouse) {
                HandleEnterExit(*primary, data->hitObject());
            } else {
                HandleEnterExit(*primary, nullptr);
                pointers_.erase({event.pointer, 0});
            }
            break;
        case Kind::PointerMove:
            HandleEnterExit(*primary, data->hitObject());
            for (int each = 0; each < 3; ++each) {
                if (!isActiveAndEnabled()) return;
                const auto found = pointers_.find({event.pointer, each});
                if (found == pointers_.end() || !found->second.pressed) continue;
                // Drag works through a plain reference to this data, and a handler that disables
                // the system clears pointers_ under it.
                const Ref<PointerEventData> held = found->second.data;
                Drag(found->second);
            }
            break;
        case Kind::Scroll:
            data->scrollDelta = event.scroll;
            ExecuteEvents::ExecuteHierarchy(data->hitObject(), *data, ExecuteEvents::scrollHandler);
            data->scrollDelta = {};
            break;
        default: break;
    }
}

void EventSystem::Press(Pointer& pointer) {
    const Ref<PointerEventData> held = pointer.data;
    PointerEventData& data = *held;
    pointer.pressed = true;
    SceneObject* over = data.hitObject();
    const Ref<SceneObject> overHeld = over;
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    // A press elsewhere than on the selection, or on nothing that can be selected, ends the selection.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != currentSelectedGameObject())
        SetSelectedGameObject(nullptr, &data);

    // The nearest down handler becomes the pressed object; failing that, the nearest click
    // handler. If a child handles only down and its parent only click, the child is pressed and
    // Release, finding the parent as click handler, sends no click.
    SceneObject* pressed = ExecuteEvents::ExecuteHierarchy(over, data, ExecuteEvents::pointerDownHandler);
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

    const float now = Time::unscaledTime();
    // Presses on one object at 1.0, 1.2 and 1.6, released in between, count 1, 2 and 1, since the
    // last gap of 0.4 is not below 0.3. Release sets lastPress, which is null after a drag that
    // took over the press.
    if (pressed && pressed == data.lastPress.get() && now - data.clickTime < kDoubleClickTime) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    // Sent before any movement, so the handler can clear useDragThreshold and have the drag begin
    // on the first move.
    if (data.pointerDrag)
        ExecuteEvents::Execute(data.pointerDrag, data, ExecuteEvents::initializePotentialDrag);
}

void EventSystem::Release(Pointer& pointer) {
    const Ref<PointerEventData> held = pointer.data;
    PointerEventData& data = *held;
    if (!pointer.pressed) return;
    pointer.pressed = false;
    SceneObject* over = data.hitObject();
    const Ref<SceneObject> overHeld = over;
    const Ref<SceneObject> pressed = data.pointerPress;

    ExecuteEvents::Execute(pressed, data, ExecuteEvents::pointerUpHandler);
    SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // A click needs the release to be over the handler that was pressed. A drag by the pressed
    // object itself leaves the click allowed, so letting go over it clicks instead of dropping.
    if (Alive(pressed) && pressed == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute(pressed, data, ExecuteEvents::pointerClickHandler);
    } else if (Alive(data.pointerDrag) && data.dragging) {
        ExecuteEvents::ExecuteHierarchy(over, data, ExecuteEvents::dropHandler);
    }
    data.eligibleForClick = false;
    data.lastPress = pressed;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    // Comes after the drop, so drop handlers still find pointerDrag and dragging set.
    if (Alive(data.pointerDrag) && data.dragging)
        ExecuteEvents::Execute(data.pointerDrag, data, ExecuteEvents::endDragHandler);
    data.dragging = false;
    data.pointerDrag = nullptr;
}

void EventSystem::Drag(Pointer& pointer) {
    PointerEventData& data = *pointer.data;
    if (!Alive(data.pointerDrag)) return;
    if (!data.dragging) {
        const Vector2 moved = data.pressPosition - data.position;
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squares of the distance from the press. With a threshold of 10, (6, 7) gives 85
        // and waits, while (6, 8) gives 100 and begins the drag.
        if (data.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
        ExecuteEvents::Execute(data.pointerDrag, data, ExecuteEvents::beginDragHandler);
        data.dragging = true;
    }
    if (!data.dragging || !data.IsPointerMoving()) return;
    // Once dragging, the press no longer ends in a click.
    if (data.pointerPress != data.pointerDrag) {
        // The pressed object gets its up now, because clearing pointerPress leaves Release nobody
        // to send it to.
        ExecuteEvents::Execute(data.pointerPress, data, ExecuteEvents::pointerUpHandler);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute(data.pointerDrag, data, ExecuteEvents::dragHandler);
}

// Sends the exits and enters between the last entered object and this one, parents included. Going
// from child A of a panel to its child B, A gets exit and B gets enter; the panel, as common root,
// gets neither.
void EventSystem::HandleEnterExit(PointerEventData& data, SceneObject* entered) {
    const Ref<SceneObject> target = Alive(entered) ? entered : nullptr;
    // With no target, or with the old object dead, exits go by the stored list instead of climbing
    // from the old object.
    if (!target || !Alive(data.pointerEnter)) {
        const std::vector<Ref<SceneObject>> hovered = std::exchange(data.hovered, {});
        for (const auto& object : hovered)
            ExecuteEvents::Execute(object, data, ExecuteEvents::pointerExitHandler);
        if (!target) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter == target) return;
    const Ref<SceneObject> common = CommonRoot(data.pointerEnter, target);
    if (Alive(data.pointerEnter)) {
        for (Transform* up = &data.pointerEnter->transform(); up; up = up->parent()) {
            if (common && &common->transform() == up) break;
            const Ref<SceneObject> left = &up->sceneObject();
            ExecuteEvents::Execute(left, data, ExecuteEvents::pointerExitHandler);
            std::erase(data.hovered, left);
            if (!Alive(left)) break;
        }
    }
    data.pointerEnter = target;
    // If the target is itself the common root, the loop does not run. Objects are listed as
    // hovered even without an enter handler.
    for (Transform* up = &target->transform(); up && &up->sceneObject() != common.get(); up = up->parent()) {
        const Ref<SceneObject> reached = &up->sceneObject();
        ExecuteEvents::Execute(reached, data, ExecuteEvents::pointerEnterHandler);
        data.hovered.push_back(reached);
        if (!Alive(reached)) break;
    }
}

void EventSystem::ProcessKey(const InputEvent& event) {
    if (!sendNavigationEvents) return;
    static const std::pair<const char*, MoveDirection> kMoves[] = {{"left", MoveDirection::Left},
                                                                   {"up", MoveDirection::Up},
                                                                   {"right", MoveDirection::Right},
                                                                   {"down", MoveDirection::Down}};
    for (const auto& [key, direction] : kMoves) {
        if (event.key != key) continue;
        const Ref<AxisEventData> data = New<AxisEventData>(this);
        data->moveDir = direction;
        // Indexed by the value of MoveDirection, so the order has to stay left, up, right, down;
        // None would be out of range but is not in kMoves.
        const Vector2 vectors[] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
        data->moveVector = vectors[static_cast<int>(direction)];
        ExecuteEvents::Execute(selected_, *data, ExecuteEvents::moveHandler);
        return;
    }
    const Ref<BaseEventData> data = New<BaseEventData>(this);
    if (event.key == "return" || event.key == "enter" || event.key == "space") {
        ExecuteEvents::Execute(selected_, *data, ExecuteEvents::submitHandler);
    } else if (event.key == "escape") {
        ExecuteEvents::Execute(selected_, *data, ExecuteEvents::cancelHandler);
    }
}

}  // namespace corvane
