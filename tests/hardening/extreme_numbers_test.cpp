#include "support/host_test.h"

namespace corvane {
namespace {

using ExtremeNumbersTest = HostTest;

// Numbers at and beyond the ends of their range reach the engine without undefined behaviour (the
// sanitized build stops at any), and give what the nearest sensible value gives.
TEST_F(ExtremeNumbersTest, ReachTheEngineWithoutUndefinedBehaviour) {
    const char* cases[] = {
        // The last pass that an int can name is no pass of the material.
        R"(local a, b = Host.RenderTexture(8, 8), Host.RenderTexture(8, 8)
           Host.Graphics.Blit(a, b, Host.Material(Host.Shader.Find("Hidden/BlitCopy")), 2^31 - 1))",
        // Far outside the texture, every wrap mode still gives a texel.
        R"(local texture = Host.Texture2D(2, 2)
           for _, u in ipairs({math.huge, -math.huge, 0/0, 1e30, -1e30}) do
               -- Far coordinates wrap; those that are not finite are refused.
               pcall(texture.GetPixelBilinear, texture, u, u)
               texture.filterMode = 0
               pcall(texture.GetPixelBilinear, texture, u, 0.5)
               texture.filterMode = 1
           end)",
        // A float property read as an int saturates.
        R"(local material = Host.Material(Host.Shader.Find("Hidden/BlitCopy"))
           material:SetFloat("_Walk", -math.huge)
           eq(material:GetInt("_Walk"), -2^31)
           material:SetFloat("_Walk", 0/0)
           eq(material:GetInt("_Walk"), 0))",
        // A count from a script cannot exhaust memory.
        R"(local mesh = Host.Mesh()
           fails("at most 65536 submeshes, not 2147483647", function() mesh.subMeshCount = 2^31 - 1 end)
           eq(mesh.subMeshCount, 1)
           mesh.subMeshCount = 3
           eq(mesh.subMeshCount, 3))",
        // A perspective of no shape, or of an aspect that is refused, still projects to finite points.
        R"(local camera = Host.SceneObject("eye"):AddComponent(Host.Camera)
           for _, aspect in ipairs({0, 0/0, math.huge}) do
               pcall(function() camera.aspect = aspect end)
               local point = camera.projectionMatrix:MultiplyPoint(Host.Vector3(1, 1, 5))
               for _, x in ipairs({point.x, point.y, point.z}) do assert(math.abs(x) < math.huge) end
           end)",
        // A receive buffer as large as an int can ask for would exhaust memory before the first byte.
        R"(fails("a receive buffer holds at most 16777216 bytes, not 2147483647",
                 Host.HttpDownloadHandler, function() end, true, 2^31 - 1)
           Host.HttpDownloadHandler(function() end, true, 2^24))",
    };
    for (const char* code : cases) {
        SCOPED_TRACE(code);
        Run(code);
    }
    // An emission rate beyond what an int counts emits up to the system's bound.
    Run(R"(
        system = Host.SceneObject("fx"):AddComponent(Host.ParticleSystem)
        system.maxParticles = 50
        system.rateOverTime = 1e31
        system:Play())");
    Frames(2);
    EXPECT_EQ(Eval<int>("system.particleCount"), 50);
}

// A time-out in seconds beyond what an int counts in milliseconds waits as long as it can.
TEST_F(ExtremeNumbersTest, AWebRequestTakesTheLongestTimeOut) {
    Run(R"(
        request = Host.WebRequest("http://127.0.0.1:1/")
        request.timeout = 2^31 - 1
        request:SendWebRequest())");
    RunUntil("request.isDone");
    TakeLog();
}

// The active render texture outlives the script's own handle to it, and a destroyed one is no longer active.
TEST_F(ExtremeNumbersTest, TheActiveRenderTextureIsHeld) {
    Run(R"(
        Host.RenderTexture.active = Host.RenderTexture(8, 8)
        collectgarbage())");
    Frames(3);
    Run(R"(
        local active = Host.RenderTexture.active
        eq(active.width, 8)
        Host.EngineObject.DestroyImmediate(active)
        eq(Host.RenderTexture.active, nil))");
}

}  // namespace
}  // namespace corvane
