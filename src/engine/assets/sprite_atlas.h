#pragma once

#include "engine/assets/assets.h"

namespace corvane {

/// An atlas file: a texture and the sprites cut from it, as JSON.
///
///     {"texture": "Assets/ui/atlas.png",
///      "sprites": [{"name": "coin", "rect": [0, 0, 32, 32], "pivot": [0.5, 0.5], "pixelsPerUnit": 100,
///                   "border": [0, 0, 0, 0]}]}
///
/// The texture comes first, then the sprites. A rectangle outside the texture is an error.
AssetList ReadSpriteAtlas(const AssetFile& file);

}  // namespace corvane
