#pragma once

namespace corvane {

/// Smooth 2D gradient noise, from about 0 to 1, with the value 0.5 at whole coordinates. The same
/// coordinates always give the same value.
float PerlinNoise(float x, float y);

}  // namespace corvane
