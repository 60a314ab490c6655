#include "services/ui_touch_pass.h"

#include <algorithm>
#include <typeinfo>

#include "base/global.h"
#include "engine/scene/input.h"
#include "engine/ui/event_system.h"

namespace corvane {
namespace {

/// One event on its way through touch passes, and the objects it has reached. Two overlays can each lie
/// below the other in the raycast (a child of one sorted behind the other), and would hand the event back
/// and forth without end; an object gets each event once.
struct Passing {
    const BaseEventData* data;
    const std::type_info* kind;
    std::vector<Ref<SceneObject>> reached;
};

struct Passings {
    std::vector<Passing*> open;
};

/// Joins the passing of this event, or opens it when there is none, for the life of the scope. A handler
/// joins with its own object, which the event has reached already.
class PassingScope {
public:
    template <class Handler, class Data>
    PassingScope(const BaseEventData& data, EventFunction<Handler, Data>, SceneObject* reached) {
        for (Passing* open : Global<Passings>().open) {
            if (open->data == &data && *open->kind == typeid(Handler)) passing_ = open;
        }
        if (!passing_) {
            owned_ = Passing{&data, &typeid(Handler), {}};
            passing_ = &owned_;
            Global<Passings>().open.push_back(passing_);
        }
        if (reached) Reach(reached);
    }
    PassingScope(const PassingScope&) = delete;
    ~PassingScope() {
        if (passing_ != &owned_) return;
        if (Passings* passings = ExistingGlobal<Passings>()) std::erase(passings->open, passing_);
    }

    /// False when the event has reached `target` already.
    bool Reach(SceneObject* target) {
        if (std::ranges::find(passing_->reached, target, &Ref<SceneObject>::get) != passing_->reached.end())
            return false;
        passing_->reached.emplace_back(target);
        return true;
    }

private:
    Passing owned_{};
    Passing* passing_ = nullptr;
};

}  // namespace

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
    if (!Alive(target)) return;
    PassingScope passing(eventData, kind, nullptr);
    if (passing.Reach(target)) ExecuteEvents::Execute(target, eventData, kind);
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
    const PassingScope passing(eventData, ExecuteEvents::pointerDownHandler, &sceneObject());
    ClickGameObject = PassEvent(eventData, ExecuteEvents::pointerDownHandler);
    SceneObject* hit = eventData.hitObject();
    if (Input::GetButtonDown("Submit")) ObjectExecuteEvent(hit, eventData, ExecuteEvents::submitHandler);
    if (ClickGameObject == hit) ClickGameObject = nullptr;
    ObjectExecuteEvent(ClickGameObject, eventData, ExecuteEvents::pointerDownHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnPointerUp(PointerEventData& eventData) {
    const PassingScope passing(eventData, ExecuteEvents::pointerUpHandler, &sceneObject());
    const Ref<SceneObject> target = ClickGameObject;
    if (Alive(target) && target != eventData.hitObject())
        ObjectExecuteEvent(target, eventData, ExecuteEvents::pointerUpHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnPointerClick(PointerEventData& eventData) {
    const PassingScope passing(eventData, ExecuteEvents::pointerClickHandler, &sceneObject());
    const Ref<SceneObject> target = PassEvent(eventData, ExecuteEvents::pointerClickHandler);
    if (target && target == ClickGameObject)
        ObjectExecuteEvent(target, eventData, ExecuteEvents::pointerClickHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnPointerEnter(PointerEventData& eventData) {
    const PassingScope passing(eventData, ExecuteEvents::pointerEnterHandler, &sceneObject());
    PassUnless(eventData.hitObject(), eventData, ExecuteEvents::pointerEnterHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnSelect(BaseEventData& eventData) {
    const PassingScope passing(eventData, ExecuteEvents::selectHandler, &sceneObject());
    PassUnless(eventData.selectedObject(), eventData, ExecuteEvents::selectHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnDeselect(BaseEventData& eventData) {
    const PassingScope passing(eventData, ExecuteEvents::deselectHandler, &sceneObject());
    PassUnless(eventData.selectedObject(), eventData, ExecuteEvents::deselectHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnSubmit(BaseEventData& eventData) {
    const PassingScope passing(eventData, ExecuteEvents::submitHandler, &sceneObject());
    PassUnless(eventData.selectedObject(), eventData, ExecuteEvents::submitHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnMove(AxisEventData& eventData) {
    const PassingScope passing(eventData, ExecuteEvents::moveHandler, &sceneObject());
    PassUnless(eventData.selectedObject(), eventData, ExecuteEvents::moveHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnInitializePotentialDrag(PointerEventData& eventData) {
    const Ref<BasicTouchPass> held = this;
    const PassingScope passing(eventData, ExecuteEvents::initializePotentialDrag, &sceneObject());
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
    const PassingScope passing(eventData, ExecuteEvents::beginDragHandler, &sceneObject());
    if (!Alive(DragGameObject)) return;
    const Ref<SceneObject> target = DragGameObject;
    CurrentDragType =
        std::abs(eventData.delta.x) > std::abs(eventData.delta.y) ? DragType::Horizontal : DragType::Vertical;
    if (PassDragType != DragType::None && (PassDragType == DragType::Both || PassDragType == CurrentDragType))
        ObjectExecuteEvent(target, eventData, ExecuteEvents::beginDragHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnDrag(PointerEventData& eventData) {
    const PassingScope passing(eventData, ExecuteEvents::dragHandler, &sceneObject());
    if (eventData.hitObject() && Alive(DragGameObject))
        ObjectExecuteEvent(Ref<SceneObject>(DragGameObject), eventData, ExecuteEvents::dragHandler);
}

template <int Twin>
void BasicTouchPass<Twin>::OnEndDrag(PointerEventData& eventData) {
    const Ref<BasicTouchPass> held = this;
    const PassingScope passing(eventData, ExecuteEvents::endDragHandler, &sceneObject());
    if (Alive(DragGameObject))
        ObjectExecuteEvent(Ref<SceneObject>(DragGameObject), eventData, ExecuteEvents::endDragHandler);
    DragGameObject = nullptr;
    CurrentDragType = DragType::None;
}

template <int Twin>
void BasicTouchPass<Twin>::OnScroll(PointerEventData& eventData) {
    const PassingScope passing(eventData, ExecuteEvents::scrollHandler, &sceneObject());
    if (!eventData.hitObject()) return;
    PassUnless(eventData.hitObject(), eventData, ExecuteEvents::scrollHandler);
}

template class BasicTouchPass<0>;
template class BasicTouchPass<1>;

}  // namespace corvane
