/*
 * Checks that renderer features, volume settings and components take their values from JSON, and
 * that volume parameters keep their identity when something is assigned to them. The tests write
 * assets into the package, load a scene that refers to them by path, run a frame so that the
 * volumes are blended, and then compare the objects that scripts see with what was written.
 */
#include "render/render_scene.h"

namespace corvane {
namespace {

TEST_F(RenderSceneTest, FeaturesVolumesAndComponentsComeFromData) {
    // Names the renderer asset by its path in the package. The asset in turn names the bloom
    // material, so the files form a chain that starts here.
    WritePackage("settings.json", R"({"rendererData": "assets/render/renderer.asset"})");
    WritePackage("assets/render/bloom.mat", R"({"type": "Material", "shader": "Hidden/CustomBloom"})");
    WritePackage("assets/render/renderer.asset", R"({"type": "RendererData", "rendererFeatures": [
        {"type": "InstanceCustomPost", "material": {"PostBloommaterial": "assets/render/bloom.mat"},
         "passSettings": {"PassFurNum": 4, "PassEvent": "AfterRenderingOpaques",
                          "filterSettings": {"RenderQueueType": "Opaque", "PassNames": ["Shell"]}},
         "hairRenderPassSetting": {"HairFliter": {"LayerMask": 8}}},
        {"type": "CustomDrawGrab", "mask": 32, "_RenderNum": 2, "BlackWhiteTag": "Gray"},
        {"type": "FishShadowRenderPassFeature"}]})");
    // Intensity is marked as overriding and SkipBloom is not, so only the first may reach the
    // blended stack.
    WritePackage("assets/render/profile.asset", R"({"type": "VolumeProfile", "components": [
        {"type": "BloomVolumeVq", "Intensity": {"value": 2, "overrideState": true}, "SkipBloom": {"value": 5}},
        {"type": "GrabPostProcessing", "isGrab": {"value": true, "overrideState": true}}]})");
    // Comes after the writes, so that the game starts with the settings and the assets already in
    // the package.
    StartGame();
    // References such as "../water" are paths from the object that holds the component, so they
    // lead to its siblings in the scene.
    LoadScene(R"([
        {"name": "eye", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "volume", "components": [{"type": "Volume", "sharedProfile": "assets/render/profile.asset"}]},
        {"name": "water", "components": [{"type": "MeshRenderer"}]},
        {"name": "reflector", "components": [{"type": "PlanarReflection", "_targetPlaneRendererer": "../water",
                                              "_mainCamera": "../eye", "_scale": 0.25, "reflectMask": 1}]},
        {"name": "sun", "components": [{"type": "Light"}, {"type": "AABBShadow", "rtWidth": 64, "Bias": 0.25}]}
    ])");
    Frames(1);
    // Enumerations written as names arrive as enum values, and an object left out of the data,
    // such as the light modes of the grab, keeps its default. SkipBloom reads 0 rather than 5
    // because its value was not marked as overriding. The mirror is a quarter of 1280 x 720, so
    // 320 x 180. For the shadow only the width was written, so its height shows the default of
    // 1024.
    Run(R"(
        local features = Host.RenderPipeline.rendererData.rendererFeatures
        local post, grab = features[1], features[2]
        eq({post.passSettings.PassFurNum, post.passSettings.PassEvent, post.passSettings.filterSettings.RenderQueueType,
            post.passSettings.filterSettings.PassNames[1], post.hairRenderPassSetting.HairFliter.LayerMask},
           {4, Host.RenderPassEvent.AfterRenderingOpaques, Host.RenderQueueType.Opaque, "Shell", 8})
        eq(post.material.PostBloommaterial.shader.name, "Hidden/CustomBloom")
        eq({grab.mask, grab._RenderNum, grab.BlackWhiteTag, grab._shaderLightModes[1]}, {32, 2, "Gray", "GlobalLightMode"})
        eq(Host.FishShadowRenderPassFeature.FeatureInstance == features[3], true)

        local stack = Host.VolumeManager.stack
        local bloom = stack:GetComponent(Host.BloomVolumeVq)
        eq({bloom.Intensity.value, bloom.SkipBloom.value}, {2, 0})
        eq(stack:GetComponent(Host.GrabPostProcessing).isGrab.value, true)
        eq(Host.Shader.IsKeywordEnabled("_CUSTOMBLOOM"), true)

        local mirror = Host.SceneObject.Find("water/normal/ReflectionCamera"):GetComponent(Host.Camera)
        eq({mirror.targetTexture.width, mirror.targetTexture.height}, {320, 180})
        local shadow = Host.SceneObject.Find("sun"):GetComponent(Host.AABBShadow)
        eq({shadow.depthRT.width, shadow.depthRT.height, shadow.Bias}, {64, 1024, 0.25}))");
}

TEST_F(RenderSceneTest, VolumeParametersAreChangedInPlaceNeverReplaced) {
    // The volumes blend the parameter objects that a setting made: an assigned one is copied in, within
    // the member's own range, and nil is refused.
    Run(R"(
        local bloom, blur = volume(Host.BloomVolumeVq()), Host.RelfctBlurVolume()
        override(blur.BlurScale, 7)
        local threshold = bloom.Threshold
        bloom.Threshold = blur.BlurScale
        eq({bloom.Threshold == threshold, bloom.Threshold.value, bloom.Threshold.overrideState}, {true, 2, true})
        fails("keeps its parameters", function() bloom.Intensity = nil end)
        stack = Host.VolumeManager.stack:GetComponent(Host.BloomVolumeVq)
        fails("keeps its parameters", function() stack.Intensity = nil end))");
    Frames(1);
    // Shows that the blending still reads the object that was assigned to: the stack gets the
    // limited value, 2.
    Run("near(stack.Threshold.value, 2)");

    // A parameter may also name its own type in the data; it must load and blend like one written
    // without it.
    WritePackage("assets/typed.asset", R"({"type": "VolumeProfile", "components": [{"type": "BloomVolumeVq",
        "SkipBloom": {"type": "IntParameter", "value": 1, "overrideState": true}}]})");
    WritePackage("assets/null.asset", R"({"type": "VolumeProfile", "components": [{"type": "BloomVolumeVq",
        "Intensity": null}]})");
    LoadScene(R"([{"name": "eye", "components": [{"type": "Camera"}]},
                  {"name": "volume", "components": [{"type": "Volume", "sharedProfile": "assets/typed.asset"}]}])");
    Frames(1);
    Run("eq(Host.VolumeManager.stack:GetComponent(Host.BloomVolumeVq).SkipBloom.value, 1)");
    // The load itself has to fail, and the message has to give the asset and the place inside it,
    // so that a person can find the null in the data.
    EXPECT_THAT(
        [&] {
            LoadScene(
                R"([{"name": "volume", "components": [{"type": "Volume", "sharedProfile": "assets/null.asset"}]}])");
        },
        ThrowsMessage<std::exception>(
            HasSubstr("assets/null.asset, at components[0].Intensity: a volume setting keeps")));
}

}  // namespace
}  // namespace corvane
