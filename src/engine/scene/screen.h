#pragma once

#include "base/signal.h"

namespace corvane {

enum class ScreenOrientation { Portrait = 1, Landscape = 3 };

/// The size of the game's picture, in pixels. The window, if there is one, keeps in step with it.
class Screen {
public:
    static constexpr int kMaxSize = 16384;

    static int width();
    static int height();
    static bool fullScreen();
    static ScreenOrientation orientation();

    /// Each side must be from 1 to `kMaxSize`.
    static void SetResolution(int width, int height, bool fullScreen);
    static Signal<>& changed();
};

}  // namespace corvane
