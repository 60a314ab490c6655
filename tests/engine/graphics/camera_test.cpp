/*
 * Checks the camera's projections, the bounds and materials of renderers and the texels of
 * textures, with Lua scripts as the callers. Most tests build their objects and compare the
 * numbers within a single script. The test of hostile settings instead keeps its camera and
 * helpers in Lua globals, and goes back and forth between scripts and rendered frames.
 */
#include "support/host_test.h"

namespace corvane {
namespace {

using CameraTest = HostTest;

// The camera sits at z = -10 and looks along +z, so the origin has depth 10. With a field of view
// of 60 degrees, half the view's height at that depth is 10 * tan(30°), and a point that high
// lands on the upper edge, at 1. Screen depth 5 leads back to z = -5.
TEST_F(CameraTest, ProjectsAndUnprojectsWithoutAGraphicsDevice) {
    // In the orthographic part half the height is 2 and half the width 2 * 16/9, so the point at
    // the lower right gives (1, 0), with depth 3 + 10 = 13. Camera.main goes by the tag and passes
    // over a disabled camera, hence nil at the end.
    Run(R"(
        local object = Host.SceneObject("eye")
        object.tag = "MainCamera"
        local camera = object:AddComponent(Host.Camera)
        eq(Host.Camera.main, camera)
        object.transform.position = Host.Vector3(0, 0, -10)

        -- The screen is 1280 x 720; the centre of the view lands in its middle.
        near(camera:WorldToScreenPoint(Host.Vector3(0, 0, 0)), Host.Vector3(640, 360, 10))
        local top = camera:WorldToViewportPoint(Host.Vector3(0, 10 * math.tan(math.rad(30)), 0))
        near(top, Host.Vector3(0.5, 1, 10))
        near(camera:ScreenToWorldPoint(Host.Vector3(640, 360, 5)), Host.Vector3(0, 0, -5))
        local ray = camera:ScreenPointToRay(Host.Vector3(640, 360, 0))
        near(ray.direction, Host.Vector3(0, 0, 1))

        camera.orthographic = true
        camera.orthographicSize = 2
        near(camera:WorldToViewportPoint(Host.Vector3(2 * 16 / 9, -2, 3)), Host.Vector3(1, 0, 13))
        near(camera:ViewportToWorldPoint(Host.Vector3(0, 1, 10)), Host.Vector3(-2 * 16 / 9, 2, 0))

        camera.enabled = false
        eq(Host.Camera.main, nil))");
}

// The plane's equation is -z - 5 = 0, which holds at z = -5. A point on the near plane has z / w =
// -1 after projection. The point tested lies off the axis, to show that the plane matches beyond
// its centre.
TEST_F(CameraTest, AnObliqueNearPlaneClipsAtThePlane) {
    Run(R"(
        local camera = Host.SceneObject("eye"):AddComponent(Host.Camera)
        -- A plane 5 units in front, in camera space (forward is -z there).
        local oblique = camera:CalculateObliqueMatrix(Host.Vector4(0, 0, -1, -5))
        local onPlane = oblique * Host.Vector4(1, 1, -5, 1)
        near(onPlane.z / onPlane.w, -1, 1e-4))");
}

// Settings that scripts and scene data write freely: each one renders a frame and keeps the projection
// finite, and the setters that can refuse say which member they refuse.
TEST_F(CameraTest, HostileSettingsRenderAndKeepTheProjectionFinite) {
    // These names are globals because the scripts below use them again. `finite` multiplies the
    // matrix by each unit vector to get its columns, and `v ~= v` is true just for NaN. The
    // settings include near and far planes that are equal or the wrong way round, and sizes of
    // zero.
    Run(R"(
        local object = Host.SceneObject("eye")
        object.tag = "MainCamera"
        camera = object:AddComponent(Host.Camera)
        function finite(matrix)
            for _, axis in ipairs({Host.Vector4(1, 0, 0, 0), Host.Vector4(0, 1, 0, 0), Host.Vector4(0, 0, 1, 0),
                                   Host.Vector4(0, 0, 0, 1)}) do
                local c = matrix * axis
                for _, v in ipairs({c.x, c.y, c.z, c.w}) do
                    if v ~= v or v == math.huge or v == -math.huge then return false end
                end
            end
            return true
        end
        nan = 0/0
        settings = {
            function(c) c.rect = Host.Rect(nan, nan, nan, nan) end,
            function(c) c.rect = Host.Rect(0, 0, 0, 0) end,
            function(c) c.aspect = 0 end,
            function(c) c.aspect = 1.1920929e-07 end,
            function(c) c.fieldOfView = nan end,
            function(c) c.fieldOfView = 0 end,
            function(c) c.fieldOfView = math.huge; c.farClipPlane = math.huge end,
            function(c) c.nearClipPlane = nan; c.farClipPlane = nan end,
            function(c) c.nearClipPlane = 1e9; c.farClipPlane = 1e9 end,
            function(c) c.nearClipPlane = 1e38; c.farClipPlane = -1e38 end,
            function(c) c.orthographic = true; c.orthographicSize = nan end,
            function(c) c.orthographic = true; c.orthographicSize = -math.huge; c.farClipPlane = math.huge end,
            function(c) c.orthographic = true; c.orthographicSize = 0; c.aspect = 0 end,
            function(c) c.orthographic = true; c.nearClipPlane = 5; c.farClipPlane = 5 end,
            function(c) c.orthographic = true; c.nearClipPlane = nan; c.farClipPlane = -math.huge end,
        })");
    // Counted in the script, so a setting added to the list is run as well.
    const int count = Eval<int>("#settings");
    for (int i = 1; i <= count; ++i) {
        // Names the setting in a failure, by its index in the Lua list, which starts at 1.
        SCOPED_TRACE(i);
        // Puts the camera back to ordinary values first. Without that a NaN left by one setting
        // would carry over to the next, and a failure would not show which setting caused it.
        Run(R"(
            camera.orthographic = false
            camera.rect = Host.Rect(0, 0, 1, 1)
            camera:ResetAspect()
            camera.fieldOfView, camera.nearClipPlane, camera.farClipPlane = 60, 0.3, 1000
            camera.orthographicSize = 5
            settings[)" +
            std::to_string(i) + R"(](camera))");
        Frames(1);
        EXPECT_TRUE(Eval<bool>("finite(camera.projectionMatrix)"));
        // The plane handed in holds a NaN itself, so the result must stay finite whatever the
        // camera's own settings are.
        EXPECT_TRUE(Eval<bool>("finite(camera:CalculateObliqueMatrix(Host.Vector4(nan, 0, -1, -5)))"));
    }
    // NaN and infinity are refused for the aspect, although the 0 in the list above is accepted.
    // The broken matrix gets its NaN through the translation.
    Run(R"(
        fails("Camera.aspect must be a finite number, not nan", function() camera.aspect = nan end)
        fails("Camera.aspect", function() camera.aspect = math.huge end)
        local broken = Host.Matrix4x4.TRS(Host.Vector3(nan, 0, 0), Host.Quaternion.identity, Host.Vector3(1, 1, 1))
        fails("Camera.projectionMatrix must hold finite numbers", function() camera.projectionMatrix = broken end)
        fails("Camera.worldToCameraMatrix must hold finite numbers",
              function() camera.worldToCameraMatrix = broken end))");
    // The refused values must not have stuck in the camera, which still has to render.
    Frames(1);
}

// The mesh spans -1 to 1 in x and -1 to 2 in y, so its centre is (0, 0.5) and its extents are (1,
// 1.5). Scaling by 2 gives (0, 1) and (2, 3), and the position moves the centre to x = 10. With
// three vertices the highest valid index is 2. The wide mesh has extents (3, 0.5), doubled to (6,
// 1).
TEST_F(CameraTest, RenderersReportTheirWorldBounds) {
    Run(R"(
        local object = Host.SceneObject("quad")
        local mesh = Host.Mesh()
        mesh.vertices = {Host.Vector3(-1, -1, 0), Host.Vector3(1, -1, 0), Host.Vector3(1, 2, 0)}
        mesh.triangles = {0, 2, 1}
        object:AddComponent(Host.MeshFilter).sharedMesh = mesh
        local renderer = object:AddComponent(Host.MeshRenderer)
        object.transform.position = Host.Vector3(10, 0, 0)
        object.transform.localScale = Host.Vector3(2, 2, 2)
        near(renderer.bounds.center, Host.Vector3(10, 1, 0))
        near(renderer.bounds.extents, Host.Vector3(2, 3, 0))
        fails("out of range", function() mesh:SetTriangles({0, 1, 3}, 0) end)
        fails("Mesh.subMeshCount: a mesh has at most 65536 submeshes, not 2000000000",
              function() mesh.subMeshCount = 2000000000 end)
        eq(mesh.subMeshCount, 1)

        -- The renderer follows its object's filter when that is replaced, and has none once it is gone.
        Host.EngineObject.DestroyImmediate(object:GetComponent(Host.MeshFilter))
        near(renderer.bounds.extents, Host.Vector3(0, 0, 0))
        local wide = Host.Mesh()
        wide.vertices = {Host.Vector3(-3, 0, 0), Host.Vector3(3, 0, 0), Host.Vector3(0, 1, 0)}
        wide.triangles = {0, 2, 1}
        object:AddComponent(Host.MeshFilter).sharedMesh = wide
        near(renderer.bounds.extents, Host.Vector3(6, 1, 0)))");
}

// Reading `material` makes a copy the first time and puts it in the renderer's shared slot, so a
// second read gives the same object. The other renderer keeps the original, whose colour stays
// unset at zero. The copy's name gets the suffix even when the original's already ends with it.
// Reading `materials` copies in the same way.
TEST_F(CameraTest, ARendererGetsItsOwnMaterialOnRequest) {
    Run(R"lua(
        local shared = Host.Material(Host.Shader.Find("Unlit/Texture"))
        shared.name = "shared (Instance)"
        local a = Host.SceneObject("a"):AddComponent(Host.MeshRenderer)
        local b = Host.SceneObject("b"):AddComponent(Host.MeshRenderer)
        a.sharedMaterial, b.sharedMaterial = shared, shared
        local own = a.material
        assert(own ~= shared)
        eq(a.material, own)
        own:SetColor("_Color", Host.Color(1, 0, 0, 1))
        eq({a.sharedMaterial, b.sharedMaterial}, {own, shared})
        eq(shared:GetColor("_Color"), Host.Color(0, 0, 0, 0))
        eq(own.name, "shared (Instance) (Instance)")
        local materials = b.materials
        assert(materials[1] ~= shared))lua");
}

// The half-float format keeps the 2, which lies above the usual range. With Repeat, pixel (3, 2)
// wraps in a 2 x 2 texture to (1, 0). A PNG holds channels from 0 to 1 in whole steps, so 2 comes
// back as 1 and 0.5 needs the tolerance. LoadImage resizes the copy from 1 x 1, and a failed load
// leaves that size alone.
TEST_F(CameraTest, TexturesKeepTheirTexels) {
    Run(R"(
        local texture = Host.Texture2D(2, 2, Host.TextureFormat.RGBAHalf)
        texture:SetPixel(1, 0, Host.Color(2, 0.5, 0, 1))
        near(texture:GetPixel(1, 0), Host.Color(2, 0.5, 0, 1))
        texture.wrapMode = Host.TextureWrapMode.Repeat
        near(texture:GetPixel(3, 2), Host.Color(2, 0.5, 0, 1))
        local png = texture:EncodeToPNG()
        local copy = Host.Texture2D(1, 1)
        eq(copy:LoadImage(png), true)
        eq({copy.width, copy.height}, {2, 2})
        near(copy:GetPixel(1, 0), Host.Color(1, 0.5, 0, 1), 0.01)
        eq(copy:LoadImage("not an image"), false)
        eq(copy.width, 2))");
}

}  // namespace
}  // namespace corvane
