#pragma once

#include <vector>

#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/renderer.h"

namespace corvane {

/// What both light-camera shadows share: on the object of a directional light, an orthographic
/// "DepthCamera" under it renders depth into a texture of its own, fitted every frame to the box of the
/// renderers it shadows as the light sees it.
class LightBoxShadow : public SceneComponent {
public:
    int layerMask = -1;
    Bounds bounds;
    std::vector<Vector3> boundsVertexList;
    Ref<Camera> lightCam;
    float CameraSize = 2;
    Ref<RenderTexture> depthRT;
    int rtWidth = 1024, rtHeight = 1024;
    Ref<Light> directionalLight;
    Matrix4x4 m_LightVP{0};
    float Add_FarRender = 0;
    float Bias = 0.03f;

    void InitRT();
    /// Makes "DepthCamera" under this object, looking along the light, rendering `layerMask` into `depthRT`.
    void InitLightCam();
    /// Places the light camera before the box against the light and fits its view around it. A box without
    /// width or height, as with nothing to shadow, keeps the last fit.
    void UpdateLightCam();
    /// `m_LightVP` from the light camera's projection and view.
    void UpdateShaderVP();

protected:
    /// Rebuilds `bounds` from a zero box at its last centre and the renderers given, then its corners.
    void FitBox(const std::vector<Renderer*>& renderers);
};

/// Shadows every renderer of the scene on `layerMask`, handing the depth texture, matrix and bias to all
/// shaders through globals.
class AABBShadow : public LightBoxShadow {
public:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void GrabTex();
};

/// Shadows the renderers under `ParentTransformShadow`, collected once at start, and writes its results
/// into their shared materials.
class AABBShadowFish : public LightBoxShadow {
public:
    std::vector<Ref<Transform>> ParentTransformShadow;
    std::vector<Ref<Renderer>> ChildrenShadow;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void GetRender();
    void DepthTexGrab();
    void ApplyShadowKeyword(bool on);

private:
    void WriteLightVP();
    bool collected_ = false;
};

/// Tells the "CustomShadow" materials of its renderers the height of the plane they lie on.
class GetFishPlaneHeight : public SceneComponent {
public:
    enum class EnumHeight { WorldY = 0, WorldZ = 1 };

    EnumHeight enumHeight = EnumHeight::WorldY;
    std::vector<Ref<Renderer>> RenderMat;

    void Start() override;
};

}  // namespace corvane
