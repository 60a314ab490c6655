/*
 * Checks the user interface by what ends up on the screen: a script lays out images, masks and
 * text, one frame is drawn, and pixels are read back at points inside and outside each shape.
 * Layout rectangles and pixel positions share one coordinate system, so an image at {100, 100,
 * 100, 100} is sampled at (150, 150). A frame must run between a change in script and the read.
 * Draw calls and clicks are checked against the same layouts.
 */
#include "engine/graphics/render_pipeline.h"
#include "engine/ui/ui_renderer.h"
#include "support/interface_test.h"

namespace corvane {
namespace {

/// Canvases drawn for real: a camera clears to black, and the canvas goes over it.
class CanvasRenderTest : public InterfaceTest {
protected:
    // The opaque black background means that colour found in a pixel comes from the canvas.
    // `tinted` builds on the fixture's `image` helper and stays global for the tests' own scripts.
    void SetUp() override {
        InterfaceTest::SetUp();
        Run(R"(
            local camera = Host.SceneObject("camera"):AddComponent(Host.Camera)
            camera.clearFlags = Host.CameraClearFlags.SolidColor
            camera.backgroundColor = Host.Color(0, 0, 0, 1)
            function tinted(name, parent, rect, color)
                local object = image(name, parent, rect)
                object:GetComponent(Host.Image).color = color
                return object
            end)");
    }

    Color Pixel(float x, float y) { return RenderPipeline::ReadPixels(nullptr, {x, y, 1, 1}).at(0); }
};

// The masked image would cover x from 300 to 400, but its mask ends at 350. So (325, 125) shows
// green and (375, 175), still within the image, stays black.
TEST_F(CanvasRenderTest, ImagesMasksAndTextReachTheScreen) {
    Run(R"(
        tinted("red", nil, {100, 100, 100, 100}, Host.Color(1, 0, 0, 1))
        local mask = node("mask", nil, {300, 100, 50, 50})
        mask:AddComponent(Host.RectMask2D)
        tinted("masked", mask, {0, 0, 100, 100}, Host.Color(0, 1, 0, 1))
        local label = node("label", nil, {500, 100, 300, 100})
        local text = label:AddComponent(Host.Text)
        text.text, text.fontSize = "<b>WWW</b>", 64
        text.alignment = Host.TextAnchor.MiddleCenter)");
    Frames(1);
    const std::tuple<Vector2, Color> cases[] = {
        {{150, 150}, {1, 0, 0, 1}},  // the red image
        {{250, 150}, {0, 0, 0, 1}},  // beside it
        {{325, 125}, {0, 1, 0, 1}},  // the masked image, inside its mask
        {{375, 175}, {0, 0, 0, 1}},  // ... and outside it
    };
    for (const auto& [at, color] : cases) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        const Color seen = Pixel(at.x, at.y);
        EXPECT_NEAR(seen.r, color.r, 0.02);
        EXPECT_NEAR(seen.g, color.g, 0.02);
        EXPECT_NEAR(seen.b, color.b, 0.02);
    }
    // The text leaves ink in its middle and none at its edges.
    const std::vector<Color> row = RenderPipeline::ReadPixels(nullptr, {500, 150, 300, 1});
    // The row crosses the label at half its height. Counting bright texels, with no exact picture
    // to match, leaves room for differences in how glyphs are rasterised.
    int inked = 0;
    for (const Color& texel : row) inked += texel.r > 0.5f;
    EXPECT_GT(inked, 30);
    // Five units in from the label's left edge there must be no ink, since the text is centred.
    EXPECT_LT(Pixel(505, 150).r, 0.1f);
}

TEST_F(CanvasRenderTest, ACanvasRendererTintsOrCullsItsGraphic) {
    // The object and its Image must hand out the very same renderer, hence `rawequal`. `SetAlpha`
    // follows `SetColor`, whose colour carries an alpha of 1. A bare object has no renderer until
    // one is added, and reports depth -1 outside a canvas.
    Run(R"(
        local dim = tinted("dim", nil, {100, 100, 100, 100}, Host.Color(1, 1, 1, 1))
        local hidden = tinted("hidden", nil, {300, 100, 100, 100}, Host.Color(1, 1, 1, 1))
        local renderer = dim:GetComponent_CanvasRenderer()
        assert(renderer ~= nil and rawequal(dim:GetComponent(Host.Image):GetComponent_CanvasRenderer(), renderer))
        renderer:SetColor(Host.Color(1, 0, 0, 1))
        renderer:SetAlpha(0.5)
        near(renderer:GetAlpha(), 0.5)
        hidden:GetComponent_CanvasRenderer().cull = true
        local bare = Host.SceneObject("bare")
        eq(bare:GetComponent_CanvasRenderer(), nil)
        assert(bare:AddComponent_CanvasRenderer() ~= nil)
        eq(bare:GetComponent_CanvasRenderer().absoluteDepth, -1))");
    Frames(1);
    const Color dim = Pixel(150, 150);
    // White tinted red at alpha 0.5 over black gives 1 * 0.5 + 0 * 0.5 = 0.5.
    EXPECT_NEAR(dim.r, 0.5, 0.05);
    EXPECT_NEAR(dim.g, 0, 0.02);
    EXPECT_NEAR(Pixel(350, 150).r, 0, 0.02) << "a culled graphic is not drawn";
}

// Batching depends on sibling order, not on overlap. The label lies above the row of images and
// touches none of them, yet at sibling index 1 it splits them into first image, text, and the
// remaining two: three draws.
TEST_F(CanvasRenderTest, NeighboursWithOneMaterialAndTextureGoOutAsOneDraw) {
    Run(R"(
        for i = 1, 3 do tinted("plain" .. i, nil, {100 * i, 300, 50, 50}, Host.Color(0, 0, 1, 1)) end)");
    Frames(1);
    EXPECT_EQ(UiRenderer::drawCalls(), 1);
    Run(R"(
        local label = node("between", nil, {100, 400, 100, 50})
        label.transform:SetSiblingIndex(1)
        label:AddComponent(Host.Text).text = "x")");
    Frames(1);
    EXPECT_EQ(UiRenderer::drawCalls(), 3);
    EXPECT_NEAR(Pixel(125, 325).b, 1, 0.02);
}

// Uses the base fixture because `CanvasRenderTest` would add a camera. The image ends at x = 30,
// so 35 must show the plain background.
TEST_F(InterfaceTest, ACanvasOverTheScreenNeedsNoCamera) {
    Run(R"(image("white", nil, {10, 10, 20, 20}))");
    Frames(1);
    EXPECT_EQ(RenderPipeline::ReadPixels(nullptr, {15, 15, 1, 1}).at(0), kWhite);
    EXPECT_EQ(RenderPipeline::ReadPixels(nullptr, {35, 15, 1, 1}).at(0), kBlack);
}

// The camera stands away from the origin, so a canvas placed or hit without regard to it would
// miss. Depth 1 with no clearing lays its picture over that of the first camera.
TEST_F(CanvasRenderTest, ACanvasBeforeACameraIsDrawnAndHitThroughIt) {
    Run(R"(
        local eye = Host.SceneObject("eye")
        eye.transform.position = V3(50, 20, -30)
        local camera = eye:AddComponent(Host.Camera)
        camera.clearFlags, camera.depth = Host.CameraClearFlags.Nothing, 1
        local own = canvas:GetComponent(Host.Canvas)
        own.renderMode, own.worldCamera, own.planeDistance = Host.RenderMode.ScreenSpaceCamera, camera, 10
        clicks = 0
        local target = tinted("target", nil, {600, 320, 80, 80}, Host.Color(0, 1, 0, 1))
        target:AddComponent(Host.Button).onClick:AddListener(function() clicks = clicks + 1 end))");
    Frames(1);
    const Color inside = Pixel(640, 360), outside = Pixel(560, 360);
    EXPECT_NEAR(inside.g, 1, 0.02);
    EXPECT_LT(outside.g, 0.1f);
    // The clicks reuse the two sampled points, so drawing and hit testing must agree: the one at
    // 560, left of the target's edge at 600, must not count.
    Click({640, 360});
    Click({560, 360});
    EXPECT_EQ(Eval<int>("clicks"), 1);
}

}  // namespace
}  // namespace corvane
