#include "engine/graphics/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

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

}  // namespace

Camera::Camera() = default;

Camera::~Camera() {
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
    std::erase(Global<CameraList>().enabled, this);
}

Camera* Camera::main() {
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
    cameras.clear();
    for (Camera* camera : Global<CameraList>().enabled) {
        if (!camera->isActiveAndEnabled()) continue;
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
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f),
                y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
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

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (view_) return *view_;
    const Transform& place = transform();
    Matrix4x4 view = InverseTR(place.position(), place.rotation());
    // Camera space has forward on -z.
    for (int column = 0; column < 4; ++column) view[column].z = -view[column].z;
    return view;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (projection_) return *projection_;
    const float near = std::max(nearClipPlane, 1e-5f);
    const float far = std::max(farClipPlane, near + 1e-5f);
    if (orthographic) {
        const float height = orthographicSize, width = orthographicSize * aspect();
        return glm::ortho(-width, width, -height, height, nearClipPlane, far);
    }
    // An aspect that a zero viewport or a script made 0 or NaN has no shape: it projects as a square.
    float shape = aspect();
    if (!std::isfinite(shape) || std::abs(shape) <= std::numeric_limits<float>::epsilon()) shape = 1;
    return glm::perspective(std::clamp(fieldOfView, 1e-5f, 179.0f) * kDegreesToRadians, shape, near, far);
}

Matrix4x4 Camera::CalculateObliqueMatrix(Vector4 clipPlane) const {
    Matrix4x4 projection = projectionMatrix();
    const Vector4 corner = Inverse(projection) * Vector4(Sign(clipPlane.x), Sign(clipPlane.y), 1, 1);
    const float dot = glm::dot(clipPlane, corner);
    if (std::abs(dot) < 1e-12f) return projection;
    const Vector4 scaled = clipPlane * (2.0f / dot);
    // The third row becomes the plane less the fourth row.
    for (int column = 0; column < 4; ++column) projection[column][2] = scaled[column] - projection[column][3];
    return projection;
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    const Vector4 eye = worldToCameraMatrix() * Vector4(position, 1);
    const Vector4 clip = projectionMatrix() * eye;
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
    Vector4 near = inverse * Vector4(x, y, -1, 1), far = inverse * Vector4(x, y, 1, 1);
    near /= near.w;
    far /= far.w;
    return {Vector3(near), Normalized(Vector3(far) - Vector3(near))};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    // Along the ray through the point, to where it lies `z` in front of the camera.
    const Ray ray = ViewportPointToRay(position);
    const Vector3 forward = transform().forward();
    const float alongRay = glm::dot(ray.direction, forward);
    const float nearDepth = glm::dot(ray.origin - transform().position(), forward);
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
