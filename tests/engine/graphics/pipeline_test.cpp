#include "engine/graphics/render_pipeline.h"
#include "engine/graphics/volume.h"
#include "engine/scene/scene_object.h"
#include "script/api.h"
#include "support/host_test.h"

namespace corvane {
namespace {

/// A feature that writes down the order its passes run in, and can blit the camera image through a
/// material.
class ProbeFeature : public RenderFeature {
public:
    struct Pass : RenderPass {
        Pass(std::vector<std::string>& log, std::string name, RenderPassEvent event)
            : log(log), name(std::move(name)) {
            renderPassEvent = event;
        }
        void Execute(RenderContext& context, const RenderingData&) override {
            log.push_back(name);
            if (!material) return;
            CommandBuffer* cmd = CommandBufferPool::Get("probe");
            const int grab = PropertyToID("_ProbeGrab");
            cmd->GetTemporaryRT(grab, 0, 0);  // Below 1 is taken as 1.
            cmd->GetTemporaryRT(grab, 64, 36, 0, FilterMode::Bilinear);
            cmd->Blit(RenderTargetIdentifier::CameraTarget(), grab);
            cmd->Blit(grab, RenderTargetIdentifier::CameraTarget(), material, 0);
            cmd->ReleaseTemporaryRT(grab);
            context.ExecuteCommandBuffer(*cmd);
            CommandBufferPool::Release(cmd);
        }
        std::vector<std::string>& log;
        std::string name;
        Ref<Material> material;
    };

    void Create() override {
        late = New<Pass>(log, "late", RenderPassEvent::AfterRenderingTransparents + 1);
        early = New<Pass>(log, "early", RenderPassEvent::AfterRenderingOpaques);
        sameAsLate = New<Pass>(log, "sameAsLate", RenderPassEvent::AfterRenderingTransparents + 1);
        ++creations;
    }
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

class PipelineTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Run(R"(
            function quad(name, color, position, queue)
                local object = Host.SceneObject(name)
                local mesh = Host.Mesh()
                mesh.vertices = {Host.Vector3(-1, -1, 0), Host.Vector3(1, -1, 0), Host.Vector3(1, 1, 0),
                                 Host.Vector3(-1, 1, 0)}
                mesh.triangles = {0, 2, 1, 0, 3, 2}
                object:AddComponent(Host.MeshFilter).sharedMesh = mesh
                local material = Host.Material(Host.Shader.Find("Unlit/Texture"))
                material:SetColor("_Color", color)
                if queue then material.renderQueue = queue end
                local renderer = object:AddComponent(Host.MeshRenderer)
                renderer.sharedMaterial = material
                object.transform.position = position
                return renderer
            end
            local eye = Host.SceneObject("eye")
            eye.tag = "MainCamera"
            camera = eye:AddComponent(Host.Camera)
            camera.clearFlags = Host.CameraClearFlags.SolidColor
            camera.backgroundColor = Host.Color(0, 0, 1, 1)
            eye.transform.position = Host.Vector3(0, 0, -5)
            function pixel(x, y)
                local texture = Host.Texture2D(1, 1)
                texture:ReadPixels(Host.Rect(x, y, 1, 1), 0, 0)
                return texture:GetPixel(0, 0)
            end)");
    }

    Color Pixel(int x, int y) {
        const std::vector<Color> texels = RenderPipeline::ReadPixels(nullptr, {float(x), float(y), 1, 1});
        return texels.at(0);
    }
};

TEST_F(PipelineTest, DrawsWhatTheCameraSeesIntoTheScreenImage) {
    Run(R"(
        red = quad("red", Host.Color(1, 0, 0, 1), Host.Vector3(0, 0, 0))
        quad("hidden", Host.Color(0, 1, 0, 1), Host.Vector3(0, 0, 1))
        quad("aside", Host.Color(1, 1, 0, 1), Host.Vector3(100, 0, 0)))");
    Frames(1);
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
    Run(R"(near(pixel(640, 360), Host.Color(1, 0, 0, 1), 0.01))");
    Run("camera.cullingMask = 1");
    Frames(1);
    Run(R"(
        near(pixel(640, 360), Host.Color(0, 1, 0, 1), 0.01)
        eq(red.isVisible, false))");
}

TEST_F(PipelineTest, TransparentsBlendOverOpaquesWhateverTheirOrder) {
    Run(R"(
        local glass = quad("glass", Host.Color(1, 1, 1, 0.5), Host.Vector3(0, 0, -1), 3000)
        glass.sharedMaterial.shader = Host.Shader.Find("Unlit/Transparent")
        quad("back", Host.Color(0, 0, 0, 1), Host.Vector3(0, 0, 0)))");
    Frames(1);
    Run(R"(
        local seen = pixel(640, 360)
        near(Host.Vector3(seen.r, seen.g, seen.b), Host.Vector3(0.5, 0.5, 0.5), 0.02))");
}

TEST_F(PipelineTest, FeaturesRunTheirPassesInEventOrderForEveryCamera) {
    auto feature = New<ProbeFeature>();
    auto data = New<RendererData>();
    data->rendererFeatures.push_back(feature);
    RenderPipeline::SetRendererData(data);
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
    const Color centre = Pixel(640, 360), corner = Pixel(3, 3);
    EXPECT_NEAR(centre.r, 0, 0.02);
    EXPECT_NEAR(centre.g, 1, 0.02);
    EXPECT_NEAR(corner.r, 1, 0.02);
    EXPECT_NEAR(corner.b, 0, 0.02);
}

class Glow : public VolumeSetting {
public:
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
    Run("eq(glow.Intensity.value, 5)");
}

}  // namespace
}  // namespace corvane
