/*
 * Two camera components. UIShow3D sends its camera's picture to a temporary texture shown on a UI
 * plane, and gives the texture back when it is destroyed. CameraAutoFix looks up its camera at
 * Start and adjusts size or field of view, and a backdrop, to the screen's aspect; its conversion
 * methods rely on that camera, so they need Start to have run.
 */
#include "services/camera_fitting.h"

#include <fmt/format.h>

#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/screen.h"
#include "engine/ui/image.h"
#include "services/game_object_extend.h"

namespace corvane {

void UIShow3D::Start() {
    // Both components are looked up before the texture is taken, so a failed lookup leaves nothing
    // to give back.
    Camera& camera = Required(sceneObject().GetComponent<Camera>(), "the camera of UIShow3D");
    RawImage& shown = Required(Alive(plane) ? plane->GetComponent<RawImage>() : nullptr,
                               "the raw image of UIShow3D's plane");
    shadowRT = RenderTexture::GetTemporary(1280, 720, 0, RenderTextureFormat::ARGB32);
    shadowRT->SetName("ColorRT");
    camera.targetTexture = shadowRT;
    // Its own material, so that the texture does not reach every image that shares the default one.
    if (!Alive(shown.material())) shown.SetMaterial(New<Material>());
    shown.material()->SetTexture("_MainTex", shadowRT);
    shown.SetVerticesDirty();

    // An orthographic view has the same size at any distance, so the calculation below holds for
    // perspective alone.
    if (camera.orthographic || !adapter) return;
    const float distance = glm::distance(camera.transform().position(), plane->transform().position());
    // Full height of the view at the plane: at distance 10 with a 60 degree field of view, 2 * 10
    // * tan(30°) is about 11.55.
    const float height = 2 * distance * std::tan(camera.fieldOfView * 0.5f * kDegreesToRadians);
    GameObjectExtend::SetContentSize(*plane, height * camera.aspect(), height);
}

void UIShow3D::OnDestroy() {
    // The member is emptied before the release, so a second call does nothing; if Start never took
    // a texture, there is nothing to release.
    if (shadowRT) RenderTexture::ReleaseTemporary(std::exchange(shadowRT, nullptr));
}

std::string CameraAutoFix::CamereArea::ToString() const {
    return fmt::format("(height:{};width:{})", height, width);
}

CameraAutoFix::CamereArea CameraAutoFix::GetCameraAreaWithDistance(float distance) const {
    const Camera& camera = Required(_camera, "the camera of CameraAutoFix");
    const float height = distance * std::tan(camera.fieldOfView * 0.5f * 0.017453292f);
    return {height, height * camera.aspect()};
}

// Both areas use the same angle and aspect, so x and y scale by the ratio of the distances: with
// the camera at z 0, a position at z 5 and aimZ 10, the factor is 2. position.z must differ from
// the camera's z, as that distance is the divisor.
Vector3 CameraAutoFix::ConvertWordPositionToCameraPosition(Vector3 position, float aimZ) const {
    const float eye = Required(_camera, "the camera of CameraAutoFix").transform().position().z;
    const CamereArea there = GetCameraAreaWithDistance(aimZ - eye);
    const CamereArea here = GetCameraAreaWithDistance(position.z - eye);
    return {position.x * there.width / here.width, position.y * there.height / here.height, position.z};
}

void CameraAutoFix::FixScreen() {
    _camera = sceneObject().GetComponent<Camera>();
    Required(_camera, "the camera of CameraAutoFix");
    designHeight = 720;
    designWidth = 1280;
    designAspect = 16.0f / 9;
    // The cast keeps the division in floating point; in whole numbers 1280 / 720 would give 1.
    const float aspect = static_cast<float>(Screen::width()) / Screen::height();
    if (_camera->orthographic) {
        OrthographicFix(aspect);
    } else {
        PerspectiveFix(aspect);
    }
}

void CameraAutoFix::OrthographicFix(float aspect) {
    designOrthographicSize = 9.6f;
    if (Screen::orientation() != ScreenOrientation::Portrait) return;
    if (designAspect > aspect) {
        // Keeps the visible width of the design: at aspect 0.5625 the size becomes about 30.3, and
        // 30.3 * 0.5625 equals 9.6 * 16 / 9. An aspect equal to the design's leaves the camera's
        // size alone.
        _camera->orthographicSize = designAspect * designOrthographicSize / aspect;
    } else if (designAspect < aspect) {
        _camera->orthographicSize = designOrthographicSize;
    }
}

void CameraAutoFix::PerspectiveFix(float aspect) {
    // A narrower portrait screen widens the angle in proportion: aspect 0.75 gives about 135
    // degrees.
    if (Screen::orientation() == ScreenOrientation::Portrait && designAspect > aspect)
        _camera->fieldOfView = designAspect / aspect * 57;
    if (!Alive(background)) return;
    // The backdrop is taken to be scaled for the design's aspect, so both terms come from its x.
    const float fov = _camera->fieldOfView;
    const Vector3 scale = background->localScale();
    // At the design's aspect and an angle of 57, an x scale of 16 gives y 9. The result replaces
    // the scale it was computed from, so running this twice would apply the factor twice.
    background->SetLocalScale(
        {scale.x * (aspect / designAspect) * fov / 57, scale.x / designAspect * fov / 57, scale.z});
}

}  // namespace corvane
