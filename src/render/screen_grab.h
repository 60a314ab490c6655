#pragma once

#include "engine/graphics/render_pipeline.h"
#include "engine/graphics/volume.h"

namespace corvane {

/// Switches the screen grab on for the cameras it applies to. `isStopGrab` and `Resolution` are plain
/// members: blending leaves them alone, so the stack's instance keeps what `UpdateGrabTex` last wrote.
class GrabPostProcessing : public VolumeSetting {
public:
    Ref<BoolParameter> isGrab = Parameter<BoolParameter>(false);
    Ref<FloatParameter> GlobaResolution = Parameter<FloatParameter>(1.5f);
    bool isStopGrab = false;
    float Resolution = 1.5f;

    bool IsActive() const override { return isGrab->value; }
};

/// Copies the camera's colour target into the reduced temporary "_CustomGrabGlobalTex" and binds it as
/// the global texture of that name. The per-camera values are set by `BeforeEnqueue` before each enqueue.
class GrabColorTexture : public RenderPass {
public:
    GrabColorTexture(RenderPassEvent event, const std::string& textureName);

    void BeforeEnqueue(ScriptableRenderer* renderer, float resolution, bool stopGrab = false);

    void Configure(CommandBuffer& cmd, const RenderTextureDescriptor& cameraTarget) override;
    void Execute(RenderContext& context, const RenderingData& data) override;
    void OnCameraCleanup(CommandBuffer& cmd) override;

    std::string grabTextureName;
    int grabTextureId = -1;
    RenderTargetHandle grabHandle;
    float GrabResolution = 1;
    bool isStopGrab = false;

protected:
    /// The copy itself; the black-and-white pass sends it through its material.
    virtual void Copy(CommandBuffer& cmd);
    virtual const char* bufferName() const { return "GrabColorTexture"; }
};

/// The same copy through pass 0 of `material`, which turns it black and white.
class BlackWhiteGrabColorTexture : public GrabColorTexture {
public:
    using GrabColorTexture::GrabColorTexture;

    void BeforeEnqueue(ScriptableRenderer* renderer, float resolution, Material* drawMaterial,
                       bool stopGrab = false);

    Ref<Material> material;

protected:
    void Copy(CommandBuffer& cmd) override;
    const char* bufferName() const override { return "BlackWhiteGrabColorTexture"; }
};

/// Draws the culled renderers of the feature's layers whose shaders carry one of the light-mode tags.
class UseColorPass : public RenderPass {
public:
    UseColorPass(RenderPassEvent event, std::vector<std::string> lightModes, int sortingCriteria,
                 int layerMask);

    void Execute(RenderContext& context, const RenderingData& data) override;

    std::string profilingSampler = "UseColorPass";
    std::vector<std::string> shaderTags;
    int sortingCriteria;
    FilteringSettings filteringSettings;
};

/// Gives the effect shaders on `mask` a copy of what each camera that sees those layers has drawn so far,
/// while the volume stack's `GrabPostProcessing` is active.
class CustomDrawGrab : public RenderFeature {
public:
    static constexpr const char* DefaultGrabbedTextureName = "_CustomGrabGlobalTex";

    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingTransparents;
    std::vector<std::string> _shaderLightModes{"GlobalLightMode"};
    int _sortingCriteria = kSortCommonTransparent;
    int mask = 0;
    int _RenderNum = 1;
    Ref<Material> Drawmaterial;
    std::string BlackWhiteTag = "BlackWhite";

    void Create() override;
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& data) override;

    Ref<GrabColorTexture> grabColorPass;
    Ref<BlackWhiteGrabColorTexture> blackWhitePass;
    Ref<UseColorPass> useColorPass;
    Ref<VolumeStack> stack;
    Ref<GrabPostProcessing> grabPostProcessing;
};

}  // namespace corvane
