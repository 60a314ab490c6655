/*
 * Holds the size of the picture and the full-screen flag in one global state. SetResolution checks
 * the size before it changes anything and emits `changed` after all three values are stored, so
 * listeners read a consistent state.
 */
#include "engine/scene/screen.h"

#include <fmt/core.h>

#include "base/global.h"

namespace corvane {
namespace {

struct ScreenState {
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    Signal<> changed;
};

}  // namespace

int Screen::width() {
    return Global<ScreenState>().width;
}

int Screen::height() {
    return Global<ScreenState>().height;
}

bool Screen::fullScreen() {
    return Global<ScreenState>().fullScreen;
}

ScreenOrientation Screen::orientation() {
    // A square picture counts as landscape.
    return height() > width() ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        throw Error(fmt::format("{}x{} is not a size that the screen can have", width, height));
    }
    ScreenState& screen = Global<ScreenState>();
    // Without a difference there is no signal, so a listener may set the same values again without
    // starting a loop.
    if (screen.width == width && screen.height == height && screen.fullScreen == fullScreen) return;
    screen.width = width;
    screen.height = height;
    screen.fullScreen = fullScreen;
    screen.changed.Emit();
}

Signal<>& Screen::changed() {
    return Global<ScreenState>().changed;
}

}  // namespace corvane
