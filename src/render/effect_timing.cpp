/*
 * Times when parts of an effect appear and when the effect goes away. ObjectTimeDelay counts its
 * items down in Update, TailsActive relies on a delayed Invoke, and ParticleAutoDestruction polls
 * its systems until it can destroy the object.
 */
#include "render/effect_timing.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace corvane {

void ObjectTimeDelay::OnEnable() {
    // Hiding an object may disable this component: walk a held copy.
    const std::vector<Ref<Item>> held = items;
    for (const auto& item : held) {
        if (!item || !Alive(item->obj.get())) continue;
        // Each enable restarts the full delay.
        item->curTime = item->time;
        item->obj->SetActive(false);
    }
}

void ObjectTimeDelay::Update() {
    const std::vector<Ref<Item>> held = items;
    for (const auto& item : held) {
        // A `curTime` at or below 0 marks an item as done, so it is shown once per enable. A delay
        // of 1 with frames of 0.4 leaves 0.6, 0.2 and then -0.2, which shows it on the third.
        if (!item || !Alive(item->obj.get()) || item->curTime <= 0) continue;
        item->curTime -= Time::deltaTime();
        if (item->curTime <= 0) item->obj->SetActive(true);
    }
}

void TailsActive::Awake() {
    trailRenderers.clear();
    for (TrailRenderer* trail : sceneObject().GetComponentsInChildren<TrailRenderer>(false)) {
        trailRenderers.emplace_back(trail);
        trail->SetEnabled(false);
    }
}

void TailsActive::Start() {
    Invoke("TailFun", kDelay);
}

void TailsActive::OnEnable() {
    for (const auto& trail : trailRenderers) {
        if (Alive(trail.get())) trail->SetEnabled(false);
    }
    Invoke("TailFun", kDelay);
}

void TailsActive::TailFun() {
    for (const auto& trail : trailRenderers) {
        if (Alive(trail.get())) trail->SetEnabled(true);
    }
}

void ParticleAutoDestruction::Start() {
    particleSystems.clear();
    for (ParticleSystem* system : sceneObject().GetComponentsInChildren<ParticleSystem>(false)) {
        particleSystems.emplace_back(system);
    }
}

void ParticleAutoDestruction::Update() {
    for (const auto& system : particleSystems) {
        // Destroyed systems count as stopped, and an empty list destroys the object at the first
        // Update.
        if (Alive(system.get()) && !system->isStopped()) return;
    }
    sceneObject().Destroy();
}

}  // namespace corvane
