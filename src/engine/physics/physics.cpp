/*
 * Answers ray and box queries against the 3D colliders and point queries against the 2D ones, and
 * keeps the settings they share. A 3D query refuses unusable input with an empty hit, syncs the
 * world so that Bullet sees the current transforms, and then lets Bullet search through a callback
 * whose filter turns colliders away by layer and trigger. The settings also hold the count of
 * overlap listeners, which the fixed step of both worlds reads to decide whether to look for
 * overlaps.
 */
#include "engine/physics/physics.h"

#include <btBulletCollisionCommon.h>

#include "base/global.h"
#include "engine/physics/physics_world.h"

namespace corvane {
namespace {

// Held by reference from both the settings and the tokens, so a token that outlives its settings
// still has a live count to lower.
struct Listeners : RefCounted {
    int count = 0;
};

struct Settings {
    bool queriesHitTriggers = true;
    bool queriesHitTriggers2D = true;
    Ref<Listeners> listeners = New<Listeners>();
};

/// Counts itself among the listeners of the game in which it was made.
struct ListenerToken : RefCounted {
    // Counts through the member, because `of` has been moved from by the time the body runs.
    explicit ListenerToken(Ref<Listeners> of) : listeners(std::move(of)) { ++listeners->count; }
    ~ListenerToken() override { --listeners->count; }

    Ref<Listeners> listeners;
};

// Bullet's precision ends long before infinity.
constexpr float kFarthest = 1e6f;

btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}

Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

/// Whether a query looks at this collider.
struct Filter {
    PhysicsWorld& world;
    int layerMask;
    bool hitTriggers;

    // An object that belongs to no current entry gives no collider and is turned away too.
    bool Accepts(const btCollisionObject* object) const {
        const Collider* collider = world.ColliderOf(object);
        return collider && collider->sceneObject().IsOnLayers(layerMask) &&
               (hitTriggers || !collider->isTrigger);
    }
};

bool HitsTriggers(QueryTriggerInteraction triggers) {
    return triggers == QueryTriggerInteraction::UseGlobal ? Physics::queriesHitTriggers()
                                                          : triggers == QueryTriggerInteraction::Collide;
}

struct NearestRay : btCollisionWorld::ClosestRayResultCallback {
    NearestRay(const btVector3& from, const btVector3& to, Filter filter)
        : ClosestRayResultCallback(from, to), filter(filter) {}

    // Stands in for Bullet's own test of groups and masks, and runs before the exact test, so a
    // collider that is turned away cannot hide one behind it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    Filter filter;
};

struct NearestSweep : btCollisionWorld::ClosestConvexResultCallback {
    NearestSweep(const btVector3& from, const btVector3& to, Filter filter)
        : ClosestConvexResultCallback(from, to), filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    Filter filter;
};

Ref<RaycastHit> HitOf(PhysicsWorld& world, const btCollisionObject* object, const btVector3& point,
                      const btVector3& normal, float distance) {
    const Ref<RaycastHit> hit = New<RaycastHit>();
    hit->collider = world.ColliderOf(object);
    hit->point = FromBullet(point);
    hit->normal = Normalized(FromBullet(normal));
    hit->distance = distance;
    return hit;
}

}  // namespace

std::pair<bool, Ref<RaycastHit>> Physics::Raycast(Ray ray, float maxDistance, int layerMask,
                                                  QueryTriggerInteraction triggers) {
    const Vector3 direction = Normalized(ray.direction);
    // The default distance is infinite, which would put the end of the ray at infinity; it is cut
    // to 1e6.
    const float length = std::min(maxDistance, kFarthest);
    PhysicsWorld* world = ExistingGlobal<PhysicsWorld>();
    // The length is tested by a negation so that NaN is refused as well.
    if (!world || !(length > 0) || direction == Vector3{} || !IsFinite(ray.origin))
        return {false, New<RaycastHit>()};
    world->Sync();
    const btVector3 from = ToBullet(ray.origin), to = ToBullet(ray.origin + direction * length);
    NearestRay nearest(from, to, {*world, layerMask, HitsTriggers(triggers)});
    world->collisionWorld().rayTest(from, to, nearest);
    if (!nearest.hasHit()) return {false, New<RaycastHit>()};
    // The fraction runs from 0 at `from` to 1 at `to`: a hit at 0.25 of a length of 20 is 5 away.
    return {true, HitOf(*world, nearest.m_collisionObject, nearest.m_hitPointWorld, nearest.m_hitNormalWorld,
                        nearest.m_closestHitFraction * length)};
}

std::pair<bool, Ref<RaycastHit>> Physics::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                                  Quaternion orientation, float maxDistance, int layerMask,
                                                  QueryTriggerInteraction triggers) {
    direction = Normalized(direction);
    const float length = std::min(maxDistance, kFarthest);
    PhysicsWorld* world = ExistingGlobal<PhysicsWorld>();
    if (!world || !(length > 0) || direction == Vector3{} || !IsFinite(center) || !IsFinite(halfExtents) ||
        glm::any(glm::greaterThan(glm::abs(halfExtents), Vector3(kFarthest))))
        return {false, New<RaycastHit>()};
    world->Sync();
    // Half extents lose their sign, so (-1, 2, 3) sweeps as (1, 2, 3). The box can live on the
    // stack because it is never added to the world.
    const btBoxShape box(ToBullet(glm::abs(halfExtents)));
    const Quaternion turn = ValidRotation(orientation);
    const btQuaternion rotation(turn.x, turn.y, turn.z, turn.w);
    // The same rotation at both ends makes the box slide without turning.
    const btTransform from(rotation, ToBullet(center)), to(rotation, ToBullet(center + direction * length));
    NearestSweep nearest(from.getOrigin(), to.getOrigin(), {*world, layerMask, HitsTriggers(triggers)});
    world->collisionWorld().convexSweepTest(&box, from, to, nearest);
    if (!nearest.hasHit()) return {false, New<RaycastHit>()};
    // The distance is how far the centre travels before contact, not how far away the point of
    // contact lies.
    return {true, HitOf(*world, nearest.m_hitCollisionObject, nearest.m_hitPointWorld,
                        nearest.m_hitNormalWorld, nearest.m_closestHitFraction * length)};
}

bool Physics::queriesHitTriggers() {
    return Global<Settings>().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    Global<Settings>().queriesHitTriggers = hit;
}

// Each call counts separately: with two tokens alive, dropping one leaves the overlaps on.
Ref<RefCounted> Physics::ListenForOverlaps() {
    return New<ListenerToken>(Global<Settings>().listeners);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    PhysicsWorld2D* world = ExistingGlobal<PhysicsWorld2D>();
    return world ? world->OverlapPoint(point, layerMask, queriesHitTriggers()) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    const std::vector<Collider2D*> found = OverlapPointAll(point, layerMask);
    return found.empty() ? nullptr : found.front();
}

bool Physics2D::queriesHitTriggers() {
    return Global<Settings>().queriesHitTriggers2D;
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
    Global<Settings>().queriesHitTriggers2D = hit;
}

bool Physics::listening() {
    return Global<Settings>().listeners->count > 0;
}

}  // namespace corvane
