/*
 * Describes the particle system to the scripting layer: the particle record, the enums its
 * settings use, the system component and its renderer. Settings are bound straight to the
 * component's fields, while playback state such as `isPlaying` and `time` goes through getters
 * only. `GetParticles` and `SetParticles` are wrapped in lambdas, because the C++ versions work on
 * a vector the caller has sized and on an explicit count.
 */
#include "engine/api.h"

#include "engine/particles/particle_system.h"
#include "script/api.h"

namespace corvane {

void DeclareParticlesApi(Api& api) {
    api.Struct<Particle>("Particle")
        .Field<&Particle::position>("position")
        .Field<&Particle::velocity>("velocity")
        .Field<&Particle::remainingLifetime>("remainingLifetime")
        .Field<&Particle::startLifetime>("startLifetime")
        .Field<&Particle::startSize>("startSize")
        .Field<&Particle::rotation>("rotation")
        .Field<&Particle::startColor>("startColor");
    api.Enum<ParticleSystemSimulationSpace>(
        "ParticleSystemSimulationSpace",
        {{"Local", ParticleSystemSimulationSpace::Local}, {"World", ParticleSystemSimulationSpace::World}});
    // The enum's values have gaps (0, 1, 4, 5, 10), so each name is paired with its constant
    // rather than with its place in the list.
    api.Enum<ParticleSystemShapeType>("ParticleSystemShapeType",
                                      {{"Sphere", ParticleSystemShapeType::Sphere},
                                       {"Hemisphere", ParticleSystemShapeType::Hemisphere},
                                       {"Cone", ParticleSystemShapeType::Cone},
                                       {"Box", ParticleSystemShapeType::Box},
                                       {"Circle", ParticleSystemShapeType::Circle}});
    api.Enum<ParticleSystemStopBehavior>(
        "ParticleSystemStopBehavior",
        {{"StopEmittingAndClear", ParticleSystemStopBehavior::StopEmittingAndClear},
         {"StopEmitting", ParticleSystemStopBehavior::StopEmitting}});

    // `capacity` is not bound. A script that sets `maxParticles` to 200000 reads that number back,
    // though the system still stops at `kMaxParticles`, 100000. The default of `Stop` is repeated
    // here because a pointer to a method carries no default arguments; keep it equal to the one in
    // the header.
    api.Class<ParticleSystem, SceneComponent>("ParticleSystem")
        .Field<&ParticleSystem::duration>("duration")
        .Field<&ParticleSystem::loop>("loop")
        .Field<&ParticleSystem::playOnAwake>("playOnAwake")
        .Field<&ParticleSystem::startDelay>("startDelay")
        .Field<&ParticleSystem::startLifetime>("startLifetime")
        .Field<&ParticleSystem::startSpeed>("startSpeed")
        .Field<&ParticleSystem::startSize>("startSize")
        .Field<&ParticleSystem::startColor>("startColor")
        .Field<&ParticleSystem::gravityModifier>("gravityModifier")
        .Field<&ParticleSystem::maxParticles>("maxParticles")
        .Field<&ParticleSystem::simulationSpace>("simulationSpace")
        .Field<&ParticleSystem::rateOverTime>("rateOverTime")
        .Field<&ParticleSystem::shapeType>("shapeType")
        .Field<&ParticleSystem::shapeRadius>("shapeRadius")
        .Field<&ParticleSystem::shapeAngle>("shapeAngle")
        .Field<&ParticleSystem::colorOverLifetime>("colorOverLifetime")
        .Method<&ParticleSystem::Play>("Play")
        .Method<&ParticleSystem::Stop>("Stop", Default(ParticleSystemStopBehavior::StopEmitting))
        .Method<&ParticleSystem::Pause>("Pause")
        .Method<&ParticleSystem::Clear>("Clear")
        .Method<&ParticleSystem::Emit>("Emit")
        .Method<&ParticleSystem::Simulate>("Simulate")
        .Property<&ParticleSystem::isPlaying>("isPlaying")
        .Property<&ParticleSystem::isEmitting>("isEmitting")
        .Property<&ParticleSystem::isStopped>("isStopped")
        .Property<&ParticleSystem::isPaused>("isPaused")
        .Property<&ParticleSystem::particleCount>("particleCount")
        .Property<&ParticleSystem::time>("time")
        // Scripts get the live particles as a list and give a list back.
        .Method("GetParticles",
                [](const ParticleSystem& system) {
                    // Sized first, since `GetParticles` fills only the elements that already
                    // exist; an empty vector would receive nothing.
                    std::vector<Particle> copy(system.particleCount());
                    system.GetParticles(copy);
                    return copy;
                })
        .Method(
            "SetParticles",
            [](ParticleSystem& system, const std::vector<Particle>& particles, int count) {
                // A negative count, which is also the default, means the whole list. A count of 0
                // is kept and removes every live particle.
                system.SetParticles(particles, count < 0 ? int(particles.size()) : count);
            },
            Default(-1));
    api.Class<ParticleSystemRenderer, Renderer>("ParticleSystemRenderer");
}

}  // namespace corvane
