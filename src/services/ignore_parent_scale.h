#pragma once

#include "engine/scene/scene_component.h"

namespace corvane {

/// Scales its object, once, against a screen that differs from the 1280x720 design.
class IgnoreParentScale : public SceneComponent {
public:
    void Start() override;
};

}  // namespace corvane
