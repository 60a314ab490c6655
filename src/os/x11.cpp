#include "os/x11.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace corvane::os::x11 {
namespace {

std::mutex displaysMutex;
std::vector<Display*> ourDisplays;
thread_local int pendingError = 0;

bool IsOurs(Display* display) {
    const std::lock_guard lock(displaysMutex);
    return std::ranges::find(ourDisplays, display) != ourDisplays.end();
}

// Xlib's own handler ends the process. An error is one failed request, such as one on a window that the
// launcher took with it when it ended, and the game goes on from it, also on the window code's connection.
int RecordError(Display* display, XErrorEvent* event) {
    if (IsOurs(display) && !pendingError) pendingError = event->error_code;
    return 0;
}

}  // namespace

Display* OpenDisplay() {
    // The window code of the game talks to the same server from its own thread.
    static const bool threaded = XInitThreads();
    (void)threaded;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    const std::lock_guard lock(displaysMutex);
    ourDisplays.push_back(display);
    XSetErrorHandler(RecordError);
    return display;
}

void CloseDisplay(Display* display) {
    {
        const std::lock_guard lock(displaysMutex);
        std::erase(ourDisplays, display);
    }
    XCloseDisplay(display);
}

Display* MainDisplay() {
    static Display* display = nullptr;
    if (!display) display = OpenDisplay();
    return display;
}

int TakeError(Display* display) {
    XSync(display, False);
    return std::exchange(pendingError, 0);
}

Atom Intern(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

std::optional<long> CardinalProperty(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &format,
                                          &count, &after, &data);
    std::optional<long> value;
    if (status == Success && actualType == type && format == 32 && count == 1) {
        value = *reinterpret_cast<long*>(data);
    }
    if (data) XFree(data);
    return value;
}

bool HasProperty(Display* display, Window window, Atom property) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType,
                                          &actualType, &format, &count, &after, &data);
    if (data) XFree(data);
    return status == Success && actualType != None;
}

}  // namespace corvane::os::x11
