/*
 * Checks the bloom from three sides: the picture it makes, the material values and keywords it
 * sets, and the sizes of its render targets. The fixture puts the bloom feature and its volume in
 * a black scene; most of the work is then done by overriding a volume parameter, running a frame
 * and reading pixels or shader state. One test swaps in a probe shader that counts the draws, and
 * the last one calls the pass directly, without a volume or a rendered frame.
 */
#include "render/bloom.h"
#include "engine/graphics/render_pipeline.h"
#include "render/render_scene.h"

namespace corvane {
namespace {

// The Lua globals bloom and bloomMaterial are the two ends that tests work with: parameters go in
// at the volume, and the pass writes its results to the material.
class BloomTest : public RenderSceneTest {
protected:
    void SetUp() override {
        RenderSceneTest::SetUp();
        // The background is black so that light beside a quad can only be glow. White at 1 passes
        // the threshold of 0.5.
        Run(R"(
            camera.backgroundColor = Host.Color(0, 0, 0, 1)
            post = features(Host.InstanceCustomPost())
            bloomMaterial = Host.Material(Host.Shader.Find("Hidden/CustomBloom"))
            post.material.PostBloommaterial = bloomMaterial
            bloom = volume(Host.BloomVolumeVq())
            override(bloom.Threshold, 0.5))");
    }
};

// The quad ends at pixel 764, so 775 is 11 pixels outside it and 900 is 136. The nearer one has to
// be brighter at each pyramid depth.
TEST_F(BloomTest, GlowsBesideABrightQuadAtEveryPyramidDepth) {
    Run(R"(quad("bright", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, 0)))");
    for (const char* skip : {"0", "1", "2"}) {
        SCOPED_TRACE(skip);
        Run(std::string("override(bloom.Intensity, 1); override(bloom.SkipBloom, ") + skip + ")");
        Frames(1);
        Run(R"(
            assert(brightness(pixel(775, 360)) > 0.05, "no glow beside the quad")
            assert(brightness(pixel(775, 360)) > brightness(pixel(900, 360)), "the glow does not fade")
            assert(brightness(pixel(640, 360)) >= 0.99, "the quad lost its light")
            eq(Host.Shader.IsKeywordEnabled("_CUSTOMBLOOM"), true))");
    }
    // Zero intensity turns the effect off as a whole: the glow is gone and the global keyword is
    // cleared.
    Run("override(bloom.Intensity, 0)");
    Frames(1);
    Run(R"(
        near(pixel(775, 360), Host.Color(0, 0, 0, 1), 0.004)
        eq(Host.Shader.IsKeywordEnabled("_CUSTOMBLOOM"), false))");
}

TEST_F(BloomTest, TheGlowIsAsStrongOnEachSideOfTheQuad) {
    // The quad covers pixels 515 to 764 across and 235 to 484 up; the pyramid must not drift its light.
    Run(R"(
        quad("bright", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, 0))
        override(bloom.Intensity, 1))");
    Frames(1);
    SaveShot("bloom-glow");
    // The two pixels of a pair are equally far from the quad's edges: for d 3 they are 512 and 767
    // across. The first check keeps two black pixels from passing as equal; the second allows a
    // difference of 2 percent of the brighter one.
    Run(R"(
        for _, d in ipairs({3, 10, 30}) do
            local pairs = {
                {pixel(515 - d, 360), pixel(764 + d, 360), "left and right"},
                {pixel(640, 235 - d), pixel(640, 484 + d), "below and above"},
            }
            for _, p in ipairs(pairs) do
                local a, b = brightness(p[1]), brightness(p[2])
                assert(math.max(a, b) > 0.02, "no glow " .. d .. " pixels out")
                assert(math.abs(a - b) <= 0.02 * math.max(a, b),
                       string.format("%s differ %d pixels out: %.4f and %.4f", p[3], d, a, b))
            end
        end)");
}

TEST_F(BloomTest, ACameraOnPartOfTheScreenKeepsItsPictureInItsPart) {
    // Nothing passes a threshold of 2, so the bloom must give back the camera's picture as it was, in the
    // camera's own part of the screen, and leave the rest alone.
    Run(R"(
        quad("bright", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, 0))
        quad("red", Host.Color(1, 0, 0, 1), Host.Vector3(1.5, 1, 0.5))
        override(bloom.Threshold, 2))");
    // The null target stands for the screen, read whole so that changes outside the camera's part
    // are found too.
    const auto screen = [] { return RenderPipeline::ReadPixels(nullptr, {0, 0, 1280, 720}); };
    // On the 1280 x 720 screen the first rect starts at x 640, and the second at (320, 360) with a
    // size of 640 x 360. Pixel (5, 5), checked below, is outside both.
    const std::pair<const char*, const char*> rects[] = {{"half", "0.5, 0, 0.5, 1"},
                                                         {"quarter", "0.25, 0.5, 0.5, 0.5"}};
    for (const auto& [name, rect] : rects) {
        SCOPED_TRACE(rect);
        // Intensity 0 gives the picture without bloom, from the same camera rect, to compare with.
        Run(std::string("camera.rect = Host.Rect(") + rect + "); override(bloom.Intensity, 0)");
        Frames(1);
        const std::vector<Color> plain = screen();
        Run("override(bloom.Intensity, 1)");
        Frames(1);
        const std::vector<Color> bloomed = screen();
        SaveShot(std::string("bloom-rect-") + name);
        int differing = 0;
        for (size_t i = 0; i < plain.size(); ++i) {
            const Vector4 d = glm::abs(plain[i].ToVector() - bloomed[i].ToVector());
            // One step of an 8-bit channel is allowed for rounding. Alpha is not compared.
            if (std::max({d.r, d.g, d.b}) > 1.0f / 255) ++differing;
        }
        EXPECT_EQ(differing, 0);
        // The quad is still in the middle of the camera's part.
        Run(R"(
            local r = camera.pixelRect
            near(brightness(pixel(r.x + r.width / 2, r.y + r.height / 2)), 1, 0.01)
            near(brightness(pixel(5, 5)), 0, 0.01))");
    }
}

// The material and the global keywords outlive a frame, so each switch is tested both ways: set by
// an override, then cleared once the override is dropped.
TEST_F(BloomTest, TheVolumeSetsTheMaterialAndTheKeywords) {
    Run(R"(
        override(bloom.Intensity, 0.8)
        override(bloom.MinThreshold, 0.25)
        override(bloom.Lut, Host.Texture2D(256, 16))
        override(bloom.OpenAdjustColor, true)
        override(bloom.RTRender, true))");
    Frames(1);
    // The first two numbers of _Curv equal the Threshold of 0.5 from SetUp and the MinThreshold of
    // 0.25 set here.
    Run(R"(
        near(bloomMaterial:GetFloat("_Intensity"), 0.8)
        near(bloomMaterial:GetVector("_Curv"), Host.Vector4(0.5, 0.25, 1.38881, 0))
        eq({bloomMaterial:IsKeywordEnabled("_OPENLUT_ON"), bloomMaterial:GetInt("_OpenLut")}, {true, 1})
        eq({bloomMaterial:IsKeywordEnabled("_VELMORAADJUST_ON"), bloomMaterial:GetInt("_OpenVelMora")}, {true, 1})
        eq(Host.Shader.IsKeywordEnabled("_RENDERRT_ON"), true)
        bloom.Lut.overrideState = false
        bloom.OpenAdjustColor.overrideState = false
        bloom.RTRender.overrideState = false)");
    Frames(1);
    Run(R"(
        eq({bloomMaterial:IsKeywordEnabled("_OPENLUT_ON"), bloomMaterial:GetInt("_OpenLut")}, {false, 0})
        eq({bloomMaterial:IsKeywordEnabled("_VELMORAADJUST_ON"), bloomMaterial:GetInt("_OpenVelMora")}, {false, 0})
        eq(Host.Shader.IsKeywordEnabled("_RENDERRT_ON"), false)
        eq(Host.Shader.IsKeywordEnabled("_CUSTOMBLOOM"), true)
        camera.allowPostProcessing = false)");
    Frames(1);
    // The volume still asks for bloom, so it is the camera's own switch that clears the keyword.
    Run(R"(eq(Host.Shader.IsKeywordEnabled("_CUSTOMBLOOM"), false))");
}

TEST_F(BloomTest, EachLevelIsDrawnWithItsPassFromTheLevelBefore) {
    // A probe in place of the bloom: each pass adds its weight to the green of its source, so the camera's
    // green counts the draws along the chain; the copy marks red, and blue carries the level that the last
    // upsample was given as "_BloomTex".
    std::string probe = R"(#shader Test/BloomProbe
uniform sampler2D _SourceTexture;
uniform sampler2D _BloomTex;
)";
    // The order is that of the passes in the shader, since the bloom picks them by index.
    const char* outputs[] = {
        "vec4(0.0, s.g + 1.0 / 16.0, 0.0, 1.0)",  // prefilter
        "vec4(0.0, s.g + 2.0 / 16.0, 0.0, 1.0)",  // first downsample
        "vec4(0.0, s.g + 1.0 / 16.0, 0.0, 1.0)",  // further downsamples
        "vec4(0.0, s.g + 1.0 / 16.0, b.g, 1.0)",  // upsample
        "vec4(b.r, s.g + 1.0 / 16.0, s.b, 1.0)",  // composite
        "vec4(0.625, 0.0, 0.0, 1.0)",             // copy
    };
    // The passes differ only in their output. The vertex shader needs no mesh: vertex numbers 0, 1
    // and 2 give uv (0, 0), (2, 0) and (0, 2), one triangle that covers the whole target.
    for (const char* output : outputs) {
        probe += std::string(R"(#pass Probe ZTest=Always ZWrite=Off Cull=Off
#vertex
out vec2 uv;
void main() {
    uv = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
#fragment
in vec2 uv;
out vec4 fragColor;
void main() {
    vec4 s = texture(_SourceTexture, uv);
    vec4 b = texture(_BloomTex, uv);
    fragColor = )") +
                 output + ";\n}\n";
    }
    // The shader has to be registered before the script can find it by name.
    Shader::Register(*Shader::Parse(probe, "probe.glsl"));
    Run(R"(
        post = features(Host.InstanceCustomPost())
        post.material.PostBloommaterial = Host.Material(Host.Shader.Find("Test/BloomProbe"))
        override(bloom.Intensity, 1))");
    // Prefilter 1, first downsample 2, then one for each further level down, each level up and the composite.
    const std::pair<const char*, int> cases[] = {{"0", 10}, {"1", 8}, {"2", 6}};
    for (const auto& [skip, draws] : cases) {
        SCOPED_TRACE(skip);
        Run(std::string("override(bloom.SkipBloom, ") + skip + ")");
        Frames(1);
        // Red 0.625 shows that the composite was given the copy. Blue 3 / 16 is the green of the
        // first downsample, 1 + 2 sixteenths, which the last upsample gets whatever the skip.
        Run("near(rgb(pixel(640, 360)), Host.Vector3(0.625, " + std::to_string(draws) +
            " / 16, 3 / 16), 0.01)");
    }
}

TEST_F(BloomTest, ThePyramidHalvesFromHalfSizeRoundingUp) {
    struct Case {
        int width, height, skip;
        std::vector<std::pair<int, int>> down, up;
    };
    // The first halving rounds down, 1921 to 960, but not below 1; later ones round up, 135 to 68
    // and 45 to 23. The sizes on the way up repeat those of the way down from the second level on.
    const Case cases[] = {
        {1920,
         1080,
         0,
         {{960, 540}, {480, 270}, {240, 135}, {120, 68}, {60, 34}},
         {{480, 270}, {240, 135}, {120, 68}}},
        {1921,
         1081,
         0,
         {{960, 540}, {480, 270}, {240, 135}, {120, 68}, {60, 34}},
         {{480, 270}, {240, 135}, {120, 68}}},
        {1280,
         720,
         0,
         {{640, 360}, {320, 180}, {160, 90}, {80, 45}, {40, 23}},
         {{320, 180}, {160, 90}, {80, 45}}},
        {1920, 1080, 2, {{960, 540}, {480, 270}, {240, 135}}, {{480, 270}}},
        {3, 1, 0, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}, {{1, 1}, {1, 1}, {1, 1}}},
    };
    auto material = Material::WithShader(Shader::Find("Hidden/CustomBloom"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " skip " << c.skip);
        // The flag changes only the format of the copy; the sizes must be the same both ways.
        for (bool rt : {false, true}) {
            auto pass = New<CustomProceesingVq>(material);
            pass->Skip_Iterion = c.skip;
            pass->isRT = rt;
            RenderingData data;
            data.cameraData.cameraTargetDescriptor.width = c.width;
            data.cameraData.cameraTargetDescriptor.height = c.height;
            CommandBuffer setup;
            // The set-up only records its requests in the command buffer. The textures exist once
            // the context has executed it, so sizes are read after that.
            pass->OnCameraSetup(setup, data);
            RenderContext context;
            context.ExecuteCommandBuffer(setup);
            // A name without a texture gives 0 x 0, which the loops below leave out. With skip 2
            // the lists therefore hold three levels down and one up.
            const auto size = [&](const std::string& name) {
                RenderTexture* texture = context.Resolve(PropertyToID(name));
                return texture ? std::make_pair(texture->width(), texture->height()) : std::make_pair(0, 0);
            };
            std::vector<std::pair<int, int>> down, up;
            for (const char* name : {"_GrabRenderPass", "_GrabRenderPass1", "_GrabRenderPass2",
                                     "_GrabRenderPass3", "_GrabRenderPass4"}) {
                if (size(name).first) down.push_back(size(name));
            }
            for (const char* name : {"_GrabRenderPass0up", "_GrabRenderPass1up", "_GrabRenderPass2up"}) {
                if (size(name).first) up.push_back(size(name));
            }
            EXPECT_EQ(down, c.down);
            EXPECT_EQ(up, c.up);
            RenderTexture* copy = context.Resolve(PropertyToID("_SourceTexTemp"));
            // The lines below read through this pointer, so a missing copy ends the test here.
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy->format(),
                      rt ? RenderTextureFormat::Default : RenderTextureFormat::RGB111110Float);
            EXPECT_EQ(size("_SourceTexTemp"), std::make_pair(c.width, c.height));
            context.ReleaseAllTemporaries();
        }
    }
}

}  // namespace
}  // namespace corvane
