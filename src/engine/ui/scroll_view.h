#pragma once

#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"

namespace corvane {

class RectTransform;

class ScrollRectEvent : public UiEvent<Vector2> {};

/// Moves its `content` within its viewport by dragging and by the wheel. `onValueChanged` is raised with
/// the normalized position after each frame in which the content or the bounds moved.
///
/// A normalized position runs from 0 to 1 along each axis: 0 shows the left or the bottom of the content.
class ScrollView : public SceneComponent,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    ScrollRectEvent& onValueChanged() const { return *onValueChanged_; }
    void SetOnValueChanged(ScrollRectEvent* event);
    /// The rectangle that shows the content: the viewport, or its own.
    RectTransform& viewRect() const;
    void StopMovement() { velocity = {}; }

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    Vector2 velocity{};

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void OnEnable() override;
    void LateUpdate() override;

protected:
    /// Drops the listeners, which may hold what holds this.
    void ReleaseResources() override { onValueChanged_ = New<ScrollRectEvent>(); }

private:
    struct Extent {
        Vector2 min{}, max{};
        Vector2 size() const { return max - min; }
        bool operator==(const Extent&) const = default;
    };

    void SetNormalizedPosition(float value, int axis);
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void UpdatePrevData();

    Ref<ScrollRectEvent> onValueChanged_ = New<ScrollRectEvent>();
    Extent viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
    Vector2 prevPosition_{};
    Vector2 pointerStart_{};
    Vector2 contentStart_{};
    bool dragging_ = false;
    bool hasPrev_ = false;
};

}  // namespace corvane
