/*
 * Declares the script interface for render passes and features, renderer data, volumes with their
 * typed parameters, and the static entry points around them. Nearly all of it ties a script name
 * to a C++ member, so a script works on the engine's own objects. Reading pixels back into a
 * texture has logic of its own: the requested area is clipped one axis at a time before the
 * pipeline is asked for texels.
 */
#include <algorithm>

#include "base/math.h"
#include "engine/graphics/api_topics.h"
#include "engine/graphics/render_pipeline.h"
#include "engine/graphics/volume.h"
#include "script/api.h"

namespace corvane {
namespace {

/// The run [start, start + length) of one axis, clipped to the source's [0, source) and, where it lands at
/// `into`, to the destination's [0, destination). Gives the clipped start and length, and moves `into`.
std::pair<int, int> ClipRun(float start, float length, int source, int& into, int destination) {
    // Sums are kept in 64 bits because start plus length can pass the range of an int once the
    // casts have saturated. A negative length puts `to` before `from` and ends as an empty run.
    int64_t from = SaturatingCast(start), to = from + SaturatingCast(length);
    int64_t at = into;
    // `from - at` is the source position that falls on destination 0, so a negative `into` makes
    // the run start later. With start -2, length 10, source 8, `into` 3 and destination 8, low is
    // 0, high is 3 and `into` becomes 5: source 0 to 2 fill 5 to 7.
    const int64_t low = std::max({from, int64_t(0), from - at});
    const int64_t high = std::min({to, int64_t(source), from - at + destination});
    // Moves by what was cut from the front, so that both sides stay in step. For an empty run the
    // value may lie outside the destination, so callers must look at the length first.
    into = int(at + (low - from));
    return {int(low), int(std::max(high - low, int64_t(0)))};
}

/// Reads a part of the active render texture (or the screen) into a texture, as the classic hook does.
/// Only the part that lies inside both the source and the texture is read.
void ReadActivePixels(Texture2D& texture, Rect area, int x, int y) {
    RenderTexture* source = RenderTexture::active();
    const RenderTexture& from = source ? *source : RenderPipeline::screen();
    const auto [left, width] = ClipRun(area.x, area.width, from.width(), x, texture.width());
    const auto [bottom, height] = ClipRun(area.y, area.height, from.height(), y, texture.height());
    // Leaving on an empty run keeps the texture untouched and the width nonzero for the divisions
    // below. By now `x` and `y`, this function's own copies, have been moved to the clipped
    // corner.
    if (width == 0 || height == 0) return;
    const Rect clipped{float(left), float(bottom), float(width), float(height)};
    const std::vector<Color> texels = RenderPipeline::ReadPixels(source, clipped);
    // Texels are taken as rows of the clipped width: with width 3, index 7 goes to column x + 1,
    // row y + 2.
    for (size_t i = 0; i < texels.size(); ++i)
        texture.SetPixel(x + int(i % width), y + int(i / width), texels[i]);
}

}  // namespace

void DeclarePipelineApi(Api& api) {
    api.Reopen<Texture2D>().Extension<ReadActivePixels>("ReadPixels");

    api.OpenEnum<RenderPassEvent>(
        "RenderPassEvent", {{"BeforeRendering", RenderPassEvent::BeforeRendering},
                            {"BeforeRenderingShadows", RenderPassEvent::BeforeRenderingShadows},
                            {"AfterRenderingShadows", RenderPassEvent::AfterRenderingShadows},
                            {"BeforeRenderingPrePasses", RenderPassEvent::BeforeRenderingPrePasses},
                            {"AfterRenderingPrePasses", RenderPassEvent::AfterRenderingPrePasses},
                            {"BeforeRenderingOpaques", RenderPassEvent::BeforeRenderingOpaques},
                            {"AfterRenderingOpaques", RenderPassEvent::AfterRenderingOpaques},
                            {"BeforeRenderingSkybox", RenderPassEvent::BeforeRenderingSkybox},
                            {"AfterRenderingSkybox", RenderPassEvent::AfterRenderingSkybox},
                            {"BeforeRenderingTransparents", RenderPassEvent::BeforeRenderingTransparents},
                            {"AfterRenderingTransparents", RenderPassEvent::AfterRenderingTransparents},
                            {"BeforeRenderingPostProcessing", RenderPassEvent::BeforeRenderingPostProcessing},
                            {"AfterRenderingPostProcessing", RenderPassEvent::AfterRenderingPostProcessing},
                            {"AfterRendering", RenderPassEvent::AfterRendering}});
    api.Enum<RenderQueueType>("RenderQueueType", {{"Opaque", RenderQueueType::Opaque},
                                                  {"Transparent", RenderQueueType::Transparent}});

    api.Class<RenderPass>("RenderPass").Field<&RenderPass::renderPassEvent>("renderPassEvent");
    api.Class<RenderFeature>("RenderFeature")
        .Field<&RenderFeature::name>("name")
        .Field<&RenderFeature::isActive>("isActive")
        .Method<&RenderFeature::SetActive>("SetActive");
    api.Class<RendererData, EngineObject>("RendererData")
        .Constructor<>()
        .Field<&RendererData::rendererFeatures>("rendererFeatures");
    // The lambda narrows SaveScreenshot to a path alone and returns nothing to the script.
    api.StaticClass("RenderPipeline")
        .StaticProperty<RenderPipeline::rendererData, RenderPipeline::SetRendererData>("rendererData")
        .Static("SaveScreenshot", [](const std::string& path) { RenderPipeline::SaveScreenshot(path); });

    api.StaticClass("Graphics").Static<Graphics::Blit>("Blit", Default(-1));

    api.Class<CommandBuffer>("CommandBuffer").Field<&CommandBuffer::name>("name");

    api.Class<VolumeParameter>("VolumeParameter").Field<&VolumeParameter::overrideState>("overrideState");
    // Writes to `value` go through SetValue for the float and int parameters, so code added to
    // that setter also runs for scripts. The bool, color, vector and texture parameters below
    // expose the field itself.
    api.Class<FloatParameter, VolumeParameter>("FloatParameter")
        .Property<&FloatParameter::value, &FloatParameter::SetValue>("value")
        .Field<&FloatParameter::min>("min", kHidden)
        .Field<&FloatParameter::max>("max", kHidden);
    api.Class<IntParameter, VolumeParameter>("IntParameter")
        .Property<&IntParameter::value, &IntParameter::SetValue>("value");
    api.Class<BoolParameter, VolumeParameter>("BoolParameter").Field<&BoolParameter::value>("value");
    api.Class<ColorParameter, VolumeParameter>("ColorParameter").Field<&ColorParameter::value>("value");
    api.Class<Vector4Parameter, VolumeParameter>("Vector4Parameter").Field<&Vector4Parameter::value>("value");
    api.Class<TextureParameter, VolumeParameter>("TextureParameter").Field<&TextureParameter::value>("value");
    api.Class<VolumeSetting>("VolumeSetting")
        .Field<&VolumeSetting::active>("active")
        .Method<&VolumeSetting::IsActive>("IsActive")
        .Method<&VolumeSetting::IsTileCompatible>("IsTileCompatible");
    api.Class<VolumeProfile, EngineObject>("VolumeProfile")
        .Constructor<>()
        .Field<&VolumeProfile::components>("components");
    api.Class<Volume, SceneComponent>("Volume")
        .Field<&Volume::isGlobal>("isGlobal")
        .Field<&Volume::priority>("priority")
        .Field<&Volume::weight>("weight")
        .Field<&Volume::blendDistance>("blendDistance")
        .Field<&Volume::sharedProfile>("sharedProfile");
    api.Class<VolumeStack>("VolumeStack")
        .Method("GetComponent",
                [](VolumeStack& stack, const TypeInfo& type) { return stack.GetComponent(type); });
    // Scripts get the manager's own stack by address, not a copy, and without a setter they cannot
    // put another in its place.
    api.StaticClass("VolumeManager").StaticProperty("stack", [] { return &VolumeManager::stack(); });
}

}  // namespace corvane
