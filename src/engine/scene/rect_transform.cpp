/*
 * Keeps the derived rectangle and local position in step with the anchors, pivot, position and
 * size. A setter goes through `Change`, which calls `Layout` only on a real change, and `Layout`
 * goes on to the child rectangles when its own has changed.
 */
#include "engine/scene/rect_transform.h"

#include "engine/scene/scene_object.h"

namespace corvane {

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    SetSizeDelta(max - min);
    // Must follow the new size: offsets (10, 10) and (110, 60) with pivot 0.5 give size (100, 50)
    // and position (60, 35).
    SetAnchoredPosition(min + sizeDelta_ * pivot_);
}

void RectTransform::Change(Vector2& setting, Vector2 value) {
    if (!IsFinite({value, 0})) throw Error("the settings of a rect transform must be finite");
    if (std::exchange(setting, value) != value) Layout();
}

Rect RectTransform::ParentRect() const {
    return parent_ && parent_->isRect_ ? parent_->AsRect()->rect_ : Rect();
}

Vector2 RectTransform::AnchorPoint() const {
    const Rect around = ParentRect();
    return around.min() + around.size() * glm::mix(anchorMin_, anchorMax_, pivot_);
}

void RectTransform::Layout() {
    localPosition_ = Vector3(AnchorPoint() + anchoredPosition_, localPosition_.z);
    MarkStale();

    const Vector2 size = ParentRect().size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    const Rect rect{-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
    if (std::exchange(rect_, rect) == rect) return;
    // A copy, since handlers raised along the way may change the children.
    for (const auto& child : std::vector(children_)) {
        if (child->isRect_) child->AsRect()->Layout();
    }
    sceneObject().Raise(&SceneComponent::OnRectTransformDimensionsChange);
}

void RectTransform::FollowLocalPosition() {
    anchoredPosition_ = Vector2(localPosition_) - AnchorPoint();
}

}  // namespace corvane
