/*
 * Multiplies the object's local scale at start by the larger design-to-screen ratio: 2560x720
 * gives max(0.5, 1) = 1.
 */
#include "services/ignore_parent_scale.h"

#include <algorithm>

#include "engine/scene/screen.h"
#include "engine/scene/transform.h"

namespace corvane {

void IgnoreParentScale::Start() {
    const float factor = std::max(1280.0f / Screen::width(), 720.0f / Screen::height());
    transform().SetLocalScale(transform().localScale() * factor);
}

}  // namespace corvane
