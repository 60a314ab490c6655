#pragma once

#include "engine/ui/event_handlers.h"

namespace corvane {

/// Sits on an overlay that the interface raycast hits, and hands each pointer event on to the object just
/// below the overlay, so that controls underneath keep working. Drags are begun below only in the
/// directions that `PassDragType` lets through.
///
/// The two script-facing twins, `UITouchPass` and `UITouchPassFilter`, are this one class under two names.
template <int Twin>
class BasicTouchPass : public SceneComponent,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IPointerEnterHandler,
                       public ISelectHandler,
                       public IDeselectHandler,
                       public ISubmitHandler,
                       public IMoveHandler,
                       public IInitializePotentialDragHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IScrollHandler {
public:
    enum class DragType { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

    DragType PassDragType = DragType::Both;
    DragType CurrentDragType = DragType::None;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

private:
    /// The object below the overlay that takes this kind of event: the first hit after the overlay's own, or
    /// its nearest handling parent; none when that is the overlay itself.
    template <class Handler, class Data>
    SceneObject* PassEvent(BaseEventData& eventData, EventFunction<Handler, Data> kind);
    /// Delivers to the handlers on `target` itself, not its parents, unless this event, while it is being
    /// passed on, has reached `target` already.
    template <class Handler, class Data, class Given>
    static void ObjectExecuteEvent(SceneObject* target, Given& eventData, EventFunction<Handler, Data> kind);
    /// Forwards to what lies below, unless that is `except`.
    template <class Handler, class Data, class Given>
    void PassUnless(SceneObject* except, Given& eventData, EventFunction<Handler, Data> kind);

    Ref<SceneObject> ClickGameObject;
    Ref<SceneObject> DragGameObject;
    /// Reused by every search, and emptied after it.
    std::vector<RaycastResult> result;
};

extern template class BasicTouchPass<0>;
extern template class BasicTouchPass<1>;

using UITouchPass = BasicTouchPass<0>;
using UITouchPassFilter = BasicTouchPass<1>;

}  // namespace corvane
