#pragma once

// The kinds of interface event, one handler interface each, and their delivery. A component handles a kind
// by implementing its interface; only components that are active and enabled receive events.

#include "engine/ui/event_data.h"

namespace corvane {

#define CORVANE_EVENT_HANDLER(Interface, Method, Data) \
    class Interface {                                  \
    public:                                            \
        virtual void Method(Data& eventData) = 0;      \
                                                       \
    protected:                                         \
        ~Interface() = default;                        \
    };

CORVANE_EVENT_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData)
CORVANE_EVENT_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData)
CORVANE_EVENT_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData)
CORVANE_EVENT_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData)
CORVANE_EVENT_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData)
CORVANE_EVENT_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
CORVANE_EVENT_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData)
CORVANE_EVENT_HANDLER(IDragHandler, OnDrag, PointerEventData)
CORVANE_EVENT_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData)
CORVANE_EVENT_HANDLER(IDropHandler, OnDrop, PointerEventData)
CORVANE_EVENT_HANDLER(IScrollHandler, OnScroll, PointerEventData)
CORVANE_EVENT_HANDLER(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData)
CORVANE_EVENT_HANDLER(ISelectHandler, OnSelect, BaseEventData)
CORVANE_EVENT_HANDLER(IDeselectHandler, OnDeselect, BaseEventData)
CORVANE_EVENT_HANDLER(IMoveHandler, OnMove, AxisEventData)
CORVANE_EVENT_HANDLER(ISubmitHandler, OnSubmit, BaseEventData)
CORVANE_EVENT_HANDLER(ICancelHandler, OnCancel, BaseEventData)

#undef CORVANE_EVENT_HANDLER

/// An event kind: its handler interface and the handler's method.
template <class Handler, class Data>
using EventFunction = void (Handler::*)(Data&);

namespace ExecuteEvents {

inline constexpr auto pointerEnterHandler = &IPointerEnterHandler::OnPointerEnter;
inline constexpr auto pointerExitHandler = &IPointerExitHandler::OnPointerExit;
inline constexpr auto pointerDownHandler = &IPointerDownHandler::OnPointerDown;
inline constexpr auto pointerUpHandler = &IPointerUpHandler::OnPointerUp;
inline constexpr auto pointerClickHandler = &IPointerClickHandler::OnPointerClick;
inline constexpr auto initializePotentialDrag = &IInitializePotentialDragHandler::OnInitializePotentialDrag;
inline constexpr auto beginDragHandler = &IBeginDragHandler::OnBeginDrag;
inline constexpr auto dragHandler = &IDragHandler::OnDrag;
inline constexpr auto endDragHandler = &IEndDragHandler::OnEndDrag;
inline constexpr auto dropHandler = &IDropHandler::OnDrop;
inline constexpr auto scrollHandler = &IScrollHandler::OnScroll;
inline constexpr auto updateSelectedHandler = &IUpdateSelectedHandler::OnUpdateSelected;
inline constexpr auto selectHandler = &ISelectHandler::OnSelect;
inline constexpr auto deselectHandler = &IDeselectHandler::OnDeselect;
inline constexpr auto moveHandler = &IMoveHandler::OnMove;
inline constexpr auto submitHandler = &ISubmitHandler::OnSubmit;
inline constexpr auto cancelHandler = &ICancelHandler::OnCancel;

/// Whether the object itself has a handler of that kind that would receive events.
template <class Handler>
bool CanHandle(const SceneObject* target) {
    if (!Alive(target)) return false;
    for (const auto& component : target->components()) {
        if (dynamic_cast<Handler*>(component.get()) && component->isActiveAndEnabled()) return true;
    }
    return false;
}

/// The nearest object, from `root` up through its parents, that handles that kind; null if none does.
template <class Handler>
SceneObject* GetEventHandler(SceneObject* root) {
    for (SceneObject* object = Alive(root) ? root : nullptr; object;) {
        if (CanHandle<Handler>(object)) return object;
        const Transform* parent = object->transform().parent();
        object = parent ? &parent->sceneObject() : nullptr;
    }
    return nullptr;
}

/// Delivers the event to the handlers on `target` itself. A handler may destroy anything, the target
/// included; a failing handler is logged and the others still run. Says whether any handler ran.
template <class Handler, class Data, class Given>
bool Execute(SceneObject* target, Given& eventData, EventFunction<Handler, Data> function) {
    if (!Alive(target)) return false;
    const Ref<SceneObject> held = target;
    const std::vector<Ref<SceneComponent>> components = target->components();
    bool handled = false;
    for (const auto& component : components) {
        Handler* handler = dynamic_cast<Handler*>(component.get());
        if (!handler || !component->isActiveAndEnabled()) continue;
        handled = true;
        LogFailure([&] { (handler->*function)(static_cast<Data&>(eventData)); });
    }
    return handled;
}

/// Delivers the event to the nearest handler from `root` upwards, and gives the object that got it.
template <class Handler, class Data, class Given>
SceneObject* ExecuteHierarchy(SceneObject* root, Given& eventData, EventFunction<Handler, Data> function) {
    SceneObject* target = GetEventHandler<Handler>(root);
    return Execute(target, eventData, function) ? target : nullptr;
}

}  // namespace ExecuteEvents
}  // namespace corvane
