/*
 * Checks the feature that copies what the camera has drawn into a global texture and then draws
 * the objects of a mask, whose shaders sample that copy. SetUp installs the feature and switches
 * its volume setting on. Most tests put an effect quad in front of a coloured one, run a frame and
 * read pixels through the effect; the last ones read the size of the grab and the values that an
 * UpdateGrabTex component passes on.
 */
#include "render/render_scene.h"

namespace corvane {
namespace {

class ScreenGrabTest : public RenderSceneTest {
protected:
    void SetUp() override {
        RenderSceneTest::SetUp();
        // The mask 32 is 1 << 5, so quads that the tests put on layer 5 are the ones drawn after
        // the copy. `settings` is the volume's own setting, while `stack` is the blended result.
        Run(R"(
            grab = features(Host.CustomDrawGrab())
            grab.mask = 32
            grab.Drawmaterial = Host.Material(Host.Shader.Find("Hidden/GrabBlackWhite"))
            settings = volume(Host.GrabPostProcessing())
            override(settings.isGrab, true)
            stack = Host.VolumeManager.stack:GetComponent(Host.GrabPostProcessing))");
    }
};

TEST_F(ScreenGrabTest, EffectsOnTheMaskSampleWhatTheCameraDrewBeforeThem) {
    // The effect quad inverts the grab under it; it is drawn only by the feature's draw pass.
    Run(R"(
        quad("scene", Host.Color(1, 0, 0, 1), Host.Vector3(0, 0, 0))
        effect = quad("effect", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, -1), "Custom/GrabDistort", 5)
        updater = effect.sceneObject:AddComponent(Host.UpdateGrabTex)
        updater.ResverColor = true)");
    // Red inverted is (0, 1, 1). In grey that is 0.701, or 1 - 0.299, the usual weight of red in
    // brightness. The lower-case tag stays in colour, so the tag is compared with its case. In the
    // last three cases the effect is not drawn at all and the plain red shows.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Host.Color(0, 1, 1, 1)"},
        {"camera.sceneObject.tag = 'BlackWhite'", "Host.Color(0.701, 0.701, 0.701, 1)"},
        {"camera.sceneObject.tag = 'blackwhite'", "Host.Color(0, 1, 1, 1)"},
        {"updater.isStopGrab = true", "Host.Color(1, 1, 1, 1)"},
        {"camera.cullingMask = 1", "Host.Color(1, 0, 0, 1)"},
        {"grab.Drawmaterial = nil", "Host.Color(1, 0, 0, 1)"},
        {"override(settings.isGrab, false)", "Host.Color(1, 0, 0, 1)"},
    };
    for (const auto& [change, centre] : cases) {
        SCOPED_TRACE(change);
        // Each case starts from the same state; its change runs last in the script and so wins
        // over the reset.
        Run(std::string(
                "camera.sceneObject.tag = 'MainCamera'; camera.cullingMask = -1; updater.isStopGrab = false\n"
                "grab.Drawmaterial = Host.Material(Host.Shader.Find('Hidden/GrabBlackWhite'))\n"
                "override(settings.isGrab, true)\n") +
            change);
        Frames(1);
        Run(std::string("near(pixel(640, 360), ") + centre + ", 0.02)");
    }
    // Beside the red quad the effect shows the inverted background.
    Run("override(settings.isGrab, true)");
    Frames(1);
    // One unit is about 125 pixels at the red quad and 156 at the effect, which is nearer to the
    // camera. So x 785 lies past the red edge at 765 but inside the effect's edge at 796, where
    // the blue background shows inverted as yellow.
    Run("near(pixel(785, 360), Host.Color(1, 1, 0, 1), 0.02)");
}

TEST_F(ScreenGrabTest, ACameraOnPartOfTheScreenGrabsItsOwnPart) {
    Run(R"(
        quad("scene", Host.Color(1, 0, 0, 1), Host.Vector3(0, 0, 0))
        effect = quad("effect", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, -1), "Custom/GrabDistort", 5)
        effect.sceneObject:AddComponent(Host.UpdateGrabTex).ResverColor = true)");
    for (const char* rect : {"0.5, 0, 0.5, 1", "0.25, 0.5, 0.5, 0.5"}) {
        SCOPED_TRACE(rect);
        Run(std::string("camera.rect = Host.Rect(") + rect + ")");
        // The 145 in the script below is 785 - 640, the offset that finds the background on a full
        // screen. It scales with the height of the camera's part: at 360 pixels high it becomes
        // 72.5. The pixel at (5, 5) lies outside both parts and must stay black.
        Frames(1);
        // The effect shows the inverted red under it, and the inverted background beside the red.
        Run(R"(
            local r = camera.pixelRect
            local x, y = r.x + r.width / 2, r.y + r.height / 2
            near(pixel(x, y), Host.Color(0, 1, 1, 1), 0.02)
            near(pixel(x + r.height * 145 / 720, y), Host.Color(1, 1, 0, 1), 0.02)
            near(pixel(5, 5), Host.Color(0, 0, 0, 1), 0.004))");
    }
}

TEST_F(ScreenGrabTest, AWideGrabBlurShowsNoCopiesOfAnEdge) {
    // White left of the screen's middle, black right of it, seen through an effect that blurs the grab
    // 8 texels out: across the edge the row falls at every pixel of its slope.
    Run(R"(
        camera.backgroundColor = Host.Color(0, 0, 0, 1)
        local wall = quad("wall", Host.Color(1, 1, 1, 1), Host.Vector3(-10, 0, 0))
        wall.sceneObject.transform.localScale = Host.Vector3(10, 10, 1)
        local effect = quad("effect", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, -1), "Custom/GrabDistort", 5)
        effect.sceneObject.transform.localScale = Host.Vector3(3, 1, 1)
        local updater = effect.sceneObject:AddComponent(Host.UpdateGrabTex)
        updater.BlurStrength, updater.Custom_resoultion = 8, 1
        override(settings.GlobaResolution, 1))");
    Frames(2);
    // The row must begin white and end black, or there would be no edge to judge. It may never
    // rise by more than one step of 1/255, and on the slope, between 0.95 and 0.05, each pixel
    // must be darker than the last; a shifted copy of the edge would show as a flat step.
    Run(R"(
        local row = Host.Texture2D(400, 1)
        row:ReadPixels(Host.Rect(440, 360, 400, 1), 0, 0)
        assert(brightness(row:GetPixel(0, 0)) > 0.99 and brightness(row:GetPixel(399, 0)) < 0.01)
        for x = 1, 399 do
            local before, here = brightness(row:GetPixel(x - 1, 0)), brightness(row:GetPixel(x, 0))
            assert(here <= before + 1 / 255, string.format("rises at %d: %.4f after %.4f", x, here, before))
            if before < 0.95 and here > 0.05 then
                assert(here < before, string.format("a flat step at %d: %.4f", x, here))
            end
        end)");
}

TEST_F(ScreenGrabTest, ADrawOffsetAtTheEndOfTheIntegersStillDrawsAfterTheCopy) {
    // 2147483647 is the largest 32-bit int, so any positive number added to it would overflow. The
    // inverted red shows that the draw still follows the copy.
    Run(R"(
        grab._RenderNum = 2147483647
        quad("scene", Host.Color(1, 0, 0, 1), Host.Vector3(0, 0, 0))
        local effect = quad("effect", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, -1), "Custom/GrabDistort", 5)
        effect.sceneObject:AddComponent(Host.UpdateGrabTex).ResverColor = true)");
    Frames(1);
    Run("near(pixel(640, 360), Host.Color(0, 1, 1, 1), 0.02)");
}

TEST_F(ScreenGrabTest, TheGrabIsTheTargetDividedByTheDivisorAndNeverSmallerThanOnePixel) {
    // The main camera is switched off so that only the new camera, with its own target, makes a
    // grab.
    Run(R"(
        camera.enabled = false
        local other = Host.SceneObject("other"):AddComponent(Host.Camera)
        function grabbed(width, height, divisor)
            other.targetTexture = Host.RenderTexture(width, height, 24)
            stack.Resolution = divisor
        end)");
    // Fractions are cut off: 1921 / 2 = 960.5 gives 960. A divisor below 1 or not a number (0 / 0)
    // counts as 1, and 2 / 3, which would be cut to 0, gives 1.
    const std::tuple<const char*, int, int> cases[] = {
        {"1920, 1080, 1.5", 1280, 720}, {"1921, 1081, 2", 960, 540},
        {"64, 48, 0.5", 64, 48},        {"4, 2, 3", 1, 1},
        {"64, 48, 0 / 0", 64, 48},
    };
    for (const auto& [arguments, width, height] : cases) {
        SCOPED_TRACE(arguments);
        Run(std::string("grabbed(") + arguments + ")");
        Frames(1);
        Run("local t = Host.Shader.GetGlobalTexture('_CustomGrabGlobalTex'); eq({t.width, t.height}, {" +
            std::to_string(width) + ", " + std::to_string(height) + "})");
    }
    // A camera that does not see the mask leaves the last grab bound.
    Run(R"(
        before = Host.Shader.GetGlobalTexture('_CustomGrabGlobalTex')
        Host.SceneObject.Find("other"):GetComponent(Host.Camera).cullingMask = 1)");
    Frames(1);
    Run("eq(Host.Shader.GetGlobalTexture('_CustomGrabGlobalTex') == before, true)");
}

TEST_F(ScreenGrabTest, UpdateGrabTexDrivesTheDivisorAndTradesValuesWithItsMaterial) {
    // Component and material start with different values, so the next frame shows which side wins
    // for each. ResverColor is true here while the material holds 2.
    Run(R"(
        override(settings.GlobaResolution, 1.5)
        local effect = quad("effect", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, -1), "Custom/GrabDistort", 5)
        material = effect.sharedMaterial
        material:SetInt("_SelectBlur", 2)
        material:SetFloat("_BlurScale", 0.7)
        material:SetInt("_SelectFlash", 1)
        material:SetInt("_ResverColor", 2)
        material:SetInt("_ResverTex", 1)
        material:SetFloat("_FlashScale", 0.4)
        updater = effect.sceneObject:AddComponent(Host.UpdateGrabTex)
        updater.DistortStrength = 0.3
        updater.ResverColor = true
        updater.Custom_resoultion = 1)");
    Frames(1);
    // Blur, flash and the two reverse switches come from the material, where 1 reads as true and 2
    // as false; the distortion goes the other way, into the material. The divisor is the larger of
    // the two at both checks: 1.5 against 1, then 3 against 1.5.
    Run(R"(
        near(updater.BlurStrength, 0.7)
        near(material:GetFloat("_DistortStrength"), 0.3)
        eq({updater.ResverColor, updater.ResverTex}, {false, true})
        near(updater.FlashScale, 0.4)
        near(stack.Resolution, 1.5)
        updater.Custom_resoultion = 3
        updater.isStopGrab = true)");
    Frames(1);
    Run(R"(
        near(stack.Resolution, 3)
        eq(stack.isStopGrab, true)
        Host.EngineObject.Destroy(updater))");
    Frames(1);
    // Without the component the divisor falls back to the volume's 1.5, but the stop flag keeps
    // the value it was last given.
    Run("near(stack.Resolution, 1.5); eq(stack.isStopGrab, true)");
}

}  // namespace
}  // namespace corvane
