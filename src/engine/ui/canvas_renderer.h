#pragma once

#include "base/math.h"
#include "engine/scene/scene_component.h"

namespace corvane {

/// What the canvas draws of the graphic on the same object: a colour and alpha that multiply its own, and
/// whether it is culled. A graphic brings one along when it first wakes.
class CanvasRenderer : public SceneComponent {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float GetAlpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    /// The graphic's place in the drawing order of its canvas, -1 without a graphic.
    int absoluteDepth() const;

    /// Left out of drawing while set.
    bool cull = false;

private:
    Color color_{1, 1, 1, 1};
};

}  // namespace corvane
