/*
 * Checks what ends up in render targets and on screen, and how textures are read, clipped and
 * wrapped. Scripts set up the scene, Frames renders it, and a later script or a C++ pixel read
 * looks at the result, so a change to the scene shows only after another frame. Script globals
 * such as target, depth and light carry objects from one Run to the next, where a local would be
 * lost. The expected colours are worked out by hand from the scene's numbers.
 */
#include "engine/graphics/render_test.h"
#include "engine/graphics/renderer.h"
#include "engine/scene/scene_object.h"
#include "script/api.h"

namespace corvane {
namespace {

using TargetsTest = RenderTest;

TEST_F(TargetsTest, CamerasDrawIntoEveryColourFormat) {
    Run(R"(quad("red", Host.Color(1, 0.5, 0.25, 1), Host.Vector3(0, 0, 0)))");
    const std::pair<const char*, float> cases[] = {{"Default", 1},    {"ARGB32", 1},    {"ARGBHalf", 1},
                                                   {"DefaultHDR", 1}, {"ARGBFloat", 1}, {"RGB111110Float", 1},
                                                   {"RFloat", 0},     {"RHalf", 0},     {"R8", 0}};
    // Formats with red alone must read back green as 0, the others as the 0.5 of the quad. The
    // tolerance of 0.01 leaves room for 8-bit storage, where 0.5 becomes 127/255 or 128/255.
    for (const auto& [format, hasGreen] : cases) {
        SCOPED_TRACE(format);
        Run(std::string(R"(
            local texture = Host.RenderTexture(32, 16, 24, Host.RenderTextureFormat.)") +
            format + R"()
            camera.targetTexture = texture
            target = texture)");
        Frames(1);
        Run(R"(Host.RenderTexture.active = target)");
        // The point (16, 8) is the middle of the 32 x 16 target, where the quad is. The active
        // target is put back to nil so that it does not carry over to the next format.
        Run("local c = pixel(16, 8); near(c.r, 1, 0.01); near(c.g, " + std::to_string(0.5f * hasGreen) +
            ", 0.01); Host.RenderTexture.active = nil");
    }
}

// The area is clipped to the source and to the texture before anything is read, whatever its numbers.
TEST_F(TargetsTest, ReadPixelsReadsOnlyWhatLiesInsideTheSourceAndTheTexture) {
    // Nothing stands in front of this camera, so its background turns the whole 8 x 8 target
    // green. Any green found later in the blue 4 x 4 texture was therefore put there by
    // ReadPixels.
    Run(R"(
        camera.backgroundColor = Host.Color(0, 1, 0, 1)
        target = Host.RenderTexture(8, 8, 0)
        camera.targetTexture = target)");
    Frames(1);
    // Clipping one side shifts the other. Reading from (-2, -2) to (1, 1) puts source texel (0, 0)
    // at 1 + 2 = 3, so only the corner (3, 3) turns green. The area at (6, 7) has two columns and
    // one row left inside the 8 x 8 source, giving "gg" in row 2. With the 2 x 2 area placed at
    // (-1, 3), one texel lands inside the texture. NaN, a negative width, and an area that ends at
    // the source's edge at 0 leave the texture blue.
    Run(R"(
        Host.RenderTexture.active = target
        -- Rows from the bottom; "g" where the read put the target's green, "." where blue stayed.
        function read(area, x, y)
            local texture = Host.Texture2D(4, 4)
            for ty = 0, 3 do for tx = 0, 3 do texture:SetPixel(tx, ty, Host.Color(0, 0, 1, 1)) end end
            texture:ReadPixels(area, x, y)
            local rows = {}
            for ty = 0, 3 do
                local row = ""
                for tx = 0, 3 do row = row .. (texture:GetPixel(tx, ty).g > 0.5 and "g" or ".") end
                rows[#rows + 1] = row
            end
            return table.concat(rows, "/")
        end
        local nan = 0/0
        eq(read(Host.Rect(-10, -10, 1e6, 1e6), -5, 1e9), "..../..../..../....")
        eq(read(Host.Rect(0, 0, 8192, 8192), 0, 0), "gggg/gggg/gggg/gggg")
        eq(read(Host.Rect(-2, -2, 8192, 8192), 1, 1), "..../..../..../...g")
        eq(read(Host.Rect(6, 7, 100, 100), 0, 2), "..../..../gg../....")
        eq(read(Host.Rect(1, 1, 2, 2), -1, 3), "..../..../..../g...")
        eq(read(Host.Rect(nan, nan, nan, nan), 0, 0), "..../..../..../....")
        eq(read(Host.Rect(0, 0, -3, 1e30), 0, 0), "..../..../..../....")
        eq(read(Host.Rect(-1e30, -1e30, 1e30, 1e30), 0, 0), "..../..../..../....")
        Host.RenderTexture.active = nil)");
}

// The shader needs no vertex data: vertex numbers 0, 1 and 2 give the corners (0, 0), (2, 0) and
// (0, 2), which become the clip positions (-1, -1), (3, -1) and (-1, 3), one triangle that covers
// the whole screen.
TEST_F(TargetsTest, ADepthTargetHoldsTheDepthOfWhatItsCameraSaw) {
    // A light-style camera renders depth only; a quad on screen then shows that depth as its colour.
    Shader::Register(*Shader::Parse(R"(#shader Test/ShowDepth
uniform sampler2D _Depth;
#pass Show ZTest=Always ZWrite=Off Cull=Off
#vertex
out vec2 uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
#fragment
in vec2 uv;
out vec4 c;
void main() { c = vec4(texture(_Depth, uv).r); }
)",
                                    "show_depth.glsl"));
    // From z = -5, with planes at 0 and 10, the quad at z = 0 has the depth 5 / 10 = 0.5, because
    // orthographic depth is linear. The main camera is switched off, so only the light's view is
    // rendered during the frame.
    Run(R"(
        quad("near", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, 0)).transform.localScale = Host.Vector3(0.5, 0.5, 1)
        local light = Host.SceneObject("light")
        light.transform.position = Host.Vector3(0, 0, -5)
        local view = light:AddComponent(Host.Camera)
        view.orthographic = true
        view.orthographicSize = 1
        view.nearClipPlane, view.farClipPlane = 0, 10
        view.depth = -1
        depth = Host.RenderTexture(64, 64, 16, Host.RenderTextureFormat.Depth)
        view.targetTexture = depth
        Host.Shader.SetGlobalTexture("_Depth", depth)
        camera.enabled = false)");
    Frames(1);
    // The blit is given neither source nor destination: the shader gets the depth through the
    // global _Depth, and the result goes to the screen that Pixel reads.
    Run(R"(Host.Graphics.Blit(nil, nil, Host.Material(Host.Shader.Find("Test/ShowDepth")), 0))");
    // The quad is halfway through the light camera's range; around it lies the far plane.
    EXPECT_NEAR(Pixel(640, 360).r, 0.5, 0.01);
    EXPECT_NEAR(Pixel(5, 5).r, 1, 0.01);
}

TEST_F(TargetsTest, SpritesDrawTheirPartOfATexture) {
    // At 2 texels a unit, the 4 x 1 texel rect is 2 units wide and 0.5 high, hence the extents 1
    // and 0.25. Red in the row below would show if the sprite drew more of the texture than its
    // rect.
    Run(R"(
        local texture = Host.Texture2D(4, 2)
        for x = 0, 3 do
            texture:SetPixel(x, 0, Host.Color(1, 0, 0, 1))
            texture:SetPixel(x, 1, Host.Color(0, 1, 0, 1))
        end
        texture.filterMode = Host.FilterMode.Point
        texture:Apply()
        -- The top row only, 2 x 1 units.
        local sprite = Host.Sprite.Create(texture, Host.Rect(0, 1, 4, 1), Host.Vector2(0.5, 0.5), 2)
        local renderer = Host.SceneObject("sprite"):AddComponent(Host.SpriteRenderer)
        renderer.sprite = sprite
        near(renderer.bounds.extents, Host.Vector3(1, 0.25, 0)))");
    Frames(1);
    // The sprite's upper edge is at y = 0.25, so a point at 0.3 is just above it and must show the
    // black background.
    Run(R"(
        near(pixel(640, 360), Host.Color(0, 1, 0, 1), 0.01)
        local edge = camera:WorldToScreenPoint(Host.Vector3(0, 0.3, 0))
        near(pixel(640, math.floor(edge.y)), Host.Color(0, 0, 0, 1), 0.01))");
}

TEST_F(TargetsTest, FarTextureCoordinatesWrapAndNaNIsRefused) {
    // With four texels across, 0.125 falls in texel 0, and 2 ^ 20 + 0.375 leaves 0.375, which is
    // 1.5 texels and so texel 1. Mirror turns 1.125 back to 0.875, texel 3. Whole texel indices
    // mirror with a period of 8: -5 becomes 3, while -4 becomes 4 and folds back to 3. The pair -2
    // ^ 31 and 2 ^ 31 - 1 are the ends of the 32-bit range and both come to 0.
    Run(R"(
        local texture = Host.Texture2D(4, 4)
        for x = 0, 3 do for y = 0, 3 do texture:SetPixel(x, y, Host.Color(x / 4, y / 4, 0, 1)) end end
        -- Four texels a unit; 1e30 as a float is a whole number of repeats and of mirrored pairs.
        local cases = {
            {"Repeat", 1e30, 0.125, 0, 0}, {"Repeat", -1e30, 1.125, 0, 0}, {"Repeat", 2 ^ 20 + 0.375, 0.125, 1, 0},
            {"Clamp", 1e30, -1e30, 3, 0}, {"Clamp", -1e30, 1e30, 0, 3}, {"Clamp", 3e38, 0.625, 3, 2},
            {"Mirror", 1e30, 0.125, 0, 0}, {"Mirror", -1e30, 0.125, 0, 0}, {"Mirror", 1.125, 0.125, 3, 0},
        }
        for _, case in ipairs(cases) do
            local mode, u, v, x, y = unpack(case)
            texture.wrapMode = Host.TextureWrapMode[mode]
            for _, filter in ipairs({"Point", "Bilinear"}) do
                texture.filterMode = Host.FilterMode[filter]
                near(texture:GetPixelBilinear(u, v), texture:GetPixel(x, y))
            end
        end
        texture.wrapMode = Host.TextureWrapMode.Mirror
        for _, case in ipairs({{-1, 4, 0, 3}, {-5, -4, 3, 3}, {-2 ^ 31, 2 ^ 31 - 1, 0, 0}}) do
            near(texture:GetPixel(case[1], case[2]), texture:GetPixel(case[3], case[4]))
        end
        for _, filter in ipairs({"Point", "Bilinear"}) do
            texture.filterMode = Host.FilterMode[filter]
            for _, uv in ipairs({{0 / 0, 0}, {0, 0 / 0}, {math.huge, 0}, {0, -math.huge}}) do
                fails("GetPixelBilinear takes finite coordinates", function() texture:GetPixelBilinear(uv[1], uv[2]) end)
            end
        end)");
}

TEST_F(TargetsTest, ASpritesRectMustLieInsideItsTexture) {
    // A rect may touch the far edge, since 4 + 12 = 16, and may even be empty in the far corner.
    // Checking the end alone would not do: 1e30 with a width of -1e30 ends at 0. NaN compares
    // false with every bound, so it has to be refused too.
    Run(R"(
        local texture = Host.Texture2D(16, 16)
        eq(Host.Sprite.Create(texture, Host.Rect(4, 0, 12, 16)).rect, Host.Rect(4, 0, 12, 16))
        eq(Host.Sprite.Create(texture, Host.Rect(16, 16, 0, 0)).rect.x, 16)
        for _, rect in ipairs({{-100, -100, 1e9, 1e9}, {0 / 0, 0, 8, 8}, {0, 0, 16, 16.5}, {8, 8, 9, 1},
                               {-1, 0, 4, 4}, {0, 0, -4, 4}, {0, 0, math.huge, 4}, {1e30, 0, -1e30, 4}}) do
            fails("Sprite.Create: the rect", function() Host.Sprite.Create(texture, Host.Rect(unpack(rect))) end)
        end
        fails("outside its texture of 16 x 16 texels", function() Host.Sprite.Create(texture, Host.Rect(0, 0, 17, 1)) end))");
}

TEST_F(TargetsTest, TheLitShaderFollowsTheMainDirectionalLight) {
    Run(R"(
        quad("lit", Host.Color(0.5, 0.5, 0.5, 1), Host.Vector3(0, 0, 0), nil, "Lit/Diffuse")
        local sun = Host.SceneObject("sun")
        light = sun:AddComponent(Host.Light)
        light.color = Host.Color(1, 0.5, 0, 1)
        function shade(degrees)
            sun.transform.eulerAngles = Host.Vector3(0, degrees, 0)
        end)");
    // The quad faces the camera, along -z; a light shining along +z meets it head on.
    const std::pair<const char*, Color> cases[] = {
        {"shade(0)", {0.5f * 1.2f, 0.5f * 0.7f, 0.5f * 0.2f, 1}},
        {"shade(60)", {0.5f * 0.7f, 0.5f * 0.45f, 0.5f * 0.2f, 1}},
        {"shade(180)", {0.5f * 0.2f, 0.5f * 0.2f, 0.5f * 0.2f, 1}},
        {"light.enabled = false", {0.5f * 0.2f, 0.5f * 0.2f, 0.5f * 0.2f, 1}},
    };
    // Each expected channel is 0.5 * (light * cosine + 0.2). Head on, red is 0.5 * (1 + 0.2); at
    // 60 degrees the cosine halves the light to give 0.5 * 0.7. At 180 degrees the cosine is
    // negative and counts as 0, which leaves the 0.2 share, just as when the light is off. The
    // setups act on the same light in turn, so their order counts.
    for (const auto& [setup, expected] : cases) {
        SCOPED_TRACE(setup);
        Run(setup);
        Frames(1);
        const Color seen = Pixel(640, 360);
        EXPECT_NEAR(seen.r, std::min(expected.r, 1.0f), 0.01);
        EXPECT_NEAR(seen.g, expected.g, 0.01);
        EXPECT_NEAR(seen.b, expected.b, 0.01);
    }
}

/// Writes down its object's visibility events.
struct VisibilityProbe : SceneComponent {
    void OnBecameVisible() override { events.push_back("visible"); }
    void OnBecameInvisible() override { events.push_back("invisible"); }
    std::vector<std::string> events;
};

TEST_F(TargetsTest, RenderersHearWhenTheyComeIntoAndOutOfView) {
    // The declaration stays in the registry, so it is made only if the name is not there yet.
    if (!Registry::Find("TestVisibilityProbe"))
        DeclareTypes().Class<VisibilityProbe, SceneComponent>("TestVisibilityProbe");
    Run(R"(quad("seen", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, 0)))");
    SceneObject& seen = *SceneObject::Find("seen");
    auto& probe = seen.AddComponent<VisibilityProbe>();
    // The second frame must add no event, because "visible" marks a change and not each frame in
    // view.
    Frames(2);
    seen.transform().SetPosition({0, 100, 0});
    Frames(1);
    seen.transform().SetPosition({0, 0, 0});
    Frames(1);
    // No frame follows, so the last "invisible" has to come from the disabling itself.
    seen.GetComponent<Renderer>()->SetEnabled(false);
    EXPECT_THAT(probe.events, ElementsAre("visible", "invisible", "visible", "invisible"));
}

}  // namespace
}  // namespace corvane
