#pragma once

#include <span>
#include <vector>

#include "engine/scene/scene_object.h"

namespace corvane {

class Mesh;

/// What a 3D collider stands for, in the space of its object.
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Mesh };

    Kind kind = Kind::None;
    Vector3 center{};
    Vector3 size{};  ///< Of a box; a sphere keeps its radius in x.
    /// Held: a shape built from it is kept, and a new mesh must not come to the same address unnoticed.
    Ref<const Mesh> mesh;
    unsigned meshVersion = 0;

    bool operator==(const ColliderShape&) const = default;
};

/// A 3D volume that queries and overlaps find. It takes part while it is enabled on an active object.
/// Its settings are plain fields: they are read whenever a query or an overlap step needs them.
class Collider : public SceneComponent {
public:
    ~Collider() override;

    void OnEnable() override;
    void OnDisable() override;

    virtual ColliderShape shape() const = 0;
    /// The box around it in world space; empty while it takes no part.
    Bounds bounds() const;

    bool isTrigger = false;

private:
    friend class PhysicsWorld;
    int slot_ = -1;  // In the world, while it takes part.
};

class BoxCollider : public Collider {
public:
    ColliderShape shape() const override { return {ColliderShape::Kind::Box, center, size}; }

    Vector3 center{};
    Vector3 size{1};
};

class SphereCollider : public Collider {
public:
    ColliderShape shape() const override { return {ColliderShape::Kind::Sphere, center, {radius, 0, 0}}; }

    Vector3 center{};
    float radius = 0.5f;
};

/// The triangles of its mesh, which it follows as the mesh changes. Without a mesh it collides with nothing.
class MeshCollider : public Collider {
public:
    ColliderShape shape() const override;

    Ref<Mesh> sharedMesh;
};

/// Convex pieces of an area, their points one after the other. Clearing keeps the room, so that a collider
/// whose outline is taken every step allocates nothing.
struct Outline2D {
    std::vector<Vector2> points;
    std::vector<unsigned> sizes;

    void Clear() { points.clear(), sizes.clear(); }
    void AddPiece(std::span<const Vector2> piece) {
        points.insert(points.end(), piece.begin(), piece.end());
        sizes.push_back(piece.size());
    }
    bool operator==(const Outline2D&) const = default;
};

/// A 2D area in the plane z = 0 of world space, which overlaps find.
class Collider2D : public SceneComponent {
public:
    ~Collider2D() override;

    void OnEnable() override;
    void OnDisable() override;

    /// Adds the outline in the object's own space, before `offset`: one convex piece or several.
    virtual void Outline(Outline2D& outline) const = 0;

    bool isTrigger = false;
    Vector2 offset{};

private:
    friend class PhysicsWorld2D;
    int slot_ = -1;
};

class BoxCollider2D : public Collider2D {
public:
    void Outline(Outline2D& outline) const override;

    Vector2 size{1};
};

/// Any simple polygon whose points all see the first one; a convex one always does.
class PolygonCollider2D : public Collider2D {
public:
    void Outline(Outline2D& outline) const override;

    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

/// What a collision event tells the object that receives it: the other collider, and its own.
class Collision : public Object {
public:
    Ref<Collider> collider;
    Ref<Collider> otherCollider;
};

class Collision2D : public Object {
public:
    Ref<Collider2D> collider;
    Ref<Collider2D> otherCollider;
};

}  // namespace corvane
