#include "engine/graphics/sprite.h"

namespace corvane {

Rect Sprite::uvRect() const {
    if (!Alive(texture.get())) return {0, 0, 1, 1};
    const float w = texture->width(), h = texture->height();
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

Bounds Sprite::bounds() const {
    const float unit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    const Vector3 size(rect.width / unit, rect.height / unit, 0);
    const Vector3 low(-pivot.x * size.x, -pivot.y * size.y, 0);
    return Bounds::FromMinMax(low, low + size);
}

}  // namespace corvane
