#pragma once

#include <deque>

#include "engine/graphics/gradient.h"
#include "engine/graphics/renderer.h"

namespace corvane {

/// Draws the path that its object has taken in the last `time` seconds, as a ribbon that faces the camera.
class TrailRenderer : public Renderer {
public:
    float time = 5;
    float startWidth = 1;
    float endWidth = 0;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    /// From the head (0) to the tail (1); null is white.
    Ref<Gradient> colorGradient;

    /// Forgets the path.
    void Clear() { points_.clear(); }
    int positionCount() const { return points_.size(); }

    Bounds localBounds() const override;
    const Mesh* mesh() const override;
    void CollectDraws(std::vector<DrawItem>& out) const override;

    void OnEnable() override;

private:
    void LateUpdate() override;

    struct Point {
        Vector3 position{};
        float time = 0;
    };
    std::deque<Point> points_;
    mutable Ref<Mesh> ribbon_;
};

}  // namespace corvane
