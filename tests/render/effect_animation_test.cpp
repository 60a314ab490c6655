/*
 * Steps effect components through simulated frames and checks what they leave behind: texture
 * offsets on a material, local transforms, and whether objects are active or still exist. Each
 * test loads its scene from JSON, sets by hand what it needs beyond that, then alternates Frames
 * with readings. The expected counts take 60 frames to the second, so 0.05 s is three frames.
 * Names that a script sets without "local" carry over to later scripts of the same test.
 */
#include "engine/graphics/material.h"
#include "engine/scene/scene_object.h"
#include "render/effect_timing.h"
#include "render/fx_curve_animation.h"
#include "support/host_test.h"

namespace corvane {
namespace {

class EffectAnimationTest : public HostTest {
protected:
    // Looks the object up by path and returns a reference to its T. The path must name an object
    // that has such a component, as both pointers are dereferenced. The reference must not be used
    // once the object is gone.
    template <class T>
    T& On(const char* path) {
        SceneObject* object = SceneObject::Find(path);
        EXPECT_TRUE(object) << path;
        return *object->GetComponent<T>();
    }
};

TEST_F(EffectAnimationTest, AFlipbookStepsThroughTheSheetAndEndsItsObject) {
    Run(R"(
        sheet = Host.Material(Host.Shader.Find("Unlit/Texture"))
        sheet.name = "sheet")");
    Ref<Material> sheet = FromValue<Ref<Material>>(Run("return sheet"));
    LoadScene(R"([{"name": "fx", "components": [
        {"type": "MeshRenderer"},
        {"type": "FXCurveAnimation_GroupProperty", "ShareObj": ["/fx"]},
        {"type": "FXCurveAnimation_AnimationSpriteGroup", "TilingX": 4, "TilingY": 2, "DurationTime": 0.4,
         "AutoDestory": true}]},
        {"name": "zero", "components": [{"type": "FXCurveAnimation_AnimationSpriteGroup", "TilingX": 0}]},
        {"name": "vast", "components": [{"type": "FXCurveAnimation_AnimationSpriteGroup", "TilingX": 65536,
         "TilingY": 65536}]}])");
    auto& property = On<FXCurveAnimation_GroupProperty>("fx");
    // The material is set before the first frame, because that frame already writes the tiling to
    // it. The renderer listed in ShareObj is off after loading and is switched on by the same
    // frame.
    property.MainMaterial = sheet;
    EXPECT_FALSE(property.ShareObj[0]->enabled());

    Frames(1);
    auto& flipbook = On<FXCurveAnimation_AnimationSpriteGroup>("fx");
    // Frames run left to right from the top row, while texture y counts from the bottom. On the 4
    // by 2 sheet frame 5 is column 1 of row 1, so x = 1/4 and y = 1 - 2/2 = 0; frame 0 has y = 1 -
    // 1/2.
    EXPECT_EQ(flipbook.FrameOffset(5), Vector2(0.25f, 0));
    EXPECT_EQ(flipbook.FrameOffset(0), Vector2(0, 0.5f));
    EXPECT_EQ(sheet->mainTextureScale(), Vector2(0.25f, 0.5f));
    EXPECT_TRUE(property.ShareObj[0]->enabled());
    // A tiling of 0 is raised to 1, which keeps it usable as a divisor.
    EXPECT_EQ(On<FXCurveAnimation_AnimationSpriteGroup>("zero").TilingX, 1);
    // A sheet of 65536 by 65536 has 2^32 frames, more than a 32-bit integer can count, yet frame
    // 65537 must still land on column 1 of row 1.
    EXPECT_EQ(On<FXCurveAnimation_AnimationSpriteGroup>("vast").FrameOffset(65537),
              Vector2(1 / 65536.0f, 1 - 2 / 65536.0f));

    // Eight frames of 0.05 s, each shown for a little longer than its time: gone within a second.
    std::vector<Vector2> offsets;
    // Only changes of offset are recorded, so a frame shown for several steps counts once. The
    // last one, frame 7, is column 3 of the bottom row: (0.75, 0). The limit of 60 steps ends the
    // loop even if the object never goes.
    for (int frame = 0; frame < 60 && SceneObject::Find("fx"); ++frame) {
        if (offsets.empty() || offsets.back() != sheet->mainTextureOffset())
            offsets.push_back(sheet->mainTextureOffset());
        Frames(1);
    }
    EXPECT_FALSE(SceneObject::Find("fx"));
    EXPECT_EQ(offsets.size(), 8u);
    EXPECT_EQ(offsets.back(), Vector2(0.75f, 0));
}

TEST_F(EffectAnimationTest, ALoopingFlipbookStartsAgainAtItsStartFrame) {
    Run(R"(sheet = Host.Material(Host.Shader.Find("Unlit/Texture")))");
    Ref<Material> sheet = FromValue<Ref<Material>>(Run("return sheet"));
    LoadScene(R"([{"name": "fx", "components": [{"type": "FXCurveAnimation_GroupProperty"},
        {"type": "FXCurveAnimation_AnimationSpriteGroup", "TilingX": 3, "StartFrame": 1, "DurationTime": 0.15,
         "Loop": true, "AutoDestory": true}]}])");
    SceneObject::Find("fx")->GetComponent<FXCurveAnimation_GroupProperty>()->MainMaterial = sheet;
    std::vector<float> shown;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        const float x = sheet->mainTextureOffset().x;
        // Offsets here are thirds, which floats can't hold exactly, so a change is told by a
        // tolerance rather than by equality.
        if (shown.empty() || std::abs(shown.back() - x) > 1e-4f) shown.push_back(x);
    }
    // Frames 1 and 2 in turn, never frame 0, and the object lives on.
    ASSERT_GE(shown.size(), 6u);
    // Even entries are frame 1 at 1/3 and odd ones frame 2 at 2/3. Loop wins over AutoDestory,
    // though both are set.
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], i % 2 ? 2 / 3.0f : 1 / 3.0f, 1e-4) << i;
    EXPECT_TRUE(SceneObject::Find("fx"));
}

TEST_F(EffectAnimationTest, ARepeatingDisplacementStartsEachRunFromTheOriginalPlace) {
    LoadScene(R"([{"name": "parent", "transform": {"localEulerAngles": [0, 90, 0]}, "children": [
        {"name": "child", "transform": {"localPosition": [1, 2, 3]}, "components": [{"type": "FXCurveAnimation_Position",
         "WorldSpace": false, "Repeat": true, "DurationTime": 0.1, "ValueScale": 2, "Toward": [1, 0, 0],
         "DisplacementCurve": {"keys": [{"time": 0, "value": 0, "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1}]}}]}]}])");
    Transform& child = SceneObject::Find("parent/child")->transform();
    std::vector<float> starts;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        const Vector3 now = child.localPosition();
        // A run of 0.1 s takes about six frames, so 40 frames hold more than the four starts asked
        // for below. If a run began where the last one ended, x would climb past 3 instead.
        if (glm::length(now - Vector3(1, 2, 3)) < 1e-4f) starts.push_back(frame);
        // It moves along its own x, which the parent turns onto the world's -z.
        EXPECT_NEAR(now.y, 2, 1e-4);
        // The parent's quarter turn makes a mix-up of spaces visible: a move along the world's x
        // would change the local z.
        EXPECT_NEAR(now.z, 3, 1e-4);
        // Each run goes from the start to 2 further, never back past the start.
        EXPECT_GE(now.x, 1 - 1e-3);
        EXPECT_LE(now.x, 1 + 2 + 1e-3);
    }
    EXPECT_GE(starts.size(), 4u);
}

TEST_F(EffectAnimationTest, ARepeatingRotationStartsEachRunFromTheOriginalTurn) {
    LoadScene(R"([{"name": "parent", "transform": {"localEulerAngles": [0, 90, 0]}, "children": [
        {"name": "child", "components": [{"type": "FXCurveAnimation_Rotation", "WorldSpace": false,
         "Repeat": true, "DurationTime": 0.1, "ValueScale": 90, "Axis": [0, 0, 1],
         "RotationCurve": {"keys": [{"time": 0, "value": 0, "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1}]}}]}]}])");
    Transform& child = SceneObject::Find("parent/child")->transform();
    int starts = 0;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        const Quaternion turn = child.localRotation();
        // About its own z alone, and each run from 0 to 90 degrees, never back past the start.
        EXPECT_NEAR(turn.x, 0, 1e-4);
        EXPECT_NEAR(turn.y, 0, 1e-4);
        // For a turn about z alone the quaternion holds sin and cos of half the angle in z and w.
        // At 45 degrees atan2 gives 22.5, which is doubled.
        const float degrees = glm::degrees(2 * std::atan2(turn.z, turn.w));
        EXPECT_GE(degrees, -0.1f);
        EXPECT_LE(degrees, 90.1f);
        // Adds 1 for each frame that finds the child back at its original turn.
        starts += std::abs(degrees) < 0.01f;
    }
    EXPECT_GE(starts, 4);
}

TEST_F(EffectAnimationTest, ObjectsAppearAfterTheirDelay) {
    LoadScene(R"([{"name": "a"}, {"name": "b"}, {"name": "delay", "components": [{"type": "ObjectTimeDelay",
        "items": [{"obj": "/a", "time": 0.05}, {"obj": "/b", "time": 0}]}]}])");
    Run(R"(
        local roots = Host.SceneManager.GetRootObjects()
        a, b = roots[1], roots[2]
        eq({a.activeSelf, b.activeSelf}, {false, false}))");
    // Two frames are 0.033 s, short of the 0.05 s delay; four are 0.067 s, past it. The item with
    // a time of 0 is hidden like the other but is still hidden at the end.
    Frames(2);
    Run("eq(a.activeSelf, false)");
    Frames(2);
    Run("eq({a.activeSelf, b.activeSelf}, {true, false})");
}

TEST_F(EffectAnimationTest, TrailsShowFourSecondsAfterStartAndObjectsEndWhenTheirParticlesStop) {
    LoadScene(R"([
        {"name": "trail", "components": [{"type": "TrailRenderer"}, {"type": "TailsActive"}]},
        {"name": "empty", "components": [{"type": "ParticleAutoDestruction"}]},
        {"name": "burst", "components": [{"type": "ParticleSystem", "loop": false, "duration": 0.1,
         "startLifetime": 0.2}, {"type": "ParticleAutoDestruction"}]}])");
    Run(R"(
        trail = Host.SceneObject.Find("trail"):GetComponent(Host.TrailRenderer)
        eq(trail.enabled, false))");
    Frames(1);
    Run(R"(
        eq(Host.SceneObject.Find("empty"), nil)
        eq(Host.SceneObject.Find("burst"):GetComponent(Host.ParticleSystem).isStopped, false))");
    // This makes 239 frames, or 3.98 s, with the trail still off; the next two pass the four
    // seconds. The burst needs only about 0.3 s, its duration plus one particle lifetime, so it is
    // long gone by the last check.
    Frames(4 * 60 - 2);
    Run("eq(trail.enabled, false)");
    Frames(2);
    Run(R"(
        eq(trail.enabled, true)
        eq(Host.SceneObject.Find("burst"), nil))");
}

}  // namespace
}  // namespace corvane
