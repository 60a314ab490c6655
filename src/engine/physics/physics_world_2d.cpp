/*
 * Keeps the enabled 2D colliders as convex pieces in world space, answers point queries on them
 * and finds their overlaps for the fixed step. Sync takes a collider's outline, turns it into
 * Box2D polygons and keeps their common bounds as one proxy in a dynamic tree. Point queries and
 * the fixed step sync the entries first; the fixed step then asks the tree for neighbours, tests
 * the pieces exactly and hands the touching pairs to OverlapTracker, which raises the events. The
 * colliders describe their outlines in local space, without their offset, which Sync adds.
 */
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>

#include "base/global.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/frame_loop.h"

namespace corvane {
namespace {

/// Twice the signed area of a triangle.
float Cross(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Box2D welds points closer than this, and makes a unit box of what is left when fewer than three remain.
constexpr float kSmallestArea = 1e-4f;
constexpr float kClosest = b2_linearSlop;
// The tree has no use for places beyond this, nor for ones that are not finite.
constexpr float kLargest = 1e7f;

// Follows the turns around the outline, which must not go both ways. Points in a straight line
// turn neither way and are ignored, so a square with an extra point on one edge still passes.
bool IsConvex(const std::vector<Vector2>& points) {
    int sign = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const float turn = Cross(points[i], points[(i + 1) % points.size()], points[(i + 2) % points.size()]);
        const int side = (turn > 0) - (turn < 0);
        if (side && sign && side != sign) return false;
        if (side) sign = side;
    }
    return true;
}

}  // namespace

struct PhysicsWorld2D::Tree {
    b2DynamicTree tree;
};

struct PhysicsWorld2D::Entry {
    Collider2D* collider = nullptr;
    int proxy = b2_nullNode;
    std::vector<b2PolygonShape> pieces;  // In world space.
    Outline2D outline;
    Outline2D built;
    Vector2 offset{};
    unsigned transformVersion = 0;
    bool fresh = true;
};

PhysicsWorld2D::PhysicsWorld2D() : tree_(std::make_unique<Tree>()) {
    fixedStep_ = FrameLoop::On(FrameLoop::Phase::FixedStep).Connect([this] { FixedStep(); });
}

PhysicsWorld2D::~PhysicsWorld2D() {
    for (const auto& entry : entries_) entry->collider->slot_ = -1;
}

void PhysicsWorld2D::Add(Collider2D& collider) {
    if (collider.slot_ >= 0) return;
    collider.slot_ = entries_.size();
    entries_.push_back(std::make_unique<Entry>());
    entries_.back()->collider = &collider;
}

void PhysicsWorld2D::Remove(Collider2D& collider) {
    if (collider.slot_ < 0) return;
    const std::unique_ptr<Entry> entry = std::move(entries_[collider.slot_]);
    // The tree holds the entry's address, so the proxy has to go before the entry is freed at the
    // end of the call.
    if (entry->proxy != b2_nullNode) tree_->tree.DestroyProxy(entry->proxy);
    if (collider.slot_ + 1 < std::ssize(entries_)) {
        entries_[collider.slot_] = std::move(entries_.back());
        entries_[collider.slot_]->collider->slot_ = collider.slot_;
    }
    entries_.pop_back();
    collider.slot_ = -1;
}

void PhysicsWorld2D::Sync(Entry& entry) {
    const Collider2D& collider = *entry.collider;
    const Transform& transform = collider.transform();
    entry.outline.Clear();
    collider.Outline(entry.outline);
    const unsigned version = transform.worldVersion();
    // Size, points and offset can change without the transform's version moving, so they are
    // compared as well.
    if (!entry.fresh && version == entry.transformVersion && entry.outline == entry.built &&
        entry.offset == collider.offset)
        return;
    entry.fresh = false;
    entry.transformVersion = version;
    entry.built = entry.outline;
    entry.offset = collider.offset;

    const Matrix4x4& matrix = transform.localToWorldMatrix();
    entry.pieces.clear();
    // Inside out to begin with, so that the first point sets both corners.
    b2AABB bounds{{kInfinity, kInfinity}, {-kInfinity, -kInfinity}};
    size_t first = 0;
    for (const unsigned size : entry.outline.sizes) {
        const std::span<const Vector2> piece(entry.outline.points.data() + first, size);
        // Advances before the checks, so that a skipped piece does not shift the next: with sizes
        // 4 and 3, the second starts at point 4 either way.
        first += size;
        if (piece.size() < 3 || piece.size() > b2_maxPolygonVertices) continue;
        b2Vec2 points[b2_maxPolygonVertices];
        bool finite = true;
        for (size_t i = 0; i < piece.size(); ++i) {
            const Vector3 world = MultiplyPoint(matrix, Vector3(piece[i] + collider.offset, 0));
            points[i] = {world.x, world.y};
            finite =
                finite && IsFinite(world) && std::abs(world.x) < kLargest && std::abs(world.y) < kLargest;
        }
        // Adds up a fan of triangles from the first point, each at twice its area: a unit square
        // gives 1 + 1 = 2, hence the half below. The sign depends on the winding, which a
        // mirroring transform flips.
        float area = 0;
        for (size_t i = 1; i + 1 < piece.size(); ++i) {
            area += Cross({points[0].x, points[0].y}, {points[i].x, points[i].y},
                          {points[i + 1].x, points[i + 1].y});
        }
        bool apart = finite && std::abs(area) * 0.5f > kSmallestArea;
        for (size_t i = 0; i < piece.size() && apart; ++i) {
            for (size_t j = i + 1; j < piece.size() && apart; ++j)
                apart = b2DistanceSquared(points[i], points[j]) > kClosest * kClosest;
        }
        if (!apart) continue;
        b2PolygonShape& shape = entry.pieces.emplace_back();
        // Box2D builds the hull itself, so the points may run either way round.
        shape.Set(points, piece.size());
        for (size_t i = 0; i < piece.size(); ++i) {
            bounds.lowerBound = b2Min(bounds.lowerBound, points[i]);
            bounds.upperBound = b2Max(bounds.upperBound, points[i]);
        }
    }
    // With no piece left, the collider leaves the tree, and point queries and overlaps pass over
    // it.
    if (entry.pieces.empty()) {
        if (entry.proxy != b2_nullNode) tree_->tree.DestroyProxy(entry.proxy);
        entry.proxy = b2_nullNode;
    } else if (entry.proxy == b2_nullNode) {
        // The entry lives on the heap, so this address holds while `entries_` moves its pointers
        // about.
        entry.proxy = tree_->tree.CreateProxy(bounds, &entry);
    } else {
        tree_->tree.MoveProxy(entry.proxy, bounds, b2Vec2_zero);
    }
}

void PhysicsWorld2D::FixedStep() {
    if (!Physics::listening() || entries_.empty()) return overlaps_.Clear();
    // All are synced before the first query, or a pair could be judged by one new place and one
    // old.
    for (const auto& entry : entries_) Sync(*entry);

    struct Finder {
        bool QueryCallback(int32 proxy) {
            auto* other = static_cast<Entry*>(tree->GetUserData(proxy));
            if (other <= self) return true;  // Each pair once.
            const b2Transform identity(b2Vec2_zero, b2Rot(0));
            for (const b2PolygonShape& a : self->pieces) {
                for (const b2PolygonShape& b : other->pieces) {
                    if (!b2TestOverlap(&a, 0, &b, 0, identity, identity)) continue;
                    Collider2D* x = self->collider;
                    Collider2D* y = other->collider;
                    pairs->push_back(x < y ? std::pair(x, y) : std::pair(y, x));
                    // One touching pair of pieces is enough; going on could add the same two
                    // colliders twice. Returning true makes the tree continue with the next
                    // neighbour.
                    return true;
                }
            }
            return true;
        }

        b2DynamicTree* tree;
        Entry* self;
        std::vector<OverlapTracker<Collider2D>::Pair>* pairs;
    };

    pairs_.clear();
    for (const auto& entry : entries_) {
        if (entry->proxy == b2_nullNode) continue;
        Finder finder{&tree_->tree, entry.get(), &pairs_};
        // Box2D's fat box is the real one with a margin, so it may find too many neighbours but
        // misses none.
        tree_->tree.Query(&finder, tree_->tree.GetFatAABB(entry->proxy));
    }
    static const std::string kTrigger[] = {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"};
    static const std::string kCollision[] = {"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"};
    overlaps_.Step(pairs_, kTrigger, kCollision);
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapPoint(Vector2 point, int layerMask, bool hitTriggers) {
    std::vector<Collider2D*> found;
    if (!IsFinite(Vector3(point, 0))) return found;
    for (const auto& entry : entries_) Sync(*entry);
    const b2Vec2 at(point.x, point.y);
    const b2Transform identity(b2Vec2_zero, b2Rot(0));
    for (const auto& entry : entries_) {
        const Collider2D& collider = *entry->collider;
        if (entry->proxy == b2_nullNode || !collider.sceneObject().IsOnLayers(layerMask)) continue;
        if (collider.isTrigger && !hitTriggers) continue;
        // A collider made of several pieces is added once, even if the point lies on an edge that
        // two of them share.
        const bool inside = std::ranges::any_of(
            entry->pieces, [&](const b2PolygonShape& piece) { return piece.TestPoint(identity, at); });
        if (inside) found.push_back(entry->collider);
    }
    return found;
}

Collider2D::~Collider2D() {
    if (PhysicsWorld2D* world = ExistingGlobal<PhysicsWorld2D>()) world->Remove(*this);
}

void Collider2D::OnEnable() {
    Global<PhysicsWorld2D>().Add(*this);
}

void Collider2D::OnDisable() {
    if (PhysicsWorld2D* world = ExistingGlobal<PhysicsWorld2D>()) world->Remove(*this);
}

void BoxCollider2D::Outline(Outline2D& outline) const {
    const Vector2 half = size * 0.5f;
    const Vector2 corners[] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    outline.AddPiece(corners);
}

void PolygonCollider2D::Outline(Outline2D& outline) const {
    if (points.size() <= b2_maxPolygonVertices && IsConvex(points)) return outline.AddPiece(points);
    // A convex outline with too many points for one piece is cut into a fan around the first: ten
    // points make eight triangles.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const Vector2 triangle[] = {points[0], points[i], points[i + 1]};
        outline.AddPiece(triangle);
    }
}

}  // namespace corvane
