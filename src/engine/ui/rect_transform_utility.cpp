/*
 * Converts between screen points and rectangles by casting a line of sight at the rectangle's
 * plane. Containment builds on the local point, which builds on the world point, so a ray parallel
 * to the plane gives no point at either step and counts as outside.
 */
#include "engine/ui/rect_transform_utility.h"

#include "engine/graphics/camera.h"
#include "engine/scene/rect_transform.h"

namespace corvane {

std::optional<Vector3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                Camera* camera) {
    // Without a camera the ray runs straight into the screen from the pixel itself, as world units
    // are pixels there.
    Ray ray{{screenPoint, -1}, kForward};
    if (camera) ray = camera->ScreenPointToRay({screenPoint, 0});
    const Vector3 normal = rect.rotation() * kForward;
    const float facing = glm::dot(ray.direction, normal);
    if (std::abs(facing) < 1e-6f) return std::nullopt;
    // The distance along the ray is signed, so a plane behind the ray's origin still yields a
    // point.
    const float distance = glm::dot(rect.position() - ray.origin, normal) / facing;
    return ray.GetPoint(distance);
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                Camera* camera) {
    const auto world = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
    if (!world) return std::nullopt;
    return Vector2(rect.InverseTransformPoint(*world));
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        Camera* camera) {
    const auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
    return local && rect.rect().Contains(*local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(Camera* camera, Vector3 world) {
    return camera ? Vector2(camera->WorldToScreenPoint(world)) : Vector2(world);
}

}  // namespace corvane
