#pragma once

#include "engine/graphics/render_pipeline.h"
#include "engine/graphics/volume.h"

namespace corvane {

/// The bloom's parameters, as volumes blend them for a camera; it runs while `Intensity` is above 0.
class BloomVolumeVq : public VolumeSetting {
public:
    Ref<FloatParameter> PrefilterOffs = Parameter<FloatParameter>(0.5f, -10.0f, 10.0f);
    Ref<FloatParameter> Intensity = Parameter<FloatParameter>(0.0f, 0.0f);
    Ref<FloatParameter> SampleScale = Parameter<FloatParameter>(1.5f, 0.0f, 3.0f);
    Ref<FloatParameter> Threshold = Parameter<FloatParameter>(0.53999f, 0.0f, 2.0f);
    Ref<FloatParameter> MinThreshold = Parameter<FloatParameter>(0.36002f, 0.0f);
    Ref<FloatParameter> MinThresholdInsensity = Parameter<FloatParameter>(1.38881f, 0.0f);
    Ref<IntParameter> SkipBloom = Parameter<IntParameter>(0, 0, 2);
    Ref<ColorParameter> BloomColor = Parameter<ColorParameter>(Color{1, 1, 1, 1});
    Ref<BoolParameter> OpenAdjustColor = Parameter<BoolParameter>(false);
    Ref<TextureParameter> Lut = Parameter<TextureParameter>();
    Ref<FloatParameter> PostExposure = Parameter<FloatParameter>(1.0f, 0.0f);
    Ref<BoolParameter> RTRender = Parameter<BoolParameter>(false);

    bool IsActive() const override { return Intensity->value() > 0; }
};

/// The bloom pyramid: a full-size copy of the camera image, up to five point-filtered levels down from
/// half size and three bilinear ones back up, composited into the camera target. Its temporaries live
/// from camera setup to the end of execute.
class CustomProceesingVq : public RenderPass {
public:
    explicit CustomProceesingVq(Material* material);

    /// Readies the pass for this camera from the blended volume and enqueues it, or switches the bloom
    /// keyword off when the bloom does not run. Without a material it does neither.
    static void Setup(CustomProceesingVq* pass, Material* material, BloomVolumeVq* volume,
                      ScriptableRenderer& renderer, const RenderingData& data);

    void OnCameraSetup(CommandBuffer& cmd, const RenderingData& data) override;
    void Execute(RenderContext& context, const RenderingData& data) override;

    std::string rt_name = "_GrabRenderPass";
    int Skip_Iterion = 0;
    bool isRT = false;
    int rt_id[5] = {};
    int rt_id2[3] = {};
    int mSourceTextureId;
    int Source_id;
    Ref<Material> mat;
    RenderTargetIdentifier source;
    RenderTextureDescriptor descriptor, Updescriptor;
};

}  // namespace corvane
