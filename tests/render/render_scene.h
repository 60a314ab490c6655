#pragma once

#include <string>

#include "support/host_test.h"

namespace corvane {

class RenderTexture;

/// Saves a picture (null: the screen) as `NAME.png` in the folder that CORVANE_TEST_SHOTS names, for a
/// person to look at; without that variable it does nothing.
void SaveShot(const std::string& name, RenderTexture* texture = nullptr);

/// A game with a camera "eye" at (0, 0, -5) that clears to blue, and helpers for the render features'
/// tests. About 125 pixels make one unit at the origin.
///
///     quad(name, color, position, [shader], [layer])  a 2 x 2 quad facing the camera; gives its renderer
///     floor(name, color, size, [shader])              a size x size square at y 0, facing up
///     features(f, ...)                                the renderer data's features
///     override(parameter, value)                      sets a volume parameter and its override
///     volume(setting)                                 adds a setting to the scene's global volume
///     pixel(x, y, [target])                           a texel of the screen or of a render texture
///     rgb(color), brightness(color)                   its colour as a vector; the mean of its channels
class RenderSceneTest : public HostTest {
protected:
    void SetUp() override;
};

}  // namespace corvane
