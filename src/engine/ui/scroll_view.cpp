/*
 * Scrolls content inside a view by turning pointer input into changes of the content's anchored
 * position. The drag and wheel handlers move the content at once, while LateUpdate adds springing
 * back and coasting, measures the velocity of a drag and raises the change event. All limits are
 * worked out from the two bounds, both in the view's local space, so UpdateBounds has to run
 * before CalculateOffset or any comparison of bounds. Handlers other than the left button's are
 * ignored for dragging.
 */
#include "engine/ui/scroll_view.h"

#include "engine/scene/scene_object.h"

#include "engine/scene/rect_transform.h"
#include "engine/scene/time.h"
#include "engine/ui/rect_transform_utility.h"

namespace corvane {
namespace {

// Gives the part of an overstretch that is shown, which grows ever more slowly and stays below the
// view's size. With a view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5; the sign
// of the pull is kept.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

/// Eases `current` towards `target` without overshooting, critically damped.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps the division below from failing when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // True when the result has reached or passed the target from the side it started on; it then
    // stops there with no speed left.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

}  // namespace

// Falls back to the component's own rectangle when the viewport is unset or destroyed, and throws
// when there is none either.
RectTransform& ScrollView::viewRect() const {
    if (Alive(viewport)) return *viewport;
    RectTransform* own = transform().AsRect();
    if (!own) throw Error(sceneObject().name() + " has a scroll view but no rect transform");
    return *own;
}

// Null installs a fresh event, so LateUpdate can invoke onValueChanged_ without a check.
void ScrollView::SetOnValueChanged(ScrollRectEvent* event) {
    onValueChanged_ = event ? Ref<ScrollRectEvent>(event) : New<ScrollRectEvent>();
}

// Forgetting the previous frame makes the next LateUpdate with live content raise the event even
// if nothing moved.
void ScrollView::OnEnable() {
    hasPrev_ = false;
}

void ScrollView::UpdateBounds() {
    const RectTransform& view = viewRect();
    viewBounds_ = {view.rect().min(), view.rect().max()};
    if (!Alive(content)) {
        contentBounds_ = {};
        return;
    }
    const Rect own = content->rect();
    Vector2 low(kInfinity), high(-kInfinity);
    // All four corners are taken into the view's space, since under rotation any of them may be
    // the outermost.
    for (const Vector2 corner :
         {own.min(), own.max(), Vector2(own.x, own.y + own.height), Vector2(own.x + own.width, own.y)}) {
        const Vector2 there(view.InverseTransformPoint(content->TransformPoint({corner, 0})));
        low = glm::min(low, there);
        high = glm::max(high, there);
    }
    // Content smaller than the view counts as the view's size, grown around its pivot.
    const Vector2 shortfall = glm::max(viewBounds_.size() - (high - low), Vector2(0));
    // With a view 200 wide, content 150 wide and a pivot of 0.5, the shortfall of 50 moves each
    // edge out by 25; with a pivot of 0 the high edge takes all 50.
    const Vector2 pivot = content->pivot();
    low -= shortfall * pivot;
    high += shortfall * (Vector2(1) - pivot);
    contentBounds_ = {low, high};
}

Vector2 ScrollView::normalizedPosition() {
    UpdateBounds();
    Vector2 result{};
    for (int axis = 0; axis < 2; ++axis) {
        // The length that does not fit in the view. With content of 300, a view of 100 and the
        // content's low edge 50 below the view's, the position is 50 / 200 = 0.25.
        const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
        // Nothing to scroll on this axis, so dividing would be meaningless; the answer is one of
        // the two ends.
        if (hidden <= 0.001f) {
            result[axis] = viewBounds_.min[axis] > contentBounds_.min[axis] + 0.001f ? 1.0f : 0.0f;
        } else {
            result[axis] = (viewBounds_.min[axis] - contentBounds_.min[axis]) / hidden;
        }
    }
    return result;
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

// Inverts normalizedPosition for one axis: it finds where the content's low edge should be and
// shifts the anchored position by the difference. With 200 hidden, 0.25 puts that edge 50 below
// the view's. Values outside 0 to 1 are not clamped, while NaN and infinity are ignored.
void ScrollView::SetNormalizedPosition(float value, int axis) {
    if (!Alive(content) || !std::isfinite(value)) return;
    UpdateBounds();
    const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    const float wantedMin = viewBounds_.min[axis] - value * hidden;
    Vector2 position = content->anchoredPosition();
    const float moved = position[axis] + wantedMin - contentBounds_.min[axis];
    // Shifts of 0.01 or less are dropped. A real one also clears the axis's velocity, or inertia
    // would carry the content away from the place just set.
    if (std::abs(position[axis] - moved) > 0.01f) {
        position[axis] = moved;
        content->SetAnchoredPosition(position);
        velocity[axis] = 0;
        UpdateBounds();
    }
}

// Gives the correction that closes the gap left at an edge of the view if the content moved by
// `delta`. With a view from 0 to 100 and content from 0 to 300, a delta of 20 gives -20.
// UpdateBounds pads the content to at least the view's size, so an axis has a gap on one side at
// most.
Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    const Vector2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
    if (horizontal) {
        if (min.x > viewBounds_.min.x) {
            offset.x = viewBounds_.min.x - min.x;
        } else if (max.x < viewBounds_.max.x) {
            offset.x = viewBounds_.max.x - max.x;
        }
    }
    if (vertical) {
        if (max.y < viewBounds_.max.y) {
            offset.y = viewBounds_.max.y - max.y;
        } else if (min.y > viewBounds_.min.y) {
            offset.y = viewBounds_.min.y - min.y;
        }
    }
    return offset;
}

// Axes that are switched off keep their present value, whatever the caller computed. The callers
// check that the content is alive.
void ScrollView::SetContentAnchoredPosition(Vector2 position) {
    const Vector2 now = content->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollView::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // A press halts coasting content before any drag has begun.
    velocity = {};
}

void ScrollView::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !Alive(content))
        return;
    UpdateBounds();
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(
        viewRect(), eventData.position, eventData.pressEventCamera());
    // Without a starting point the drag never begins, and OnDrag ignores the moves that follow.
    if (!local) return;
    pointerStart_ = *local;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollView::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() ||
        !Alive(content))
        return;
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(
        viewRect(), eventData.position, eventData.pressEventCamera());
    if (!local) return;
    UpdateBounds();
    // Measured from the start of the drag rather than added up move by move, so content pulled
    // past an edge follows the pointer back exactly.
    Vector2 position = contentStart_ + (*local - pointerStart_);
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    // This puts the content right at the edge. Elastic movement then gives back a damped part of
    // the pull: 100 too far in a view of 100 shows as about 35.5.
    position += offset;
    if (movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], viewBounds_.size()[axis]);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollView::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) dragging_ = false;
}

void ScrollView::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !Alive(content)) return;
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    delta.y *= -1;
    if (vertical && !horizontal) {
        // A view that scrolls along one axis takes the stronger of the two wheel components, so a
        // plain vertical wheel also moves a horizontal list.
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Only clamped content is held at the edge here; elastic content may pass it and is drawn back
    // by LateUpdate.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollView::LateUpdate() {
    if (!Alive(content)) return;
    UpdateBounds();
    const float deltaTime = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2() || velocity != Vector2()) && deltaTime > 0) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // The spring takes precedence over inertia while the content is past an edge. Speeds
            // below 1 are cut to zero so that the motion ends.
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity[axis];
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, deltaTime);
                velocity[axis] = std::abs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // The power makes the slowdown independent of the frame rate: at a rate of 0.135,
                // a speed of 1000 is 135 after one second.
                velocity[axis] *= std::pow(decelerationRate, deltaTime);
                if (std::abs(velocity[axis]) < 1) velocity[axis] = 0;
                position[axis] += velocity[axis] * deltaTime;
            } else {
                velocity[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - content->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && deltaTime > 0) {
        const Vector2 moved = (content->anchoredPosition() - prevPosition_) / deltaTime;
        // Blends in the speed of the drag, which OnEndDrag leaves for inertia to use. At 60 frames
        // a second the newest frame weighs about 0.17; from 0.1 seconds a frame it replaces the
        // old value.
        velocity = glm::mix(velocity, moved, std::min(1.0f, deltaTime * 10));
    }
    if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        content->anchoredPosition() != prevPosition_) {
        // Recorded before the listeners run, so a move made by a listener is seen as a change in
        // the next frame.
        UpdatePrevData();
        onValueChanged_->Invoke(normalizedPosition());
    }
}

void ScrollView::UpdatePrevData() {
    hasPrev_ = true;
    prevPosition_ = Alive(content) ? content->anchoredPosition() : Vector2();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

}  // namespace corvane
