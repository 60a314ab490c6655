#include "engine/graphics/gpu_device.h"
#include "engine/graphics/shader.h"
#include "render/render_scene.h"

namespace corvane {
namespace {

class CustomPostTest : public RenderSceneTest {
protected:
    static RenderTexture* BlurTex() {
        return dynamic_cast<RenderTexture*>(Shader::GetGlobalTexture("_BlurTex"));
    }

    void SetUp() override {
        RenderSceneTest::SetUp();
        Run(R"(
            camera.backgroundColor = Host.Color(0, 0, 0, 1)
            post = Host.InstanceCustomPost()
            post.material.PostBloommaterial = Host.Material(Host.Shader.Find("Hidden/CustomBloom"))
            features(post)
            blur = volume(Host.RelfctBlurVolume())
            fur = volume(Host.FlutVolume())
            hair = volume(Host.HairVolume()))");
    }
};

TEST_F(CustomPostTest, BlursOnlyTheReflectionAndBlurCamerasAtHalfSize) {
    Run(R"(
        quad("white", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, 0))
        override(blur.BlurScale, 2))");
    Frames(1);
    Run(R"(eq(Host.Shader.GetGlobalTexture("_BlurTex"), nil))");

    Run(R"(camera.sceneObject.name = "BlurCamera")");
    Frames(1);
    Run(R"(
        local blurred = Host.Shader.GetGlobalTexture("_BlurTex")
        eq({blurred.width, blurred.height}, {640, 360})
        -- The quad's right edge lies at x 382 of the half-size image.
        assert(brightness(pixel(370, 180, blurred)) > 0.9)
        local edge = brightness(pixel(382, 180, blurred))
        assert(edge > 0.2 and edge < 0.8, "a sharp edge: " .. edge)
        assert(brightness(pixel(395, 180, blurred)) < 0.1)
        -- The camera's own image is left sharp.
        near(pixel(770, 360), Host.Color(0, 0, 0, 1), 0.004)

        camera.enabled = false
        local mirror = Host.SceneObject("ReflectionCamera"):AddComponent(Host.Camera)
        mirror.sceneObject.transform.position = Host.Vector3(0, 0, -5)
        mirror.targetTexture = Host.RenderTexture(1921, 1081, 24))");
    Frames(1);
    Run(R"(
        local blurred = Host.Shader.GetGlobalTexture("_BlurTex")
        eq({blurred.width, blurred.height}, {961, 541})
        camera.enabled = true)");
    // Two blur cameras of two sizes each keep a target of their own from frame to frame.
    Frames(1);
    const size_t made = GpuDevice::Get().objectsCreated();
    Frames(2);
    EXPECT_EQ(GpuDevice::Get().objectsCreated(), made);
}

TEST_F(CustomPostTest, AcrossASharpEdgeTheBlurFallsSteadily) {
    // White left of the screen's middle, black right of it. Across the edge the blurred row only falls,
    // and falls at every pixel of the slope: a flat step in it is a ghost of the edge.
    Run(R"(
        camera.sceneObject.name = "BlurCamera"
        local wall = quad("wall", Host.Color(1, 1, 1, 1), Host.Vector3(-10, 0, 0))
        wall.sceneObject.transform.localScale = Host.Vector3(10, 10, 1))");
    for (int tenths = 5; tenths <= 100; tenths += 5) {
        const std::string scale = std::to_string(tenths / 10.0);
        SCOPED_TRACE("BlurScale " + scale);
        Run("override(blur.BlurScale, " + scale + ")");
        Frames(1);
        if (tenths == 40) SaveShot("blur-scale-4", BlurTex());
        Run(R"(
            local blurred = Host.Shader.GetGlobalTexture("_BlurTex")
            Host.RenderTexture.active = blurred
            local row = Host.Texture2D(640, 1)
            row:ReadPixels(Host.Rect(0, 180, 640, 1), 0, 0)
            Host.RenderTexture.active = nil
            assert(brightness(row:GetPixel(100, 0)) > 0.99 and brightness(row:GetPixel(540, 0)) < 0.01)
            for x = 1, 639 do
                local before, here = brightness(row:GetPixel(x - 1, 0)), brightness(row:GetPixel(x, 0))
                assert(here <= before + 1 / 255, string.format("rises at %d: %.4f after %.4f", x, here, before))
                if before < 0.95 and here > 0.05 then
                    assert(here < before, string.format("a flat step at %d: %.4f", x, here))
                end
            end)");
    }
}

TEST_F(CustomPostTest, ABlurCameraOnPartOfTheScreenBlursItsOwnPart) {
    // A blur too narrow to see gives back the camera's part of the screen at half size.
    Run(R"(
        camera.sceneObject.name = "BlurCamera"
        quad("white", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, 0))
        override(blur.BlurScale, 0.01))");
    const std::pair<const char*, const char*> rects[] = {{"half", "0.5, 0, 0.5, 1"},
                                                         {"quarter", "0.25, 0.5, 0.5, 0.5"}};
    for (const auto& [name, rect] : rects) {
        SCOPED_TRACE(rect);
        Run(std::string("camera.rect = Host.Rect(") + rect + ")");
        Frames(1);
        SaveShot(std::string("blur-rect-") + name, BlurTex());
        Run(R"(
            local r = camera.pixelRect
            local blurred = Host.Shader.GetGlobalTexture("_BlurTex")
            eq({blurred.width, blurred.height}, {r.width / 2, r.height / 2})
            for _, at in ipairs({{0.5, 0.5}, {0.3, 0.5}, {0.75, 0.5}, {0.5, 0.3}, {0.05, 0.95}}) do
                local seen = pixel(r.x + r.width * at[1], r.y + r.height * at[2])
                local half = pixel(blurred.width * at[1], blurred.height * at[2], blurred)
                near(rgb(half), rgb(seen), 0.02)
            end)");
    }
}

TEST_F(CustomPostTest, FurDrawsOneShellPerCountAndKeepsTheCountWhenSwitchedOff) {
    Run(R"(
        quad("fur", Host.Color(1, 0, 0, 1), Host.Vector3(0, 0, 0), "Custom/FurShell")
        function strands()
            local count = 0
            for x = 540, 740, 4 do if pixel(x, 360).r > 0.3 then count = count + 1 end end
            return count
        end)");
    Frames(1);
    Run(R"(
        eq(strands(), 0)
        override(fur.FlurCount, 2))");
    Frames(1);
    Run(R"(
        assert(strands() > 10, "no fur drawn")
        eq(post.passSettings.PassFurNum, 2)
        -- The last of two shells: ((i + 1) / N, i / N, u, v) after two steps from (0.5, 1).
        near(Host.Shader.GetGlobalVector("_MessageOffset"), Host.Vector4(1, 0.5, -1.5, 0), 1e-5)
        override(fur.FlurCount, 0))");
    Frames(1);
    Run(R"(
        eq({post.passSettings.PassFurNum, strands()}, {2, 0}))");
}

TEST_F(CustomPostTest, HairDrawsWhileItsVolumeSaysSo) {
    Run(R"(
        local strands = quad("hair", Host.Color(0, 1, 0, 1), Host.Vector3(0, 0, 0), "Custom/Hair")
        strands.sharedMaterial:SetColor("_SpecColor", Host.Color(0, 0, 0, 1))
        override(hair.HairRender, true))");
    Frames(1);
    Run(R"(
        assert(pixel(640, 360).g > 0.3, "no hair drawn")
        override(hair.HairRender, false))");
    Frames(1);
    Run(R"(near(pixel(640, 360), Host.Color(0, 0, 0, 1), 0.004))");
}

TEST_F(CustomPostTest, AtOneEventHairDrawsBeforeFur) {
    // The probe's two passes paint over whatever is there, so the pixel shows the one that drew last.
    Shader::Register(*Shader::Parse(R"(#shader Test/HairOrFur
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform vec4 _Color;
#pass Hair LightMode=HairRender ZTest=Always
#vertex
layout(location = 0) in vec3 in_position;
void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_position, 1.0)); }
#fragment
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 1.0, 0.0, 1.0); }
#pass Fur LightMode=FurMultiPass ZTest=Always
#vertex
layout(location = 0) in vec3 in_position;
void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_position, 1.0)); }
#fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 0.0, 1.0); }
)",
                                    "probe.glsl"));
    Run(R"(
        quad("hairy", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, 0), "Test/HairOrFur")
        override(hair.HairRender, true)
        override(fur.FlurCount, 1))");
    Frames(1);
    Run("near(rgb(pixel(640, 360)), Host.Vector3(1, 0, 0), 0.004)");
}

TEST_F(CustomPostTest, AFeatureWithAnEmptyLightModeListDrawsNothing) {
    // A veil of a quarter white over black: each draw of it lifts the centre, so the pixel counts them.
    Run(R"(
        quad("veil", Host.Color(1, 1, 1, 0.25), Host.Vector3(0, 0, 0), "Unlit/Transparent")
        bloomMaterial = post.material.PostBloommaterial
        override(volume(Host.GrabPostProcessing()).isGrab, true)
        function newGrab()
            grab = Host.CustomDrawGrab()
            grab.mask = -1
            grab.Drawmaterial = Host.Material(Host.Shader.Find("Hidden/GrabBlackWhite"))
        end)");
    const std::pair<const char*, const char*> cases[] = {
        {"fur",
         "post.passSettings.filterSettings.PassNames = {}; override(fur.FlurCount, 10); features(post)"},
        {"hair",
         "post.hairRenderPassSetting.HairFliter.PassNames = {}; override(hair.HairRender, true); "
         "features(post)"},
        {"grab", "newGrab(); grab._shaderLightModes = {}; features(grab)"},
    };
    for (const auto& [name, setup] : cases) {
        SCOPED_TRACE(setup);
        Run(std::string(
                "post = Host.InstanceCustomPost(); post.material.PostBloommaterial = bloomMaterial\n") +
            setup);
        Frames(1);
        SaveShot(std::string("empty-light-modes-") + name);
        Run("near(brightness(pixel(640, 360)), 0.25, 0.01)");
    }
}

TEST_F(CustomPostTest, WithoutABloomMaterialItSaysSoOnceAndRunsTheRest) {
    // Settings that the data leaves null take their defaults.
    Run(R"(
        local other = Host.InstanceCustomPost()
        other.passSettings, other.hairRenderPassSetting, other.simpleBlurSettings = nil, nil, nil
        features(other)
        quad("hair", Host.Color(0, 1, 0, 1), Host.Vector3(0, 0, 0), "Custom/Hair")
        override(hair.HairRender, true)
        override(volume(Host.BloomVolumeVq()).Intensity, 1))");
    Frames(3);
    EXPECT_THAT(TakeLog(), ElementsAre("[error] 请放入后处理材质球"));
    Run(R"(assert(pixel(640, 360).g > 0.3, "no hair drawn"))");
}

}  // namespace
}  // namespace corvane
