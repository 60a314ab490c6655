#pragma once

#include "base/signal.h"
#include "engine/graphics/gradient.h"
#include "engine/graphics/texture.h"
#include "engine/scene/scene_component.h"

namespace corvane {

class Camera;
class Material;

/// Mirrors the tiling, mask, distortion and dissolve values of its UI image's material into its fields
/// when enabled, and writes them back every frame; which groups take part depends on the material's
/// switches and shader, read again each frame.
class UIEffectShader : public SceneComponent {
public:
    Vector4 MainTex_ST{}, MaskMap_ST{}, MaskMap2_ST{}, DistortTex_ST{};
    float DistortMain = 0, DistortDissolve = 0;
    Vector4 NoiseTex_ST{};
    float EdgeStrength = 0, EdgeWidth = 0, Dissolve = 0;

    void OnEnable() override;

private:
    void Update() override;

    Ref<Material> material;
};

/// Keeps its camera switched off while the pipeline renders, and puts it back as it was between renders.
class CameraCulling : public SceneComponent {
public:
    CameraCulling();

    void OnEnable() override { RegistCameraCallback(); }
    void OnDisable() override { UnRegistCameraCallback(); }

private:
    void RegistCameraCallback();
    void UnRegistCameraCallback();
    void OnBeginContextRendering();
    void OnEndContextRendering();

    Ref<Camera> TargetCamera;
    bool IsCameraSrcEnable = true;
    bool HasRegistCameraCallback = false;
    Connection begin_, end_;
};

namespace artist {

/// Sets the global shader integer "_ReverseModel" to 0 every frame.
class UpdateRotNum : public SceneComponent {
private:
    void Update() override;
};

/// Bakes its gradient into the global ramp texture "_GradientTexture" whenever a texel differs from it,
/// and switches the global keyword "_OPENFLASH_ON" with `isGray`.
class ToggleGray : public SceneComponent {
public:
    static constexpr int kWidth = 255;

    bool isGray = false;
    Ref<Gradient> gradient = New<Gradient>();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    Texture2D* texture() const { return gradientTexture; }

private:
    void Update() override;

    Ref<Texture2D> gradientTexture;
};

}  // namespace artist
}  // namespace corvane
