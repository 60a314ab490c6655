/*
 * Binds the post-processing volume settings, the plain settings objects of the render passes and
 * the feature that holds them. Parameters of volume settings go through VolumeParameterMember,
 * which copies an assigned parameter into the existing one; the other types use plain fields,
 * where assignment reaches the member directly. The types that make up InstanceCustomPost are
 * declared before it.
 */
#include "render/api_parameters.h"
#include "render/api_topics.h"
#include "render/common_draw.h"
#include "render/custom_post.h"
#include "script/api.h"

namespace corvane {

void DeclarePostProcessing(Api& api) {
    // The builder is kept in a variable because VolumeParameterMember takes it by non-const
    // reference, which a temporary cannot bind to.
    auto bloom = api.Class<BloomVolumeVq, VolumeSetting>("BloomVolumeVq");
    bloom.Constructor<>();
    // Assigning a parameter that holds 0.5 with overrideState true copies both into the setting's
    // own object. A plain Field would put the script's object in its place, and the volumes would
    // go on blending the old one.
    VolumeParameterMember<&BloomVolumeVq::PrefilterOffs>(bloom, "PrefilterOffs");
    VolumeParameterMember<&BloomVolumeVq::Intensity>(bloom, "Intensity");
    VolumeParameterMember<&BloomVolumeVq::SampleScale>(bloom, "SampleScale");
    VolumeParameterMember<&BloomVolumeVq::Threshold>(bloom, "Threshold");
    VolumeParameterMember<&BloomVolumeVq::MinThreshold>(bloom, "MinThreshold");
    VolumeParameterMember<&BloomVolumeVq::MinThresholdInsensity>(bloom, "MinThresholdInsensity");
    VolumeParameterMember<&BloomVolumeVq::SkipBloom>(bloom, "SkipBloom");
    VolumeParameterMember<&BloomVolumeVq::BloomColor>(bloom, "BloomColor");
    VolumeParameterMember<&BloomVolumeVq::OpenAdjustColor>(bloom, "OpenAdjustColor");
    VolumeParameterMember<&BloomVolumeVq::Lut>(bloom, "Lut");
    VolumeParameterMember<&BloomVolumeVq::PostExposure>(bloom, "PostExposure");
    VolumeParameterMember<&BloomVolumeVq::RTRender>(bloom, "RTRender");
    // This works without a variable because Constructor returns a reference to the builder, and
    // the temporary behind it lives until the end of the statement. Do not store that reference.
    VolumeParameterMember<&FlutVolume::FlurCount>(
        api.Class<FlutVolume, VolumeSetting>("FlutVolume").Constructor<>(), "FlurCount");
    VolumeParameterMember<&HairVolume::HairRender>(
        api.Class<HairVolume, VolumeSetting>("HairVolume").Constructor<>(), "HairRender");
    VolumeParameterMember<&RelfctBlurVolume::BlurScale>(
        api.Class<RelfctBlurVolume, VolumeSetting>("RelfctBlurVolume").Constructor<>(), "BlurScale");

    // From here to HairRenderPassSetting the types have no base and a constructor each, so scripts
    // can build them piece by piece.
    api.Class<PostBloomMaterial>("PostBloomMaterial")
        .Constructor<>()
        .Field<&PostBloomMaterial::PostBloommaterial>("PostBloommaterial");
    api.Class<SimpleBlurSettings>("SimpleBlurSettings")
        .Constructor<>()
        .Field<&SimpleBlurSettings::QueueIncreaseNum>("QueueIncreaseNum")
        .Field<&SimpleBlurSettings::PassEvent>("PassEvent");
    api.Class<FilterSettings>("FilterSettings")
        .Constructor<>()
        .Field<&FilterSettings::RenderQueueType>("RenderQueueType")
        .Field<&FilterSettings::LayerMask>("LayerMask")
        .Field<&FilterSettings::PassNames>("PassNames");
    api.Class<PassSettings>("PassSettings")
        .Constructor<>()
        .Field<&PassSettings::passTag>("passTag")
        .Field<&PassSettings::PassFurNum>("PassFurNum")
        .Field<&PassSettings::QueueMin>("QueueMin")
        .Field<&PassSettings::QueueMax>("QueueMax")
        .Field<&PassSettings::QueueIncreaseNum>("QueueIncreaseNum")
        .Field<&PassSettings::PassEvent>("PassEvent")
        .Field<&PassSettings::filterSettings>("filterSettings");
    // Lists the same three names as FilterSettings but is a separate type, so a field added to one
    // has to be added to the other by hand.
    api.Class<HairFliterRender>("HairFliterRender")
        .Constructor<>()
        .Field<&HairFliterRender::RenderQueueType>("RenderQueueType")
        .Field<&HairFliterRender::LayerMask>("LayerMask")
        .Field<&HairFliterRender::PassNames>("PassNames");
    api.Class<HairRenderPassSetting>("HairRenderPassSetting")
        .Constructor<>()
        .Field<&HairRenderPassSetting::passTag>("passTag")
        .Field<&HairRenderPassSetting::QueueMin>("QueueMin")
        .Field<&HairRenderPassSetting::QueueMax>("QueueMax")
        .Field<&HairRenderPassSetting::QueueIncreaseNum>("QueueIncreaseNum")
        .Field<&HairRenderPassSetting::PassEvent>("PassEvent")
        .Field<&HairRenderPassSetting::HairFliter>("HairFliter");

    // Scripts reach the settings above through these fields.
    api.Class<InstanceCustomPost, RenderFeature>("InstanceCustomPost")
        .Constructor<>()
        .Field<&InstanceCustomPost::material>("material")
        .Field<&InstanceCustomPost::simpleBlurSettings>("simpleBlurSettings")
        .Field<&InstanceCustomPost::passSettings>("passSettings")
        .Field<&InstanceCustomPost::hairRenderPassSetting>("hairRenderPassSetting");
}

}  // namespace corvane
