#pragma once

#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/particles/particle_system.h"

namespace corvane {

/// Pushes the live particles of the system on its object through a scrolling field of 2D Perlin noise and
/// a constant force. Its cost is bounded by an update rate from `Perfomance` and the vertical-sync count,
/// and by pushing only one part of the particles per update, each with the force of all parts.
class ParticleTurbulence : public SceneComponent {
public:
    enum class MoveMethodEnum { Position = 0, Velocity = 1, RelativePositionHalf = 2, RelativePosition = 3 };
    enum class PerfomanceEnum { UltraRealTime = 0, High = 1, Low = 2 };

    float TurbulenceStrenght = 1;
    bool TurbulenceByTime = false;
    Ref<AnimationCurve> TurbulenceStrengthByTime = AnimationCurve::EaseInOut(1, 1, 1, 1);
    Vector3 Frequency{1, 1, 1};
    Vector3 OffsetSpeed{0.5f, 0.5f, 0.5f};
    Vector3 Amplitude{5, 5, 5};
    Vector3 GlobalForce{};
    MoveMethodEnum MoveMethod = MoveMethodEnum::Position;
    PerfomanceEnum Perfomance = PerfomanceEnum::UltraRealTime;

    void Start() override;

    // The state below is the component's own; it is declared so that tests and tools can read it.
    float lastStopTime = 0;
    Vector3 currentOffset{};
    float deltaTime = 0;
    float deltaTimeLastUpdateOffset = 0;
    std::vector<Particle> particleArray;
    bool hasParticleArray = false;
    Ref<ParticleSystem> particleSys;
    float time = 0;
    int currentSplit = 0;
    float fpsTime = 0;
    int FPS = 0;
    int splitUpdate = 0;
    PerfomanceEnum perfomanceOldSettings = PerfomanceEnum::UltraRealTime;
    bool skipFrame = false;

private:
    void Update() override;
    void UpdatePerfomanceSettings();
    void UpdateTurbulence();
};

}  // namespace corvane
