#pragma once

#include "engine/scene/transform.h"

namespace corvane {

/// The transform of an interface object: a rectangle anchored in its parent's. Under a plain transform the
/// parent's rectangle is empty.
///
/// Adding one to an object replaces, and destroys, the object's plain transform.
class RectTransform : public Transform {
public:
    RectTransform() { isRect_ = true; }

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    /// From the pivot's place among the anchors to the pivot.
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    /// The size beyond that of the anchors' span.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 anchor) { Change(anchorMin_, anchor); }
    void SetAnchorMax(Vector2 anchor) { Change(anchorMax_, anchor); }
    void SetPivot(Vector2 pivot) { Change(pivot_, pivot); }
    void SetAnchoredPosition(Vector2 position) { Change(anchoredPosition_, position); }
    void SetSizeDelta(Vector2 size) { Change(sizeDelta_, size); }

    /// From the lower left anchor to the lower left corner.
    Vector2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    /// From the upper right anchor to the upper right corner.
    Vector2 offsetMax() const { return offsetMin() + sizeDelta_; }
    void SetOffsetMin(Vector2 offset) { SetOffsets(offset, offsetMax()); }
    void SetOffsetMax(Vector2 offset) { SetOffsets(offsetMin(), offset); }
    void SetOffsets(Vector2 min, Vector2 max);

    /// In its own space, where the pivot is the origin.
    const Rect& rect() const { return rect_; }

private:
    friend class SceneObject;
    friend class Transform;

    void Change(Vector2& setting, Vector2 value);
    Rect ParentRect() const;
    Vector2 AnchorPoint() const;
    /// Derives the rectangle and the local position, also of the descendants that this moves.
    void Layout();
    void FollowLocalPosition();

    Vector2 anchorMin_{0.5f};
    Vector2 anchorMax_{0.5f};
    Vector2 pivot_{0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100};
    Rect rect_;
};

}  // namespace corvane
