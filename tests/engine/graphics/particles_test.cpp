/*
 * Sets up particle systems, trails and gradients from Lua, lets frames or manual steps pass, then
 * checks particle counts, trail points and screen pixels. Objects that a later chunk of Lua needs,
 * such as system and trail, are globals, because a local ends with its chunk. The noise function
 * is called straight from C++ and needs no scene.
 */
#include "engine/graphics/render_test.h"
#include "engine/particles/perlin_noise.h"

namespace corvane {
namespace {

using ParticlesTest = RenderTest;

TEST_F(ParticlesTest, ASystemEmitsMovesAndStops) {
    // The object stays inactive while the fields are set, so playback starts with all of them in
    // place. Six particles in six frames at rate 60 make a frame 1/60 s, so the duration of 0.25 s
    // spans 15 frames, hence the bound of 16 below.
    Run(R"(
        local object = Host.SceneObject("fx")
        object:SetActive(false)
        system = object:AddComponent(Host.ParticleSystem)
        system.rateOverTime = 60
        system.startLifetime = 0.5
        system.startSpeed = 2
        system.loop = false
        system.duration = 0.25
        object:SetActive(true)
        eq(system.isPlaying, true))");
    Frames(6);
    Run(R"(
        eq(system.particleCount, 6)
        local first = system:GetParticles()[1]
        near(first.velocity.magnitude, 2, 1e-4)
        assert(first.remainingLifetime < 0.5 and first.remainingLifetime > 0.4))");
    Frames(20);
    // After 26 frames emission is over but particles still live, so the system is neither emitting
    // nor stopped. The last is born by about 0.25 s and gone by 0.75 s, before the final check at
    // 56 frames, about 0.93 s.
    Run(R"(
        eq({system.isEmitting, system.isStopped}, {false, false})
        assert(system.particleCount > 0 and system.particleCount < 16))");
    Frames(30);
    Run(R"(eq({system.particleCount, system.isStopped}, {0, true}))");
}

// Counts and rates from scripts reach the simulation clipped to what a system holds.
TEST_F(ParticlesTest, HugeCountsAndRatesStopAtTheSystemsBound) {
    // A negative count neither adds nor removes particles. The last two steps, of NaN and infinite
    // length, only have to return.
    Run(R"(
        local object = Host.SceneObject("fx")
        object:SetActive(false)
        local system = object:AddComponent(Host.ParticleSystem)
        system.maxParticles = 2^31 - 1
        system:Emit(2^31 - 1)
        eq(system.particleCount, 100000)
        system:Emit(-5)
        eq(system.particleCount, 100000)
        system.maxParticles = 10
        system:Clear()
        system:Play()
        for _, rate in ipairs({1e30, math.huge, 0/0, -1e30}) do
            system.rateOverTime = rate
            system:Simulate(1)
            assert(system.particleCount <= 10, rate)
        end
        system:Simulate(0/0)
        system:Simulate(math.huge))");
}

TEST_F(ParticlesTest, ParticlesAndTrailsAreDrawnFacingTheCamera) {
    Run(R"(
        local object = Host.SceneObject("fx")
        local system = object:AddComponent(Host.ParticleSystem)
        system.playOnAwake = false
        system.startSize = 1
        local renderer = object:AddComponent(Host.ParticleSystemRenderer)
        renderer.sharedMaterial = Host.Material(Host.Shader.Find("Particles/Additive"))
        local one = Host.Particle()
        one.position = Host.Vector3(0, 0, 0)
        one.remainingLifetime, one.startLifetime, one.startSize = 10, 10, 1
        one.startColor = Host.Color(1, 0.5, 0, 1)
        system:SetParticles({one})

        local head = Host.SceneObject("trail")
        head.transform.position = Host.Vector3(-2, -1, 0)
        trail = head:AddComponent(Host.TrailRenderer)
        trail.startWidth, trail.endWidth = 0.5, 0.5
        trail.sharedMaterial = Host.Material(Host.Shader.Find("Particles/Alpha Blended")))");
    // Eleven frames take the head from x = -2 to 2 in steps of 0.4, leaving one trail point each.
    for (int step = 0; step <= 10; ++step) {
        Run("Host.SceneObject.Find('trail').transform.position = Host.Vector3(-2 + 0.4 * " +
            std::to_string(step) + ", -1, 0)");
        Frames(1);
    }
    Run(R"(
        near(pixel(640, 360), Host.Color(1, 0.5, 0, 1), 0.02)
        eq(trail.positionCount, 11)
        local below = camera:WorldToScreenPoint(Host.Vector3(0, -1, 0))
        near(pixel(math.floor(below.x), math.floor(below.y)), Host.Color(1, 1, 1, 1), 0.02)
        near(pixel(640, math.floor(below.y) - 40), Host.Color(0, 0, 0, 1), 0.02))");
}

TEST_F(ParticlesTest, GradientsAndNoise) {
    // Without keys a gradient is white, and past the last key it holds that key. Fixed mode takes
    // the next key at or after the time: 0.25 gives the one at 1.
    Run(R"(
        local gradient = Host.Gradient()
        near(gradient:Evaluate(0.3), Host.Color(1, 1, 1, 1))
        gradient:SetKeys({Host.GradientColorKey(Host.Color(1, 0, 0, 1), 0), Host.GradientColorKey(Host.Color(0, 0, 1, 1), 1)},
                         {Host.GradientAlphaKey(1, 0), Host.GradientAlphaKey(0, 1)})
        near(gradient:Evaluate(0.25), Host.Color(0.75, 0, 0.25, 0.75))
        near(gradient:Evaluate(2), Host.Color(0, 0, 1, 0))
        gradient.mode = Host.GradientMode.Fixed
        near(gradient:Evaluate(0.25), Host.Color(0, 0, 1, 0))
        near(gradient:Evaluate(0), Host.Color(1, 0, 0, 1)))");
    float low = 1, high = 0;
    for (int i = 0; i < 2000; ++i) {
        const float value = PerlinNoise(i * 0.137f, i * 0.071f - 3);
        low = std::min(low, value);
        high = std::max(high, value);
        EXPECT_EQ(value, PerlinNoise(i * 0.137f, i * 0.071f - 3));
    }
    // At whole coordinates the noise sits at its midpoint.
    EXPECT_EQ(PerlinNoise(3, 7), 0.5f);
    // A constant field would pass the other checks but not these two.
    EXPECT_LT(low, 0.25f);
    EXPECT_GT(high, 0.75f);
    // Neighbouring samples are close: the field is smooth.
    EXPECT_NEAR(PerlinNoise(1.5f, 2.5f), PerlinNoise(1.501f, 2.5f), 0.01f);
}

}  // namespace
}  // namespace corvane
