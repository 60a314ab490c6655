/*
 * Keeps the list of enabled canvases, fits root canvases to the screen or a camera, and gathers
 * graphics in drawing order. Settings such as render mode and scale are resolved by climbing to
 * the root, so a nested canvas follows its root. UpdateLayout takes the scale from an enabled
 * CanvasScaler before it sizes the rectangle, since the size is the screen divided by that scale.
 */
#include "engine/ui/canvas.h"

#include "engine/scene/scene_object.h"

#include <algorithm>

#include "base/global.h"
#include "engine/graphics/camera.h"
#include "engine/scene/layers.h"
#include "engine/scene/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_renderer.h"

namespace corvane {
namespace {

struct Canvases {
    std::vector<Canvas*> enabled;
};

}  // namespace

// Parents are added before their children and siblings in order, so a graphic's depth is its index
// in the list. An inactive object or an overriding nested canvas cuts off its whole subtree; top
// exempts the starting canvas, which would otherwise skip itself.
void GatherGraphics(const Transform& at, std::vector<Graphic*>& graphics, bool top) {
    if (!at.sceneObject().activeInHierarchy()) return;
    if (!top) {
        const Canvas* nested = at.sceneObject().GetComponent<Canvas>();
        if (nested && nested->enabled() && nested->overrideSorting) return;
    }
    for (const auto& component : at.sceneObject().components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get());
            graphic && graphic->isActiveAndEnabled()) {
            graphic->depth_ = static_cast<int>(graphics.size());
            graphics.push_back(graphic);
        }
    }
    for (const auto& child : at.children()) GatherGraphics(*child, graphics, false);
}

const std::vector<Canvas*>& Canvas::all() {
    return Global<Canvases>().enabled;
}

void Canvas::OnEnable() {
    UiRenderer::Attach();
    Global<Canvases>().enabled.push_back(this);
    UpdateLayout();
}

void Canvas::OnDisable() {
    // The list holds bare pointers, so a canvas must leave it here or the list would keep pointing
    // at it.
    std::erase(Global<Canvases>().enabled, this);
}

RectTransform& Canvas::rectTransform() const {
    RectTransform* rect = transform().AsRect();
    if (!rect) throw Error(sceneObject().name() + " has a canvas but no rect transform");
    return *rect;
}

Canvas* Canvas::parentCanvas() const {
    for (const Transform* at = transform().parent(); at; at = at->parent()) {
        Canvas* found = at->sceneObject().GetComponent<Canvas>();
        if (found && found->enabled()) return found;
    }
    return nullptr;
}

Canvas& Canvas::rootCanvas() {
    Canvas* parent = parentCanvas();
    return parent ? parent->rootCanvas() : *this;
}

const Canvas& Canvas::rootOf() const {
    const Canvas* parent = parentCanvas();
    return parent ? parent->rootOf() : *this;
}

const Canvas& Canvas::sortingCanvas() const {
    const Canvas* parent = overrideSorting ? nullptr : parentCanvas();
    return parent ? parent->sortingCanvas() : *this;
}

std::string Canvas::sortingLayerName() const {
    return SortingLayer::IDToName(sortingLayerID());
}

void Canvas::SetSortingLayerName(const std::string& name) {
    sortingLayerID_ = SortingLayer::NameToID(name);
}

void Canvas::SetScaleFactor(float factor) {
    // Written as !(factor > 0) so that NaN is refused too. UpdateLayout divides by this value.
    if (!(factor > 0) || !std::isfinite(factor)) throw Error("a canvas's scale factor must be above 0");
    scaleFactor_ = factor;
}

Camera* Canvas::eventCamera() const {
    const Canvas& root = rootOf();
    if (root.renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Alive(root.worldCamera)) return root.worldCamera;
    // A camera-space canvas without a live camera gets null, matching UpdateLayout, which then
    // lays it out like an overlay.
    return root.renderMode_ == RenderMode::WorldSpace ? Camera::main() : nullptr;
}

void Canvas::UpdateLayout() {
    if (!isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    const Vector2 screen(Screen::width(), Screen::height());
    if (const auto* scaler = sceneObject().GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        scaleFactor_ = scaler->ScaleFor(screen);

    RectTransform& rect = rectTransform();
    const Vector2 size = screen / scaleFactor_;
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);

    Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    if (!Alive(camera)) {
        rect.SetRotation(kNoRotation);
        rect.SetLocalScale({scaleFactor_, scaleFactor_, 1});
        // The pivot is central, so half the screen is its place. For an 800 by 600 screen at
        // factor 2, the size is 400 by 300, scaled back to 800 by 600 around (400, 300).
        rect.SetPosition({screen * 0.5f, 0});
        return;
    }
    // On a plane before the camera, at the distance where it just fills the view.
    const float distance = planeDistance;
    const float height = camera->orthographic
                             ? 2 * camera->orthographicSize
                             : 2 * distance * std::tan(camera->fieldOfView * 0.5f * kDegreesToRadians);
    // An orthographicSize of 5 gives a height of 10; with size.y at 1000 the scale is 0.01.
    const float scale = height / size.y;
    const Transform& eye = camera->transform();
    rect.SetRotation(eye.rotation());
    rect.SetPosition(eye.position() + eye.forward() * distance);
    rect.SetLocalScale({scale, scale, scale});
}

std::vector<Graphic*> Canvas::CollectGraphics() const {
    std::vector<Graphic*> graphics;
    GatherGraphics(transform(), graphics, true);
    return graphics;
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
        case ScaleMode::ConstantPhysicalSize: return scaleFactor > 0 ? scaleFactor : 1;
        case ScaleMode::ScaleWithScreenSize: break;
    }
    // At least 1 on each axis, so the division never meets zero.
    const Vector2 reference = glm::max(referenceResolution, Vector2(1));
    const Vector2 ratio = screen / reference;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(ratio.x, ratio.y);
        case ScreenMatchMode::Shrink: return std::max(ratio.x, ratio.y);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    const float match = Clamp01(matchWidthOrHeight);
    // Blending logarithms weighs doubling and halving equally. Ratios 4 and 1 at match 0.5 give
    // exponents 2 and 0, mixed to 1, hence a factor of 2, where a plain average would give 2.5.
    return std::exp2(glm::mix(std::log2(ratio.x), std::log2(ratio.y), match));
}

}  // namespace corvane
