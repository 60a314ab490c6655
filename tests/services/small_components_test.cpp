/*
 * Checks small interface components by their effect on a scene. A test usually sends a Lua script
 * to the host through Run, advances the game with Frames so that the components can act, and sends
 * a second script that compares the result. What a later script needs is kept in Lua globals,
 * because a local ends with its script. Where the screen matters, its resolution is set before the
 * component is added.
 */
#include "engine/scene/screen.h"
#include "support/interface_test.h"

namespace corvane {
namespace {

TEST_F(InterfaceTest, IgnoreParentScaleFitsTheDesignScreen) {
    // The factor is the larger of 1280 / width and 720 / height: 2400 by 1080 gives max(0.533,
    // 0.667) = 0.667, and 640 by 720 gives max(2, 1) = 2.
    const std::tuple<int, int, float> cases[] = {{1920, 1080, 0.6667f}, {2400, 1080, 0.6667f}, {640, 720, 2}};
    for (const auto& [width, height, factor] : cases) {
        Screen::SetResolution(width, height, false);
        Run(R"(
            scaled = Host.SceneObject("scaled")
            scaled.transform.localScale = V3(1, 2, 3)
            scaled:AddComponent(Host.IgnoreParentScale))");
        Frames(2);
        Run("near(scaled.transform.localScale, V3(1, 2, 3) * " + std::to_string(factor) + ")");
    }
}

TEST_F(InterfaceTest, FpsUIShowsTheRateOnceASecondAndWaitsForItsParent) {
    Run(R"(
        meter = Host.SceneObject("meter"):AddComponent(Host.FpsUI)
        eq(Host.SceneObject.Find("fpsofnode"), nil)
        local pop = node("pop", canvas, {0, 0, 1280, 720})
        node("3", pop, {0, 0, 1280, 720}))");
    // At 60 frames a second, 61 frames carry the game past the one-second mark, so the first rate
    // has been measured by then.
    Frames(61);
    // The label must sit under the popup's child "3", and "60fps" has five characters of four
    // vertices each, hence 20.
    Run(R"(
        local label = Host.SceneObject.Find("Canvas/pop/3/fpsofnode")
        local text = label:GetComponent(Host.Text)
        eq({text.text, text.fontSize, text.fontStyle, text.raycastTarget}, {"60fps", 24, Host.FontStyle.Bold, false})
        eq(text.color, Host.Color(0, 1, 0, 1))
        eq(label.transform.anchoredPosition, V2(25, 25))
        assert(text.vertexCount == 4 * 5))");
}

TEST_F(InterfaceTest, GameObjectEventCallsEachHandlerOnceAtDestruction) {
    Run(R"(
        calls, note = recorder()
        local owner = Host.SceneObject("owner")
        local events = owner:AddComponent(Host.GameObjectEvent)
        local twice, removed = function() note("twice") end, function() note("removed") end
        events:AddExitHandler(twice)
        events:AddExitHandler(twice)
        events:AddExitHandler(removed)
        events:RemoveExitHandler(removed)
        Host.EngineObject.Destroy(owner)

        -- A failing handler ends the calls; its error goes to the log.
        local other = Host.SceneObject("other"):AddComponent(Host.GameObjectEvent)
        other:AddExitHandler(function() error("gone wrong") end)
        other:AddExitHandler(function() note("after") end)
        Host.EngineObject.Destroy(other.sceneObject))");
    Frames();
    // A single entry shows that a handler added twice runs once, that a removed one does not run,
    // and that "after" was cut off by the error before it.
    Run(R"(eq(calls, {"twice"}))");
    const std::vector<std::string> log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], testing::HasSubstr("gone wrong"));
}

TEST_F(InterfaceTest, UIShow3DSizesItsPlaneToTheCamerasView) {
    Run(R"(
        local eye = Host.SceneObject("eye")
        local camera = eye:AddComponent(Host.Camera)
        camera.fieldOfView = 60
        camera.aspect = 16 / 9
        plane = node("plane", canvas, {0, 0, 10, 10})
        plane:AddComponent(Host.RawImage)
        plane.transform.position = eye.transform.position + V3(0, 0, 10)
        eye:AddComponent(Host.UIShow3D).plane = plane
        -- A plane stretched over its parent gets the same size.
        local frame = node("frame", canvas, {0, 0, 4, 4})
        stretched = node("stretched", frame, {0, 0, 0, 0})
        stretched.transform.anchorMax = V2(1, 1)
        stretched:AddComponent(Host.RawImage)
        stretched.transform.position = eye.transform.position + V3(0, 0, 10)
        local other = Host.SceneObject("other")
        local second = other:AddComponent(Host.Camera)
        second.fieldOfView, second.aspect = 60, 16 / 9
        other:AddComponent(Host.UIShow3D).plane = stretched)");
    Frames();
    // The view's height at distance d is 2 * d * tan(fov / 2): 2 * 10 * tan(30°) = 11.547, and
    // times 16 / 9 that is 20.528 wide. The stretched plane is compared by its rect, since its
    // size also depends on its parent.
    Run(R"(
        near(plane.transform.sizeDelta, V2(20.528, 11.547))
        local size = stretched.transform.rect
        near(V2(size.width, size.height), V2(20.528, 11.547))
        local target = Host.SceneObject.Find("eye"):GetComponent(Host.Camera).targetTexture
        eq({target.width, target.height, target.name}, {1280, 720, "ColorRT"})
        eq(plane:GetComponent(Host.RawImage).mainTexture, target))");
}

TEST_F(InterfaceTest, CameraAutoFixWidensAnOrthographicViewInPortrait) {
    // The two portrait screens share the ratio 9:16 and expect the same size, so the pixel count
    // must not matter.
    const std::tuple<int, int, float> cases[] = {{1080, 1920, 30.34f}, {1920, 1080, 5}, {720, 1280, 30.34f}};
    for (const auto& [width, height, size] : cases) {
        Screen::SetResolution(width, height, false);
        Run(R"(
            fixed = Host.SceneObject("fixed"):AddComponent(Host.Camera)
            fixed.orthographic = true
            fixed.sceneObject:AddComponent(Host.CameraAutoFix))");
        Frames();
        Run("near(fixed.orthographicSize, " + std::to_string(size) + ", 0.01)");
    }
    // The raw string needs its own delimiter, because the script contains a parenthesis followed
    // by a quote, which would end a plain one. The area holds half extents: 10 * tan(45°) = 10
    // high, and times the aspect of 2, 20 wide.
    Run(R"lua(
        local fix = fixed.sceneObject:GetComponent(Host.CameraAutoFix)
        fixed.orthographic, fixed.fieldOfView, fixed.aspect = false, 90, 2
        local area = fix:GetCameraAreaWithDistance(10)
        near(area.height, 10)
        near(area.width, 20)
        eq(tostring(area), "(height:10;width:20)"))lua");
}

}  // namespace
}  // namespace corvane
