/*
 * Gives an X11 window the message handling of a Windows one. `SetGameWindow` stores a procedure
 * for the window and starts a watcher, a worker that turns X events into messages and relays them
 * to the main thread. There `DispatchWindowMessage` looks up the window's slot and runs the
 * procedure whose id it holds. The maps have no lock, so the functions that use them must not run
 * at the same time on different threads.
 */
#include "os/window_messages.h"

#include <atomic>
#include <map>
#include <memory>

#include "base/dispatcher.h"
#include "base/global.h"
#include "base/workers.h"
#include "os/wait.h"
#include "os/x11.h"

namespace corvane::os {
namespace {

// `slots` maps a window to an id in `procedures`. `SetGameWindow` drops the old slot before it
// adds one, so at most one window has a slot.
struct WindowState {
    std::map<intptr_t, std::shared_ptr<const WindowProcedure>> procedures;
    std::map<WindowHandle, intptr_t> slots;
    WindowHandle gameWindow = 0;
    // Shared with the watcher's thread. A new watcher gets a new flag, so retiring the old one
    // leaves its successor running.
    std::shared_ptr<std::atomic<bool>> watcherRetired;
    Signal<> gameWindowChanged;
};

WindowState& State() {
    return Global<WindowState>();
}

struct Message {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

/// The window messages that an X event stands for. `iconic` carries what WM_STATE said last.
std::optional<Message> Translate(Display* display, const XEvent& event, bool& iconic) {
    // With format 32, Xlib hands the data over as longs, which can carry a pointer-sized parameter
    // on 64-bit Linux.
    if (event.type == ClientMessage && event.xclient.format == 32) {
        const XClientMessageEvent& client = event.xclient;
        if (client.message_type == x11::Intern(display, x11::kWindowMessageAtom)) {
            return Message{static_cast<uint32_t>(client.data.l[0]), static_cast<uintptr_t>(client.data.l[1]),
                           client.data.l[2]};
        }
        if (client.message_type == x11::Intern(display, "WM_PROTOCOLS") &&
            static_cast<Atom>(client.data.l[0]) == x11::Intern(display, "WM_DELETE_WINDOW")) {
            return Message{kCloseMessage, 0, 0};
        }
    } else if (event.type == PropertyNotify && event.xproperty.atom == x11::Intern(display, "WM_STATE")) {
        constexpr long kIconicState = 3;
        const Atom state = x11::Intern(display, "WM_STATE");
        const auto value = x11::CardinalProperty(display, event.xproperty.window, state, state);
        const bool nowIconic = value == kIconicState;
        // Only a change counts. Starting from false, a first state of 1 gives nothing, 3 then
        // gives the minimised size message, and a return to 1 gives the query to open.
        if (nowIconic == std::exchange(iconic, nowIconic)) return std::nullopt;
        return nowIconic ? Message{kSizeMessage, kSizeMinimized, 0} : Message{kQueryOpenMessage, 0, 0};
    }
    return std::nullopt;
}

/// Watches the window on a connection of its own and hands its messages to the main thread. The events are
/// selected before this returns, so that nothing sent afterwards is missed.
void StartWatcher(WindowHandle window, std::shared_ptr<std::atomic<bool>> retired) {
    Display* display = x11::OpenDisplay();
    if (!display) return;
    XSelectInput(display, window, StructureNotifyMask | PropertyChangeMask);
    // After an error no worker starts, but the window keeps its slot and can still be sent
    // messages from this process.
    if (x11::TakeError(display) != 0) return x11::CloseDisplay(display);

    const MainThreadRelay<Message> deliver([window](const Message& message) {
        DispatchWindowMessage(window, message.message, message.wParam, message.lParam);
    });
    Workers::Start([display, window, retired, deliver](std::stop_token stop) {
        bool iconic = false;
        bool gone = false;
        // Setting `retired` does not wake the poll, so the 200 ms timeout bounds how long a quiet
        // watcher takes to notice it.
        while (!gone && !*retired && !WaitForInput(ConnectionNumber(display), stop, 200).stopped) {
            // Xlib may read several events into its own queue at once, and poll would not report
            // those, so the queue is emptied before the next wait.
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                gone |= event.type == DestroyNotify && event.xdestroywindow.window == window;
                if (const auto message = Translate(display, event, iconic)) deliver(*message);
            }
        }
        x11::CloseDisplay(display);
    });
}

}  // namespace

intptr_t AddWindowProcedure(WindowProcedure procedure) {
    WindowState& state = State();
    // Ids start at 1 and go one past the highest, so after 1 and 2 comes 3. 0 never names a
    // procedure.
    const intptr_t id = state.procedures.empty() ? 1 : state.procedures.rbegin()->first + 1;
    state.procedures[id] = std::make_shared<const WindowProcedure>(std::move(procedure));
    return id;
}

intptr_t CallWindowProcedure(intptr_t procedure, WindowHandle window, uint32_t message, uintptr_t wParam,
                             intptr_t lParam) {
    const auto& procedures = State().procedures;
    const auto found = procedures.find(procedure);
    // An unknown id and an empty function both answer 0.
    if (found == procedures.end() || !*found->second) return 0;
    // The procedure may replace itself while it runs.
    const std::shared_ptr<const WindowProcedure> running = found->second;
    return (*running)(window, message, wParam, lParam);
}

intptr_t SetWindowLong(WindowHandle window, int slot, intptr_t value) {
    auto& slots = State().slots;
    const auto found = slots.find(window);
    if (found == slots.end() || slot != kWindowProcedureSlot) {
        SetLastError(found == slots.end() ? kInvalidWindowHandle : kInvalidIndex);
        return 0;
    }
    // The former id goes back to the caller, who can pass messages on to it with
    // `CallWindowProcedure`. The new value is not checked; an id that names nothing makes later
    // messages answer 0.
    return std::exchange(found->second, value);
}

intptr_t DispatchWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    const auto& slots = State().slots;
    const auto found = slots.find(window);
    return found == slots.end() ? 0 : CallWindowProcedure(found->second, window, message, wParam, lParam);
}

intptr_t SendWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // A window with a slot is called directly and its result returned. For another window the
    // message is posted, and 0 stands in for an answer.
    if (State().slots.contains(window)) return DispatchWindowMessage(window, message, wParam, lParam);
    PostWindowMessage(window, message, wParam, lParam);
    return 0;
}

void SetGameWindow(WindowHandle window, WindowProcedure defaultProcedure) {
    WindowState& state = State();
    // The old watcher may still have messages on their way. Once the slot is erased they find no
    // procedure, unless the same window is set again.
    if (state.watcherRetired) *state.watcherRetired = true;
    state.slots.erase(state.gameWindow);
    state.gameWindow = window;
    if (window) {
        if (!defaultProcedure)
            defaultProcedure = [](WindowHandle, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; };
        // The slot must exist before the watcher starts, or its first messages would be dropped.
        state.slots[window] = AddWindowProcedure(std::move(defaultProcedure));
        state.watcherRetired = std::make_shared<std::atomic<bool>>(false);
        StartWatcher(window, state.watcherRetired);
    }
    // Sent last, so that listeners find the new window, slot and flag in place; it is also sent
    // when the window is 0.
    state.gameWindowChanged.Emit();
}

WindowHandle GameWindow() {
    return State().gameWindow;
}

Signal<>& GameWindowChanged() {
    return State().gameWindowChanged;
}

}  // namespace corvane::os
