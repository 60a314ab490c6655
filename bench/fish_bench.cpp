#include "base/math.h"
#include "bench.h"
#include "engine/graphics/camera.h"
#include "fish/cardinal_spline_to.h"

namespace corvane {
namespace {

/// A scene of "3D" TANGENT fish, each with one aim box and one hit box, seen by the main camera.
void BuildFish(BenchGame& game, int count) {
    game.Run(R"(
        local H, V = Host, Host.Vector3
        local eye = H.SceneObject("camera")
        eye.tag = "MainCamera"
        local camera = eye:AddComponent(H.Camera)
        local mgr = H.CSFishMgr.Instance
        mgr.fishing_camera, mgr.canvas_width, mgr.canvas_height, mgr.scale_factor = camera, 1280, 720, 1
        local function child(name, parent, position)
            local object = H.SceneObject(name)
            object.transform:SetParent(parent.transform, false)
            object.transform.localPosition = position
            return object
        end
        function build(count)
            for i = 1, count do
                local x, z = (i % 40) - 20, 20 + (i % 7)
                local root = H.SceneObject("fish")
                local model = child("model", root, V(0, 0, 0))
                child("aim_box", model, V(0.5, 0.2, 0)):AddComponent(H.MeshCollider)
                child("normal_box", model, V(0, 0, 0)):AddComponent(H.MeshCollider).transform.localScale = V(2, 1, 1)
                local path = root:AddComponent(H.CardinalSplineTo)
                path:SetLineData(1000, {V(x, -5, z), V(x + 3, 0, z), V(x - 2, 5, z + 2), V(x, 9, z)})
                path:Init()
                local fish = H.CSFish()
                fish.fish, fish.cardinal_spline_to, fish.swim_type, fish.fish_model_type =
                    root, path, H.CSFish.FishSwimType.TANGENT, "3D"
                fish.fish_camera = camera
                fish.swim_fish = model
                local hit = H.SceneObject("hit")
                hit:AddComponent(H.BoxCollider2D)
                fish:set_collider2ds({hit, H.SceneObject("aim")})
                mgr:AddFishForUpdate(fish)
            end
        end)");
    LuaFunctionRef(game.Run("return build")).Call(count);
    // The camera stays on, so that a frame also runs the render pipeline over a scene that draws nothing:
    // it must not allocate either.
}

/// The same scene, with the camera switched off once the fish have it, so that a timed frame is the fish's
/// alone: the software GL driver's work for an empty frame varies from one process to the next by more than
/// the fish cost.
void BuildTimedFish(BenchGame& game, int count) {
    BuildFish(game, count);
    game.Run("Host.SceneObject.Find('camera'):GetComponent(Host.Camera).enabled = false");
}

/// Frames of a game of `count` fish, for the allocations of a frame.
void FishFrame(benchmark::State& state) {
    const int count = state.range(0);
    BenchGame game;
    BuildFish(game, count);
    for (int i = 0; i < 3; ++i) game.Frame();

    const size_t before = AllocationCount();
    int64_t frames = 0;
    while (state.KeepRunningBatch(count)) {
        game.Frame();
        ++frames;
    }
    state.counters["allocated"] = static_cast<double>(AllocationCount() - before) / frames;
}

/// The same arithmetic for the same fish over flat arrays: the path's step and the point ahead, the turn
/// toward it, the world matrices of the fish, its model and boxes, and the projection of the aim box and
/// of the hit box's corners. Made in the fish scene, whose camera it reads.
Side FlatFish(int count) {
    const Camera& camera = *SceneObject::Find("camera")->GetComponent<Camera>();
    struct Arrays {
        std::vector<Vector3> p0, p1, p2, p3, previous, position, marker, hitCenter;
        std::vector<Vector2> hitSize;
        std::vector<Quaternion> rotation;
        std::vector<float> elapsed;
        std::vector<int> rotEnum;
    };
    auto arrays = std::make_shared<Arrays>();
    Arrays& a = *arrays;
    const auto fill = [&](auto& v, auto value) { v.assign(count, value); };
    fill(a.p0, Vector3(0, -5, 20)), fill(a.p1, Vector3(3, 0, 20)), fill(a.p2, Vector3(-2, 5, 22)),
        fill(a.p3, Vector3(0, 9, 20)), fill(a.previous, Vector3(0, -5, 20)), fill(a.position, Vector3{});
    fill(a.marker, Vector3{}), fill(a.hitCenter, Vector3{}), fill(a.hitSize, Vector2{});
    fill(a.rotation, kNoRotation), fill(a.elapsed, 0.0f), fill(a.rotEnum, 0);
    static constexpr Vector3 kCorners[] = {{0.5f, -0.5f, 0.5f},  {-0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, -0.5f},
                                           {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f},   {-0.5f, 0.5f, 0.5f},
                                           {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}};

    const auto frame = [arrays, &camera, count] {
        Arrays& a = *arrays;
        const Matrix4x4 view = camera.worldToCameraMatrix(), projection = camera.projectionMatrix();
        const Rect pixels = camera.pixelRect();
        const auto project = [&](Vector3 world) {
            const Vector4 eye = view * Vector4(world, 1);
            const Vector4 clip = projection * eye;
            return Vector3(pixels.x + (clip.x / clip.w + 1) * 0.5f * pixels.width,
                           pixels.y + (clip.y / clip.w + 1) * 0.5f * pixels.height, -eye.z);
        };
        for (int i = 0; i < count; ++i) {
            // The fish manager's update: the turn, the aim point and the hit box.
            const float t = std::fmod(a.elapsed[i], 1.0f);
            const Vector3 next =
                FishLineUtil::CalculatePoint(a.p0[i], a.p1[i], a.p2[i], a.p3[i], t + 0.0001f, 0);
            const Vector3 forward = a.rotation[i] * kForward, up = a.rotation[i] * kUp;
            const Vector3 direction = next - a.previous[i];
            const Vector3 swimUp = FromToRotation(forward, direction) * up;
            a.rotation[i] = LookRotation(direction, swimUp);
            a.rotEnum[i] = direction.x < 0;
            const Matrix4x4 root = TRS(a.position[i], a.rotation[i], Vector3(1));
            const Matrix4x4 aim = root * TRS({0.5f, 0.2f, 0}, kNoRotation, Vector3(1));
            const Matrix4x4 box = root * TRS({}, kNoRotation, {2, 1, 1});
            const Vector3 marker = project(Vector3(aim[3]));
            a.marker[i] = {marker.x, marker.y, 0};
            Vector2 min(kInfinity), max(-kInfinity);
            for (Vector3 corner : kCorners) {
                const Vector3 screen = project(MultiplyPoint(box, corner));
                min = glm::min(min, Vector2(screen)), max = glm::max(max, Vector2(screen));
            }
            a.hitSize[i] = max - min;
            a.hitCenter[i] = Vector3((min + max) * 0.5f, 0);
            // The path's late step.
            a.elapsed[i] += 1.0f / 60 / 1000;
            const Vector3 point = FishLineUtil::CalculatePoint(a.p0[i], a.p1[i], a.p2[i], a.p3[i],
                                                               std::fmod(a.elapsed[i], 1.0f), 0);
            a.position[i] = point;
            a.previous[i] = point;
        }
        benchmark::DoNotOptimize(a.hitCenter.data());
        benchmark::ClobberMemory();
    };
    return {"flat arrays", [frame](int64_t steps) {
                for (int64_t i = 0; i < steps; ++i) frame();
            }};
}

BENCHMARK(FishFrame)->Arg(2000)->Unit(benchmark::kNanosecond);

const SpeedTarget kFrame({
    .title = "A frame of 2,000 fish / the same arithmetic over flat arrays",
    .limit = 4,
    .make =
        [] {
            // The flat arrays use the fish scene's camera; the scene lives as long as the fish side.
            Side fish =
                GameSide("a frame of 2,000 fish", [](BenchGame& game) { BuildTimedFish(game, 2000); });
            return std::vector<Side>{FlatFish(2000), std::move(fish)};
        },
});

/// A frame's time less that of a frame without fish, for each fish.
double PerFish(const std::vector<double>& seconds, size_t side, int count) {
    return (seconds[side] - seconds[0]) / count;
}

const SpeedTarget kScaling({
    .title = "Cost per fish with 20,000 fish / with 200",
    .limit = 2,
    .rebuild = {[] { return GameSide("no fish", [](BenchGame& game) { BuildTimedFish(game, 0); }); },
                [] { return GameSide("200 fish", [](BenchGame& game) { BuildTimedFish(game, 200); }); },
                [] { return GameSide("20,000 fish", [](BenchGame& game) { BuildTimedFish(game, 20000); }); }},
    .figure = [](const std::vector<double>& s) { return PerFish(s, 2, 20000) / PerFish(s, 1, 200); },
    .beside = {{"a frame without fish, us", [](const std::vector<double>& s) { return s[0] * 1e6; }},
               {"its share of a frame of 200 fish", [](const std::vector<double>& s) { return s[0] / s[1]; }},
               {"per fish at 200 fish less that frame, ns",
                [](const std::vector<double>& s) { return PerFish(s, 1, 200) * 1e9; }},
               {"per fish at 20,000 fish less that frame, ns",
                [](const std::vector<double>& s) { return PerFish(s, 2, 20000) * 1e9; }},
               {"the ratio with that frame left in",
                [](const std::vector<double>& s) { return (s[2] / 20000) / (s[1] / 200); }}},
});

const ZeroTarget kAllocations[] = {
    {"Allocations of a frame of 2,000 fish", "FishFrame/2000", "allocated"},
};

}  // namespace
}  // namespace corvane
