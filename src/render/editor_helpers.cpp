/*
 * Holds two sets of editing aids: a component that outlines renderers with gizmo boxes, and the
 * arithmetic of a vertex painting tool. OnDrawGizmosSelected collects root transforms, draws boxes
 * for the renderer types it recognises below them, and grows a low and a high corner from which
 * the enclosing cyan box comes. It changes the shared gizmo matrix as it goes and restores it at
 * the end. The painting functions keep no state and work from their arguments alone.
 */
#include "render/editor_helpers.h"

#include "engine/graphics/gizmos.h"
#include "engine/graphics/renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"

namespace corvane {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1}, kCyan{0, 1, 1, 1};

// Walks up the parents from `candidate`, and counts `root` as inside itself.
bool Inside(const Transform& candidate, const Transform& root) {
    for (const Transform* at = &candidate; at; at = at->parent()) {
        if (at == &root) return true;
    }
    return false;
}

void DrawBox(const Bounds& box, Color color) {
    Gizmos::SetColor(color);
    Gizmos::DrawWireCube(box.center, box.size());
}

}  // namespace

void DrawRendererBounds::OnDrawGizmosSelected() {
    transforms.clear();
    transforms.emplace_back(&transform());
    for (const auto& other : renderers) {
        // Transforms in this object's own hierarchy are left out, since the walk from its root
        // already reaches them and would draw their boxes twice.
        if (Alive(other.get()) && !Inside(*other, transform())) transforms.push_back(other);
    }
    const Matrix4x4 toLocal = transform().worldToLocalMatrix();
    const Matrix4x4 previousMatrix = Gizmos::matrix();
    // The corners start inverted, so the first box replaces both. If no box is added, low.x stays
    // above high.x and the enclosing box is skipped.
    Vector3 low(kInfinity), high(-kInfinity);
    // In local mode the world box is converted to this object's space and drawn under its matrix,
    // so it lines up with the object's axes. The corners grow in that same space, which is why the
    // enclosing box is drawn under the same matrix.
    const auto add = [&](const Bounds& world, Color color) {
        const Bounds box = local ? world.Transformed(toLocal) : world;
        Gizmos::SetMatrix(local ? transform().localToWorldMatrix() : Matrix4x4(1));
        DrawBox(box, color);
        low = glm::min(low, box.min());
        high = glm::max(high, box.max());
    };
    for (const auto& root : transforms) {
        for (Renderer* renderer : root->sceneObject().GetComponentsInChildren<Renderer>(true)) {
            if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer)) {
                if (local && Alive(skinned->rootBone.get())) {
                    // Its box in the root bone's space, scaled from the renderer's scale to the bone's.
                    const Transform& bone = *skinned->rootBone;
                    // With a renderer scale of 1 and a bone scale of 0.01 the ratio is 100: an
                    // extent of 1 becomes 100, and the bone's matrix brings it back to 1.
                    const Vector3 ratio = skinned->transform().lossyScale() / bone.lossyScale();
                    const Bounds own{skinned->localBounds().center * ratio,
                                     skinned->localBounds().extents * ratio};
                    Gizmos::SetMatrix(bone.localToWorldMatrix());
                    DrawBox(own, kWhite);
                    add(own.Transformed(bone.localToWorldMatrix()), kRed);
                } else {
                    add(renderer->bounds(), kRed);
                }
            } else if (dynamic_cast<MeshRenderer*>(renderer)) {
                add(renderer->bounds(), kGreen);
            } else if (dynamic_cast<SpriteRenderer*>(renderer)) {
                add(renderer->bounds(), kBlue);
            } else if (enableParticle && dynamic_cast<ParticleSystemRenderer*>(renderer)) {
                add(renderer->bounds(), kYellow);
            }
        }
    }
    if (low.x <= high.x) {
        const Bounds total = Bounds::FromMinMax(low, high);
        Gizmos::SetMatrix(local ? transform().localToWorldMatrix() : Matrix4x4(1));
        Gizmos::SetColor(kCyan);
        // Extents are half sizes, so a factor of 2 would fit exactly; 2.05 keeps the cyan box 2.5%
        // larger, clear of the boxes it encloses. A size of 4 is drawn as 4.1.
        Gizmos::DrawWireCube(total.center, total.extents * 2.05f);
    }
    Gizmos::SetMatrix(previousMatrix);
}

namespace VertexPainter {

Mesh* VertexPainterUtils::GetMesh(SceneObject* object) {
    if (!Alive(object)) return nullptr;
    const MeshFilter* filter = object->GetComponent<MeshFilter>();
    const SkinnedMeshRenderer* skinned = object->GetComponent<SkinnedMeshRenderer>();
    if (filter && !skinned) return filter->sharedMesh();
    if (skinned && !filter) return skinned->sharedMesh;
    return nullptr;
}

// Gives 1 at the centre and 0 from the radius outwards: distance 0.5 with radius 2 gives 0.75. The
// radius must be above 0.
float VertexPainterUtils::LinearFalloff(float distance, float brushRadius) {
    return Clamp01(1 - distance / brushRadius);
}

Color VertexPainterUtils::VTXColorLerp(Color colorA, Color colorB, float value) {
    if (value > 1) return colorB;
    if (value < 0) return colorA;
    return Color::FromVector(glm::mix(colorA.ToVector(), colorB.ToVector(), value));
}

// Changes one channel of its own copy of `colorA`: 0.2 with intensity 1 and value 0.25 becomes
// 0.4. A value below 0 changes nothing, and one above 1 gives the full intensity. `All` and
// `Smooth` name no single channel and return cyan.
Color VertexPainterUtils::VTXOneChannelLerp(Color colorA, float intensity, float value, PaintType channel) {
    float* target = nullptr;
    switch (channel) {
        case PaintType::R: target = &colorA.r; break;
        case PaintType::G: target = &colorA.g; break;
        case PaintType::B: target = &colorA.b; break;
        case PaintType::A: target = &colorA.a; break;
        default: return {0, 1, 1, 1};
    }
    if (value > 1) {
        *target = intensity;
    } else if (value >= 0) {
        *target = *target + (intensity - *target) * value;
    }
    return colorA;
}

// Replaces character for character, so the length stays the same but different names can become
// equal: "a:b" and "a?b" both give "a_b".
std::string VertexPainterUtils::SanitizeForFileName(const std::string& name) {
    std::string clean = name;
    for (char& c : clean) {
        if (std::string_view("/:*?<>|\"").find(c) != std::string_view::npos) c = '_';
    }
    return clean;
}

}  // namespace VertexPainter
}  // namespace corvane
