/*
 * Pushes a particle system's particles with noise, a slice at a time and at a limited rate. Start
 * finds the system and sizes the buffer, without which UpdateTurbulence does nothing. Update
 * scrolls the noise and decides from FPS and the vertical-sync count whether this frame pushes. A
 * push reads the particles into particleArray, changes one slice, writes them back and moves
 * currentSplit on.
 */
#include "render/particle_turbulence.h"

#include "base/error.h"
#include "engine/graphics/quality_settings.h"
#include "engine/particles/perlin_noise.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace corvane {

void ParticleTurbulence::Start() {
    particleSys = sceneObject().GetComponent<ParticleSystem>();
    if (!particleSys) throw Error("ParticleTurbulence needs a ParticleSystem on its object");
    const size_t capacity = particleSys->capacity();
    // A buffer that is already large enough is kept when Start runs again.
    if (!hasParticleArray || particleArray.size() < capacity) {
        particleArray.assign(capacity, Particle{});
        hasParticleArray = true;
    }
    // Remembered so that Update applies the settings again when Perfomance changes.
    perfomanceOldSettings = Perfomance;
    UpdatePerfomanceSettings();
}

void ParticleTurbulence::UpdatePerfomanceSettings() {
    switch (Perfomance) {
        // An FPS of 0 means no limit: Update tests for it and pushes every frame.
        case PerfomanceEnum::UltraRealTime: FPS = 0, splitUpdate = 2, fpsTime = kInfinity; break;
        case PerfomanceEnum::High: FPS = 60, splitUpdate = 2, fpsTime = 1.0f / 60; break;
        case PerfomanceEnum::Low: FPS = 30, splitUpdate = 2, fpsTime = 1.0f / 30; break;
        default: fpsTime = 1.0f / float(FPS); break;
    }
}

void ParticleTurbulence::Update() {
    const float dt = Time::deltaTime();
    // Scrolled on skipped frames too, so the noise moves at the same speed whatever the update
    // rate.
    currentOffset += OffsetSpeed * dt;
    deltaTime = dt;
    if (Perfomance != perfomanceOldSettings) {
        perfomanceOldSettings = Perfomance;
        UpdatePerfomanceSettings();
    }
    time += deltaTime;
    const int vSync = QualitySettings::vSyncCount();
    if (FPS == 0 || vSync == 2) {
        UpdateTurbulence();
    } else if (vSync == 1) {
        if (Perfomance == PerfomanceEnum::High) {
            UpdateTurbulence();
        } else if (Perfomance == PerfomanceEnum::Low) {
            // Pushes on every second frame; skipFrame starts false, so the first one is passed
            // over.
            if (skipFrame) UpdateTurbulence();
            skipFrame = !skipFrame;
        }
    } else if (vSync == 0) {
        // At Low with frames of 0.01 seconds, the fourth frame reaches 1/30. Three frames have by
        // then collected 0.03, so the push covers 0.04 seconds.
        if (time >= fpsTime) {
            time = 0;
            UpdateTurbulence();
            // Cleared after the push, which still needs the collected time.
            deltaTimeLastUpdateOffset = 0;
        } else {
            deltaTimeLastUpdateOffset += deltaTime;
        }
    }
}

void ParticleTurbulence::UpdateTurbulence() {
    if (!hasParticleArray || !Alive(particleSys.get())) return;
    const int count = particleSys->GetParticles(particleArray);
    int begin = 0, end = count;
    float factor = 1;
    if (splitUpdate >= 2) {
        const int chunk = count / splitUpdate;
        // `currentSplit` may come from scene data: a part that does not exist pushes no particle.
        const bool part = currentSplit >= 0 && currentSplit < splitUpdate;
        begin = part ? chunk * currentSplit : 0;
        end = part ? begin + chunk : 0;
        // With two parts a particle is pushed on one update in two, so the force is doubled to
        // keep its average.
        factor = float(splitUpdate);
    }
    const Vector3 o = currentOffset;
    const float t = deltaTime + deltaTimeLastUpdateOffset;
    for (int i = begin; i < end; ++i) {
        Particle& particle = particleArray[i];
        float strength = 1;
        if (TurbulenceByTime && TurbulenceStrengthByTime) {
            // The curve is read at the share of life already spent: 1 second left of 4 gives 0.75.
            strength =
                TurbulenceStrengthByTime->Evaluate(1 - particle.remainingLifetime / particle.startLifetime);
        }
        // A larger Frequency spreads the noise over more space, because positions are divided by
        // it.
        const Vector3 q = particle.position / Frequency;
        // Each component samples the plane of the other two axes, so the push along x does not
        // depend on the particle's own x.
        const Vector3 noise(PerlinNoise(q.z - o.z, q.y - o.y), PerlinNoise(q.x - o.x, q.z - o.z),
                            PerlinNoise(q.y - o.y, q.x - o.x));
        // Noise from 0 to 1 is mapped to -1 to 1. With an Amplitude of 5, noise of 0.75, t of
        // 0.02, a factor of 2, no GlobalForce and strengths of 1, the push is 0.1.
        const Vector3 force =
            t * (GlobalForce + Amplitude * (noise * 2.0f - 1.0f)) * factor * strength * TurbulenceStrenght;
        switch (MoveMethod) {
            case MoveMethodEnum::Position: particle.position += force; break;
            case MoveMethodEnum::Velocity: particle.velocity += force; break;
            case MoveMethodEnum::RelativePositionHalf:
                particle.position += force;
                // Half of the old velocity stays, plus 0.1 in the direction of the push, however
                // strong the push was.
                particle.velocity = particle.velocity * 0.5f + Normalized(force) / 10.0f;
                break;
            case MoveMethodEnum::RelativePosition:
                particle.position += force;
                particle.velocity = particle.velocity * 0.9f + Normalized(force) / 10.0f;
                break;
        }
    }
    particleSys->SetParticles(particleArray, count);
    const bool nextPart = currentSplit >= 0 && currentSplit < splitUpdate && currentSplit + 1 < splitUpdate;
    // Two parts alternate 0, 1, 0; an index out of range also returns to 0.
    currentSplit = nextPart ? currentSplit + 1 : 0;
}

}  // namespace corvane
