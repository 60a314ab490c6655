#pragma once

#include <vector>

#include "engine/scene/rect_transform.h"

namespace corvane {

class Camera;
class Canvas;
class Material;
class Texture;

/// Decides, beside a graphic's rectangle, whether a point hits it. Components on the graphic's object and on
/// its parents up to the canvas are asked; any one can refuse.
class ICanvasRaycastFilter {
public:
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) = 0;

protected:
    ~ICanvasRaycastFilter() = default;
};

struct UIVertex {
    Vector3 position{};  ///< In the graphic's own space.
    Color color = kWhite;
    Vector2 uv{};
};

/// Something a canvas draws: quads in its rectangle, four vertices each, in the order of drawing.
class Graphic : public SceneComponent {
public:
    RectTransform& rectTransform() const;
    /// The nearest enabled canvas above, or null.
    Canvas* canvas() const;
    /// Its place in its canvas's drawing order, as of the canvas's last walk.
    int depth() const { return depth_; }

    Color color() const { return color_; }
    void SetColor(Color color);
    /// A further tint for showing a state, as controls do; it multiplies `color` when drawn.
    Color tint() const { return tint_; }
    void SetTint(Color tint);
    Material* material() const { return material_; }
    void SetMaterial(Material* material);
    /// The texture its quads sample; null for plain colour.
    virtual Texture* mainTexture() const { return nullptr; }

    /// The mesh is made again before it is next used.
    virtual void SetVerticesDirty() { meshDirty_ = true; }
    void SetAllDirty() { SetVerticesDirty(); }
    virtual void SetNativeSize() {}
    /// Its quads, made again first when something changed.
    const std::vector<UIVertex>& mesh();
    /// Counts changes to the mesh or its look, for whoever caches what it drew.
    unsigned version() const { return version_; }

    /// Whether the point hits it: inside its rectangle and passed by every filter.
    virtual bool Raycast(Vector2 screenPoint, Camera* eventCamera);

    bool raycastTarget = true;

    void Awake() override;
    void OnEnable() override { SetAllDirty(); }
    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

protected:
    /// Fills `quads`, which starts empty. The default is its rectangle in its colour.
    virtual void OnPopulateMesh(std::vector<UIVertex>& quads);
    /// Runs before each use of the mesh, to notice changes that no setter reports.
    virtual void OnMeshUsed() {}
    static void AddQuad(std::vector<UIVertex>& quads, Rect position, Rect uv, Color color);

private:
    friend class Canvas;
    friend void GatherGraphics(const Transform&, std::vector<Graphic*>&, bool);

    std::vector<UIVertex> mesh_;
    bool meshDirty_ = true;
    unsigned version_ = 0;
    int depth_ = 0;
    Color color_ = kWhite;
    Color tint_ = kWhite;
    Ref<Material> material_;
};

}  // namespace corvane
