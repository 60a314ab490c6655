/*
 * Checks how a turbulence component pushes the particles of the system beside it: which part of
 * them an update moves, how often updates come, and what a push does to position and velocity.
 * Make loads a scene with both components, fills the system by hand and leaves `system` pointing
 * at it. A test then copies the particles, runs frames and lets Moved compare the copy with the
 * live list, so the copy has to be taken before the frames it judges.
 */
#include "render/particle_turbulence.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"
#include "support/host_test.h"

namespace corvane {
namespace {

class ParticleTurbulenceTest : public HostTest {
protected:
    /// A system of `count` still particles that live long, and a turbulence beside it.
    ParticleTurbulence& Make(int count, const std::string& settings) {
        // The text of `settings` goes straight behind the last member written here, so it must be
        // empty or start with a comma.
        LoadScene(R"([{"name": "fx", "components": [{"type": "ParticleSystem", "playOnAwake": false},
            {"type": "ParticleTurbulence", "OffsetSpeed": [0, 0, 0])" +
                  settings + "}]}]");
        system = SceneObject::Find("fx")->GetComponent<ParticleSystem>();
        std::vector<Particle> particles(count);
        for (int i = 0; i < count; ++i) {
            particles[i].position = Vector3(0.37f * i, 0.11f, 0.73f);
            // With a full life of 100 left, the few frames of a test age the particles very
            // little, so none drops out of the list while it is compared by index.
            particles[i].remainingLifetime = particles[i].startLifetime = 100;
        }
        system->SetParticles(particles, count);
        return *SceneObject::Find("fx")->GetComponent<ParticleTurbulence>();
    }

    // Compares by index and exactly, so even the smallest shift counts as moved. The system must
    // still hold at least as many particles as `before`, in the same order.
    std::vector<bool> Moved(const std::vector<Particle>& before) const {
        std::vector<bool> moved;
        for (size_t i = 0; i < before.size(); ++i) {
            moved.push_back(system->particles()[i].position != before[i].position);
        }
        return moved;
    }

    ParticleSystem* system = nullptr;
};

TEST_F(ParticleTurbulenceTest, SplitsTheParticlesIntoHalvesThatAlternate) {
    Make(7, "");
    Frames(1);  // Start.
    std::vector<Particle> before = system->particles();
    Frames(1);
    // Seven particles in two parts make 7 / 2 = 3 each. The first frame has already served indices
    // 0 to 2, this one serves 3 to 5, and the next starts over. Index 6 is left over and belongs
    // to neither part.
    EXPECT_THAT(Moved(before), ElementsAre(false, false, false, true, true, true, false));
    before = system->particles();
    Frames(1);
    EXPECT_THAT(Moved(before), ElementsAre(true, true, true, false, false, false, false));
}

TEST_F(ParticleTurbulenceTest, APartNumberFromTheSceneThatDoesNotExistPushesNothingAndWraps) {
    for (const int part : {100000, -5}) {
        SCOPED_TRACE(part);
        Make(7, R"(, "currentSplit": )" + std::to_string(part));
        std::vector<Particle> before = system->particles();
        Frames(1);
        EXPECT_THAT(Moved(before), testing::Each(false));
        before = system->particles();
        Frames(1);
        // The frame with the bad number pushed nothing but brought the count back into range, so
        // this one starts with the first part for both 100000 and -5.
        EXPECT_THAT(Moved(before), ElementsAre(true, true, true, false, false, false, false));
    }
}

TEST_F(ParticleTurbulenceTest, TheRateFollowsThePerformanceSettingAndTheVerticalSync) {
    struct Case {
        const char* performance;
        int vSync;
        int frames;
        int updates;
    };
    // At 60 frames a second: High at most 60 a second, Low every second frame with vertical sync 1, and
    // 30 a second without it.
    const Case cases[] = {
        {"High", 0, 60, 60}, {"Low", 1, 60, 30}, {"Low", 0, 60, 30}, {"UltraRealTime", 0, 10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.performance);
        Run("Host.QualitySettings.vSyncCount = " + std::to_string(c.vSync));
        ParticleTurbulence& turbulence = Make(2, std::string(R"(, "Perfomance": ")") + c.performance + "\"");
        Frames(1);
        int updates = 0;
        for (int frame = 0; frame < c.frames; ++frame) {
            const int split = turbulence.currentSplit;
            Frames(1);
            // Two particles in two parts: an update steps currentSplit on to the other part, so a
            // changed number marks one update and an unchanged one a skipped frame.
            updates += turbulence.currentSplit != split;
        }
        // One update of slack, as the counted frames may begin anywhere in the rhythm of the
        // updates.
        EXPECT_NEAR(updates, c.updates, 1);
    }
}

TEST_F(ParticleTurbulenceTest, TheMoveMethodsPushPositionOrVelocity) {
    // A constant force along x without noise. The first update pushes the first of two particles by
    // 1/60 s x 6 x 2 parts = 0.2, after the frame has moved it by its velocity of 1 for 1/60 s.
    struct Case {
        const char* method;
        float x, velocity;
    };
    // Position adds the 0.2 to x and leaves the velocity at 1; Velocity adds it to the velocity,
    // and x shows only the frame's own 1/60. Both relative methods shift x as Position does, but
    // end at velocities of 1.0 and 0.6.
    const Case cases[] = {{"Position", 1 / 60.0f + 0.2f, 1},
                          {"Velocity", 1 / 60.0f, 1.2f},
                          {"RelativePosition", 1 / 60.0f + 0.2f, 0.9f + 0.1f},
                          {"RelativePositionHalf", 1 / 60.0f + 0.2f, 0.5f + 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        Make(2, std::string(R"(, "Amplitude": [0, 0, 0], "GlobalForce": [6, 0, 0], "MoveMethod": ")") +
                    c.method + "\"");
        std::vector<Particle> particles = system->particles();
        for (Particle& particle : particles) particle.velocity = {1, 0, 0};
        system->SetParticles(particles, 2);
        Frames(1);
        const Particle& pushed = system->particles()[0];
        EXPECT_NEAR(pushed.position.x, c.x, 1e-4);
        EXPECT_NEAR(pushed.velocity.x, c.velocity, 1e-4);
        // The second particle belongs to the other part, so the first update must leave its
        // velocity alone.
        EXPECT_NEAR(system->particles()[1].velocity.x, 1, 1e-6);
    }
}

TEST_F(ParticleTurbulenceTest, StrengthOverLifetimeFadesThePush) {
    // Tangents of -1 at both ends make the curve a straight line from 1 down to 0, so its value at
    // time 0.75 is 0.25.
    Make(2, R"(, "Amplitude": [0, 0, 0], "GlobalForce": [6, 0, 0], "TurbulenceByTime": true,
        "TurbulenceStrengthByTime": {"keys": [{"time": 0, "value": 1, "outTangent": -1},
                                             {"time": 1, "value": 0, "inTangent": -1}]})");
    std::vector<Particle> particles = system->particles();
    particles[0].remainingLifetime = 25;  // Three quarters through its life: a quarter of the strength.
    system->SetParticles(particles, 2);
    Frames(1);
    // The particle starts at x 0 without velocity, so x is the push alone: 0.2 x 0.25 = 0.05.
    EXPECT_NEAR(system->particles()[0].position.x, 0.2f * 0.25f, 1e-3);
}

// Its buffer follows what the system can hold, not the number the scene wrote.
TEST_F(ParticleTurbulenceTest, AHugeParticleLimitSizesNoBufferBeyondTheSystemsBound) {
    LoadScene(R"([{"name": "fx", "components": [
        {"type": "ParticleSystem", "playOnAwake": false, "maxParticles": 2147483647},
        {"type": "ParticleTurbulence", "OffsetSpeed": [0, 0, 0]}]}])");
    system = SceneObject::Find("fx")->GetComponent<ParticleSystem>();
    std::vector<Particle> particles(2);
    for (int i = 0; i < 2; ++i) {
        particles[i].position = Vector3(0.37f * (i + 1), 0.11f, 0.73f);
        particles[i].remainingLifetime = particles[i].startLifetime = 100;
    }
    system->SetParticles(particles, 2);
    Frames(1);  // Start.
    const std::vector<Particle> before = system->particles();
    // One frame for each of the two parts, after which both particles must have moved.
    Frames(2);
    EXPECT_THAT(Moved(before), ElementsAre(true, true));
}

}  // namespace
}  // namespace corvane
