#include "render/image_effects.h"
#include "engine/graphics/gpu_device.h"
#include "engine/graphics/render_pipeline.h"
#include "engine/graphics/render_test.h"
#include "engine/graphics/texture.h"
#include "engine/scene/scene_object.h"

namespace corvane {
namespace {

class ImageEffectsTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A bright quad in the middle; its top edge is 125 pixels above the centre.
        Run(R"(quad("bright", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, 0)))");
    }

    /// Brightness just above the quad's top edge, after a frame.
    float Glow() {
        Frames(1);
        const Color above = Pixel(640, 360 + 125 + 6);
        return above.r + above.g + above.b;
    }
};

TEST_F(ImageEffectsTest, BothBloomsGlowBesideABrightQuad) {
    EXPECT_LT(Glow(), 0.01);

    Run(R"(
        bloom = camera.sceneObject:AddComponent(Host.MobileBloom)
        bloom.material = Host.Material(Host.Shader.Find("Hidden/MobileBloom")))");
    EXPECT_GT(Glow(), 0.05);
    EXPECT_NEAR(Pixel(640, 360).r, 1, 0.01);
    Run("bloom.enabled = false");
    EXPECT_LT(Glow(), 0.01);

    LoadScene(
        R"([{"name": "eye", "tag": "MainCamera", "transform": {"localPosition": [0, 0, -5]}, "components": [
        {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1]},
        {"type": "UnlitMobileBloom", "threshold": 0}]}])");
    Run(R"(quad("bright", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, 0)))");
    // A threshold of 0 is a plain copy.
    EXPECT_LT(Glow(), 0.01);
    EXPECT_NEAR(Pixel(640, 360).r, 1, 0.01);
    SceneObject::Find("eye")->GetComponent<UnlitMobileBloom>()->threshold = 0.25f;
    EXPECT_GT(Glow(), 0.05);
}

TEST_F(ImageEffectsTest, TheMobileBloomTextureFollowsItsPassCount) {
    Run(R"(
        Host.Screen.SetResolution(1920, 1080)
        bloom = camera.sceneObject:AddComponent(Host.MobileBloom)
        bloom.material = Host.Material(Host.Shader.Find("Hidden/MobileBloom")))");
    MobileBloom& bloom = *SceneObject::Find("eye")->GetComponent<MobileBloom>();
    const std::pair<int, Vector2> cases[] = {{1, {960, 540}}, {2, {960, 540}}, {3, {480, 270}},
                                             {4, {240, 135}}, {5, {480, 270}}, {7, {0, 0}}};
    for (const auto& [passes, size] : cases) {
        bloom.NumberOfPasses = passes;
        Frames(1);
        EXPECT_EQ(bloom.lastBloomSize(), size) << passes << " passes";
    }
    // With no bloom texture the image still arrives.
    EXPECT_NEAR(Pixel(960, 540).r, 1, 0.01);
}

TEST_F(ImageEffectsTest, TheFastShadowDarkensThePlaneWhereTheCasterIs) {
    Run(R"(
        camera.orthographic = true
        camera.orthographicSize = 1
        camera.cullingMask = 1
        Host.SceneObject.Find("bright"):SetActive(false)
        local plane = quad("plane", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, 1), nil, "Mobile/FastShadowReceiver")
        plane.transform.localScale = Host.Vector3(16 / 9, 1, 1)
        local caster = quad("caster", Host.Color(1, 1, 1, 1), Host.Vector3(0.5, 0, 0))
        caster.transform.localScale = Host.Vector3(0.25, 0.25, 1)
        caster.sceneObject.layer = 1

        local eye = Host.SceneObject("shadow camera")
        eye.transform.position = Host.Vector3(0, 0, -5)
        local shadowCamera = eye:AddComponent(Host.Camera)
        shadowCamera.orthographic = true
        shadowCamera.orthographicSize = 1
        shadowCamera.cullingMask = 2
        shadowCamera.depth = -1
        shadowCamera.clearFlags = Host.CameraClearFlags.SolidColor
        shadowCamera.backgroundColor = Host.Color(0, 0, 0, 0)
        eye:SetActive(false)
        local shadow = eye:AddComponent(Host.MobileFastShadow)
        shadow.plane = plane.sceneObject
        shadow.replaceShader = Host.Shader.Find("Hidden/FastShadowCaster")
        eye:SetActive(true)
        texture = shadowCamera.targetTexture
        eq({texture.width, texture.height, texture.format, texture.name},
           {1280, 720, Host.RenderTextureFormat.RInt, "ShadowRT"}))");
    Frames(1);
    // The caster sits a quarter of the view to the right of the centre.
    EXPECT_NEAR(Pixel(640 + 180, 360).r, 0.5, 0.02);
    EXPECT_NEAR(Pixel(200, 360).r, 1, 0.02);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

}  // namespace
}  // namespace corvane
