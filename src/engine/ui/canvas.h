#pragma once

#include <vector>

#include "engine/scene/rect_transform.h"

namespace corvane {

class Camera;
class Graphic;

/// Where a canvas is drawn: over everything at the screen's size, on a plane before a camera at the
/// screen's size, or as an object in the world.
enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

/// The root of a piece of interface, or a nested part of one that sorts on its own. A root canvas outside
/// the world follows the screen's size, divided by its scale factor.
class Canvas : public SceneComponent {
public:
    /// The enabled canvases, in the order in which they were enabled.
    static const std::vector<Canvas*>& all();

    RectTransform& rectTransform() const;
    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    Canvas& rootCanvas();
    /// The nearest enabled canvas above this one.
    Canvas* parentCanvas() const;
    /// The canvas that decides this one's sorting: itself when it is a root or overrides.
    const Canvas& sortingCanvas() const;

    /// Its own settings; a nested canvas that does not override sorts by its parent's.
    int sortingLayerID() const { return sortingLayerID_; }
    void SetSortingLayerID(int id) { sortingLayerID_ = id; }
    std::string sortingLayerName() const;
    void SetSortingLayerName(const std::string& name);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    RenderMode renderMode() const { return rootOf().renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    float scaleFactor() const { return rootOf().scaleFactor_; }
    void SetScaleFactor(float factor);

    /// The camera that events on it are seen through; null for one drawn over the screen.
    Camera* eventCamera() const;

    /// Brings a root's rectangle in step with the screen and its camera.
    void UpdateLayout();
    /// Its graphics in drawing order, nested canvases that sort on their own left out. Each learns its depth.
    std::vector<Graphic*> CollectGraphics() const;

    Ref<Camera> worldCamera;
    float planeDistance = 100;
    bool overrideSorting = false;
    bool pixelPerfect = false;
    float referencePixelsPerUnit = 100;

    void OnEnable() override;
    void OnDisable() override;

private:
    const Canvas& rootOf() const;

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1;
};

/// Sets its canvas's scale factor from the screen's size.
class CanvasScaler : public SceneComponent {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    /// The factor for a screen of that size.
    float ScaleFor(Vector2 screen) const;

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;
};

}  // namespace corvane
