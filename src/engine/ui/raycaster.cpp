/*
 * Keeps the list of enabled raycasters and finds the graphics of a canvas under a pointer.
 * `Raycast` brings the layout up to date, tests each graphic and appends a result for every hit,
 * not just the topmost, leaving earlier results in place. Without an active canvas on the same
 * object it adds nothing.
 */
#include "engine/ui/raycaster.h"

#include "engine/scene/scene_object.h"

#include <climits>

#include "base/global.h"
#include "engine/graphics/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform_utility.h"

namespace corvane {
namespace {

struct Raycasters {
    // Plain pointers that own nothing, in the order of enabling; `OnDisable` must run before a
    // raycaster goes away.
    std::vector<BaseRaycaster*> enabled;
};

}  // namespace

const std::vector<BaseRaycaster*>& BaseRaycaster::all() {
    return Global<Raycasters>().enabled;
}

void BaseRaycaster::OnEnable() {
    Global<Raycasters>().enabled.push_back(this);
}

void BaseRaycaster::OnDisable() {
    std::erase(Global<Raycasters>().enabled, this);
}

Canvas* GraphicRaycaster::canvas() const {
    Canvas* canvas = sceneObject().GetComponent<Canvas>();
    return canvas && canvas->isActiveAndEnabled() ? canvas : nullptr;
}

Camera* GraphicRaycaster::eventCamera() const {
    const Canvas* own = canvas();
    return own ? own->eventCamera() : nullptr;
}

// Canvases in other render modes give the lowest int, as does a missing canvas.
int GraphicRaycaster::sortOrderPriority() const {
    const Canvas* own = canvas();
    return own && own->renderMode() == RenderMode::ScreenSpaceOverlay ? own->sortingCanvas().sortingOrder()
                                                                      : INT_MIN;
}

int GraphicRaycaster::renderOrderPriority() const {
    const Canvas* own = canvas();
    return own && own->renderMode() == RenderMode::ScreenSpaceOverlay ? 1 : INT_MIN;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* own = canvas();
    if (!own) return;
    // Comes before the graphics are gathered and tested, since the hit tests read the rectangles
    // that layout sets.
    own->rootCanvas().UpdateLayout();
    Camera* camera = own->eventCamera();
    for (Graphic* graphic : own->CollectGraphics()) {
        // `rectTransform` below throws for a graphic without a rect transform, so such graphics
        // are passed over here.
        if (!graphic->raycastTarget || !graphic->transform().AsRect()) continue;
        if (!graphic->Raycast(eventData.position, camera)) continue;
        const Transform& place = graphic->transform();
        // Without a camera, the eye sits one unit in front of the screen plane, at the pointer.
        Vector3 eye{eventData.position, -1};
        if (camera) eye = camera->transform().position();
        if (ignoreReversedGraphics) {
            const Vector3 facing = camera ? camera->transform().rotation() * kForward : kForward;
            // A graphic turned half round gives -1 and is skipped, and so is one seen exactly
            // edge-on, which gives 0.
            if (glm::dot(facing, place.rotation() * kForward) <= 0) continue;
        }
        const auto world = RectTransformUtility::ScreenPointToWorldPointInRectangle(
            graphic->rectTransform(), eventData.position, camera);
        const float distance = world ? glm::length(*world - eye) : 0;
        // The rectangle's plane can be met behind the camera as well; such a point is no hit.
        if (camera && world && glm::dot(*world - eye, camera->transform().forward()) < 0) continue;
        results.push_back({.gameObject = &graphic->sceneObject(),
                           .module = this,
                           .distance = distance,
                           .depth = graphic->depth(),
                           .sortingLayer = own->sortingCanvas().sortingLayerID(),
                           .sortingOrder = own->sortingCanvas().sortingOrder(),
                           .worldPosition = world.value_or(Vector3()),
                           .screenPosition = eventData.position});
    }
}

}  // namespace corvane
