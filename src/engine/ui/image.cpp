/*
 * Draws sprites and textures as quads, and clips and filters hits by rectangle. Setters store a
 * value and mark the mesh dirty; `OnPopulateMesh` later reads the rectangle, sprite and colour
 * afresh and adds one quad, or up to nine for a sliced sprite. `RectMask2D` makes no quads: it
 * answers hit tests for the graphics below it and works out a clip rectangle in a canvas's space.
 */
#include "engine/ui/image.h"

#include "engine/scene/scene_object.h"

#include "engine/graphics/material.h"
#include "engine/graphics/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform_utility.h"

namespace corvane {
namespace {

// Fits the largest rectangle of the sprite's shape into `area` and centres it. A 200 by 100 sprite
// in a 100 by 100 area has aspect 2, so it becomes 100 by 50, moved up by 25. Without a positive
// size on both sides there is no ratio to keep, and `area` comes back as it is.
Rect PreserveAspect(Rect area, Vector2 size) {
    if (size.x <= 0 || size.y <= 0 || area.width <= 0 || area.height <= 0) return area;
    const float aspect = size.x / size.y;
    if (aspect > area.width / area.height) {
        const float height = area.width / aspect;
        return {area.x, area.y + (area.height - height) * 0.5f, area.width, height};
    }
    const float width = area.height * aspect;
    return {area.x + (area.width - width) * 0.5f, area.y, width, area.height};
}

}  // namespace

void Image::SetSprite(Sprite* sprite) {
    sprite_ = sprite;
    SetVerticesDirty();
}

// Falls back to the plain sprite when the override is unset or has been destroyed.
Sprite* Image::overrideSprite() const {
    return Alive(overrideSprite_) ? overrideSprite_.get() : sprite_.get();
}

void Image::SetOverrideSprite(Sprite* sprite) {
    overrideSprite_ = sprite;
    SetVerticesDirty();
}

void Image::SetType(Type type) {
    type_ = type;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool preserve) {
    preserveAspect_ = preserve;
    SetVerticesDirty();
}

// A sprite of 200 pixels per unit on a canvas with a reference of 100 gives 2, so its pixels are
// drawn at half size. Without a usable sprite the factor is 1, which leaves sizes unscaled.
float Image::pixelsPerUnit() const {
    const Sprite* shown = overrideSprite();
    const Canvas* own = canvas();
    const float reference = own ? own->referencePixelsPerUnit : 100;
    return Alive(shown) && shown->pixelsPerUnit > 0 ? shown->pixelsPerUnit / reference : 1;
}

Texture* Image::mainTexture() const {
    const Sprite* shown = overrideSprite();
    if (Alive(shown) && Alive(shown->texture)) return shown->texture;
    return Alive(material()) ? material()->mainTexture() : nullptr;
}

void Image::SetNativeSize() {
    const Sprite* shown = overrideSprite();
    if (!Alive(shown)) return;
    RectTransform& rect = rectTransform();
    // With both anchors at one point, the size delta is the rectangle's whole size and no longer
    // an addition to the parent's.
    rect.SetAnchorMax(rect.anchorMin());
    rect.SetSizeDelta(shown->rect.size() / pixelsPerUnit());
    SetVerticesDirty();
}

void Image::OnPopulateMesh(std::vector<UIVertex>& quads) {
    const Sprite* shown = overrideSprite();
    const Rect area = rectTransform().rect();
    if (!Alive(shown)) return AddQuad(quads, area, {0, 0, 1, 1}, color());
    const Rect uv = shown->uvRect();
    const Vector4 border = shown->border;
    const bool sliced = type_ == Type::Sliced && border != Vector4(0);
    if (!sliced)
        return AddQuad(quads, preserveAspect_ ? PreserveAspect(area, shown->rect.size()) : area, uv, color());

    // Nine slices: the corners keep their size, the edges stretch one way and the middle both.
    const float scale = 1 / pixelsPerUnit();
    Vector2 low(border.x * scale, border.y * scale), high(border.z * scale, border.w * scale);
    // Shrinks borders that do not fit, each axis by itself: borders of 20 and 20 in a width of 30
    // give 0.75, so 15 each and no middle. The small lower bound avoids dividing by zero when an
    // axis has no border.
    const Vector2 fit = glm::min(Vector2(1), area.size() / glm::max(low + high, Vector2(1e-5f)));
    low *= fit;
    high *= fit;
    const Vector2 texel(1.0f / std::max(shown->texture ? shown->texture->width() : 1, 1),
                        1.0f / std::max(shown->texture ? shown->texture->height() : 1, 1));
    const float xs[] = {area.x, area.x + low.x, area.x + area.width - high.x, area.x + area.width};
    const float ys[] = {area.y, area.y + low.y, area.y + area.height - high.y, area.y + area.height};
    // The UV cuts use the border's full pixels, not the shrunken sizes, so a squeezed corner still
    // shows its whole picture.
    const float us[] = {uv.x, uv.x + border.x * texel.x, uv.x + uv.width - border.z * texel.x,
                        uv.x + uv.width};
    const float vs[] = {uv.y, uv.y + border.y * texel.y, uv.y + uv.height - border.w * texel.y,
                        uv.y + uv.height};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect piece{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            // Happens for a side without a border, or when the borders leave no room for the
            // middle.
            if (piece.width <= 0 || piece.height <= 0) continue;
            AddQuad(quads, piece, {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]},
                    color());
        }
    }
}

// The quads do not depend on the texture, but the rebuild moves the version on, so cached drawings
// notice the change.
void RawImage::SetTexture(Texture* texture) {
    texture_ = texture;
    SetVerticesDirty();
}

void RawImage::SetUvRect(Rect rect) {
    uvRect_ = rect;
    SetVerticesDirty();
}

Texture* RawImage::mainTexture() const {
    if (Alive(texture_)) return texture_;
    return Alive(material()) ? material()->mainTexture() : nullptr;
}

void RawImage::SetNativeSize() {
    const Texture* shown = mainTexture();
    if (!shown) return;
    RectTransform& rect = rectTransform();
    rect.SetAnchorMax(rect.anchorMin());
    // Counts only the part shown: a 256 by 128 texture with a UV width of 0.5 and height of 1
    // gives 128 by 128.
    rect.SetSizeDelta({shown->width() * uvRect_.width, shown->height() * uvRect_.height});
}

void RawImage::OnPopulateMesh(std::vector<UIVertex>& quads) {
    AddQuad(quads, rectTransform().rect(), uvRect_, color());
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) {
    const RectTransform* rect = transform().AsRect();
    return !rect || RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera);
}

Rect RectMask2D::ClipRectIn(const Transform& canvas) const {
    const RectTransform* rect = transform().AsRect();
    if (!rect) return {-kInfinity, -kInfinity, kInfinity, kInfinity};
    const Rect own = rect->rect();
    // Starts inside out, so the first corner sets both ends. All four corners are needed because
    // the mask may be turned against the canvas: a square of 100 turned by 45 degrees gives a box
    // about 141 wide.
    Vector2 low(kInfinity), high(-kInfinity);
    for (const Vector2 corner :
         {own.min(), own.max(), Vector2(own.x, own.y + own.height), Vector2(own.x + own.width, own.y)}) {
        const Vector3 there = canvas.InverseTransformPoint(rect->TransformPoint({corner, 0}));
        low = glm::min(low, Vector2(there));
        high = glm::max(high, Vector2(there));
    }
    Rect clip{low.x, low.y, high.x - low.x, high.y - low.y};
    // Only the nearest active mask above is asked, since its own call already includes those above
    // it. The climb stops short of the canvas's own object.
    for (const Transform* up = transform().parent(); up && up != &canvas; up = up->parent()) {
        const auto* outer = up->sceneObject().GetComponent<RectMask2D>();
        if (!outer || !outer->isActiveAndEnabled()) continue;
        const Rect cut = outer->ClipRectIn(canvas);
        // Keeping `max` at or above `min` turns masks that do not overlap into an empty rectangle
        // instead of a negative one: 0 to 10 cut by 20 to 30 gives width 0 at 20.
        const Vector2 min = glm::max(clip.min(), cut.min()),
                      max = glm::max(glm::min(clip.max(), cut.max()), min);
        clip = {min.x, min.y, max.x - min.x, max.y - min.y};
        break;
    }
    return clip;
}

}  // namespace corvane
