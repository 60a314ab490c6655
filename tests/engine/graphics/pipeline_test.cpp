/*
 * Renders small scenes through the whole pipeline and reads pixels back to check visibility, draw
 * order, blending, camera order, renderer features and volumes. A test builds its scene in Lua,
 * draws with Frames or a direct Render call where pixels matter, and then samples points well
 * inside or outside the quads. Custom features reach the pipeline through a RendererData object,
 * which hands their passes to the renderer for each camera. Lua globals such as camera and red
 * carry objects from one chunk to the next.
 */
#include "engine/assets/assets.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_pipeline.h"
#include "engine/graphics/render_test.h"
#include "engine/graphics/volume.h"
#include "engine/scene/scene_object.h"
#include "script/api.h"

namespace corvane {
namespace {

/// A feature that writes down the order its passes run in, and can blit the camera image through a
/// material.
class ProbeFeature : public RenderFeature {
public:
    // The pass keeps a reference to its feature's log, so it must not run after the feature is
    // gone.
    struct Pass : RenderPass {
        Pass(std::vector<std::string>& log, std::string name, RenderPassEvent event)
            : log(log), name(std::move(name)) {
            renderPassEvent = event;
        }
        void Execute(RenderContext& context, const RenderingData&) override {
            log.push_back(name);
            // Without a material the pass only logs, which leaves the image alone for the tests of
            // order.
            if (!material) return;
            CommandBuffer* cmd = CommandBufferPool::Get("probe");
            const int grab = PropertyToID("_ProbeGrab");
            cmd->GetTemporaryRT(grab, 0, 0);  // Below 1 is taken as 1.
            cmd->GetTemporaryRT(grab, 64, 36, 0, FilterMode::Bilinear);
            // The image is copied out first because a draw cannot reliably sample the target it is
            // writing to. The second blit then reads the copy and writes back through the
            // material.
            cmd->Blit(RenderTargetIdentifier::CameraTarget(), grab);
            cmd->Blit(grab, RenderTargetIdentifier::CameraTarget(), material, 0);
            cmd->ReleaseTemporaryRT(grab);
            // Recorded commands take effect here, so this has to come before the buffer goes back
            // to the pool, where another user may get it.
            context.ExecuteCommandBuffer(*cmd);
            CommandBufferPool::Release(cmd);
        }
        std::vector<std::string>& log;
        std::string name;
        Ref<Material> material;
    };

    // Two passes share one event and the third has an earlier one, so both sorting by event and
    // the order among equals can be seen. The counter shows whether passes are built once or again
    // for each camera.
    void Create() override {
        late = New<Pass>(log, "late", RenderPassEvent::AfterRenderingTransparents + 1);
        early = New<Pass>(log, "early", RenderPassEvent::AfterRenderingOpaques);
        sameAsLate = New<Pass>(log, "sameAsLate", RenderPassEvent::AfterRenderingTransparents + 1);
        ++creations;
    }
    // The passes are queued out of event order on purpose: late, early, sameAsLate. Sorting must
    // bring early to the front and keep the other two in the order they were queued.
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& data) override {
        log.push_back("camera " + data.cameraData.camera->sceneObject().name());
        renderer.EnqueuePass(late);
        renderer.EnqueuePass(early);
        renderer.EnqueuePass(sameAsLate);
    }

    std::vector<std::string> log;
    Ref<Pass> early, late, sameAsLate;
    int creations = 0;
};

class PipelineTest : public RenderTest {
protected:
    // The base set-up has to run first, as it creates the global camera. Blue replaces its black
    // background so that a cleared pixel differs from an undrawn or black one.
    void SetUp() override {
        RenderTest::SetUp();
        Run("camera.backgroundColor = Host.Color(0, 0, 1, 1)");
    }
};

TEST_F(PipelineTest, DrawsWhatTheCameraSeesIntoTheScreenImage) {
    // The camera looks along z from -5, so red at z = 0 covers the green quad at z = 1. The yellow
    // one, 100 units to the side, is out of view.
    Run(R"(
        red = quad("red", Host.Color(1, 0, 0, 1), Host.Vector3(0, 0, 0))
        quad("hidden", Host.Color(0, 1, 0, 1), Host.Vector3(0, 0, 1))
        quad("aside", Host.Color(1, 1, 0, 1), Host.Vector3(100, 0, 0)))");
    Frames(1);
    // The point at height 0.95 is just inside the quad's edge at 1, and 12 pixels further is
    // already background.
    Run(R"(
        near(pixel(640, 360), Host.Color(1, 0, 0, 1), 0.01)
        near(pixel(5, 5), Host.Color(0, 0, 1, 1), 0.01)
        eq({red.isVisible, Host.SceneObject.Find("aside"):GetComponent(Host.MeshRenderer).isVisible}, {true, false})

        -- The top of the quad is at the top of its projection: the image is the right way up.
        local top = camera:WorldToScreenPoint(Host.Vector3(0, 0.95, 0))
        near(pixel(640, math.floor(top.y)), Host.Color(1, 0, 0, 1), 0.01)
        near(pixel(640, math.floor(top.y) + 12), Host.Color(0, 0, 1, 1), 0.01)

        camera.cullingMask = 2
        red.sceneObject.layer = 1)");
    Frames(1);
    // Mask 2 is bit 1, the layer red has just moved to, so red is still drawn.
    Run(R"(near(pixel(640, 360), Host.Color(1, 0, 0, 1), 0.01))");
    // Mask 1 is bit 0, the layer of the quads that were not moved. Red drops out and the green
    // quad behind it appears.
    Run("camera.cullingMask = 1");
    Frames(1);
    Run(R"(
        near(pixel(640, 360), Host.Color(0, 1, 0, 1), 0.01)
        eq(red.isVisible, false))");
}

TEST_F(PipelineTest, TransparentsBlendOverOpaquesWhateverTheirOrder) {
    // The glass is made first and lies nearer, yet must be drawn last. White at alpha 0.5 over
    // black gives 0.5 in each channel; blended with the blue background instead, the blue channel
    // would be 1.
    Run(R"(
        local glass = quad("glass", Host.Color(1, 1, 1, 0.5), Host.Vector3(0, 0, -1), 3000)
        glass.sharedMaterial.shader = Host.Shader.Find("Unlit/Transparent")
        quad("back", Host.Color(0, 0, 0, 1), Host.Vector3(0, 0, 0)))");
    Frames(1);
    // Alpha is left out of the comparison, since only the blended colour matters here.
    Run(R"(
        local seen = pixel(640, 360)
        near(Host.Vector3(seen.r, seen.g, seen.b), Host.Vector3(0.5, 0.5, 0.5), 0.02))");
}

TEST_F(PipelineTest, FeaturesRunTheirPassesInEventOrderForEveryCamera) {
    auto feature = New<ProbeFeature>();
    auto data = New<RendererData>();
    data->rendererFeatures.push_back(feature);
    RenderPipeline::SetRendererData(data);
    // The second camera draws into its own texture, so it adds entries to the log without touching
    // the screen pixels checked later.
    Run(R"(
        quad("red", Host.Color(1, 0, 0, 1), Host.Vector3(0, 0, 0))
        local second = Host.SceneObject("second"):AddComponent(Host.Camera)
        second.depth = 1
        second.targetTexture = Host.RenderTexture(32, 32, 24))");
    Frames(1);
    EXPECT_THAT(feature->log, ElementsAre("camera eye", "early", "late", "sameAsLate", "camera second",
                                          "early", "late", "sameAsLate"));
    EXPECT_EQ(feature->creations, 1);

    // A pass that blits the image through an inverting material changes the pixels on screen.
    feature->late->material = Material::WithShader(Shader::Find("Hidden/Invert"));
    Frames(1);
    // Red (1, 0, 0) inverts to (0, 1, 1) and the blue background to (1, 1, 0). The image goes
    // through a 64 x 36 copy with bilinear filtering, which blurs edges, so both samples lie far
    // from the quad's outline.
    const Color centre = Pixel(640, 360), corner = Pixel(3, 3);
    EXPECT_NEAR(centre.r, 0, 0.02);
    EXPECT_NEAR(centre.g, 1, 0.02);
    EXPECT_NEAR(corner.r, 1, 0.02);
    EXPECT_NEAR(corner.b, 0, 0.02);
}

/// Draws, after the transparents, the renderers whose shaders carry one light-mode tag, within a queue range
/// and layer mask.
class TaggedFeature : public RenderFeature {
public:
    struct Pass : RenderPass {
        void Execute(RenderContext& context, const RenderingData& data) override {
            DrawingSettings drawing;
            // Matches the LightMode tag of a shader's pass, so renderers whose shaders lack the
            // tag are not drawn by this feature.
            drawing.shaderTags = {"GlobalLightMode"};
            drawing.sortingCriteria = kSortCommonTransparent;
            context.DrawRenderers(data, drawing, filter);
        }
        FilteringSettings filter;
    };
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData&) override {
        renderer.EnqueuePass(pass);
    }
    // Made with the feature rather than in Create, so a test can set its event and filter before
    // the pipeline first uses it.
    Ref<Pass> pass = New<Pass>();
};

TEST_F(PipelineTest, FilteredDrawsTakeRenderersByLightModeQueueAndLayer) {
    // The shader's single pass carries only the custom tag, so a quad using it shows up through
    // TaggedFeature and not through the pipeline's own passes. It must be registered before the
    // Lua below looks it up by name.
    Shader::Register(*Shader::Parse(R"(#shader Test/Tagged
#default _Color 1 1 1 1
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform vec4 _Color;
#pass Tagged LightMode=GlobalLightMode
#vertex
layout(location = 0) in vec3 in_position;
void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_position, 1.0)); }
#fragment
out vec4 c;
void main() { c = _Color; }
)",
                                    "tagged.glsl"));
    auto feature = New<TaggedFeature>();
    feature->pass->renderPassEvent = RenderPassEvent::AfterRenderingTransparents + 1;
    auto data = New<RendererData>();
    data->rendererFeatures.push_back(feature);
    RenderPipeline::SetRendererData(data);
    Run(R"(
        tagged = quad("tagged", Host.Color(0, 1, 0, 1), Host.Vector3(0, 0, 0))
        tagged.sharedMaterial.shader = Host.Shader.Find("Test/Tagged")
        plain = quad("plain", Host.Color(1, 0, 0, 1), Host.Vector3(-1.5, 0, 0)))");
    // Table: the filter, then whether the tagged quad shows; the plain quad always does.
    struct Case {
        FilteringSettings filter;
        bool shown;
    };
    // The tagged quad has no queue of its own and counts as opaque, so the transparent range
    // misses it. The last filter takes queues 0 to 5000 but only layer mask 2, which is layer 1,
    // while the quad is on layer 0.
    const Case cases[] = {
        {FilteringSettings{}, true},
        {FilteringSettings::Opaque(), true},
        {FilteringSettings::Transparent(), false},
        {FilteringSettings{0, 5000, 2}, false},
    };
    for (const Case& c : cases) {
        feature->pass->filter = c.filter;
        Frames(1);
        const Color centre = Pixel(640, 360);
        EXPECT_EQ(centre.g > 0.5f, c.shown) << c.filter.renderQueueMin << " " << c.filter.layerMask;
        // This point is on the plain quad, left of where the tagged one ends, and shows that the
        // filter does not affect ordinary drawing.
        EXPECT_NEAR(Pixel(640 - 230, 360).r, 1, 0.01);
    }
}

TEST_F(PipelineTest, SortingLayersAndOrdersDecideWhatIsOnTop) {
    Run(R"(
        front = quad("front", Host.Color(1, 0, 0, 1), Host.Vector3(0, 0, -1), 3000, "Unlit/Transparent")
        back = quad("back", Host.Color(0, 1, 0, 1), Host.Vector3(0, 0, 0), 3000, "Unlit/Transparent"))");
    // Both quads share queue 3000. With equal orders the nearer one is drawn last and wins;
    // otherwise the higher order wins, whatever the distance, as with -1 against 0.
    const std::tuple<int, int, bool> cases[] = {{0, 0, true}, {0, 1, false}, {-1, 0, false}};
    for (const auto& [frontOrder, backOrder, frontOnTop] : cases) {
        Run("front.sortingOrder, back.sortingOrder = " + std::to_string(frontOrder) + ", " +
            std::to_string(backOrder));
        Frames(1);
        EXPECT_EQ(Pixel(640, 360).r > 0.5f, frontOnTop) << frontOrder << " " << backOrder;
    }
}

TEST_F(PipelineTest, ACameraOfPartOfTheScreenClearsOnlyItsPart) {
    // The rectangle is in fractions of the screen: a quarter of each side from the corner at (0,
    // 0). Depth 1 makes this camera draw after the main one, so a clear that ignored the rectangle
    // would turn the centre yellow too.
    Run(R"(
        local corner = Host.SceneObject("corner"):AddComponent(Host.Camera)
        corner.rect = Host.Rect(0, 0, 0.25, 0.25)
        corner.depth = 1
        corner.clearFlags = Host.CameraClearFlags.SolidColor
        corner.backgroundColor = Host.Color(1, 1, 0, 1))");
    Frames(1);
    EXPECT_EQ(Pixel(10, 10), (Color{1, 1, 0, 1}));
    EXPECT_EQ(Pixel(640, 360), (Color{0, 0, 1, 1}));
}

/// Counts the cameras it was asked about.
struct CountingFeature : RenderFeature {
    void AddRenderPasses(ScriptableRenderer&, RenderingData&) override { ++cameras; }
    int cameras = 0;
    std::string label;
};

TEST_F(PipelineTest, ThePackageNamesTheRendererDataAndItsFeatures) {
    // The registry outlives a single test, so the type is declared only if an earlier run in the
    // same process has not done so.
    if (!Registry::Find("TestCountingFeature")) {
        DeclareTypes()
            .Class<CountingFeature, RenderFeature>("TestCountingFeature")
            .Field<&CountingFeature::label>("label");
    }
    // The settings and the asset they name must be in the package before StartGame reads them.
    WritePackage("settings.json", R"({"rendererData": "assets/renderer.asset"})");
    WritePackage("assets/renderer.asset", R"({"type": "RendererData", "rendererFeatures": [
        {"type": "TestCountingFeature", "name": "counter", "label": "from data"}]})");
    StartGame();
    Run(R"(Host.SceneObject("eye"):AddComponent(Host.Camera))");
    Frames(2);
    RendererData* data = RenderPipeline::rendererData();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->rendererFeatures.size(), 1u);
    auto& feature = static_cast<CountingFeature&>(*data->rendererFeatures[0]);
    EXPECT_EQ(feature.label, "from data");
    EXPECT_EQ(feature.name, "counter");
    // One camera over two frames gives 2, so the fixture's own camera no longer renders after
    // StartGame.
    EXPECT_EQ(feature.cameras, 2);
}

class Glow : public VolumeSetting {
public:
    // The second argument is the lower bound: a volume that asks for -4 contributes 0.
    Ref<FloatParameter> Intensity = Parameter<FloatParameter>(0.0f, 0.0f);
    Ref<BoolParameter> On = Parameter<BoolParameter>(false);
    float plain = 1.5f;
};

TEST_F(PipelineTest, VolumesBlendIntoTheStackByPriorityAndWeight) {
    if (!Registry::Find("TestGlow")) {
        DeclareTypes()
            .Class<Glow, VolumeSetting>("TestGlow")
            .Constructor<>()
            .Field<&Glow::Intensity>("Intensity")
            .Field<&Glow::On>("On");
    }
    // The volume of higher priority is made first, so creation order cannot explain the result.
    // Until a frame has run, the stack still holds the defaults.
    Run(R"(
        local function volume(priority, weight, intensity)
            local setting = Host.TestGlow()
            setting.Intensity.overrideState = true
            setting.Intensity.value = intensity
            setting.On.overrideState = true
            setting.On.value = true
            local profile = Host.VolumeProfile()
            profile.components = {setting}
            local component = Host.SceneObject("volume"):AddComponent(Host.Volume)
            component.priority, component.weight, component.sharedProfile = priority, weight, profile
            return component
        end
        volume(1, 0.5, 10)
        low = volume(0, 1, -4)
        local stack = Host.VolumeManager.stack
        glow = stack:GetComponent(Host.TestGlow)
        eq({glow.Intensity.value, glow.On.value}, {0, false}))");
    Frames(1);
    // The clamp keeps the lower one at 0; the higher then blends halfway to 10.
    Run(R"(
        eq({glow.Intensity.value, glow.On.value}, {5, true})
        low.enabled = false)");
    Frames(1);
    // Blending starts again from the defaults each frame; carried on from the last result, it
    // would give 7.5.
    Run("eq(glow.Intensity.value, 5)");

    // Profiles and volumes come from data as well.
    WritePackage("assets/glow.asset", R"({"type": "VolumeProfile", "components": [
        {"type": "TestGlow", "Intensity": {"value": 7, "overrideState": true}}]})");
    LoadScene(R"([{"name": "eye", "components": [{"type": "Camera"}]},
        {"name": "volume", "components": [{"type": "Volume", "priority": 5, "sharedProfile": "assets/glow.asset"}]}])");
    Frames(1);
    // The weight is not given, and 7 arrives in full. On has no override in this profile, so it
    // falls back to false, which also shows that the earlier volumes left with their scene.
    Run("eq({glow.Intensity.value, glow.On.value}, {7, false})");
}

TEST_F(PipelineTest, CamerasThatRenderEachOtherForeverAreStopped) {
    Camera& camera = *SceneObject::Find("eye")->GetComponent<Camera>();
    // The handler renders the same camera again whenever it begins to render, so only the
    // pipeline's depth limit ends the recursion.
    Connection loop = RenderPipeline::beginCameraRendering().Connect(
        [](RenderContext&, Camera& rendered) { rendered.Render(); });
    Frames(1);
    const auto log = TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_THAT(log[0], HasSubstr("cameras render each other more than 8 deep: eye"));
    // The handler has to go before the next frame, or the recursion would start again. TakeLog
    // emptied the log above, so the empty log below speaks for this frame alone.
    loop.Disconnect();
    Frames(1);
    EXPECT_THAT(TakeLog(), IsEmpty());
    EXPECT_TRUE(camera.enabled());
}

TEST_F(PipelineTest, ACameraRendersOnRequestIntoItsTexture) {
    // The camera is disabled and no frame is run, so the picture can only come from the direct
    // Render call. Making its texture active turns pixel() towards it, and nil at the end turns it
    // back to the screen.
    Run(R"(
        quad("red", Host.Color(1, 0, 0, 1), Host.Vector3(0, 0, 0))
        local side = Host.SceneObject("side")
        side.transform.position = Host.Vector3(0, 0, -5)
        local view = side:AddComponent(Host.Camera)
        view.targetTexture = Host.RenderTexture(64, 32, 24)
        view.enabled = false
        view:Render()
        Host.RenderTexture.active = view.targetTexture)");
    Run(R"(
        near(pixel(32, 16), Host.Color(1, 0, 0, 1), 0.01)
        near(pixel(1, 1), Host.Color(0.19, 0.3, 0.47, 0), 0.01)
        Host.RenderTexture.active = nil)");
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

TEST_F(PipelineTest, TexturesAndMaterialsLoadFromThePackageAndDraw) {
    // The tint is white, so the green on screen must come from the texture.
    Run(R"(
        local texture = Host.Texture2D(2, 2)
        for x = 0, 1 do for y = 0, 1 do texture:SetPixel(x, y, Host.Color(0, 1, 0, 1)) end end
        texture:Apply()
        local r = quad("green", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, 0))
        r.sharedMaterial:SetTexture("_MainTex", texture))");
    Frames(1);
    Run(R"(near(pixel(640, 360), Host.Color(0, 1, 0, 1), 0.01))");

    Ref<Texture2D> image = New<Texture2D>(1, 1);
    image->SetPixel(0, 0, {1, 0, 0, 1});
    WritePackage("assets/red.png", image->EncodeToPNG());
    // Values such as 0.5 and 0.25 are exact in binary, which lets the loaded numbers be compared
    // without a tolerance.
    WritePackage("assets/red.mat", R"({"type": "Material", "shader": "Unlit/Texture", "renderQueue": 2100,
        "textures": {"_MainTex": "assets/red.png"}, "colors": {"_Color": [1, 1, 1, 0.5]}, "floats": {"_Cutoff": 0.25},
        "shaderKeywords": ["_A"]})");
    const auto material = Assets::Resolve("assets/red.mat", TypeOf<Material>()).get();
    auto& loaded = static_cast<Material&>(*material);
    EXPECT_EQ(loaded.renderQueue(), 2100);
    EXPECT_EQ(loaded.GetColor("_Color"), (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(loaded.GetFloat("_Cutoff"), 0.25f);
    EXPECT_TRUE(loaded.IsKeywordEnabled("_A"));
    ASSERT_TRUE(loaded.mainTexture());
    EXPECT_EQ(static_cast<Texture2D*>(loaded.mainTexture())->GetPixel(0, 0), (Color{1, 0, 0, 1}));
}

TEST_F(PipelineTest, CamerasRenderByDepthAndThoseOfEqualDepthInTheOrderTheyWereEnabled) {
    // Depth -1 gives c and f, 0 gives eye, and 1 gives b and d, each group in the order added. The
    // disabled e is missing from both the list and the count.
    Run(R"(
        camera.depth = 0
        local function add(name, depth)
            local added = Host.SceneObject(name):AddComponent(Host.Camera)
            added.depth = depth
            return added
        end
        add("b", 1)
        add("c", -1)
        add("d", 1)
        add("e", 0).enabled = false
        add("f", -1)
        local names = {}
        for i, each in ipairs(Host.Camera.allCameras) do names[i] = each.sceneObject.name end
        eq(names, {"c", "f", "eye", "b", "d"})
        eq(Host.Camera.allCamerasCount, 5))");
}

}  // namespace
}  // namespace corvane
