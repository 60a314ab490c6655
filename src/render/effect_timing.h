#pragma once

#include <vector>

#include "engine/graphics/trail_renderer.h"
#include "engine/particles/particle_system.h"

namespace corvane {

/// An object that `ObjectTimeDelay` shows after `time` seconds; `curTime` is what is left.
class Item : public Object {
public:
    Ref<SceneObject> obj;
    float time = 0;
    float curTime = 0;
};

/// Hides its items' objects when enabled, and shows each once its delay has run out.
class ObjectTimeDelay : public SceneComponent {
public:
    std::vector<Ref<Item>> items;

    void OnEnable() override;

private:
    void Update() override;
};

/// Keeps the trails of its object and active descendants hidden for 4 seconds after start and after each
/// enable, so that they do not streak from where the effect was before.
class TailsActive : public SceneComponent {
public:
    static constexpr float kDelay = 4;

    std::vector<Ref<TrailRenderer>> trailRenderers;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void TailFun();
};

/// Destroys its object once every particle system of it and its active descendants has stopped.
class ParticleAutoDestruction : public SceneComponent {
public:
    std::vector<Ref<ParticleSystem>> particleSystems;

    void Start() override;

private:
    void Update() override;
};

}  // namespace corvane
