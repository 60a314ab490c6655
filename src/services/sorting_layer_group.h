#pragma once

#include "engine/scene/scene_component.h"

namespace corvane {

/// Puts every canvas and renderer of its subtree on one sorting layer, so that what a panel draws stays with
/// the panel. It takes the layer of its root's canvas when it starts.
class SortingLayerGroup : public SceneComponent {
public:
    /// The layer of the canvas on the hierarchy's root, when it has one, for the whole subtree.
    void RefreshSortingLayer();
    void SetSortingLayerID(int sortingLayerID);
    void SetSortingLayerName(const std::string& sortingLayerName);

    /// Every canvas and renderer of the object and its descendants, inactive ones included, takes the layer.
    static void ApplySortingLayer(SceneObject& object, int sortingLayerID);

    void Start() override { RefreshSortingLayer(); }
};

}  // namespace corvane
