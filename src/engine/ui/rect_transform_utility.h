#pragma once

#include <optional>

#include "base/math.h"

namespace corvane {

class Camera;
class RectTransform;

/// Screen points and interface rectangles. A null camera stands for a canvas drawn over the screen, where a
/// world unit is a pixel.
class RectTransformUtility {
public:
    /// Where the line of sight through the point meets the rectangle's plane; none when it runs alongside.
    static std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                     Vector2 screenPoint, Camera* camera);
    static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                     Vector2 screenPoint, Camera* camera);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, Camera* camera);
    static Vector2 WorldToScreenPoint(Camera* camera, Vector3 world);
};

}  // namespace corvane
