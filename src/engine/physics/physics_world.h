#pragma once

// The worlds behind the colliders; only this folder sees them.

#include <memory>
#include <unordered_map>

#include "base/signal.h"
#include "engine/physics/collider.h"

class btCollisionWorld;

namespace corvane {

/// The pairs that overlapped in the last fixed step, so that each step can tell enter, stay and exit.
template <class C>
class OverlapTracker {
public:
    using Pair = std::pair<C*, C*>;

    /// `current` holds this step's pairs, each with the lower address first. Raises the events as messages
    /// to both objects; their receivers may destroy or move anything.
    void Step(std::vector<Pair>& current, const std::string (&triggerEvents)[3],
              const std::string (&collisionEvents)[3]);
    void Clear() { known_.clear(); }

private:
    enum Phase { kEnter, kStay, kExit };
    struct Known {
        Ref<C> a, b;
        bool seen = false;
    };
    struct Due {
        Ref<C> a, b;
        Phase phase;
    };
    struct PairHash {
        size_t operator()(const Pair& pair) const {
            return std::hash<const void*>()(pair.first) * 31 + std::hash<const void*>()(pair.second);
        }
    };

    std::unordered_map<Pair, Known, PairHash> known_;
    std::vector<Due> due_;  // Kept for its room; the events hold their colliders while they run.
};

/// The 3D colliders, in Bullet.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();

    void Add(Collider& collider);
    void Remove(Collider& collider);

    /// Brings every collider up to date with its settings and its transform.
    void Sync();
    btCollisionWorld& collisionWorld();
    Collider* ColliderOf(const void* bulletObject) const;
    Bounds BoundsOf(const Collider& collider);

private:
    struct Bullet;
    struct Entry;

    void FixedStep();
    void Rebuild(Entry& entry, const ColliderShape& shape, Vector3 scale);

    std::unique_ptr<Bullet> bullet_;
    std::vector<std::unique_ptr<Entry>> entries_;
    OverlapTracker<Collider> overlaps_;
    std::vector<OverlapTracker<Collider>::Pair> pairs_;
    Connection fixedStep_;
};

/// The 2D colliders, in a Box2D tree.
class PhysicsWorld2D {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D();

    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    std::vector<Collider2D*> OverlapPoint(Vector2 point, int layerMask, bool hitTriggers);

private:
    struct Entry;
    struct Tree;

    void FixedStep();
    void Sync(Entry& entry);

    std::unique_ptr<Tree> tree_;
    std::vector<std::unique_ptr<Entry>> entries_;
    OverlapTracker<Collider2D> overlaps_;
    std::vector<OverlapTracker<Collider2D>::Pair> pairs_;
    Connection fixedStep_;
};

}  // namespace corvane
