#pragma once

#include <vector>

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/scene_component.h"

namespace corvane {

class Camera;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

/// What a renderer hands the pipeline for one material: a mesh's submesh under a matrix.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    int material = 0;  ///< Index into `sharedMaterials`.
    Matrix4x4 localToWorld{1};
};

/// Base of what draws geometry: it pairs its submeshes with `sharedMaterials` in order; further materials
/// draw the last submesh again. It is drawn while it is enabled, on an active object, and seen.
class Renderer : public SceneComponent {
public:
    Renderer();
    ~Renderer() override;

    /// Every renderer that is enabled on an active object, in no particular order.
    static const std::vector<Renderer*>& all();

    /// The box in world space, or an empty box at its position when it has nothing to draw.
    Bounds bounds() const;
    /// The box in its own space.
    virtual Bounds localBounds() const { return {}; }

    Material* sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get(); }
    void SetSharedMaterial(Material* material);
    /// Its own copy of the first shared material, made on first use; it replaces the shared one.
    Material* material();
    void SetMaterial(Material* material) { SetSharedMaterial(material); }
    /// Own copies of all.
    std::vector<Ref<Material>> materials();

    /// Seen by some camera in the last render.
    bool isVisible() const { return visible_; }

    int sortingLayerID = 0;
    int sortingOrder = 0;
    std::string sortingLayerName() const;
    void SetSortingLayerName(const std::string& name);

    std::vector<Ref<Material>> sharedMaterials;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    unsigned renderingLayerMask = 1;

    /// Appends what to draw now, one item for each material slot; nothing when it has no geometry.
    virtual void CollectDraws(std::vector<DrawItem>& out) const;
    /// The mesh that `CollectDraws` uses by default.
    virtual const Mesh* mesh() const { return nullptr; }

    /// Called by the pipeline after all cameras of a frame have rendered: raises the visibility events.
    void UpdateVisibility(bool seen);
    /// Set by a camera's culling while it draws.
    bool seenThisFrame = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    /// Whether the material in a slot is this renderer's own copy.
    bool IsOwn(const Material* material) const;
    Ref<Material> MakeOwn(size_t slot);

    bool visible_ = false;
    size_t index_ = SIZE_MAX;
    std::vector<Ref<Material>> own_;  // Held, so that no other material takes an address of theirs.
};

/// Holds the mesh that a `MeshRenderer` on the same object draws.
class MeshFilter : public SceneComponent {
public:
    Mesh* sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(Mesh* mesh) { sharedMesh_ = mesh; }
    /// Its own copy, made on first use.
    Mesh* mesh();
    void SetMesh(Mesh* mesh) { sharedMesh_ = mesh; }

private:
    Ref<Mesh> sharedMesh_;
    Ref<Mesh> own_;
};

class MeshRenderer : public Renderer {
public:
    Bounds localBounds() const override;
    const Mesh* mesh() const override;

private:
    /// The object's first mesh filter, found again once it is destroyed. A frame asks for it several
    /// times for every renderer.
    mutable Ref<MeshFilter> filter_;
};

/// Draws a mesh with its bones left unposed: the mesh as it was modelled.
class SkinnedMeshRenderer : public Renderer {
public:
    Bounds localBounds() const override;
    const Mesh* mesh() const override { return sharedMesh; }

    Ref<Mesh> sharedMesh;
    Ref<Transform> rootBone;
};

/// Draws a sprite as a quad, tinted by `color` and flipped on request. Without materials it makes one of
/// its own with the shader "Sprites/Default".
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();

    Sprite* sprite() const { return sprite_; }
    void SetSprite(Sprite* sprite);
    Color color = kWhite;
    bool flipX = false;
    bool flipY = false;

    Bounds localBounds() const override;
    const Mesh* mesh() const override;

private:
    Ref<Sprite> sprite_;
    mutable Ref<Material> ownMaterial_;
    mutable Ref<Mesh> quad_;
    mutable unsigned quadKey_ = 0;
};

}  // namespace corvane
