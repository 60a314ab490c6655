// Apart from the rest: the window system's headers define names such as None and Bool.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <cstdint>

namespace corvane {

/// The X11 window id of an SDL window; 0 on another window system.
uint64_t NativeWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return static_cast<uint64_t>(info.info.x11.window);
}

}  // namespace corvane
