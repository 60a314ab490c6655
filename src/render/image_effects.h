#pragma once

#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"

namespace corvane {

/// A bloom at a quarter of the image's size: prefilter, two blurs and a composite with one material.
class UnlitMobileBloom : public SceneComponent, public ImageEffect {
public:
    static constexpr const char* kShaderName = "Talsin/ImageEffect/Unlit/MobileBloom";

    Ref<Shader> BloomShader;
    Color colorMix = kWhite;
    float threshold = 0.25f;
    float intensity = 0.75f;
    float BlurSize = 1;

    void Start() override;
    void OnDisable() override;
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override;
    Material* material() const { return BloomMaterial; }

private:
    void FindShaders();
    bool CheckSupport();
    void CreateMaterials();

    Ref<Material> BloomMaterial;
    RenderTextureFormat rtFormat = RenderTextureFormat::Default;
};

/// A bloom whose blur chain runs at fractions of the screen's size, its depth set by `NumberOfPasses`.
class MobileBloom : public SceneComponent, public ImageEffect {
public:
    int NumberOfPasses = 3;
    float BlurAmount = 2;
    Color BloomColor = kWhite;
    float BloomAmount = 1;
    float BloomThreshold = 0.2f;
    Ref<Material> material;

    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override;
    /// The size of the bloom texture of the last image, or (0, 0) when there was none.
    Vector2 lastBloomSize() const { return lastBloomSize_; }

private:
    Vector2 lastBloomSize_{};
};

/// Makes its camera draw every object with `replaceShader` into a fixed 1280 x 720 integer texture, which
/// the material of `plane`'s renderer shows as "_Shadow".
class MobileFastShadow : public SceneComponent {
public:
    static constexpr int kWidth = 1280, kHeight = 720;

    Ref<SceneObject> plane;
    Ref<Shader> replaceShader;

    void Awake() override;
    RenderTexture* texture() const { return shadowRT; }

private:
    Ref<RenderTexture> shadowRT;
};

}  // namespace corvane
