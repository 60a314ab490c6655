/*
 * Checks and builds sprites, and derives their UV rectangle and local bounds from the pixel rect,
 * pivot and scale. Both results are computed on each call from public fields, so they follow later
 * changes to the sprite, which are not checked again as Create does.
 */
#include "engine/graphics/sprite.h"

#include <fmt/format.h>

#include "base/error.h"

namespace corvane {

Ref<Sprite> Sprite::Create(Ref<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                           Vector4 border) {
    const bool finite = std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
                        std::isfinite(rect.height);
    // Without a live texture only the signs and finiteness are checked. The sums are made in
    // double because float would round a small overhang away: 4096 + 0.0001 is 4096 in float and
    // would pass for a texture 4096 wide.
    const bool inside = finite && rect.x >= 0 && rect.y >= 0 && rect.width >= 0 && rect.height >= 0 &&
                        (!Alive(texture.get()) || (double(rect.x) + rect.width <= texture->width() &&
                                                   double(rect.y) + rect.height <= texture->height()));
    if (!inside) {
        const std::string of = Alive(texture.get())
                                   ? fmt::format(" of {} x {} texels", texture->width(), texture->height())
                                   : "";
        throw Error(fmt::format("Sprite.Create: the rect ({}, {}, {}, {}) lies outside its texture{}", rect.x,
                                rect.y, rect.width, rect.height, of));
    }
    return New<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, border);
}

Rect Sprite::uvRect() const {
    // Without a texture there is no size to divide by, so the UVs cover the full square.
    if (!Alive(texture.get())) return {0, 0, 1, 1};
    const float w = texture->width(), h = texture->height();
    // A rect (16, 8, 32, 16) in a 128 x 64 texture gives (0.125, 0.125, 0.25, 0.25).
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

Bounds Sprite::bounds() const {
    // Zero, negative and NaN scales fall back to 100, which keeps the divisions below finite.
    const float unit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    const Vector3 size(rect.width / unit, rect.height / unit, 0);
    // The pivot lands on the local origin. A 200 x 100 rect at 100 pixels per unit with pivot
    // (0.5, 0) spans (-1, 0) to (1, 1).
    const Vector3 low(-pivot.x * size.x, -pivot.y * size.y, 0);
    return Bounds::FromMinMax(low, low + size);
}

}  // namespace corvane
