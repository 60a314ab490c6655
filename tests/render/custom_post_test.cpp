#include "engine/graphics/camera.h"
#include "engine/graphics/gpu_device.h"
#include "engine/graphics/render_pipeline.h"
#include "engine/graphics/shader.h"
#include "engine/scene/scene_object.h"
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
    // Two cameras share the screen. The blur camera draws a white and a red quad over black in its part;
    // "other", drawn first, a green quad over grey beside it, or all around it when the blur camera has a
    // quarter. A blur too narrow to spread takes one bilinear tap between four pixels, so the half-size
    // image holds the mean of each 2 x 2 block of the camera's part, and of nothing else. The screen
    // stays as it was without the blur.
    Run(R"(
        camera.sceneObject.name = "BlurCamera"
        camera.cullingMask = 1
        quad("white", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, 0))
        quad("red", Host.Color(1, 0, 0, 1), Host.Vector3(1.5, 1, 0.5))
        local eye = Host.SceneObject("other")
        eye.transform.position = Host.Vector3(0, 0, -5)
        other = eye:AddComponent(Host.Camera)
        other.depth = -1
        other.cullingMask = 2
        other.clearFlags = Host.CameraClearFlags.SolidColor
        other.backgroundColor = Host.Color(0.3, 0.5, 0.7, 1)
        quad("green", Host.Color(0, 1, 0, 1), Host.Vector3(-0.5, 0.5, 0), nil, 1))");
    const Camera& camera = *SceneObject::Find("BlurCamera")->GetComponent<Camera>();
    const auto screen = [] { return RenderPipeline::ReadPixels(nullptr, {0, 0, 1280, 720}); };
    // The rects of the blur camera and of "other".
    const std::tuple<const char*, const char*, const char*> rects[] = {
        {"half", "0.5, 0, 0.5, 1", "0, 0, 0.5, 1"}, {"quarter", "0.25, 0.5, 0.5, 0.5", "0, 0, 1, 1"}};
    for (const auto& [name, rect, otherRect] : rects) {
        SCOPED_TRACE(name);
        Run(std::string("camera.rect = Host.Rect(") + rect + "); other.rect = Host.Rect(" + otherRect +
            "); override(blur.BlurScale, 0)");
        Frames(1);
        const std::vector<Color> plain = screen();
        Run("override(blur.BlurScale, 0.01)");
        Frames(1);
        const std::vector<Color> seen = screen();
        RenderTexture* blurred = BlurTex();
        ASSERT_TRUE(blurred);
        SaveShot(std::string("blur-rect-") + name, blurred);
        const Rect area = camera.pixelRect();
        const int width = int(area.width) / 2, height = int(area.height) / 2;
        ASSERT_EQ(std::pair(blurred->width(), blurred->height()), std::pair(width, height));
        const std::vector<Color> half =
            RenderPipeline::ReadPixels(blurred, {0, 0, float(width), float(height)});
        // The mean of each 2 x 2 block of the camera's part. The blur's target is a packed float that
        // keeps 6 bits of mantissa (5 for blue) and rounds down, and its passes sample a hair off their
        // texel centres, so within two blocks of an edge a texel may read up to two of its steps low.
        const auto block = [&](int x, int y) {
            x = std::clamp(x, 0, width - 1);
            y = std::clamp(y, 0, height - 1);
            Vector4 sum(0);
            for (int dy : {0, 1}) {
                for (int dx : {0, 1}) {
                    sum += seen[size_t(area.y + 2 * y + dy) * 1280 + size_t(area.x + 2 * x + dx)].ToVector();
                }
            }
            return sum * 0.25f;
        };
        int flat = 0, differing = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Vector4 mean = block(x, y);
                bool even = true;
                for (int dy = -2; dy <= 2; ++dy) {
                    for (int dx = -2; dx <= 2; ++dx) even = even && block(x + dx, y + dy) == mean;
                }
                flat += even;
                const Vector4 d = glm::abs(half[size_t(y) * width + x].ToVector() - mean);
                if (std::max({d.r, d.g, d.b}) > (even ? 1.0f / 255 : 0.035f) && differing++ < 3) {
                    ADD_FAILURE() << "the half-size image at " << x << ", " << y << " differs by "
                                  << std::max({d.r, d.g, d.b}) << " from the block at " << area.x + 2 * x
                                  << ", " << area.y + 2 * y;
                }
            }
        }
        EXPECT_EQ(differing, 0) << "of " << width * height << " blocks";
        EXPECT_GT(flat, width * height * 9 / 10) << "most blocks are held to 1/255";
        int pixels = 0;
        for (size_t i = 0; i < plain.size(); ++i) {
            const Vector4 d = glm::abs(plain[i].ToVector() - seen[i].ToVector());
            pixels += std::max({d.r, d.g, d.b}) > 1.0f / 255;
        }
        EXPECT_EQ(pixels, 0) << "pixels of the screen that the blur changed";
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
