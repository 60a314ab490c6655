/*
 * Mirrors the enabled 3D colliders in a Bullet collision world and turns their overlaps into
 * messages. An enabled collider has an entry, found through its slot; Sync rebuilds the entry's
 * shape when its settings or scale change and moves its object when the transform does. Queries,
 * bounds and the fixed step call Sync first, since nothing else carries a change over to Bullet.
 * In the fixed step, while something listens, Bullet's contacts become pairs, and OverlapTracker
 * compares them with the pairs it knows to raise enter, stay and exit. The tracker serves the 2D
 * colliders too.
 */
#include "engine/physics/physics_world.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "base/global.h"
#include "engine/graphics/mesh.h"
#include "engine/physics/physics.h"
#include "engine/scene/frame_loop.h"

namespace corvane {
namespace {

btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}

Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Bullet's broadphase has no use for sizes beyond this, nor for ones that are not finite.
constexpr float kLargest = 1e7f;

bool Sane(Vector3 v) {
    return IsFinite(v) && glm::all(glm::lessThanEqual(glm::abs(v), Vector3(kLargest)));
}

/// A shape whose numbers Bullet can work with; any other collides with nothing.
bool Usable(const ColliderShape& shape) {
    if (!Sane(shape.center) || !Sane(shape.size)) return false;
    if (shape.kind != ColliderShape::Kind::Mesh) return true;
    return std::ranges::all_of(shape.mesh->vertices(), Sane);
}

template <class C>
bool TakesPart(const C* collider) {
    return Alive(collider) && collider->isActiveAndEnabled();
}

template <class C>
Value RecordFor(C& receiver, C& other);

template <>
Value RecordFor(Collider& receiver, Collider& other) {
    const Ref<Collision> record = New<Collision>();
    record->collider = &other;
    record->otherCollider = &receiver;
    return Value::OfObject(record);
}

template <>
Value RecordFor(Collider2D& receiver, Collider2D& other) {
    const Ref<Collision2D> record = New<Collision2D>();
    record->collider = &other;
    record->otherCollider = &receiver;
    return Value::OfObject(record);
}

/// Most objects that overlap have nobody to tell; they cost no message and no record.
bool HasReceiver(const SceneObject& object, const std::string& method) {
    if (!object.activeInHierarchy()) return false;
    for (const auto& component : object.components()) {
        if (component->type().FindMethod(method)) return true;
    }
    return false;
}

template <class C>
bool IsTriggerPair(const C& a, const C& b) {
    return a.isTrigger || b.isTrigger;
}

}  // namespace

// Marks the current pairs as seen among the known ones, takes those left unmarked for ended, and
// only then raises the events. A pair present in steps 1 and 2 but not in 3 gets enter, stay and
// exit. A pair may come only once in `current`, since a second copy would be due a stay in the
// step of its enter.
template <class C>
void OverlapTracker<C>::Step(std::vector<Pair>& current, const std::string (&triggerEvents)[3],
                             const std::string (&collisionEvents)[3]) {
    due_.clear();
    for (const Pair& pair : current) {
        // The stored references keep both colliders' memory, so no new collider can take over an
        // address that serves as a key.
        auto [place, added] = known_.try_emplace(pair, Known{pair.first, pair.second});
        place->second.seen = true;
        due_.push_back({pair.first, pair.second, added ? kEnter : kStay});
    }
    for (auto it = known_.begin(); it != known_.end();) {
        if (std::exchange(it->second.seen, false)) {
            ++it;
            continue;
        }
        // A pair that ended because a collider was disabled or destroyed goes without an exit.
        if (TakesPart(it->second.a.get()) && TakesPart(it->second.b.get()))
            due_.push_back({it->second.a, it->second.b, kExit});
        it = known_.erase(it);
    }

    // All enters, then all stays, then all exits.
    for (const Phase phase : {kEnter, kStay, kExit}) {
        // The events were gathered beforehand, so receivers can add or remove colliders without
        // disturbing a walk over the known pairs.
        for (const Due& event : due_) {
            if (event.phase != phase) continue;
            // Read at the time of the event, so a collider made a trigger midway enters with a
            // collision event and exits with a trigger event.
            const bool trigger = IsTriggerPair(*event.a, *event.b);
            const std::string& method = (trigger ? triggerEvents : collisionEvents)[phase];
            for (auto [receiver, other] : {std::pair(event.a, event.b), std::pair(event.b, event.a)}) {
                // Asked anew for each side, because the message to the first may have destroyed
                // either.
                if (!Alive(receiver) || !Alive(other) || !HasReceiver(receiver->sceneObject(), method))
                    continue;
                const Ref<SceneObject> object = &receiver->sceneObject();
                object->SendMessage(method, trigger ? Value::OfObject(other) : RecordFor(*receiver, *other));
            }
        }
    }
}

template class OverlapTracker<Collider>;
template class OverlapTracker<Collider2D>;

// The world points to the three members above it, so it must be built last and destroyed first.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

struct PhysicsWorld::Entry {
    Collider* collider = nullptr;
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    // Copies of the mesh's data: Bullet's triangle array only points at them, so they must stay
    // put while the shape is in use.
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    ColliderShape built;
    bool fresh = true;
    Vector3 scale{};
    unsigned transformVersion = 0;
    bool inWorld = false;
};

btCollisionWorld& PhysicsWorld::collisionWorld() {
    return bullet_->world;
}

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<Bullet>()) {
    fixedStep_ = FrameLoop::On(FrameLoop::Phase::FixedStep).Connect([this] { FixedStep(); });
}

PhysicsWorld::~PhysicsWorld() {
    for (const auto& entry : entries_) {
        if (entry->inWorld) bullet_->world.removeCollisionObject(&entry->object);
        entry->collider->slot_ = -1;
    }
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.slot_ >= 0) return;
    collider.slot_ = entries_.size();
    entries_.push_back(std::make_unique<Entry>());
    entries_.back()->collider = &collider;
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.slot_ < 0) return;
    const std::unique_ptr<Entry> entry = std::move(entries_[collider.slot_]);
    if (entry->inWorld) bullet_->world.removeCollisionObject(&entry->object);
    if (collider.slot_ + 1 < std::ssize(entries_)) {
        // The last entry fills the gap. Its object keeps the old user index until the next Sync,
        // and ColliderOf finds nothing for it until then.
        entries_[collider.slot_] = std::move(entries_.back());
        entries_[collider.slot_]->collider->slot_ = collider.slot_;
    }
    entries_.pop_back();
    collider.slot_ = -1;
}

Collider* PhysicsWorld::ColliderOf(const void* bulletObject) const {
    const auto* object = static_cast<const btCollisionObject*>(bulletObject);
    const int slot = object->getUserIndex();
    // The index may be stale after a removal, so the entry there must really own this object.
    return slot >= 0 && slot < std::ssize(entries_) && &entries_[slot]->object == object
               ? entries_[slot]->collider
               : nullptr;
}

void PhysicsWorld::Rebuild(Entry& entry, const ColliderShape& shape, Vector3 scale) {
    // Taken out first because Bullet's cached pairs were set up for the old shape.
    if (entry.inWorld) bullet_->world.removeCollisionObject(&entry.object);
    entry.inWorld = false;
    entry.shape.reset();
    entry.triangles.reset();
    entry.built = shape;
    entry.scale = scale;
    entry.fresh = false;
    switch (shape.kind) {
        case ColliderShape::Kind::None: return;
        case ColliderShape::Kind::Box: {
            // Size (2, 1, 1) at scale (-3, 1, 1) gives half extents (3, 0.5, 0.5); a mirrored box
            // is the same box.
            const Vector3 half = glm::abs(shape.size * scale) * 0.5f;
            entry.shape = std::make_unique<btBoxShape>(ToBullet(half));
            break;
        }
        case ColliderShape::Kind::Sphere: {
            const Vector3 magnitude = glm::abs(scale);
            // A sphere cannot be stretched into an ellipsoid, so the largest axis counts: radius
            // 0.5 at scale (1, -4, 2) becomes 2.
            const float largest = std::max({magnitude.x, magnitude.y, magnitude.z});
            entry.shape = std::make_unique<btSphereShape>(std::abs(shape.size.x) * largest);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            if (entry.indices.size() < 3) return;
            entry.triangles = std::make_unique<btTriangleIndexVertexArray>(
                entry.indices.size() / 3, entry.indices.data(), 3 * sizeof(int), entry.vertices.size(),
                &entry.vertices[0].x, sizeof(Vector3));
            auto mesh = std::make_unique<btBvhTriangleMeshShape>(entry.triangles.get(), true);
            mesh->setLocalScaling(ToBullet(glm::abs(scale)));
            entry.shape = std::move(mesh);
            break;
        }
    }
    entry.object.setCollisionShape(entry.shape.get());
    entry.transformVersion = 0;
}

void PhysicsWorld::Sync() {
    for (size_t slot = 0; slot < entries_.size(); ++slot) {
        Entry& entry = *entries_[slot];
        const Collider& collider = *entry.collider;
        const Transform& transform = collider.transform();
        ColliderShape shape = collider.shape();
        if (!Usable(shape)) shape = {};
        // Mesh colliders without a mesh, such as the boxes that mark parts of a model, cost one test.
        if (shape.kind == ColliderShape::Kind::None && entry.built.kind == shape.kind && !entry.fresh)
            continue;
        const Vector3 scale = transform.lossyScale();
        if (!Sane(scale)) shape = {};
        if (!(shape == entry.built) || glm::abs(scale) != glm::abs(entry.scale) || entry.fresh) {
            if (shape.mesh) {
                entry.vertices = shape.mesh->vertices();
                entry.indices = shape.mesh->triangles();
            }
            Rebuild(entry, shape, scale);
        }
        if (!entry.shape) continue;

        // Set even when nothing moved, because a removal may have given this entry another slot.
        entry.object.setUserIndex(slot);
        const unsigned version = transform.worldVersion();
        // An entry outside the world is placed even at an unchanged version: it may be new,
        // rebuilt or back from too far out.
        if (entry.inWorld && version == entry.transformVersion) continue;
        entry.transformVersion = version;
        const Quaternion rotation = transform.rotation();
        // A box or sphere is centred on its object, so its centre becomes the object's origin;
        // mesh vertices are already relative to the transform.
        const Vector3 origin =
            transform.TransformPoint(shape.kind == ColliderShape::Kind::Mesh ? Vector3{} : shape.center);
        if (!Sane(origin)) {
            // Too far out for the broadphase: it takes no part until it comes back.
            if (entry.inWorld) bullet_->world.removeCollisionObject(&entry.object);
            entry.inWorld = false;
            continue;
        }
        entry.object.setWorldTransform(
            btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(origin)));
        if (entry.inWorld) {
            // Queries go through the broadphase without a collision step, so its box has to follow
            // the move here.
            bullet_->world.updateSingleAabb(&entry.object);
        } else {
            bullet_->world.addCollisionObject(&entry.object);
            entry.inWorld = true;
        }
    }
}

Bounds PhysicsWorld::BoundsOf(const Collider& collider) {
    if (collider.slot_ < 0) return {};
    Sync();
    const Entry& entry = *entries_[collider.slot_];
    if (!entry.inWorld) return {};
    btVector3 min, max;
    entry.object.getCollisionShape()->getAabb(entry.object.getWorldTransform(), min, max);
    return Bounds::FromMinMax(FromBullet(min), FromBullet(max));
}

void PhysicsWorld::FixedStep() {
    // Forgetting the pairs raises no exits, and whatever still overlaps when listening resumes
    // counts as an enter.
    if (!Physics::listening() || entries_.empty()) return overlaps_.Clear();
    Sync();
    bullet_->world.performDiscreteCollisionDetection();

    pairs_.clear();
    btDispatcher& dispatcher = bullet_->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        bool touching = false;
        // Bullet keeps contact points for shapes that are near but apart, with a positive
        // distance; only zero or less counts as touching.
        for (int c = 0; c < manifold.getNumContacts() && !touching; ++c)
            touching = manifold.getContactPoint(c).getDistance() <= 0;
        Collider* a = ColliderOf(manifold.getBody0());
        Collider* b = ColliderOf(manifold.getBody1());
        if (!touching || !a || !b) continue;
        // The bodies of a manifold come in no fixed order, while the tracker needs the same key
        // for the same two in each step.
        pairs_.push_back(a < b ? std::pair(a, b) : std::pair(b, a));
    }
    // Indexed by the tracker's Phase, so the order has to stay enter, stay, exit.
    static const std::string kTrigger[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    static const std::string kCollision[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
    overlaps_.Step(pairs_, kTrigger, kCollision);
}

ColliderShape MeshCollider::shape() const {
    if (!Alive(sharedMesh) || sharedMesh->vertexCount() == 0) return {};
    return {.kind = ColliderShape::Kind::Mesh, .mesh = sharedMesh, .meshVersion = sharedMesh->version()};
}

Collider::~Collider() {
    // A collider can outlive the world, and then there is nothing to leave.
    if (PhysicsWorld* world = ExistingGlobal<PhysicsWorld>()) world->Remove(*this);
}

void Collider::OnEnable() {
    Global<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = ExistingGlobal<PhysicsWorld>()) world->Remove(*this);
}

// Syncs all the colliders, not just this one, and is empty while the collider is disabled.
Bounds Collider::bounds() const {
    return Global<PhysicsWorld>().BoundsOf(*this);
}

}  // namespace corvane
