/*
 * Renders the scene mirrored in a plane into a texture that shaders read under the global name
 * _reflectTexName. Awake builds the mirror camera, its texture and a helper transform on the
 * plane, and OnBeginCamera does nothing unless these are alive. OnEnable subscribes to the
 * pipeline's camera event and OnDisable ends that. On the event, the mirror camera gets a
 * reflected view and a clipped projection and is rendered at once in the same context. The view
 * comes from _mainCamera, whichever camera raised the event.
 */
#include "render/planar_reflection.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "engine/graphics/render_pipeline.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/screen.h"

namespace corvane {

void PlanarReflection::Awake() {
    // With no main camera nothing is built, and OnBeginCamera then leaves at its own test.
    if (!Alive(_mainCamera.get())) return;
    _mainCameraTrans = &_mainCamera->transform();

    const Ref<SceneObject> cameraObject = SceneObject::Create("ReflectionCamera");
    cameraObject->transient = true;
    _reflectionCamera = &cameraObject->AddComponent<Camera>();
    _reflectionTrans = &cameraObject->transform();
    Camera& mirror = *_reflectionCamera;
    mirror.SetAspect(_mainCamera->aspect());
    mirror.fieldOfView = _mainCamera->fieldOfView;
    mirror.cameraType = CameraType::Game;
    mirror.depth = -10;
    mirror.allowPostProcessing = false;

    // Whatever the scale, the texture is one that the device can make.
    const auto side = [](double size) { return std::clamp(SaturatingCast(size), 1, Screen::kMaxSize); };
    const int width = side(double(_scale) * Screen::width());
    // Derived from the clamped width, so the texture keeps the screen's proportions: a scale of
    // 0.5 on 1920 x 1080 gives 960 x 540.
    const int height = side(double(Screen::height()) / Screen::width() * width);
    _targetTexture = New<RenderTexture>(width, height, 16, RenderTextureFormat::DefaultHDR);
    _targetTexture->SetName(_reflectTexName);
    mirror.targetTexture = _targetTexture;
    mirror.cullingMask = reflectMask;
    mirror.clearFlags = CameraClearFlags::SolidColor;
    mirror.backgroundColor = Color{0, 0, 0, 1};

    const Ref<SceneObject> normal = SceneObject::Create("normal");
    normal->transient = true;
    _normalTrans = &normal->transform();
    if (Alive(_targetPlaneRendererer.get())) {
        Transform& plane = _targetPlaneRendererer->transform();
        // Placed on the plane before being attached to it, so the helper then follows the plane as
        // it moves.
        _normalTrans->SetPosition(plane.position());
        _normalTrans->SetRotation(plane.rotation());
        _normalTrans->SetParent(&plane, true);
    }
    // As a child of the helper, the mirror camera has local coordinates measured from the plane,
    // which OnBeginCamera relies on.
    _reflectionTrans->SetParent(_normalTrans, true);
    Shader::SetGlobalTexture(_reflectTexName, _targetTexture);
}

void PlanarReflection::OnEnable() {
    beginCamera_ = RenderPipeline::beginCameraRendering().Connect(
        [this](RenderContext& context, Camera& camera) { OnBeginCamera(context, camera); });
}

void PlanarReflection::OnDisable() {
    beginCamera_ = Connection();
}

// Maps a point x to x - 2(n·x + d)n, which is a reflection only if n has length 1. For the plane
// (0, 1, 0, -1), at height 1, a point at height 3 goes to -1.
void PlanarReflection::CalReflectionMatrix(Matrix4x4& reflectionMat, const Vector4& plane) {
    const float a = plane.x, b = plane.y, c = plane.z, d = plane.w;
    // Indexed [column][row].
    reflectionMat[0] = Vector4(1 - 2 * a * a, -2 * a * b, -2 * a * c, 0);
    reflectionMat[1] = Vector4(-2 * a * b, 1 - 2 * b * b, -2 * b * c, 0);
    reflectionMat[2] = Vector4(-2 * a * c, -2 * b * c, 1 - 2 * c * c, 0);
    reflectionMat[3] = Vector4(-2 * a * d, -2 * b * d, -2 * c * d, 1);
}

namespace {

/// How many reflections are rendering their mirrors now. A render that a reflection starts starts no
/// reflection, its own or another's: else each mirror would render inside every other, and the cost of a
/// frame would grow with the power of their count.
int reflecting = 0;

}  // namespace

void PlanarReflection::OnBeginCamera(RenderContext& context, Camera& camera) {
    if (camera.cameraType == CameraType::Preview || camera.cameraType == CameraType::Reflection) return;
    if (reflecting > 0) return;
    if (!Alive(_reflectionCamera.get()) || !Alive(_mainCamera.get()) || !Alive(_normalTrans.get()) ||
        !Alive(_targetTexture.get()))
        return;
    // Held through the render below, because this component's fields are used again after it.
    const Ref<PlanarReflection> self(this);
    Camera& mirror = *_reflectionCamera;
    const Transform& mainTrans = _mainCamera->transform();
    const Vector3 v = _normalTrans->InverseTransformPoint(mainTrans.position());
    // From behind the plane there is no reflection to see, so the texture keeps its last picture.
    if (v.y < 0) return;

    const Vector3 n = _normalTrans->up();
    const Vector3 p = _normalTrans->position();
    // The offset shifts the mirror plane along its normal: a floor at height 2 with an offset of
    // 0.1 gives d = -2.1 and reflects about 2.1.
    _reflectionPlane = Vector4(n, -glm::dot(n, p) - _clipPlaneOffset);
    Matrix4x4 reflection(1);
    CalReflectionMatrix(reflection, _reflectionPlane);
    // The reflection is on the right, so world points are mirrored first and then seen by the main
    // camera.
    const Matrix4x4 view = _mainCamera->worldToCameraMatrix() * reflection;
    mirror.SetWorldToCameraMatrix(view);

    // The world angles are set first so that they can be read back relative to the plane; negating
    // x and z there mirrors the pitch and roll and keeps the heading.
    _reflectionTrans->SetEulerAngles(mainTrans.eulerAngles());
    const Vector3 local = _reflectionTrans->localEulerAngles();
    _reflectionTrans->SetLocalEulerAngles(Vector3(-local.x, local.y, -local.z));
    // A camera 3 above the plane puts the mirror camera 3 below it.
    _reflectionTrans->SetLocalPosition(Vector3(v.x, -v.y, v.z));

    // The clip plane in view space: q is a point on it and m its normal, turned with a w of 0 so
    // that translation does not affect it.
    const Vector3 q = MultiplyPoint(view, p + n * _clipPlaneOffset);
    Vector3 m(view * Vector4(n, 0));
    const float length = glm::length(m);
    m = length > 1e-5f ? m / length : Vector3(0);
    // The near plane is tilted onto the mirror plane, which cuts away what lies below it and would
    // otherwise block the view from underneath.
    mirror.SetProjectionMatrix(_mainCamera->CalculateObliqueMatrix(Vector4(m, -glm::dot(q, m))));

    // Raised before the render, which can raise the camera event again and re-enter this method.
    ++reflecting;
    // A reflection reverses the winding of triangles, so culling must be inverted or front faces
    // would vanish. The scope exit restores it even if the render throws.
    Camera::SetInvertCulling(true);
    const ScopeExit restore([&] {
        Camera::SetInvertCulling(false);
        --reflecting;
    });
    const Ref<Camera> held(&mirror);
    RenderPipeline::RenderSingleCamera(context, mirror);
    // Tested again because the texture may have been destroyed during the render, and bound again
    // because a reflection with the same name may have bound its own.
    if (Alive(_targetTexture.get())) Shader::SetGlobalTexture(_reflectTexName, _targetTexture);
}

}  // namespace corvane
