/*
 * Keeps the list of enabled cameras and works out each one's viewport, matrices and point
 * conversions. World points go through the view and projection matrices to viewport coordinates,
 * then through the pixel rectangle to the screen; the way back inverts the same matrices. Nothing
 * derived is cached, so changes to the transform or settings show in the next call, except where
 * an aspect or matrix set by hand takes precedence until it is reset. The enabled list, the
 * current camera and the culling flag are shared by all cameras.
 */
#include "engine/graphics/camera.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "base/error.h"
#include "base/global.h"
#include "engine/graphics/render_pipeline.h"
#include "engine/graphics/shader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/screen.h"

namespace corvane {
namespace {

struct CameraList {
    std::vector<Camera*> enabled;
    Camera* current = nullptr;
    bool invertCulling = false;
};

float Sign(float value) {
    return value > 0 ? 1.0f : value < 0 ? -1.0f : 0.0f;
}

// The settings are plain fields that scripts and scene data write freely, so the projection and the
// viewport make do with whatever they hold: a value that is not a number takes `fallback`, and the rest,
// infinities included, are held within what the maths and GL take without dividing by zero or overflowing.
constexpr float kLargestDistance = 1e15f;

float Number(float value, float fallback) {
    return std::isnan(value) ? fallback : value;
}

// Keeps the sign, so with a smallest of 1e-6, -1e-9 becomes -1e-6. Zero becomes the positive
// bound.
float AwayFromZero(float value, float smallest) {
    return std::abs(value) >= smallest ? value : value < 0 ? -smallest : smallest;
}

float UnitCoordinate(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

bool IsFinite(const Matrix4x4& matrix) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            if (!std::isfinite(matrix[column][row])) return false;
        }
    }
    return true;
}

}  // namespace

Camera::Camera() = default;

Camera::~Camera() {
    // The list holds raw pointers, so a dying camera must leave both places. It may also die when
    // no list exists, hence the null test.
    if (CameraList* list = ExistingGlobal<CameraList>()) {
        std::erase(list->enabled, this);
        if (list->current == this) list->current = nullptr;
    }
}

void Camera::OnEnable() {
    Global<CameraList>().enabled.push_back(this);
    RenderPipeline::Attach();
}

void Camera::OnDisable() {
    // `current` is left alone: a camera disabled while it renders is still the current one.
    std::erase(Global<CameraList>().enabled, this);
}

Camera* Camera::main() {
    // Goes in the order of enabling, not of depth, so with two tagged cameras the one enabled
    // earlier wins.
    for (Camera* camera : Global<CameraList>().enabled) {
        if (Alive(camera) && camera->sceneObject().tag == "MainCamera") return camera;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    AllCamerasInto(cameras);
    return cameras;
}

// An insertion sort: stable like `std::stable_sort`, without its scratch buffer, and quick for the few
// cameras there are.
void Camera::AllCamerasInto(std::vector<Camera*>& cameras) {
    // Clearing a vector keeps its capacity, which is what lets a reused list avoid allocation.
    cameras.clear();
    for (Camera* camera : Global<CameraList>().enabled) {
        if (!camera->isActiveAndEnabled()) continue;
        // The strict comparison leaves equal depths in the order of enabling: A, B and C with
        // depths 0, -1 and 0 come out as B, A, C.
        auto place = cameras.end();
        while (place != cameras.begin() && camera->depth < (*(place - 1))->depth) --place;
        cameras.insert(place, camera);
    }
}

int Camera::allCamerasCount() {
    int count = 0;
    for (Camera* camera : Global<CameraList>().enabled) count += camera->isActiveAndEnabled();
    return count;
}

Camera* Camera::current() {
    Camera* camera = Global<CameraList>().current;
    return Alive(camera) ? camera : nullptr;
}

void Camera::SetCurrent(Camera* camera) {
    Global<CameraList>().current = camera;
}

bool Camera::invertCulling() {
    return Global<CameraList>().invertCulling;
}

void Camera::SetInvertCulling(bool inverted) {
    Global<CameraList>().invertCulling = inverted;
}

Rect Camera::pixelRect() const {
    const float width = targetTexture ? targetTexture->width() : Screen::width();
    const float height = targetTexture ? targetTexture->height() : Screen::height();
    const float x0 = UnitCoordinate(rect.x), y0 = UnitCoordinate(rect.y);
    // Corners are clamped rather than sizes, so a rectangle that sticks out is cut, not shifted: x
    // -0.5 and width 1 on an 800-pixel target give x 0 and width 400. The minimum of one pixel
    // keeps the divisions by width and height elsewhere off zero.
    const float x1 = UnitCoordinate(rect.x + rect.width), y1 = UnitCoordinate(rect.y + rect.height);
    return {x0 * width, y0 * height, std::max((x1 - x0) * width, 1.0f), std::max((y1 - y0) * height, 1.0f)};
}

int Camera::pixelWidth() const {
    return int(pixelRect().width);
}

int Camera::pixelHeight() const {
    return int(pixelRect().height);
}

float Camera::aspect() const {
    if (aspect_) return *aspect_;
    const Rect pixels = pixelRect();
    return pixels.width / pixels.height;
}

void Camera::SetAspect(float aspect) {
    // The message uses plain NAN because fmt also prints the sign of a NaN, which would show as
    // -nan.
    if (!std::isfinite(aspect))
        throw Error(
            fmt::format("Camera.aspect must be a finite number, not {}", std::isnan(aspect) ? NAN : aspect));
    aspect_ = aspect;
}

void Camera::SetAspectOverride(std::optional<float> aspect) {
    if (aspect)
        SetAspect(*aspect);
    else
        aspect_.reset();
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4& matrix) {
    if (!IsFinite(matrix)) throw Error("Camera.worldToCameraMatrix must hold finite numbers");
    view_ = matrix;
}

void Camera::SetProjectionMatrix(const Matrix4x4& matrix) {
    if (!IsFinite(matrix)) throw Error("Camera.projectionMatrix must hold finite numbers");
    projection_ = matrix;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (view_) return *view_;
    const Transform& place = transform();
    // Only position and rotation go in, so the object's scale does not stretch the view. Negating
    // z in each column then flips the third row: a point 5 units ahead gets z -5.
    Matrix4x4 view = InverseTR(place.position(), place.rotation());
    // Camera space has forward on -z.
    for (int column = 0; column < 4; ++column) view[column].z = -view[column].z;
    return view;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (projection_) return *projection_;
    // Tiny aspects and sizes are kept off zero, and far off near by a margin that survives rounding.
    const float ratio = AwayFromZero(std::clamp(Number(aspect(), 1), -1e6f, 1e6f), 1e-6f);
    const float near = std::clamp(Number(nearClipPlane, 0.3f), 1e-5f, kLargestDistance);
    // The lower bound grows with near because a fixed margin would be lost to float rounding at
    // large distances. Near and far both at 0.3 give a far of about 0.30001. The upper bound is
    // twice the largest near, so the clamp's limits cannot cross.
    const float far =
        std::clamp(Number(farClipPlane, 1000), near + std::max(near * 1e-5f, 1e-5f), 2 * kLargestDistance);
    if (orthographic) {
        // Unlike a perspective view, an orthographic one may have its near plane at or behind the
        // camera, so near is taken again from the setting without the positive floor.
        const float ownNear = std::clamp(Number(nearClipPlane, 0.3f), -kLargestDistance, kLargestDistance);
        const float ownFar = std::max(far, ownNear + std::max(std::abs(ownNear) * 1e-5f, 1e-5f));
        const float height = AwayFromZero(std::clamp(Number(orthographicSize, 5), -1e15f, 1e15f), 1e-6f);
        const float width = AwayFromZero(height * ratio, 1e-6f);
        return glm::ortho(-width, width, -height, height, ownNear, ownFar);
    }
    // At 0 or 180 degrees the tangent in the perspective matrix would be zero or run off towards
    // infinity.
    const float fov = std::clamp(Number(fieldOfView, 60), 1e-5f, 179.0f);
    return glm::perspective(fov * kDegreesToRadians, ratio, near, far);
}

Matrix4x4 Camera::CalculateObliqueMatrix(Vector4 clipPlane) const {
    Matrix4x4 projection = projectionMatrix();
    // Takes the corner of the far plane picked by the signs of the plane's x and y back to camera
    // space. Scaling the plane so that its dot product with this corner is 2 makes the new far
    // plane pass through the corner, as tilting the near plane tilts the far one too.
    const Vector4 corner = Inverse(projection) * Vector4(Sign(clipPlane.x), Sign(clipPlane.y), 1, 1);
    const float dot = glm::dot(clipPlane, corner);
    // The comparison is negated so that a NaN also ends here, with the ordinary projection
    // returned.
    if (!(std::abs(dot) >= 1e-12f) || !std::isfinite(dot)) return projection;
    const Vector4 scaled = clipPlane * (2.0f / dot);
    // The third row becomes the plane less the fourth row.
    for (int column = 0; column < 4; ++column) projection[column][2] = scaled[column] - projection[column][3];
    return projection;
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    const Vector4 eye = worldToCameraMatrix() * Vector4(position, 1);
    const Vector4 clip = projectionMatrix() * eye;
    // A point level with the camera would divide by zero. One behind it still gets x and y, so
    // callers must check that the returned z is positive.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -eye.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
    const Rect pixels = pixelRect();
    return {pixels.x + position.x * pixels.width, pixels.y + position.y * pixels.height, position.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
    const Rect pixels = pixelRect();
    return {(position.x - pixels.x) / pixels.width, (position.y - pixels.y) / pixels.height, position.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
    const Matrix4x4 inverse = Inverse(projectionMatrix() * worldToCameraMatrix());
    const float x = position.x * 2 - 1, y = position.y * 2 - 1;
    // Depths -1 and 1 are the near and far planes in GL clip space, so the ray starts on the near
    // plane, not at the camera, and the z of `position` is ignored.
    Vector4 near = inverse * Vector4(x, y, -1, 1), far = inverse * Vector4(x, y, 1, 1);
    near /= near.w;
    far /= far.w;
    return {Vector3(near), Normalized(Vector3(far) - Vector3(near))};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    // Along the ray through the point, to where it lies `z` in front of the camera.
    const Ray ray = ViewportPointToRay(position);
    const Vector3 forward = transform().forward();
    // Depth is measured along forward, not along the slanted ray, so the remaining depth is
    // divided by this cosine: z 10, near depth 0.3 and cosine 0.8 give 9.7 / 0.8 = 12.125 along
    // the ray.
    const float alongRay = glm::dot(ray.direction, forward);
    const float nearDepth = glm::dot(ray.origin - transform().position(), forward);
    // A ray at right angles to forward gains no depth, so the near point is returned instead of
    // dividing by almost zero.
    if (std::abs(alongRay) < 1e-12f) return ray.origin;
    return ray.GetPoint((position.z - nearDepth) / alongRay);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ScreenPointToRay(Vector3 position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

void Camera::SetReplacementShader(Shader* shader, const std::string& tag) {
    replacementShader_ = shader;
    replacementTag_ = tag;
}

void Camera::ResetReplacementShader() {
    replacementShader_ = nullptr;
    replacementTag_.clear();
}

}  // namespace corvane
