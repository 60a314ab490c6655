#pragma once

#include "base/signal.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"

namespace corvane {

class RenderContext;

/// Renders the scene mirrored about a plane into a texture that the plane's material samples through a
/// global name. The mirror camera "ReflectionCamera" renders at the start of every camera of the frame's
/// camera loop, the mirror cameras included, from the view of `_mainCamera`.
class PlanarReflection : public SceneComponent {
public:
    Ref<MeshRenderer> _targetPlaneRendererer;
    std::string _reflectTexName = "_MirrorReflectTex";
    float _scale = 1;
    float _clipPlaneOffset = 0.01f;
    int reflectMask = 0;
    Ref<Transform> _normalTrans;
    Ref<Camera> _mainCamera;
    Ref<Transform> _mainCameraTrans;
    Ref<Camera> _reflectionCamera;
    Ref<Transform> _reflectionTrans;
    Vector4 _reflectionPlane{0};
    Ref<RenderTexture> _targetTexture;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The reflection about the plane a x + b y + c z + d = 0, whose normal (a, b, c) has length 1.
    static void CalReflectionMatrix(Matrix4x4& reflectionMat, const Vector4& plane);

private:
    void OnBeginCamera(RenderContext& context, Camera& camera);

    Connection beginCamera_;
};

}  // namespace corvane
