/*
 * Writes one sorting layer ID straight into canvases and renderers, every route ending in the
 * static `ApplySortingLayer`. The component stores no layer, so descendants added later are not
 * covered until another call.
 */
#include "services/sorting_layer_group.h"

#include "engine/graphics/renderer.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

namespace corvane {

void SortingLayerGroup::RefreshSortingLayer() {
    // The root may be this very object; without a live canvas there, all layers stay as they are.
    const Canvas* root = transform().root().sceneObject().GetComponent<Canvas>();
    if (Alive(root)) SetSortingLayerID(root->sortingLayerID());
}

void SortingLayerGroup::SetSortingLayerID(int sortingLayerID) {
    ApplySortingLayer(sceneObject(), sortingLayerID);
}

void SortingLayerGroup::SetSortingLayerName(const std::string& sortingLayerName) {
    ApplySortingLayer(sceneObject(), SortingLayer::NameToID(sortingLayerName));
}

void SortingLayerGroup::ApplySortingLayer(SceneObject& object, int sortingLayerID) {
    // The object's own come first, then the whole subtree's, which include them again.
    if (auto* canvas = object.GetComponent<Canvas>()) canvas->SetSortingLayerID(sortingLayerID);
    // True takes in inactive objects, so a part hidden now already has the layer when it is shown.
    for (Canvas* canvas : object.GetComponentsInChildren<Canvas>(true))
        canvas->SetSortingLayerID(sortingLayerID);
    if (auto* renderer = object.GetComponent<Renderer>()) renderer->sortingLayerID = sortingLayerID;
    for (Renderer* renderer : object.GetComponentsInChildren<Renderer>(true))
        renderer->sortingLayerID = sortingLayerID;
}

}  // namespace corvane
