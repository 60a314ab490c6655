#pragma once

#include <utility>
#include <vector>

#include "base/math.h"
#include "script/object.h"

namespace corvane {

class Collider;
class Collider2D;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

/// Where a query met a collider. An empty one has no collider.
class RaycastHit : public Object {
public:
    Ref<Collider> collider;
    Vector3 point{};
    Vector3 normal{};
    float distance = 0;
};

/// Queries of the 3D colliders, and the switch for overlap events of both kinds.
///
/// Colliders are brought up to date with their transforms only when a query runs, or in the fixed step
/// while someone listens for overlaps; otherwise they cost nothing.
class Physics {
public:
    /// Every layer but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = -5;

    /// The nearest hit within `maxDistance`, on the layers of `layerMask`.
    static std::pair<bool, Ref<RaycastHit>> Raycast(Ray ray, float maxDistance = kInfinity,
                                                    int layerMask = kDefaultRaycastLayers,
                                                    QueryTriggerInteraction triggers = {});
    /// The first collider that a box, turned by `orientation`, meets when swept from `center` along
    /// `direction` for at most `maxDistance`.
    static std::pair<bool, Ref<RaycastHit>> BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                                    Quaternion orientation = kNoRotation,
                                                    float maxDistance = kInfinity,
                                                    int layerMask = kDefaultRaycastLayers,
                                                    QueryTriggerInteraction triggers = {});

    /// Whether queries hit triggers when they say `UseGlobal`.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    /// Overlaps are found, and their events raised as messages in the fixed step, only while something
    /// listens: while one of these tokens lives. A token of an earlier game counts for nothing.
    static Ref<RefCounted> ListenForOverlaps();
    static bool listening();
};

/// Queries of the 2D colliders, which lie in the plane z = 0 of world space.
class Physics2D {
public:
    /// The colliders on the layers of `layerMask` that contain the point, in the order in which they were
    /// enabled. Triggers count while `queriesHitTriggers` says so.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point,
                                                    int layerMask = Physics::kDefaultRaycastLayers);
    /// The first of those, or null.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = Physics::kDefaultRaycastLayers);

    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

}  // namespace corvane
