#include "render/image_effects.h"
#include "engine/graphics/command_buffer.h"
#include "engine/graphics/gpu_device.h"
#include "engine/graphics/render_pipeline.h"
#include "engine/graphics/render_test.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/texture.h"
#include "engine/scene/scene_object.h"
#include "render/render_scene.h"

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
    SaveShot("mobile-bloom-7-passes");
    // With no bloom texture the image still arrives, and nothing is added to it.
    EXPECT_NEAR(Pixel(960, 540).r, 1, 0.01);
    EXPECT_LT(Pixel(100, 100).r + Pixel(100, 100).g + Pixel(100, 100).b, 0.01);
}

TEST_F(ImageEffectsTest, OnACameraOnPartOfTheScreenAnEffectKeepsToThatPart) {
    // Two cameras share the screen. "eye" draws the bright quad and a red one over black in its part;
    // "other", drawn first, a green quad over grey beside it, or all around it when "eye" has a quarter.
    // Each case but the last sets its effects on "eye" so that they add nothing, so the screen must be the
    // same with them as without them: the picture of "eye" where it was, and the rest as "other" drew
    // it. In the last the bloom glows, in the part of "eye" alone.
    Run(R"(
        camera.cullingMask = 1
        quad("red", Host.Color(1, 0, 0, 1), Host.Vector3(1.5, 1, 0.5))
        local eye = Host.SceneObject("other")
        eye.transform.position = Host.Vector3(0, 0, -5)
        other = eye:AddComponent(Host.Camera)
        other.depth = -1
        other.cullingMask = 2
        other.clearFlags = Host.CameraClearFlags.SolidColor
        other.backgroundColor = Host.Color(0.3, 0.5, 0.7, 1)
        quad("green", Host.Color(0, 1, 0, 1), Host.Vector3(-0.5, 0.5, 0)).sceneObject.layer = 1)");
    SceneObject& eye = *SceneObject::Find("eye");
    Camera& camera = *eye.GetComponent<Camera>();
    auto& mobile = eye.AddComponent<MobileBloom>();
    mobile.material = Material::WithShader(Shader::Find("Hidden/MobileBloom"));
    auto& unlit = eye.AddComponent<UnlitMobileBloom>();
    unlit.threshold = 1;  // It keeps what is brighter than 1.2.
    struct Case {
        const char* name;
        bool mobile, unlit;
        float unlitIntensity;  ///< 0 makes it a plain copy.
        float mobileThreshold = 2;
    };
    const Case cases[] = {
        {"mobile", true, false, 0.75f},
        {"unlit", false, true, 0.75f},
        {"unlit-copy", false, true, 0},
        {"both", true, true, 0.75f},
        {"mobile-glowing", true, false, 0.75f, 0.2f},
    };
    // The rects of "eye" and "other".
    const std::tuple<const char*, const char*, const char*> rects[] = {
        {"half", "0.5, 0, 0.5, 1", "0, 0, 0.5, 1"}, {"quarter", "0.25, 0.5, 0.5, 0.5", "0, 0, 1, 1"}};
    const auto screen = [] { return RenderPipeline::ReadPixels(nullptr, {0, 0, 1280, 720}); };
    for (const auto& [rectName, rect, otherRect] : rects) {
        Run(std::string("camera.rect = Host.Rect(") + rect + "); other.rect = Host.Rect(" + otherRect + ")");
        const Rect area = camera.pixelRect();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(rectName) + " " + c.name);
            mobile.SetEnabled(false);
            unlit.SetEnabled(false);
            Frames(1);
            const std::vector<Color> plain = screen();
            mobile.SetEnabled(c.mobile);
            unlit.SetEnabled(c.unlit);
            unlit.intensity = c.unlitIntensity;
            mobile.BloomThreshold = c.mobileThreshold;
            Frames(1);
            const std::vector<Color> effected = screen();
            SaveShot(std::string("image-effect-rect-") + rectName + "-" + c.name);
            int inside = 0, outside = 0;
            for (size_t i = 0; i < plain.size(); ++i) {
                const Vector4 d = glm::abs(plain[i].ToVector() - effected[i].ToVector());
                if (std::max({d.r, d.g, d.b}) <= 1.0f / 255) continue;
                const float x = float(i % 1280), y = float(i / 1280);
                const bool in =
                    x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
                ++(in ? inside : outside);
            }
            if (c.mobileThreshold < 1) {
                EXPECT_GT(inside, 1000) << "no glow";
            } else {
                EXPECT_EQ(inside, 0) << "pixels of the camera's part changed";
            }
            EXPECT_EQ(outside, 0) << "pixels outside the camera's part changed";
            // The pictures are there: the quad in the middle of the camera's part, grey in the corner.
            EXPECT_NEAR(Pixel(int(area.x + area.width / 2), int(area.y + area.height / 2)).g, 1, 0.01);
            EXPECT_NEAR(Pixel(5, 5).b, 0.7, 0.01);
        }
    }
}

TEST_F(ImageEffectsTest, SecondInputsLeftUnsetLeaveThePictureAsItWas) {
    // Grey everywhere; each effect is drawn over it with its second input unset, and with its own colour
    // grey too where it has one. Every strength is up, so that an unset input read as white would show.
    const Color grey{0.3f, 0.5f, 0.7f, 1};
    Run(R"(
        camera.backgroundColor = Host.Color(0.3, 0.5, 0.7, 1)
        Host.SceneObject.Find("bright"):SetActive(false)
        grey = quad("grey", Host.Color(0.3, 0.5, 0.7, 1), Host.Vector3(0, 0, 0)))");
    Renderer* quad = SceneObject::Find("grey")->GetComponent<Renderer>();
    const Ref<RenderTexture> copy = New<RenderTexture>(1280, 720, 0, RenderTextureFormat::Default);
    struct Case {
        const char* shader;
        int pass;
        const char* keyword;
        bool imageEffect;  ///< Blitted over the whole image rather than drawn on the quad.
        /// Which of "_SourceTexture" and "_BloomTex" holds the image for an effect that reads it there
        /// rather than as "_MainTex"; the other is left unset.
        const char* image = nullptr;
    };
    const Case cases[] = {
        {"Hidden/MobileBloom", 2, nullptr, true},
        {"Talsin/ImageEffect/Unlit/MobileBloom", 3, nullptr, true},
        {"Hidden/CustomBloom", 3, nullptr, true, "_SourceTexture"},
        // The composite lays the bloom ("_SourceTexture") over the scene ("_BloomTex").
        {"Hidden/CustomBloom", 4, nullptr, true, "_BloomTex"},
        {"Hidden/CustomBloom", 4, "_OPENLUT_ON", true, "_BloomTex"},
        {"Custom/MirrorSurface", 0, nullptr, false},
        {"Custom/MirrorSurface", 0, "_MIRROR_BLUR", false},
        {"Custom/GrabDistort", 0, nullptr, false},
        {"Custom/ShadowReceiver", 0, "_GLOBALRECEIVESHADOW_ON", false},
        {"Custom/FishShadowReceiver", 0, "_GLOBALRECEIVESHADOW_ON", false},
        {"Mobile/FastShadowReceiver", 0, nullptr, false},
        {"Custom/GrayRamp", 0, "_OPENFLASH_ON", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shader) + " pass " + std::to_string(c.pass) + " " +
                     (c.keyword ? c.keyword : ""));
        Shader* shader = Shader::Find(c.shader);
        ASSERT_TRUE(shader);
        const Ref<Material> material = Material::WithShader(shader);
        material->SetColor("_Color", grey);
        material->SetFloat("_Intensity", 1);
        material->SetColor("_BloomColor", kWhite);
        material->SetFloat("_BloomAmount", 1);
        material->SetColor("_ColorMix", kWhite);
        material->SetVector("_Parameter", {1, 0, 1, 0});
        if (c.keyword) {
            material->EnableKeyword(c.keyword);
            Shader::EnableKeyword(c.keyword);
        }
        const Connection drawn =
            RenderPipeline::endCameraRendering().Connect([&](RenderContext& context, Camera&) {
                CommandBuffer cmd;
                if (c.imageEffect) {
                    cmd.Blit(RenderTargetIdentifier::CameraTarget(), copy.get());
                    for (const char* name : {"_SourceTexture", "_BloomTex"}) {
                        const bool image = c.image && std::string(name) == c.image;
                        cmd.SetGlobalTexture(
                            name, image ? RenderTargetIdentifier(copy.get()) : RenderTargetIdentifier());
                    }
                    cmd.Blit(copy.get(), RenderTargetIdentifier::CameraTarget(), material, c.pass);
                } else {
                    cmd.DrawRenderer(quad, material, 0, c.pass);
                }
                context.ExecuteCommandBuffer(cmd);
            });
        Frames(1);
        std::string shot = std::string("unset-input-") + c.shader + "-" + std::to_string(c.pass) +
                           (c.keyword ? std::string("-") + c.keyword : "");
        std::replace(shot.begin(), shot.end(), '/', '-');
        SaveShot(shot);
        if (c.keyword) Shader::DisableKeyword(c.keyword);
        for (const Color& seen : {Pixel(640, 360), Pixel(100, 100)}) {
            EXPECT_NEAR(seen.r, grey.r, 0.01);
            EXPECT_NEAR(seen.g, grey.g, 0.01);
            EXPECT_NEAR(seen.b, grey.b, 0.01);
        }
    }
}

TEST_F(ImageEffectsTest, WideBlursShowNoCopiesOfAnEdge) {
    // White left of the middle, black right of it. Across the edge each blur falls at every pixel of its
    // slope: a flat step in it is a copy of the edge.
    Shader::Register(*Shader::Parse(R"(#shader Test/Edge
#pass Edge ZTest=Always ZWrite=Off Cull=Off
#vertex
#include "fullscreen_vertex.glslinc"
void main() { FullScreen(); }
#fragment
in vec2 uv;
out vec4 fragColor;
void main() { fragColor = vec4(vec3(uv.x < 0.5 ? 1.0 : 0.0), 1.0); }
)",
                                    "edge.glsl"));
    const Ref<RenderTexture> edge = New<RenderTexture>(256, 4, 0, RenderTextureFormat::DefaultHDR);
    const Ref<RenderTexture> blurred = New<RenderTexture>(256, 4, 0, RenderTextureFormat::DefaultHDR);
    Graphics::Blit(nullptr, edge, Material::WithShader(Shader::Find("Test/Edge")), 0);
    struct Case {
        const char* shader;
        int pass;
        const char* property;
        float width;
    };
    const Case cases[] = {
        {"Talsin/ImageEffect/Unlit/MobileBloom", 1, "_Parameter", 6},
        {"Hidden/MobileBloom", 1, "_BlurAmount", 12},
        {"Hidden/SimpleBlur", 0, "_BlurSize", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        const Ref<Material> material = Material::WithShader(Shader::Find(c.shader));
        if (std::string(c.property) == "_Parameter") {
            material->SetVector(c.property, {c.width, 0, 1, 0});
        } else {
            material->SetFloat(c.property, c.width);
        }
        material->SetTexture("_SourceTexture", edge);
        Graphics::Blit(edge, blurred, material, c.pass);
        const std::vector<Color> row = RenderPipeline::ReadPixels(blurred, {0, 2, 256, 1});
        EXPECT_GT(row.front().r, 0.99);
        EXPECT_LT(row.back().r, 0.01);
        for (size_t x = 1; x < row.size(); ++x) {
            const float before = row[x - 1].r, here = row[x].r;
            EXPECT_LE(here, before + 1.0f / 255) << "rises at " << x;
            if (before < 0.95f && here > 0.05f) {
                EXPECT_LT(here, before) << "a flat step at " << x;
            }
        }
    }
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
