/*
 * Lets listeners be attached to single kinds of interface event on an object without a handler
 * class for each. The event system finds EventTrigger through the handler interfaces it
 * implements; each override names its kind and passes the data to Raise, which invokes the entries
 * of that kind in list order. Raise works on a copy of the list, so an entry added or removed by a
 * listener counts from the next event.
 */
#pragma once

#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"

namespace corvane {

// One value for each handler interface EventTrigger implements. A new kind needs a value here, a
// base interface and an override that calls Raise.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

// Listeners get the base type whatever the kind: those for moves have to cast to AxisEventData,
// and those for pointers, drags and scrolling to PointerEventData, before reading more than the
// common fields.
class TriggerEvent : public UiEvent<BaseEventData*> {};

/// One kind of event and what it calls.
class EventTriggerEntry : public Object {
public:
    EventTriggerType eventID = EventTriggerType::PointerClick;
    // Made with the entry, so AddListener can use it at once; Raise passes over an entry whose
    // callback has been set to null.
    Ref<TriggerEvent> callback = New<TriggerEvent>();
};

/// Hands every kind of interface event that reaches its object to the listeners of its entries for that kind.
/// Being a handler of every kind, it also catches events that would otherwise go to a parent.
class EventTrigger : public SceneComponent,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
public:
    /// Adds an entry for that kind with one listener.
    void AddListener(EventTriggerType kind, TriggerEvent::Listener listener);

    std::vector<Ref<EventTriggerEntry>> triggers;

    void OnPointerEnter(PointerEventData& data) override { Raise(EventTriggerType::PointerEnter, data); }
    void OnPointerExit(PointerEventData& data) override { Raise(EventTriggerType::PointerExit, data); }
    void OnPointerDown(PointerEventData& data) override { Raise(EventTriggerType::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Raise(EventTriggerType::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Raise(EventTriggerType::PointerClick, data); }
    void OnInitializePotentialDrag(PointerEventData& data) override {
        Raise(EventTriggerType::InitializePotentialDrag, data);
    }
    void OnBeginDrag(PointerEventData& data) override { Raise(EventTriggerType::BeginDrag, data); }
    void OnDrag(PointerEventData& data) override { Raise(EventTriggerType::Drag, data); }
    void OnEndDrag(PointerEventData& data) override { Raise(EventTriggerType::EndDrag, data); }
    void OnDrop(PointerEventData& data) override { Raise(EventTriggerType::Drop, data); }
    // Counts as handled even without a Scroll entry, so the wheel stops here and a scrolling
    // parent gets nothing.
    void OnScroll(PointerEventData& data) override { Raise(EventTriggerType::Scroll, data); }
    void OnUpdateSelected(BaseEventData& data) override { Raise(EventTriggerType::UpdateSelected, data); }
    void OnSelect(BaseEventData& data) override { Raise(EventTriggerType::Select, data); }
    void OnDeselect(BaseEventData& data) override { Raise(EventTriggerType::Deselect, data); }
    void OnMove(AxisEventData& data) override { Raise(EventTriggerType::Move, data); }
    void OnSubmit(BaseEventData& data) override { Raise(EventTriggerType::Submit, data); }
    void OnCancel(BaseEventData& data) override { Raise(EventTriggerType::Cancel, data); }

private:
    void Raise(EventTriggerType kind, BaseEventData& data);
};

}  // namespace corvane
