#pragma once

#include "engine/ui/graphic.h"

namespace corvane {

class Sprite;

/// Draws a sprite in its rectangle, stretched or nine-sliced along the sprite's border.
class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

    Sprite* sprite() const { return sprite_; }
    void SetSprite(Sprite* sprite);
    /// Drawn in place of `sprite` while set; buttons swap sprites through it.
    Sprite* overrideSprite() const;
    void SetOverrideSprite(Sprite* sprite);
    Type type() const { return type_; }
    void SetType(Type type);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve);

    /// Sprite pixels per unit of its canvas's space.
    float pixelsPerUnit() const;
    Texture* mainTexture() const override;
    /// Sizes the rectangle to the sprite's pixels.
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(std::vector<UIVertex>& quads) override;

private:
    Ref<Sprite> sprite_;
    Ref<Sprite> overrideSprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
};

/// Draws a texture, or its material's main texture, through a UV rectangle.
class RawImage : public Graphic {
public:
    Texture* texture() const { return texture_; }
    void SetTexture(Texture* texture);
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect rect);

    Texture* mainTexture() const override;
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(std::vector<UIVertex>& quads) override;

private:
    Ref<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

/// Limits what its descendants draw, and where they are hit, to its rectangle.
class RectMask2D : public SceneComponent, public ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override;
    /// Its rectangle in the space of `canvas`, cut by the masks above it.
    Rect ClipRectIn(const Transform& canvas) const;
};

}  // namespace corvane
