#include "services/ui_touch_pass.h"

#include <algorithm>

#include "engine/scene/input.h"
#include "engine/ui/event_system.h"

namespace corvane {

template <int Twin>
template <class Handler, class Data>
SceneObject* BasicTouchPass<Twin>::PassEvent(BaseEventData& eventData, EventFunction<Handler, Data>) {
    const auto* pointer = dynamic_cast<const PointerEventData*>(&eventData);
    // Data made without a system raycasts through the current one; data whose system is gone, through none.
    EventSystem* system = eventData.eventSystem ? eventData.eventSystem.get() : EventSystem::current();
    if (!pointer || !Alive(system)) return nullptr;
    system->RaycastAll(*pointer, result);

    SceneObject* found = nullptr;
    const auto own = std::ranges::find(result, &sceneObject(),
                                       [](const RaycastResult& hit) { return hit.gameObject.get(); });
    if (own != result.end()) {
        const auto below = std::find_if(own + 1, result.end(),
                                        [](const RaycastResult& hit) { return Alive(hit.gameObject); });
        if (below != result.end()) {
            SceneObject* handler = ExecuteEvents::GetEventHandler<Handler>(below->gameObject);
            if (handler != &sceneObject()) found = handler;
        }
    }
    result.clear();
    return found;
}

template <int Twin>
template <class Handler, class Data, class Given>
void BasicTouchPass<Twin>::ObjectExecuteEvent(SceneObject* target, Given& eventData,
                                              EventFunction<Handler, Data> kind) {
    if (Alive(target)) ExecuteEvents::Execute(target, eventData, kind);
}

template <int Twin>
template <class Handler, class Data, class Given>
void BasicTouchPass<Twin>::PassUnless(SceneObject* except, Given& eventData,
                                      EventFunction<Handler, Data> kind) {
    const Ref<SceneObject> target = PassEvent(eventData, kind);
    if (target && target != except) ObjectExecuteEvent(target, eventData, kind);
}

template <int Twin>
void BasicTouchPass<Twin>::OnPointerDown(PointerEventData& eventData) {
    const Ref<BasicTouchPass> held = this;
    ClickGameObject = PassEvent(eventData, ExecuteEvents::pointerDownHandler);
    SceneObject* hit = eventData.hitObject();
    if (Input::GetButtonDown("Submit")) ObjectExecuteEvent(hit, eventData, ExecuteEvents::submitHandler);
    if (ClickGameObject == hit) ClickGameObject = nullptr;
    ObjectExecuteEvent(ClickGameObject, eventData, ExecuteEvents::pointerDownHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnPointerUp(PointerEventData& eventData) {
    const Ref<SceneObject> target = ClickGameObject;
    if (Alive(target) && target != eventData.hitObject())
        ObjectExecuteEvent(target, eventData, ExecuteEvents::pointerUpHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnPointerClick(PointerEventData& eventData) {
    const Ref<SceneObject> target = PassEvent(eventData, ExecuteEvents::pointerClickHandler);
    if (target && target == ClickGameObject)
        ObjectExecuteEvent(target, eventData, ExecuteEvents::pointerClickHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnPointerEnter(PointerEventData& eventData) {
    PassUnless(eventData.hitObject(), eventData, ExecuteEvents::pointerEnterHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnSelect(BaseEventData& eventData) {
    PassUnless(eventData.selectedObject(), eventData, ExecuteEvents::selectHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnDeselect(BaseEventData& eventData) {
    PassUnless(eventData.selectedObject(), eventData, ExecuteEvents::deselectHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnSubmit(BaseEventData& eventData) {
    PassUnless(eventData.selectedObject(), eventData, ExecuteEvents::submitHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnMove(AxisEventData& eventData) {
    PassUnless(eventData.selectedObject(), eventData, ExecuteEvents::moveHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnInitializePotentialDrag(PointerEventData& eventData) {
    const Ref<BasicTouchPass> held = this;
    DragGameObject = PassEvent(eventData, ExecuteEvents::initializePotentialDrag);
    if (DragGameObject && DragGameObject != eventData.hitObject()) {
        ObjectExecuteEvent(Ref<SceneObject>(DragGameObject), eventData,
                           ExecuteEvents::initializePotentialDrag);
    } else {
        DragGameObject = nullptr;
    }
}

template <int Twin>
void BasicTouchPass<Twin>::OnBeginDrag(PointerEventData& eventData) {
    if (!Alive(DragGameObject)) return;
    const Ref<SceneObject> target = DragGameObject;
    CurrentDragType =
        std::abs(eventData.delta.x) > std::abs(eventData.delta.y) ? DragType::Horizontal : DragType::Vertical;
    if (PassDragType != DragType::None && (PassDragType == DragType::Both || PassDragType == CurrentDragType))
        ObjectExecuteEvent(target, eventData, ExecuteEvents::beginDragHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnDrag(PointerEventData& eventData) {
    if (eventData.hitObject() && Alive(DragGameObject))
        ObjectExecuteEvent(Ref<SceneObject>(DragGameObject), eventData, ExecuteEvents::dragHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnEndDrag(PointerEventData& eventData) {
    const Ref<BasicTouchPass> held = this;
    if (Alive(DragGameObject))
        ObjectExecuteEvent(Ref<SceneObject>(DragGameObject), eventData, ExecuteEvents::endDragHandler);
    DragGameObject = nullptr;
    CurrentDragType = DragType::None;
}

template <int Twin>
void BasicTouchPass<Twin>::OnScroll(PointerEventData& eventData) {
    if (!eventData.hitObject()) return;
    PassUnless(eventData.hitObject(), eventData, ExecuteEvents::scrollHandler);
}

template class BasicTouchPass<0>;
template class BasicTouchPass<1>;

}  // namespace corvane
