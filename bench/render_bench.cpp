/*
 * Times how rendering grows with the number of renderers, and counts the GL objects and shader
 * programs that warm frames make. Scene fills a BenchGame through a script for both parts. The
 * speed target then calls RenderPipeline::RenderFrame alone on two sizes of scene, while
 * AllEffects runs whole frames and publishes the growth of the GpuDevice totals as counters, which
 * kZeros picks by name.
 */
#include <fmt/core.h>

#include "bench.h"
#include "engine/graphics/gpu_device.h"
#include "engine/graphics/render_pipeline.h"

namespace corvane {
namespace {

/// A camera and `count` small quads in its view, each with its own material, some transparent.
void Scene(BenchGame& game, int count) {
    // The quads are 2 units wide and scaled by 0.002, so few pixels are filled and the number of
    // renderers matters most. Remainders of i spread them the same way on every run: each fourth
    // is transparent, 125 of 500, and i = 100 lands at x = 3 / 97 * 8 - 4, about -3.75.
    game.Run(R"(
        local eye = Host.SceneObject("eye")
        eye.transform.position = Host.Vector3(0, 0, -10)
        eye:AddComponent(Host.Camera)
        local mesh = Host.Mesh()
        mesh.vertices = {Host.Vector3(-1, -1, 0), Host.Vector3(1, -1, 0), Host.Vector3(1, 1, 0), Host.Vector3(-1, 1, 0)}
        mesh.triangles = {0, 2, 1, 0, 3, 2}
        local opaque, glass = Host.Shader.Find("Unlit/Texture"), Host.Shader.Find("Unlit/Transparent")
        for i = 1, )" +
             std::to_string(count) + R"( do
            local object = Host.SceneObject("quad")
            object.transform.position = Host.Vector3((i % 97) / 97 * 8 - 4, (i % 53) / 53 * 5 - 2.5, i % 7)
            object.transform.localScale = Host.Vector3(0.002, 0.002, 1)
            object:AddComponent(Host.MeshFilter).sharedMesh = mesh
            local material = Host.Material(i % 4 == 0 and glass or opaque)
            material:SetColor("_Color", Host.Color(i % 3 / 2, 0.5, 1, 0.5))
            object:AddComponent(Host.MeshRenderer).sharedMaterial = material
        end)");
}

/// A step renders the frame alone: culling, sorting and drawing.
Side Renderers(int count) {
    auto game = std::make_shared<BenchGame>();
    Scene(*game, count);
    for (int i = 0; i < 5; ++i) game->Frame();
    // RenderFrame takes no game, so the capture is there to keep the scene alive while the steps
    // run.
    return {fmt::format("{} renderers", count), [game](int64_t steps) {
                for (int64_t i = 0; i < steps; ++i) RenderPipeline::RenderFrame();
            }};
}

// Ten times the renderers in linear time would give 10; 12 leaves a little room for sorting.
const SpeedTarget kRenderers({
    .title = "Culling, sorting and drawing 5,000 renderers / 500",
    .limit = 12,
    .rebuild = {[] { return Renderers(500); }, [] { return Renderers(5000); }},
});

/// Every effect of the engine and the effect components at once: once warm, frames make no GL objects.
void AllEffects(benchmark::State& state) {
    BenchGame game;
    Scene(game, 50);
    // t is global because later chunks go on counting with it. The camera is looked up by name
    // because Scene's eye is local to its own chunk.
    game.Run(R"(
        local eye = Host.SceneObject.Find("eye")
        local bloom = eye:AddComponent(Host.MobileBloom)
        bloom.material = Host.Material(Host.Shader.Find("Hidden/MobileBloom"))
        local fx = Host.SceneObject("fx")
        local system = fx:AddComponent(Host.ParticleSystem)
        system.rateOverTime = 200
        fx:AddComponent(Host.ParticleSystemRenderer).sharedMaterial =
            Host.Material(Host.Shader.Find("Particles/Additive"))
        local trail = Host.SceneObject("trail")
        trail:AddComponent(Host.TrailRenderer).sharedMaterial = Host.Material(Host.Shader.Find("Particles/Alpha Blended"))
        local mirror = Host.SceneObject("mirror"):AddComponent(Host.Camera)
        mirror.targetTexture = Host.RenderTexture(256, 256, 24)
        mirror.depth = -1
        t = 0)");
    for (int i = 0; i < 30; ++i) {
        game.Run(
            "t = t + 1; Host.SceneObject.Find('trail').transform.position = Host.Vector3(math.sin(t), 0, 0)");
        game.Frame();
    }
    GpuDevice& device = GpuDevice::Get();
    const size_t objects = device.objectsCreated(), programs = device.programsCompiled();
    for (auto _ : state) {
        game.Run(
            "t = t + 1; Host.SceneObject.Find('trail').transform.position = Host.Vector3(math.sin(t), 0, 0)");
        game.Frame();
    }
    // A total over all iterations, not an average: a single object made in the timed frames shows
    // as 1.
    state.counters["objects"] = double(device.objectsCreated() - objects);
    state.counters["programs"] = double(device.programsCompiled() - programs);
}
BENCHMARK(AllEffects)->Unit(benchmark::kMillisecond);

const ZeroTarget kZeros[] = {
    {"GL objects made by a warm frame with every effect", "AllEffects", "objects"},
    {"Shaders compiled by a warm frame with every effect", "AllEffects", "programs"},
};

}  // namespace
}  // namespace corvane
