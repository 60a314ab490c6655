#pragma once

#include <vector>

#include "engine/graphics/gradient.h"
#include "engine/graphics/renderer.h"

namespace corvane {

/// One live particle as scripts and components copy it out and back.
struct Particle {
    Vector3 position{};
    Vector3 velocity{};
    float remainingLifetime = 0;
    float startLifetime = 0;
    float startSize = 1;
    float rotation = 0;  ///< Degrees about the view axis.
    Color startColor = kWhite;
};

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 1, Cone = 4, Box = 5, Circle = 10 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

/// A CPU particle simulation: emits at a rate from a shape, moves particles by their velocity and gravity,
/// and lets them die at the end of their lifetime. A `ParticleSystemRenderer` on the same object draws them.
class ParticleSystem : public SceneComponent {
public:
    // The main settings.
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = kWhite;
    float gravityModifier = 0;
    /// Live particles at most; the system never holds more than `kMaxParticles`, whatever this says.
    int maxParticles = 1000;
    static constexpr int kMaxParticles = 100000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    /// Particles per second while it emits.
    float rateOverTime = 10;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25;  ///< Of a cone, in degrees.
    /// Drawn colour over each particle's life; null keeps the start colour.
    Ref<Gradient> colorOverLifetime;

    void Play();
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause() { paused_ = true; }
    void Clear() { particles_.clear(); }
    /// Emits `count` particles now, or as many as there is room for.
    void Emit(int count);
    /// Advances by `seconds` as a frame would.
    void Simulate(float seconds);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_; }
    /// Neither emitting nor holding live particles.
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool isPaused() const { return paused_; }
    int particleCount() const { return particles_.size(); }
    /// `maxParticles`, within 0 and `kMaxParticles`.
    int capacity() const;
    float time() const { return time_; }

    /// Copies up to `out.size()` live particles; gives how many.
    int GetParticles(std::vector<Particle>& out) const;
    /// The first `count` of `particles` replace the live ones; those with no life left die.
    void SetParticles(const std::vector<Particle>& particles, int count);
    const std::vector<Particle>& particles() const { return particles_; }

    /// Positions in world space, whatever the simulation space.
    Vector3 WorldPosition(const Particle& particle) const;

    void Awake() override;

private:
    void Update() override;
    Particle Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0;
    float emitCredit_ = 0;
    unsigned random_ = 0x2545F491u;
};

/// Draws the particles of the system on its object as quads facing the camera being rendered.
class ParticleSystemRenderer : public Renderer {
public:
    Bounds localBounds() const override;
    const Mesh* mesh() const override;
    void CollectDraws(std::vector<DrawItem>& out) const override;

private:
    mutable Ref<Mesh> quads_;
};

}  // namespace corvane
