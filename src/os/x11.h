#pragma once

// Xlib for this folder's own sources; nothing outside os/ sees it.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>
#include <string>

namespace corvane::os::x11 {

/// A connection of its own, on which errors are recorded instead of ending the process. Null without a
/// display. One thread at a time may use it.
Display* OpenDisplay();
void CloseDisplay(Display* display);

/// The main thread's connection, opened on first use; null without a display.
Display* MainDisplay();

/// Sends what is queued and gives the error code of the first request since the last call that failed,
/// or 0. Errors are counted per thread.
int TakeError(Display* display);

Atom Intern(Display* display, const char* name);

/// A property of 32-bit items, or nothing when the window has none of that type.
std::optional<long> CardinalProperty(Display* display, Window window, Atom property, Atom type);
bool HasProperty(Display* display, Window window, Atom property);

/// The type of the client messages that carry window messages between processes.
constexpr const char* kWindowMessageAtom = "CORVANE_WINDOW_MESSAGE";

}  // namespace corvane::os::x11
