/*
 * Checks, through rendered pixels and script state, that a planar reflection mirrors the scene in
 * a water plane. SetUp places a camera looking down on the water, a red quad above it and a green
 * one below. A test adds reflections, runs a frame so that the mirror camera fills its texture,
 * then samples the screen or that texture. Names that a script sets without `local` stay for later
 * Run calls, which lets a test compare values across frames.
 */
#include "engine/graphics/render_pipeline.h"
#include "engine/scene/scene_object.h"
#include "render/render_scene.h"

namespace corvane {
namespace {

class PlanarReflectionTest : public RenderSceneTest {
protected:
    void SetUp() override {
        // Has to come first: the script below uses the `camera`, `floor` and `quad` that it
        // defines.
        RenderSceneTest::SetUp();
        // The water is on layer 4 and the quads on layer 0, so a reflectMask of 1 takes in the
        // quads and keeps the water out of its own mirror image. `reflector` fills the fields
        // while the object is inactive, so they are set by the time the component becomes active.
        // `seen` halves the coordinates for a target because a _scale of 0.5 makes the texture
        // half as wide and high as the screen.
        Run(R"(
            camera.backgroundColor = Host.Color(0, 0, 0, 1)
            camera.sceneObject.transform.position = Host.Vector3(0, 3, -6)
            camera.sceneObject.transform.eulerAngles = Host.Vector3(20, 0, 0)
            water = floor("water", Host.Color(1, 1, 1, 1), 10, "Custom/MirrorSurface")
            water.sceneObject.layer = 4
            quad("above", Host.Color(1, 0, 0, 1), Host.Vector3(0, 1.5, 2))
            quad("below", Host.Color(0, 1, 0, 1), Host.Vector3(2.5, -1, 2))
            function reflector(main)
                local object = Host.SceneObject("reflector")
                object:SetActive(false)
                local reflection = object:AddComponent(Host.PlanarReflection.PlanarReflection)
                reflection._targetPlaneRendererer = water
                reflection._mainCamera = main
                reflection.reflectMask = 1
                reflection._scale = 0.5
                object:SetActive(true)
                return reflection
            end
            function seen(point, target)
                local at = camera:WorldToScreenPoint(point)
                if target then return pixel(math.floor(at.x / 2), math.floor(at.y / 2), target) end
                return pixel(math.floor(at.x), math.floor(at.y))
            end)");
    }
};

TEST_F(PlanarReflectionTest, ThePlaneShowsWhatIsAboveItMirrored) {
    Run("reflector(camera)");
    Frames(1);
    // The plane lies at y 0, so a point at height y shows its mirror image at -y: the red quad at
    // 1.5 appears at -1.5, and the green one at -1 would appear at 1 if it were not clipped. Half
    // of a 1280 x 720 screen gives the 640 x 360 texture.
    Run(R"(
        local image = Host.Shader.GetGlobalTexture("_MirrorReflectTex")
        eq({image.width, image.height}, {640, 360})
        mirror = Host.SceneObject.Find("water/normal/ReflectionCamera"):GetComponent(Host.Camera)
        eq({mirror.depth, mirror.targetTexture == image, mirror.allowPostProcessing}, {-10, true, false})

        -- The red quad's mirror image lies on the water, seen from the camera; beside it the water is dark.
        near(rgb(seen(Host.Vector3(0, -1.5, 2))), Host.Vector3(1, 0, 0), 0.02)
        assert(brightness(seen(Host.Vector3(3.5, -1.5, 2))) < 0.05)
        -- What lies below the water is clipped from the mirror image.
        assert(brightness(seen(Host.Vector3(2.5, 1, 2), image)) < 0.05, "the clip plane lets the green quad in")
        near(rgb(seen(Host.Vector3(0, -1.5, 2), image)), Host.Vector3(1, 0, 0), 0.02)
        eq(Host.Camera.invertCulling, false)

        -- From below the water the mirror keeps its last view.
        view = mirror.worldToCameraMatrix
        camera.sceneObject.transform.position = Host.Vector3(0, -3, -6))");
    Frames(1);
    // `view` was taken before the camera went below the plane, so equal matrices mean that the
    // frame in between did not move the mirror.
    Run("eq(mirror.worldToCameraMatrix == view, true)");
}

TEST_F(PlanarReflectionTest, EachReflectionRendersOnceForEachCameraOfTheFrame) {
    // The frame's cameras are the eyes and the mirrors; a mirror's render starts no reflection of its own.
    int mirrorRenders = 0;
    // The callback holds mirrorRenders by reference, so it must not be called after this test has
    // returned.
    const Connection counted = RenderPipeline::beginCameraRendering().Connect([&](RenderContext&, Camera& c) {
        if (c.sceneObject().name() == "ReflectionCamera") ++mirrorRenders;
    });
    const struct { int reflections, eyes; } cases[] = {{1, 1}, {3, 1}, {2, 2}, {6, 1}};
    for (const auto& [reflections, eyes] : cases) {
        SCOPED_TRACE(std::to_string(reflections) + " reflections, " + std::to_string(eyes) + " eyes");
        // Clears what the last case left, including the mirror cameras under "water/normal", which
        // would be counted too. The loop ends only because DestroyImmediate takes an object away
        // before the next Find; several objects share the name "reflector".
        Run(R"(
            for _, name in ipairs({"reflector", "water/normal", "second eye"}) do
                while Host.SceneObject.Find(name) do
                    Host.EngineObject.DestroyImmediate(Host.SceneObject.Find(name))
                end
            end)");
        for (int i = 0; i < reflections; ++i) Run("reflector(camera)");
        if (eyes == 2) {
            Run(R"(
                local other = Host.SceneObject("second eye"):AddComponent(Host.Camera)
                other.sceneObject.transform.position = Host.Vector3(0, 3, -6)
                other.rect = Host.Rect(0, 0, 0.5, 0.5)
                other.depth = 1)");
        }
        Frames(1);
        // The first frame, in which the new reflections set themselves up, stays out of the count.
        mirrorRenders = 0;
        Frames(2);
        const int loopCameras = eyes + reflections;
        // Per frame: each reflection once per camera of the loop, and the loop's own render of each mirror.
        EXPECT_EQ(mirrorRenders, 2 * (reflections * loopCameras + reflections));
    }
    // The picture is still the mirrored one.
    Run("near(rgb(seen(Host.Vector3(0, -1.5, 2))), Host.Vector3(1, 0, 0), 0.02)");
}

TEST_F(PlanarReflectionTest, ACameraOnPartOfTheScreenSeesTheReflectionInItsPart) {
    // The camera fills the right half of the screen. WorldToScreenPoint gives screen pixels inside
    // that half, so `seen` works unchanged.
    Run(R"(
        camera.rect = Host.Rect(0.5, 0, 0.5, 1)
        reflector(camera))");
    Frames(1);
    Run(R"(
        near(rgb(seen(Host.Vector3(0, -1.5, 2))), Host.Vector3(1, 0, 0), 0.02)
        assert(brightness(seen(Host.Vector3(3.5, -1.5, 2))) < 0.05))");
}

TEST_F(PlanarReflectionTest, AScaleOutOfRangeStillGivesATexture) {
    // Built by hand because `reflector` would set its own scale. No plane is assigned either, and
    // the texture must still exist, with its size held at one pixel instead of going negative.
    Run(R"(
        local object = Host.SceneObject("other")
        object:SetActive(false)
        local reflection = object:AddComponent(Host.PlanarReflection.PlanarReflection)
        reflection._mainCamera, reflection._scale = camera, -3
        object:SetActive(true))");
    Frames(1);
    Run(R"(
        local image = Host.Shader.GetGlobalTexture("_MirrorReflectTex")
        eq({image.width, image.height}, {1, 1}))");
}

TEST_F(PlanarReflectionTest, WithoutAMainCameraNothingIsMadeAndNothingFails) {
    Run("reflector(nil)");
    Frames(2);
    Run(R"(
        eq(Host.SceneObject.Find("ReflectionCamera"), nil)
        eq(Host.Shader.GetGlobalTexture("_MirrorReflectTex"), nil))");
}

// A copy of a reflecting pool is like a fresh one: one "normal" with one mirror camera under its plane, and
// the mirror still shows what is above the water.
TEST_F(PlanarReflectionTest, CopiesMakeTheirOwnMirrorOnce) {
    // The water becomes a child of the pool, so a copy of the pool brings its own plane along. The
    // component is added while the pool is inactive, for the same reason as in `reflector`.
    Run(R"(
        pool = Host.SceneObject("pool")
        water.sceneObject.transform.parent = pool.transform
        pool:SetActive(false)
        local reflection = pool:AddComponent(Host.PlanarReflection.PlanarReflection)
        reflection._targetPlaneRendererer, reflection._mainCamera, reflection.reflectMask = water, camera, 1
        pool:SetActive(true))");
    Frames(1);
    // By now the pool has run a frame and its water carries a "normal" with a mirror camera, which
    // the copies could take over and then add to. The object, its Clone, its component and a copy
    // of a copy are each tried, and the child counts of 1 show that no second mirror was made.
    Run(R"(
        local Object = Host.EngineObject
        local reflection = pool:GetComponent(Host.PlanarReflection.PlanarReflection)
        copies = {Object.Instantiate(pool), pool:Clone(), Object.Instantiate(reflection).sceneObject}
        copies[4] = Object.Instantiate(copies[1])
        for _, copy in ipairs(copies) do
            local plane = copy.transform:Find("water")
            eq({plane.childCount, plane:GetChild(0).childCount}, {1, 1})
            eq(plane:GetChild(0):GetChild(0).sceneObject.name, "ReflectionCamera")
        end
        Object.DestroyImmediate(pool)
        for i = 2, #copies do Object.DestroyImmediate(copies[i]) end)");
    Frames(1);
    // Only the first copy is left, so the red on the water comes from its own mirror and not from
    // the pool's.
    Run("near(rgb(seen(Host.Vector3(0, -1.5, 2))), Host.Vector3(1, 0, 0), 0.02)");
}

}  // namespace
}  // namespace corvane
