#include "render/api_topics.h"
#include "render/common_draw.h"
#include "render/custom_post.h"
#include "script/api.h"

namespace corvane {

void DeclarePostProcessing(Api& api) {
    api.Class<BloomVolumeVq, VolumeSetting>("BloomVolumeVq")
        .Constructor<>()
        .Field<&BloomVolumeVq::PrefilterOffs>("PrefilterOffs")
        .Field<&BloomVolumeVq::Intensity>("Intensity")
        .Field<&BloomVolumeVq::SampleScale>("SampleScale")
        .Field<&BloomVolumeVq::Threshold>("Threshold")
        .Field<&BloomVolumeVq::MinThreshold>("MinThreshold")
        .Field<&BloomVolumeVq::MinThresholdInsensity>("MinThresholdInsensity")
        .Field<&BloomVolumeVq::SkipBloom>("SkipBloom")
        .Field<&BloomVolumeVq::BloomColor>("BloomColor")
        .Field<&BloomVolumeVq::OpenAdjustColor>("OpenAdjustColor")
        .Field<&BloomVolumeVq::Lut>("Lut")
        .Field<&BloomVolumeVq::PostExposure>("PostExposure")
        .Field<&BloomVolumeVq::RTRender>("RTRender");
    api.Class<FlutVolume, VolumeSetting>("FlutVolume")
        .Constructor<>()
        .Field<&FlutVolume::FlurCount>("FlurCount");
    api.Class<HairVolume, VolumeSetting>("HairVolume")
        .Constructor<>()
        .Field<&HairVolume::HairRender>("HairRender");
    api.Class<RelfctBlurVolume, VolumeSetting>("RelfctBlurVolume")
        .Constructor<>()
        .Field<&RelfctBlurVolume::BlurScale>("BlurScale");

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

    api.Class<InstanceCustomPost, RenderFeature>("InstanceCustomPost")
        .Constructor<>()
        .Field<&InstanceCustomPost::material>("material")
        .Field<&InstanceCustomPost::simpleBlurSettings>("simpleBlurSettings")
        .Field<&InstanceCustomPost::passSettings>("passSettings")
        .Field<&InstanceCustomPost::hairRenderPassSetting>("hairRenderPassSetting");
}

}  // namespace corvane
