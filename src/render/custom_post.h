#pragma once

#include "render/bloom.h"

namespace corvane {

/// Plain settings that the renderer data stores with `InstanceCustomPost`.
class PostBloomMaterial : public Object {
public:
    Ref<Material> PostBloommaterial;
};

class SimpleBlurSettings : public Object {
public:
    int QueueIncreaseNum = 0;
    RenderPassEvent PassEvent = RenderPassEvent::AfterRenderingTransparents;
};

class FilterSettings : public Object {
public:
    corvane::RenderQueueType RenderQueueType = corvane::RenderQueueType::Transparent;
    int LayerMask = -1;
    std::vector<std::string> PassNames{"FurMultiPass"};
};

class PassSettings : public Object {
public:
    std::string passTag = "FurRenderer";
    int PassFurNum = 10;
    int QueueMin = 2000, QueueMax = 5000;
    int QueueIncreaseNum = 0;
    RenderPassEvent PassEvent = RenderPassEvent::BeforeRenderingTransparents;
    Ref<FilterSettings> filterSettings = New<FilterSettings>();
};

class HairFliterRender : public Object {
public:
    corvane::RenderQueueType RenderQueueType = corvane::RenderQueueType::Transparent;
    int LayerMask = -1;
    std::vector<std::string> PassNames{"HairRender"};
};

class HairRenderPassSetting : public Object {
public:
    std::string passTag = "HairRender";
    int QueueMin = 2000, QueueMax = 5000;
    int QueueIncreaseNum = 0;
    RenderPassEvent PassEvent = RenderPassEvent::BeforeRenderingTransparents;
    Ref<HairFliterRender> HairFliter = New<HairFliterRender>();
};

/// Fur shells: on while `FlurCount` is above 0, which also sets the number of shells.
class FlutVolume : public VolumeSetting {
public:
    Ref<IntParameter> FlurCount = Parameter<IntParameter>(0, 0, 30);
    bool IsActive() const override { return FlurCount->value() > 0; }
};

class HairVolume : public VolumeSetting {
public:
    Ref<BoolParameter> HairRender = Parameter<BoolParameter>(false);
    bool IsActive() const override { return HairRender->value; }
};

/// Blurs the reflection camera's image while `BlurScale` is above 0.
class RelfctBlurVolume : public VolumeSetting {
public:
    Ref<FloatParameter> BlurScale = Parameter<FloatParameter>(0.0f, 0.0f, 10.0f);
    bool IsActive() const override { return BlurScale->value() > 0; }
};

/// Draws the renderers that pass a filter with the light-mode tags of its settings. The fur pass draws
/// them once per shell.
class FilteredDrawPass : public RenderPass {
public:
    FilteredDrawPass(RenderQueueType queueType, const std::vector<std::string>& passNames,
                     std::string passTag, int queueMin, int queueMax, int layerMask);

    RenderQueueType renderQueueType;
    std::vector<std::string> shaderTags;
    std::string passTag;
    FilteringSettings filteringSettings;

protected:
    DrawingSettings Drawing() const;
};

class FlurMultiPass : public FilteredDrawPass {
public:
    explicit FlurMultiPass(PassSettings& settings);

    /// One draw per shell, as many as the settings' `PassFurNum` says now, each after the shell's
    /// "_MessageOffset" = ((i + 1) / N, i / N, u, v).
    void Execute(RenderContext& context, const RenderingData& data) override;

    Ref<PassSettings> settings;
    int passNum;
};

class HairPass : public FilteredDrawPass {
public:
    explicit HairPass(HairRenderPassSetting& settings);
    void Execute(RenderContext& context, const RenderingData& data) override;

    Ref<HairRenderPassSetting> settings;
};

/// Blurs the camera image at half size in two draws and binds the result as "_BlurTex". That result
/// lives in a target of the pass's own, one for each size, until the pass next blurs a camera of that size,
/// so cameras that render later in the frame can still sample it.
class SimplePostBlur : public RenderPass {
public:
    SimplePostBlur();

    void OnCameraSetup(CommandBuffer& cmd, const RenderingData& data) override;
    void Execute(RenderContext& context, const RenderingData& data) override;

    std::string commandBufferName = "SimpleBulrRenderTexture";
    int sourceTextureId, blurTexId, blurMapId, blurTex2Id;
    RenderTargetIdentifier source;
    RenderTextureDescriptor descriptor;
    Ref<Material> mat;

private:
    std::vector<Ref<RenderTexture>> kept_;
};

/// The game's own effects, each switched by a volume of its own: hair, a blur of the reflection camera's
/// image, fur shells and the bloom pyramid.
class InstanceCustomPost : public RenderFeature {
public:
    Ref<PostBloomMaterial> material = New<PostBloomMaterial>();
    Ref<SimpleBlurSettings> simpleBlurSettings = New<SimpleBlurSettings>();
    Ref<PassSettings> passSettings = New<PassSettings>();
    Ref<HairRenderPassSetting> hairRenderPassSetting = New<HairRenderPassSetting>();

    void Create() override;
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& data) override;

    Ref<VolumeStack> stack;
    Ref<FlutVolume> flutVolume;
    Ref<BloomVolumeVq> bloomVolume;
    Ref<RelfctBlurVolume> blurVolume;
    Ref<HairVolume> hairVolume;
    Ref<Material> mat;
    Ref<FlurMultiPass> flurMultiPass;
    Ref<SimplePostBlur> simplePostBlur;
    Ref<HairPass> hairiPass;
    Ref<CustomProceesingVq> customProceesingVq;
};

}  // namespace corvane
