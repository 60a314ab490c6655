/*
 * Makes the quads of something drawn on a canvas and decides whether a point hits it. A change
 * that alters vertices only marks the mesh dirty; `mesh` remakes it at the next use through
 * `OnPopulateMesh`, which subclasses override. `version_` rises with each rebuild and with changes
 * of tint or material, so whoever caches the drawing has one number to compare.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/scene_object.h"

#include "engine/graphics/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/rect_transform_utility.h"

namespace corvane {

RectTransform& Graphic::rectTransform() const {
    RectTransform* rect = transform().AsRect();
    if (!rect) throw Error(sceneObject().name() + " has a graphic but no rect transform");
    return *rect;
}

Canvas* Graphic::canvas() const {
    for (const Transform* at = &transform(); at; at = at->parent()) {
        Canvas* found = at->sceneObject().GetComponent<Canvas>();
        if (found && found->enabled()) return found;
    }
    return nullptr;
}

void Graphic::Awake() {
    sceneObject().GetOrAddComponent<CanvasRenderer>();
}

void Graphic::SetColor(Color color) {
    if (std::exchange(color_, color) != color) SetVerticesDirty();
}

// Unlike the colour, the tint is not written into the vertices, so the mesh stays and only the
// version moves.
void Graphic::SetTint(Color tint) {
    if (std::exchange(tint_, tint) != tint) ++version_;
}

void Graphic::SetMaterial(Material* material) {
    material_ = material;
    ++version_;
}

const std::vector<UIVertex>& Graphic::mesh() {
    // Comes before the test, so that it can still mark the mesh dirty for this use.
    OnMeshUsed();
    if (meshDirty_) {
        // Cleared before filling, so a change reported meanwhile causes another rebuild at the
        // next use.
        meshDirty_ = false;
        mesh_.clear();
        OnPopulateMesh(mesh_);
        ++version_;
    }
    return mesh_;
}

bool Graphic::Raycast(Vector2 screenPoint, Camera* eventCamera) {
    if (!isActiveAndEnabled() || !transform().AsRect()) return false;
    if (!RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera))
        return false;
    // The filters up to the canvas that sorts this graphic; a canvas that overrides its sorting ends the
    // climb.
    for (Transform* at = &transform(); at; at = at->parent()) {
        const std::vector<Ref<SceneComponent>> components = at->sceneObject().components();
        bool atCanvas = false;
        for (const auto& component : components) {
            if (const auto* canvas = dynamic_cast<Canvas*>(component.get())) {
                atCanvas =
                    atCanvas || (canvas->enabled() && (canvas->overrideSorting || canvas->isRootCanvas()));
            }
            auto* filter = dynamic_cast<ICanvasRaycastFilter*>(component.get());
            if (filter && component->isActiveAndEnabled() &&
                !filter->IsRaycastLocationValid(screenPoint, eventCamera))
                return false;
        }
        // Tested after the whole list, so filters on the canvas's own object count wherever they
        // stand in it.
        if (atCanvas) break;
    }
    return true;
}

void Graphic::OnPopulateMesh(std::vector<UIVertex>& quads) {
    AddQuad(quads, rectTransform().rect(), {0, 0, 1, 1}, color_);
}

void Graphic::AddQuad(std::vector<UIVertex>& quads, Rect position, Rect uv, Color color) {
    const Vector2 min = position.min(), max = position.max();
    const Vector2 uvMin = uv.min(), uvMax = uv.max();
    // The corners run lower left, upper left, upper right, lower right: a 10 by 20 rectangle at
    // the origin gives (0,0), (0,20), (10,20), (10,0).
    quads.push_back({{min.x, min.y, 0}, color, {uvMin.x, uvMin.y}});
    quads.push_back({{min.x, max.y, 0}, color, {uvMin.x, uvMax.y}});
    quads.push_back({{max.x, max.y, 0}, color, {uvMax.x, uvMax.y}});
    quads.push_back({{max.x, min.y, 0}, color, {uvMax.x, uvMin.y}});
}

}  // namespace corvane
