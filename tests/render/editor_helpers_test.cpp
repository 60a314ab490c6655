/*
 * Checks the vertex painter's helper functions and the boxes that DrawRendererBounds draws as
 * gizmos. The first test runs wholly in script and compares its results there. The bounds tests
 * load a scene from JSON, add meshes and sprites by script, call OnDrawGizmosSelected directly and
 * then measure the lines gathered in Gizmos. That line list is shared, so it is cleared just
 * before each call.
 */
#include "render/editor_helpers.h"
#include "engine/graphics/gizmos.h"
#include "engine/scene/scene_object.h"
#include "support/host_test.h"

namespace corvane {
namespace {

using EditorHelpersTest = HostTest;

TEST_F(EditorHelpersTest, ThePaintingArithmetic) {
    // The falloff is 1 - distance / radius held to 0..1: 5 of 10 gives 0.5, 20 gives 0 and -5
    // gives 1. The lerps clamp their factor as well, so 0.5 moved towards 1 by a half is 0.75 and
    // by 2 stops at 1. Smooth and the unknown type 9 name no single channel and yield cyan.
    // GetMesh gives nil without a mesh component, the mesh with a MeshFilter, and nil again once a
    // SkinnedMeshRenderer sits beside the filter.
    Run(R"(
        local Utils = Host.VertexPainter.VertexPainterUtils
        local PaintType = Host.VertexPainter.PaintType
        eq(Utils.SanitizeForFileName('a/b:c*?<>|"d'), "a_b_c______d")
        eq({Utils.LinearFalloff(5, 10), Utils.LinearFalloff(20, 10), Utils.LinearFalloff(-5, 10)}, {0.5, 0, 1})
        local a, b = Host.Color(0, 0, 0, 0), Host.Color(1, 1, 1, 1)
        near(Utils.VTXColorLerp(a, b, 0.25), Host.Color(0.25, 0.25, 0.25, 0.25))
        eq({Utils.VTXColorLerp(a, b, 2), Utils.VTXColorLerp(a, b, -1)}, {b, a})
        local base = Host.Color(0.5, 0.5, 0.5, 0.5)
        near(Utils.VTXOneChannelLerp(base, 1, 0.5, PaintType.G), Host.Color(0.5, 0.75, 0.5, 0.5))
        near(Utils.VTXOneChannelLerp(base, 1, 2, PaintType.A), Host.Color(0.5, 0.5, 0.5, 1))
        near(Utils.VTXOneChannelLerp(base, 1, -1, PaintType.R), base)
        near(Utils.VTXOneChannelLerp(base, 1, 0.5, PaintType.Smooth), Host.Color(0, 1, 1, 1))
        near(Utils.VTXOneChannelLerp(base, 1, 0.5, 9), Host.Color(0, 1, 1, 1))

        local object = Host.SceneObject("painted")
        eq(Utils.GetMesh(object), nil)
        local mesh = Host.Mesh()
        object:AddComponent(Host.MeshFilter).sharedMesh = mesh
        eq(Utils.GetMesh(object), mesh)
        object:AddComponent(Host.SkinnedMeshRenderer).sharedMesh = mesh
        eq(Utils.GetMesh(object), nil))");
}

TEST_F(EditorHelpersTest, RendererBoundsAreOutlinedAndEnclosed) {
    LoadScene(R"([{"name": "root", "components": [{"type": "DrawRendererBounds", "local": false,
        "renderers": ["/other"]}], "children": [{"name": "sprite", "components": [{"type": "SpriteRenderer"}]}]},
        {"name": "other", "transform": {"localPosition": [5, 0, 0]}, "components": [
            {"type": "MeshFilter"}, {"type": "MeshRenderer"}]}])");
    // At 100 pixels per unit the sprite is 1 wide and 2 high, and its central pivot puts it at x
    // from -0.5 to 0.5. The mesh needs just two opposite corners to have bounds; its object stands
    // at x = 5, so it spans 4 to 6.
    Run(R"(
        local texture = Host.Texture2D(100, 200)
        local sprite = Host.Sprite.Create(texture, Host.Rect(0, 0, 100, 200), Host.Vector2(0.5, 0.5), 100)
        local roots = Host.SceneManager.GetRootObjects()
        roots[1].transform:GetChild(0):GetComponent(Host.SpriteRenderer).sprite = sprite
        local mesh = Host.Mesh()
        mesh.vertices = {Host.Vector3(-1, -1, -1), Host.Vector3(1, 1, 1)}
        roots[2]:GetComponent(Host.MeshFilter).sharedMesh = mesh)");
    Gizmos::Clear();
    SceneObject::Find("root")->GetComponent<DrawRendererBounds>()->OnDrawGizmosSelected();
    // A box each, blue and green, then the cyan total: 12 edges apiece.
    const auto& lines = Gizmos::lines();
    // This has to stop the test on failure, since the lines are indexed up to 35 below.
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines[0].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(lines[12].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(lines[24].color, (Color{0, 1, 1, 1}));
    // The total spans x from -0.5 to 6 and y from -1 to 1, enlarged by 2.5 %.
    Vector3 low(kInfinity), high(-kInfinity);
    for (size_t i = 24; i < 36; ++i) {
        low = glm::min(low, glm::min(lines[i].from, lines[i].to));
        high = glm::max(high, glm::max(lines[i].from, lines[i].to));
    }
    // The box grows about its centre: 6.5 becomes 6.6625, while the middle stays at (-0.5 + 6) / 2
    // = 2.75.
    EXPECT_NEAR(high.x - low.x, 6.5f * 1.025f, 1e-4);
    EXPECT_NEAR(high.y - low.y, 2 * 1.025f, 1e-4);
    EXPECT_NEAR((high.x + low.x) / 2, 2.75f, 1e-4);
}

TEST_F(EditorHelpersTest, LocalBoundsAreTakenInTheObjectsOwnSpace) {
    // A cube of side 2 turned 45 degrees about z: its world box is 2.83 wide; that box, taken back into the
    // turned object's space, is 4 wide and drawn turned with the object.
    const std::pair<bool, float> cases[] = {{false, 2 * std::sqrt(2.0f)}, {true, 4}};
    for (const auto& [local, width] : cases) {
        SCOPED_TRACE(local);
        LoadScene(
            std::string(R"([{"name": "root", "transform": {"localEulerAngles": [0, 0, 45]}, "components": [
            {"type": "MeshFilter"}, {"type": "MeshRenderer"}, {"type": "DrawRendererBounds", "local": )") +
            (local ? "true" : "false") + "}]}]");
        Run(R"(
            local mesh = Host.Mesh()
            mesh.vertices = {Host.Vector3(-1, -1, -1), Host.Vector3(1, 1, 1)}
            Host.SceneManager.GetRootObjects()[1]:GetComponent(Host.MeshFilter).sharedMesh = mesh)");
        Gizmos::Clear();
        SceneObject::Find("root")->GetComponent<DrawRendererBounds>()->OnDrawGizmosSelected();
        const auto& lines = Gizmos::lines();
        // With a single renderer there are two boxes: its own, then the total, which is the same
        // box enlarged.
        ASSERT_EQ(lines.size(), 24u);
        // Of each box, the longest edges across and the edges along z.
        for (const auto& [first, scale] : {std::pair(0, 1.0f), std::pair(12, 1.025f)}) {
            // Lengths tell the directions apart in whatever order the edges come, because both
            // expected widths exceed the 2 along z. With local set, the total measures 4 * 1.025 =
            // 4.1 across and 2.05 along.
            float across = 0, along = kInfinity;
            for (int i = first; i < first + 12; ++i) {
                const float length = glm::length(lines[i].to - lines[i].from);
                across = std::max(across, length);
                along = std::min(along, length);
            }
            EXPECT_NEAR(across, width * scale, 1e-4);
            EXPECT_NEAR(along, 2 * scale, 1e-4);
        }
    }
}

}  // namespace
}  // namespace corvane
