/*
 * Keeps the list of enabled renderers and turns a renderer into draw items of mesh, submesh,
 * material slot and matrix. CollectDraws asks the virtual mesh() for geometry and pairs it with
 * sharedMaterials; the subclasses supply a filter's mesh, a skinned mesh or a quad built from a
 * sprite. mesh() is const but may do work: it can look up a filter again or create a quad and a
 * material. material(), materials() and MeshFilter::mesh() swap a shared asset for a copy on first
 * use, so that edits stay with one object.
 */
#include "engine/graphics/renderer.h"

#include <algorithm>

#include "base/global.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"

namespace corvane {
namespace {

struct RendererList {
    std::vector<Renderer*> enabled;
};

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    if (index_ != SIZE_MAX) {
        if (RendererList* list = ExistingGlobal<RendererList>()) std::erase(list->enabled, this);
    }
}

// Returns the live list, so enabling or disabling a renderer while walking it changes it
// underfoot.
const std::vector<Renderer*>& Renderer::all() {
    return Global<RendererList>().enabled;
}

void Renderer::OnEnable() {
    auto& enabled = Global<RendererList>().enabled;
    index_ = enabled.size();
    enabled.push_back(this);
}

void Renderer::OnDisable() {
    auto& enabled = Global<RendererList>().enabled;
    // A renderer that is not listed has index_ SIZE_MAX, fails the range test and removes nothing.
    // With three entries and index_ 0, the entry at 2 moves to 0, takes index_ 0, and two remain.
    if (index_ < enabled.size() && enabled[index_] == this) {
        // Swap with the last, so that leaving costs the same however many there are.
        enabled[index_] = enabled.back();
        static_cast<Renderer*>(enabled[index_])->index_ = index_;
        enabled.pop_back();
    }
    // Must follow the swap, which for the last entry writes this same index_. The event below then
    // finds the renderer already out of the list.
    index_ = SIZE_MAX;
    if (visible_) UpdateVisibility(false);
}

Bounds Renderer::bounds() const {
    const Mesh* drawn = mesh();
    if (!drawn && localBounds() == Bounds{}) return {transform().position(), {}};
    return localBounds().Transformed(transform().localToWorldMatrix());
}

void Renderer::SetSharedMaterial(Material* material) {
    if (sharedMaterials.empty()) {
        sharedMaterials.emplace_back(material);
    } else {
        sharedMaterials[0] = material;
    }
}

bool Renderer::IsOwn(const Material* material) const {
    return std::any_of(own_.begin(), own_.end(),
                       [&](const Ref<Material>& own) { return own.get() == material; });
}

// Copies the slot's material once: the copy is remembered in own_, so the next call returns it
// unchanged. Two slots sharing one material get a copy each. A null or destroyed material is
// returned as it is.
Ref<Material> Renderer::MakeOwn(size_t slot) {
    Ref<Material>& material = sharedMaterials[slot];
    if (Alive(material.get()) && !IsOwn(material)) {
        auto copy = Material::Copy(*material);
        copy->SetName(material->name() + " (Instance)");
        material = copy;
        own_.push_back(copy);
    }
    return material;
}

Material* Renderer::material() {
    // Also covers an empty list, which MakeOwn would index without a range check.
    if (!Alive(sharedMaterial())) return nullptr;
    return MakeOwn(0);
}

std::vector<Ref<Material>> Renderer::materials() {
    for (size_t slot = 0; slot < sharedMaterials.size(); ++slot) MakeOwn(slot);
    return sharedMaterials;
}

std::string Renderer::sortingLayerName() const {
    return SortingLayer::IDToName(sortingLayerID);
}

void Renderer::SetSortingLayerName(const std::string& name) {
    sortingLayerID = SortingLayer::NameToID(name);
}

void Renderer::CollectDraws(std::vector<DrawItem>& out) const {
    // Must come before the test for empty materials, because SpriteRenderer::mesh() adds its
    // default material on the way.
    const Mesh* drawn = mesh();
    if (!drawn || drawn->vertexCount() == 0 || sharedMaterials.empty()) return;
    const Matrix4x4& matrix = transform().localToWorldMatrix();
    const int submeshes = drawn->subMeshCount();
    const int count = std::max<int>(submeshes, sharedMaterials.size());
    // With 2 submeshes and 3 materials the items are (submesh 0, material 0), (1, 1) and (1, 2);
    // with 3 submeshes and 1 material only (0, 0).
    for (int i = 0; i < count; ++i) {
        const int material = std::min<int>(i, sharedMaterials.size() - 1);
        if (i >= int(sharedMaterials.size())) break;  // Submeshes without a material are not drawn.
        out.push_back({drawn, std::min(i, submeshes - 1), material, matrix});
    }
}

void Renderer::UpdateVisibility(bool seen) {
    if (seen == visible_) return;
    visible_ = seen;
    // Holds the object while handlers run, in case one of them destroys it. visible_ is already
    // updated, so handlers read the new state.
    const Ref<SceneObject> owner(&sceneObject());
    owner->Raise(seen ? &SceneComponent::OnBecameVisible : &SceneComponent::OnBecameInvisible);
}

Mesh* MeshFilter::mesh() {
    if (Alive(sharedMesh_.get()) && sharedMesh_.get() != own_) {
        auto copy = New<Mesh>(*sharedMesh_);
        copy->SetName(sharedMesh_->name() + " Instance");
        // The copy must not carry the source's GPU handles, or both meshes would refer to the same
        // buffers.
        copy->gpuVertices = copy->gpuIndices = copy->gpuLayout = {};
        sharedMesh_ = copy;
        own_ = copy;
    }
    return sharedMesh_;
}

const Mesh* MeshRenderer::mesh() const {
    // The owner is compared too, so a cached filter that sits on another object is not used.
    if (!Alive(filter_) || &filter_->sceneObject() != &sceneObject())
        filter_ = sceneObject().GetComponent<MeshFilter>();
    const Mesh* shared = filter_ ? filter_->sharedMesh() : nullptr;
    return Alive(shared) ? shared : nullptr;
}

Bounds MeshRenderer::localBounds() const {
    const Mesh* drawn = mesh();
    return drawn ? drawn->bounds() : Bounds{};
}

Bounds SkinnedMeshRenderer::localBounds() const {
    return Alive(sharedMesh.get()) ? sharedMesh->bounds() : Bounds{};
}

SpriteRenderer::SpriteRenderer() = default;

void SpriteRenderer::SetSprite(Sprite* sprite) {
    sprite_ = sprite;
}

Bounds SpriteRenderer::localBounds() const {
    return Alive(sprite_.get()) ? sprite_->bounds() : Bounds{};
}

const Mesh* SpriteRenderer::mesh() const {
    if (!Alive(sprite_.get())) return nullptr;
    // Without a material of its own it draws with the default sprite shader and the sprite's texture.
    if (sharedMaterials.empty()) {
        ownMaterial_ = Material::WithShader(Shader::Find("Sprites/Default"));
        const_cast<SpriteRenderer*>(this)->sharedMaterials.push_back(ownMaterial_);
    }
    // Set on each call so that a new sprite brings its texture along; a material assigned from
    // outside is left alone.
    if (ownMaterial_ && sharedMaterial() == ownMaterial_) ownMaterial_->SetMainTexture(sprite_->texture);
    // The quad is remade whenever what shapes it changes.
    const Sprite& s = *sprite_;
    // The factors keep equal values in two fields from cancelling out under XOR.
    const size_t key = std::hash<float>()(s.rect.x) ^ std::hash<float>()(s.rect.y) * 3 ^
                       std::hash<float>()(s.rect.width) * 5 ^ std::hash<float>()(s.rect.height) * 7 ^
                       std::hash<float>()(s.pivot.x) * 11 ^ std::hash<float>()(s.pivot.y) * 13 ^
                       std::hash<float>()(s.pixelsPerUnit) * 17 ^ std::hash<float>()(color.r) * 19 ^
                       std::hash<float>()(color.g) * 23 ^ std::hash<float>()(color.b) * 29 ^
                       std::hash<float>()(color.a) * 31 ^ (flipX ? 37 : 0) ^ (flipY ? 41 : 0) ^
                       reinterpret_cast<uintptr_t>(&s) * 43;
    if (quad_ && quadKey_ == unsigned(key)) return quad_;
    quadKey_ = unsigned(key);
    if (!quad_) quad_ = New<Mesh>();
    const Bounds box = s.bounds();
    Vector3 low = box.min(), high = box.max();
    // Only positions swap, not texture coordinates, so the image is mirrored within the same box:
    // with x from -1 to 3, the left edge of the image lands at 3.
    if (flipX) std::swap(low.x, high.x);
    if (flipY) std::swap(low.y, high.y);
    const Rect uv = s.uvRect();
    quad_->SetVertices({{low.x, low.y, 0}, {high.x, low.y, 0}, {high.x, high.y, 0}, {low.x, high.y, 0}});
    quad_->SetUV({{uv.x, uv.y},
                  {uv.x + uv.width, uv.y},
                  {uv.x + uv.width, uv.y + uv.height},
                  {uv.x, uv.y + uv.height}});
    quad_->SetColors(std::vector<Color>(4, color));
    quad_->SetNormals(std::vector<Vector3>(4, -kForward));
    // Flipping one axis turns the winding; sprites are drawn without culling anyway.
    quad_->SetTriangles({0, 2, 1, 0, 3, 2});
    return quad_;
}

}  // namespace corvane
