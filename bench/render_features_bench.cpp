/*
 * Runs frames with render features, volume effects, shadows and planar reflections switched on, to
 * count what a warm frame makes on the GPU and to compare one reflection with six. kScene has to
 * run first in each game, since it leaves the globals that the later scripts use. EveryFeature
 * publishes the growth of the GpuDevice totals per frame for kZeros to pick up, and Reflections
 * builds the two sides of the speed target.
 */
#include "bench.h"
#include "engine/graphics/gpu_device.h"

namespace corvane {
namespace {

/// A camera over a mirroring floor, and `quad(x, y, z, shader, layer)` for what stands on it.
constexpr const char* kScene = R"(
    local eye = Host.SceneObject("eye")
    eye.tag = "MainCamera"
    camera = eye:AddComponent(Host.Camera)
    camera.clearFlags = Host.CameraClearFlags.SolidColor
    eye.transform.position = Host.Vector3(0, 3, -8)
    eye.transform.eulerAngles = Host.Vector3(15, 0, 0)
    local function mesh(vertices)
        local m = Host.Mesh()
        m.vertices = vertices
        m.uv = {Host.Vector2(0, 0), Host.Vector2(1, 0), Host.Vector2(1, 1), Host.Vector2(0, 1)}
        m.triangles = {0, 2, 1, 0, 3, 2}
        m:RecalculateNormals()
        return m
    end
    local shape = mesh({Host.Vector3(-0.1, -0.1, 0), Host.Vector3(0.1, -0.1, 0), Host.Vector3(0.1, 0.1, 0),
                        Host.Vector3(-0.1, 0.1, 0)})
    local materials = {}
    function quad(x, y, z, shader, layer, parent)
        local object = Host.SceneObject("quad")
        object.layer = layer or 0
        object:AddComponent(Host.MeshFilter).sharedMesh = shape
        shader = shader or "Unlit/Texture"
        materials[shader] = materials[shader] or Host.Material(Host.Shader.Find(shader))
        object:AddComponent(Host.MeshRenderer).sharedMaterial = materials[shader]
        object.transform.position = Host.Vector3(x, y, z)
        if parent then object.transform.parent = parent.transform end
    end
    function quads(count, shader, layer, parent)
        for i = 0, count - 1 do quad(i % 50 * 0.2 - 5, math.floor(i / 50) % 20 * 0.2 + 0.2, i % 7 * 0.1, shader, layer, parent) end
    end)";

/// Every render feature and component on at once, with a few of what each of them draws.
constexpr const char* kEveryFeature = R"(
    local grab, post, fish = Host.CustomDrawGrab(), Host.InstanceCustomPost(), Host.FishShadowRenderPassFeature()
    grab.mask = 32
    grab.Drawmaterial = Host.Material(Host.Shader.Find("Hidden/GrabBlackWhite"))
    post.material.PostBloommaterial = Host.Material(Host.Shader.Find("Hidden/CustomBloom"))
    local data = Host.RendererData()
    data.rendererFeatures = {grab, post, fish}
    Host.RenderPipeline.rendererData = data

    local function on(setting, name, value)
        setting[name].value = value
        setting[name].overrideState = true
        return setting
    end
    local profile = Host.VolumeProfile()
    profile.components = {on(Host.GrabPostProcessing(), "isGrab", true), on(Host.BloomVolumeVq(), "Intensity", 1),
                          on(Host.RelfctBlurVolume(), "BlurScale", 1), on(Host.FlutVolume(), "FlurCount", 8),
                          on(Host.HairVolume(), "HairRender", true)}
    Host.SceneObject("volume"):AddComponent(Host.Volume).sharedProfile = profile

    local fishes = Host.SceneObject("fishes")
    quads(40, nil, 0, fishes)
    quads(20, "Custom/GrabDistort", 5)
    quads(20, "Custom/FurShell")
    quads(20, "Custom/Hair")
    local shadowPass = Host.FishShadowRenderPassFeature.FeatureInstance.ScriptablePass
    shadowPass.ShadowGameobject, shadowPass.LayerMask = fishes, -1
    shadowPass.OverrideMaterial = Host.Material(Host.Shader.Find("Custom/FishShadow"))

    local light = Host.SceneObject("light")
    light:AddComponent(Host.Light)
    light.transform.eulerAngles = Host.Vector3(50, 30, 0)
    light:AddComponent(Host.AABBShadow)

    local water = Host.SceneObject("water")
    water.layer = 4
    local reflector = Host.SceneObject("reflector")
    reflector:SetActive(false)
    local reflection = reflector:AddComponent(Host.PlanarReflection.PlanarReflection)
    water:AddComponent(Host.MeshFilter).sharedMesh = Host.Mesh()
    reflection._targetPlaneRendererer = water:AddComponent(Host.MeshRenderer)
    reflection._mainCamera = camera
    reflection.reflectMask = 1
    reflector:SetActive(true))";

/// Frames with every feature on, after warm-up: what the device made meanwhile, for each frame.
void EveryFeature(benchmark::State& state) {
    BenchGame game;
    // A chunk's locals end with it, so only the globals camera, quad and quads reach the next
    // script. Quads of the same shader share one material.
    game.Run(kScene);
    // Order matters inside this script. The shadow pass is reached through FeatureInstance once
    // the feature has been constructed, and the reflector stays inactive until its plane, camera
    // and mask are set. Layers and masks have to agree: the GrabDistort quads are on layer 5, and
    // grab.mask is 32, which is 1 << 5.
    game.Run(kEveryFeature);
    for (int i = 0; i < 10; ++i) game.Frame();
    GpuDevice& device = GpuDevice::Get();
    const size_t objects = device.objectsCreated(), programs = device.programsCompiled();
    for (auto _ : state) game.Frame();
    // Averaged over the timed frames as a double, so a rare creation still shows: 3 objects in 200
    // frames give 0.015, not 0.
    state.counters["gl objects"] = double(device.objectsCreated() - objects) / state.iterations();
    state.counters["programs"] = double(device.programsCompiled() - programs) / state.iterations();
}
BENCHMARK(EveryFeature)->Unit(benchmark::kMillisecond);

/// Frames with `count` planar reflections over one floor, each mirroring what stands on it.
Side Reflections(int count) {
    // Only the number of reflectors differs between the sides. By camera renders alone, 49 against
    // 4 is a ratio of 12.25, so the limit of 24 allows about twice that.
    return GameSide(
        std::to_string(count) + " reflections",
        [count](BenchGame& game) {
            game.Run(kScene);
            // Fills 4 rows of 50. Entry 120 has i % 50 = 20 and floor(120 / 50) = 2, so x = -1 and
            // y = 0.6, and 120 % 7 = 1 gives z = 0.1. With no layer given they land on layer 0,
            // the one bit that reflectMask = 1 selects.
            game.Run("quads(200)");
            // The reflectors share one plane and one camera. Each is made inactive and activated
            // last, so its component does not start with the plane or the camera unset. The water
            // is on layer 4, outside the mask, so it is not mirrored itself.
            game.Run(R"(
            local water = Host.SceneObject("water")
            water.layer = 4
            water:AddComponent(Host.MeshFilter).sharedMesh = Host.Mesh()
            local plane = water:AddComponent(Host.MeshRenderer)
            for i = 1, )" +
                     std::to_string(count) + R"( do
                local reflector = Host.SceneObject("reflector")
                reflector:SetActive(false)
                local reflection = reflector:AddComponent(Host.PlanarReflection.PlanarReflection)
                reflection._targetPlaneRendererer = plane
                reflection._mainCamera = camera
                reflection.reflectMask = 1
                reflection._scale = 0.5
                reflector:SetActive(true)
            end)");
        },
        5);
}

// Each reflection renders once for each camera of the frame, its mirrors included: 49 camera renders for
// 6 reflections against 4 for one, most of them small. A mirror render that started the other reflections
// would make it well over a thousand.
const SpeedTarget kReflections({
    .title = "A frame with 6 planar reflections / with 1",
    .limit = 24,
    .rebuild = {[] { return Reflections(1); }, [] { return Reflections(6); }},
});

// The last two strings repeat the benchmark's name and the counter's key, space included, so a
// rename has to be made in both places.
const ZeroTarget kZeros[] = {
    {"GL objects made by a warm frame with every render feature", "EveryFeature", "gl objects"},
    {"Shaders compiled by a warm frame with every render feature", "EveryFeature", "programs"},
};

}  // namespace
}  // namespace corvane
