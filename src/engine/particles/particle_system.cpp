/*
 * Runs the particle simulation on the CPU and turns its live particles into camera-facing quads.
 * Each frame `Update` passes the frame time to `Simulate`, which moves the particles, removes the
 * dead and then emits new ones through `Emit` and `Spawn`. The renderer finds the system on its
 * own object and reads its particles through `WorldPosition`, so it needs no knowledge of the
 * simulation space. `playing_` outlives `emitting_`: a system that has stopped emitting goes on
 * playing until its last particle dies.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/camera.h"
#include "engine/graphics/gradient.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace corvane {
namespace {

constexpr float kGravity = 9.81f;

}  // namespace

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// Time and credit restart only from a system that has ended. Calling it on a paused system, or
// while particles left by `Stop` are still alive, carries on from the current time.
void ParticleSystem::Play() {
    if (!playing_) time_ = 0, emitCredit_ = 0;
    playing_ = emitting_ = true;
    paused_ = false;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    emitting_ = false;
    // Cleared before the test below, so that this behaviour ends playing at once; otherwise
    // `Simulate` ends it when the last particle dies.
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
    if (particles_.empty()) playing_ = false;
}

Particle ParticleSystem::Spawn() {
    const auto random = [this] {
        // A linear congruential step that relies on unsigned wraparound. The seed is fixed, so
        // systems with the same settings and calls draw the same sequence.
        random_ = random_ * 1664525u + 1013904223u;
        // Drops the low bits, which vary least in such a generator. The 24 bits left fit a float
        // exactly, so the result is at least 0 and stays below 1.
        return float(random_ >> 8) / float(1 << 24);
    };
    Vector3 direction = kForward, offset{};
    switch (shapeType) {
        case ParticleSystemShapeType::Sphere:
        case ParticleSystemShapeType::Hemisphere: {
            // A uniform z with a uniform angle spreads directions evenly over the sphere's
            // surface; a hemisphere takes only z from 0 up.
            const float z = shapeType == ParticleSystemShapeType::Sphere ? random() * 2 - 1 : random();
            const float angle = random() * 6.2831853f, r = std::sqrt(std::max(0.0f, 1 - z * z));
            direction = {r * std::cos(angle), r * std::sin(angle), z};
            // The cube root fills the volume evenly. A plain random radius would crowd particles
            // at the centre.
            offset = direction * shapeRadius * std::cbrt(random());
            break;
        }
        case ParticleSystemShapeType::Cone: {
            const float angle = random() * 6.2831853f, spread = std::sqrt(random());
            // Position and tilt share `spread`, so particles at the centre go straight and those
            // at the rim lean by the full angle. With an angle of 25 and a spread of 0.5, the tilt
            // is 0.466 * 0.5 = 0.233, about 13 degrees. The clamp stays below 90, where the
            // tangent has no finite value.
            const float tilt = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * kDegreesToRadians) * spread;
            offset = Vector3(std::cos(angle), std::sin(angle), 0) * shapeRadius * spread;
            direction = Normalized(Vector3(std::cos(angle) * tilt, std::sin(angle) * tilt, 1));
            break;
        }
        case ParticleSystemShapeType::Circle: {
            const float angle = random() * 6.2831853f;
            direction = {std::cos(angle), std::sin(angle), 0};
            offset = direction * shapeRadius * std::sqrt(random());
            break;
        }
        case ParticleSystemShapeType::Box:
            // Here `shapeRadius` is the full edge length: a value of 2 gives offsets from -1 to 1.
            // The direction stays forward.
            offset = Vector3(random() - 0.5f, random() - 0.5f, random() - 0.5f) * shapeRadius;
            break;
    }
    Particle particle;
    particle.position = offset;
    particle.velocity = direction * startSpeed;
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        const Transform& place = transform();
        particle.position = place.TransformPoint(offset);
        // Only the rotation is applied, so the object's scale moves the starting point but does
        // not change the speed.
        particle.velocity = place.rotation() * particle.velocity;
    }
    // The lower bound keeps the age division in `CollectDraws` away from zero for spawned
    // particles.
    particle.remainingLifetime = particle.startLifetime = std::max(startLifetime, 1e-4f);
    particle.startSize = startSize;
    particle.startColor = startColor;
    return particle;
}

int ParticleSystem::capacity() const {
    return std::clamp(maxParticles, 0, kMaxParticles);
}

void ParticleSystem::Emit(int count) {
    // The room is negative when `maxParticles` was lowered below the live count. Raising it to 0
    // keeps the clamp's bounds in order, and then nothing is emitted.
    const int made = std::clamp(count, 0, std::max(capacity() - particleCount(), 0));
    for (int i = 0; i < made; ++i) particles_.push_back(Spawn());
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negated test so that NaN is turned away along with zero and negative steps.
    if (paused_ || !(seconds > 0)) return;
    Vector3 gravity(0, -kGravity * gravityModifier, 0);
    if (simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = transform().worldToLocalMatrix() * Vector4(gravity, 0);
    for (Particle& particle : particles_) {
        particle.velocity += gravity * seconds;
        particle.position += particle.velocity * seconds;
        particle.remainingLifetime -= seconds;
    }
    // Done before emitting, so that the dead free their room within the same step.
    std::erase_if(particles_, [](const Particle& particle) { return particle.remainingLifetime <= 0; });

    if (playing_ && emitting_) {
        time_ += seconds;
        if (time_ >= startDelay) {
            // Credit beyond the room left is dropped rather than saved up, so no rate can overflow it.
            const float room = float(std::max(capacity() - particleCount(), 0));
            // The fraction carries over between steps: at 10 per second and steps of 0.016, credit
            // grows by 0.16, and the seventh step reaches 1.12, emits one and keeps 0.12.
            emitCredit_ = std::clamp(emitCredit_ + rateOverTime * seconds, 0.0f, room + 1);
            // NaN passes through the clamp, and converting it to int would be undefined.
            if (std::isnan(emitCredit_)) emitCredit_ = 0;
            const int count = int(emitCredit_);
            emitCredit_ -= count;
            Emit(count);
        }
        // Tested after emitting, so the step that reaches the end still emits. A delay of 1 and a
        // duration of 5 end emission at time 6.
        if (!loop && time_ >= startDelay + duration) emitting_ = false;
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    const size_t count = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), count, out.begin());
    return int(count);
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int count) {
    const size_t taken = std::min(particles.size(), size_t(std::max(count, 0)));
    particles_.assign(particles.begin(), particles.begin() + taken);
    // The dead go before the cut to capacity, so they take no room from live particles further
    // down the list.
    std::erase_if(particles_, [](const Particle& particle) { return particle.remainingLifetime <= 0; });
    if (particleCount() > capacity()) particles_.resize(capacity());
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return simulationSpace == ParticleSystemSimulationSpace::World
               ? particle.position
               : transform().TransformPoint(particle.position);
}

Bounds ParticleSystemRenderer::localBounds() const {
    const ParticleSystem* system = sceneObject().GetComponent<ParticleSystem>();
    if (!system || system->particles().empty()) return {};
    const Matrix4x4 toLocal = transform().worldToLocalMatrix();
    // Starts at the first particle rather than at the object's origin, which would stretch the box
    // when the particles are far away.
    Bounds box{MultiplyPoint(toLocal, system->WorldPosition(system->particles()[0])), {}};
    for (const Particle& particle : system->particles()) {
        const Vector3 centre = MultiplyPoint(toLocal, system->WorldPosition(particle));
        box.Encapsulate(Bounds{centre, Vector3(particle.startSize * 0.5f)});
    }
    return box;
}

const Mesh* ParticleSystemRenderer::mesh() const {
    const ParticleSystem* system = sceneObject().GetComponent<ParticleSystem>();
    if (!system || system->particles().empty()) return nullptr;
    if (!quads_) quads_ = New<Mesh>();
    return quads_;
}

void ParticleSystemRenderer::CollectDraws(std::vector<DrawItem>& out) const {
    const ParticleSystem* system = sceneObject().GetComponent<ParticleSystem>();
    // The call to `mesh()` also creates `quads_`, which the code below fills.
    if (!system || system->particles().empty() || sharedMaterials.empty() || !mesh()) return;
    const Camera* camera = Camera::current();
    const Quaternion facing = camera ? camera->transform().rotation() : kNoRotation;
    const Vector3 right = facing * kRight, up = facing * kUp;

    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;
    const size_t count = system->particles().size();
    vertices.reserve(count * 4);
    uv.reserve(count * 4);
    colors.reserve(count * 4);
    triangles.reserve(count * 6);
    for (const Particle& particle : system->particles()) {
        const Vector3 centre = system->WorldPosition(particle);
        const float half = particle.startSize * 0.5f;
        const float angle = particle.rotation * kDegreesToRadians;
        // The camera's axes turned by the particle's rotation: at 90 degrees x points along up and
        // y along minus right.
        const Vector3 x = (right * std::cos(angle) + up * std::sin(angle)) * half;
        const Vector3 y = (up * std::cos(angle) - right * std::sin(angle)) * half;
        const int base = int(vertices.size());
        vertices.insert(vertices.end(), {centre - x - y, centre + x - y, centre + x + y, centre - x + y});
        uv.insert(uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        Color color = particle.startColor;
        if (system->colorOverLifetime) {
            // Runs from 0 at birth to 1 at death: with 2 of 5 seconds left it is 0.6. The
            // gradient's colour multiplies the start colour.
            const float age = 1 - particle.remainingLifetime / particle.startLifetime;
            color = Color::FromVector(color.ToVector() * system->colorOverLifetime->Evaluate(age).ToVector());
        }
        colors.insert(colors.end(), 4, color);
        triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    quads_->SetVertices(std::move(vertices));
    quads_->SetUV(std::move(uv));
    quads_->SetColors(std::move(colors));
    quads_->SetTriangles(std::move(triangles));
    // The vertices are already in world space, so the object's own matrix must not be applied
    // again.
    out.push_back({quads_, 0, 0, Matrix4x4(1)});
}

}  // namespace corvane
