#pragma once

#include "engine/graphics/texture.h"

namespace corvane {

/// A rectangle of a texture, drawn as a quad of `rect` / `pixelsPerUnit` world units around its pivot.
class Sprite : public EngineObject {
public:
    Sprite() = default;
    /// `pivot` is relative to `rect`, from (0, 0) at its lower left to (1, 1).
    Sprite(Ref<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit = 100, Vector4 border = {})
        : texture(std::move(texture)),
          rect(rect),
          pivot(pivot),
          pixelsPerUnit(pixelsPerUnit),
          border(border) {}

    /// Refuses a `rect` that is not finite or not wholly inside `texture`.
    static Ref<Sprite> Create(Ref<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                              Vector4 border);

    /// In pixels, from the lower left of its texture.
    Rect textureRect() const { return rect; }
    /// The UV rectangle of `rect`.
    Rect uvRect() const;
    /// Local size and place, in world units.
    Bounds bounds() const;

    Ref<Texture2D> texture;
    Rect rect;
    /// Relative to `rect`: (0, 0) is its lower left, (1, 1) its upper right.
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    /// Left, bottom, right, top, in pixels: the part that nine-slicing keeps unstretched.
    Vector4 border{};
};

}  // namespace corvane
