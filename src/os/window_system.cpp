#include "os/window_system.h"

#include <deque>

#include "os/x11.h"

namespace corvane::os {
namespace {

thread_local uint32_t lastError = kNoError;

/// One call on the main connection: it fails with `kInvalidWindowHandle` when there is no display or the
/// server refused a request.
class Call {
public:
    Call() : display_(x11::MainDisplay()) {
        if (!display_) {
            SetLastError(kInvalidWindowHandle);
        } else {
            x11::TakeError(display_);
        }
    }

    explicit operator bool() const { return display_; }
    Display* operator*() const { return display_; }

    /// Whether every request so far went through.
    bool Succeeded() const {
        if (!display_) return false;
        if (x11::TakeError(display_) == 0) return true;
        SetLastError(kInvalidWindowHandle);
        return false;
    }

private:
    Display* display_;
};

struct Tree {
    Window root = None;
    Window parent = None;
    std::vector<Window> children;
};

std::optional<Tree> QueryTree(Display* display, Window window) {
    Tree tree;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &tree.root, &tree.parent, &children, &count)) return std::nullopt;
    tree.children.assign(children, children + count);
    if (children) XFree(children);
    return tree;
}

/// The window that the application made inside a window manager's frame: the first one, breadth first,
/// that carries WM_STATE. A window without a frame is its own client.
Window ClientWindow(Display* display, Window window) {
    const Atom state = x11::Intern(display, "WM_STATE");
    std::deque<std::pair<Window, int>> pending{{window, 0}};
    while (!pending.empty()) {
        const auto [candidate, depth] = pending.front();
        pending.pop_front();
        if (x11::HasProperty(display, candidate, state)) return candidate;
        if (depth == 2) continue;
        if (const auto tree = QueryTree(display, candidate)) {
            for (const Window child : tree->children) pending.emplace_back(child, depth + 1);
        }
    }
    return window;
}

}  // namespace

uint32_t LastError() {
    return lastError;
}

void SetLastError(uint32_t code) {
    lastError = code;
}

std::vector<WindowHandle> TopLevelWindows() {
    const Call call;
    if (!call) return {};
    const auto tree = QueryTree(*call, DefaultRootWindow(*call));
    std::vector<WindowHandle> windows;
    if (tree) {
        for (const Window window : tree->children) windows.push_back(ClientWindow(*call, window));
    }
    return call.Succeeded() ? windows : std::vector<WindowHandle>();
}

WindowHandle ParentWindow(WindowHandle window) {
    const Call call;
    if (!call) return 0;
    Window parent = None;
    // A managed client lies in its frame, which counts for nothing.
    if (!x11::HasProperty(*call, window, x11::Intern(*call, "WM_STATE"))) {
        if (const auto tree = QueryTree(*call, window); tree && tree->parent != tree->root)
            parent = tree->parent;
    }
    if (parent == None) {
        // An owner of the root stands for the application's whole group, as toolkits set it for their
        // main windows, and so for no owner.
        Window owner = None;
        if (XGetTransientForHint(*call, window, &owner) && owner != DefaultRootWindow(*call)) parent = owner;
    }
    return call.Succeeded() ? parent : 0;
}

uint32_t WindowProcess(WindowHandle window) {
    const Call call;
    if (!call) return 0;
    const auto pid = x11::CardinalProperty(*call, window, x11::Intern(*call, "_NET_WM_PID"), XA_CARDINAL);
    return call.Succeeded() ? static_cast<uint32_t>(pid.value_or(0)) : 0;
}

bool SetWindowTitle(WindowHandle window, std::string_view utf8) {
    const Call call;
    if (!call) return false;
    const Atom type = x11::Intern(*call, "UTF8_STRING");
    const auto* text = reinterpret_cast<const unsigned char*>(utf8.data());
    for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
        XChangeProperty(*call, window, x11::Intern(*call, property), type, 8, PropModeReplace, text,
                        static_cast<int>(utf8.size()));
    }
    return call.Succeeded();
}

std::optional<std::string> WindowTitle(WindowHandle window) {
    const Call call;
    if (!call) return std::nullopt;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<std::string> title;
    if (XGetWindowProperty(*call, window, x11::Intern(*call, "_NET_WM_NAME"), 0, 1 << 16, False,
                           x11::Intern(*call, "UTF8_STRING"), &actualType, &format, &count, &after,
                           &data) == Success &&
        format == 8) {
        title.emplace(reinterpret_cast<const char*>(data), count);
    }
    if (data) XFree(data);
    return call.Succeeded() ? title : std::nullopt;
}

std::optional<WindowRect> ClientRect(WindowHandle window) {
    const Call call;
    if (!call) return std::nullopt;
    Window root = None;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    const bool known = XGetGeometry(*call, window, &root, &x, &y, &width, &height, &border, &depth);
    if (!call.Succeeded() || !known) return std::nullopt;
    return WindowRect{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

bool ResizeWindow(WindowHandle window, int width, int height) {
    const Call call;
    if (!call || width < 1 || height < 1) return false;
    XResizeWindow(*call, window, width, height);
    return call.Succeeded();
}

bool ReparentWindow(WindowHandle child, WindowHandle parent) {
    const Call call;
    if (!call) return false;
    XReparentWindow(*call, child, parent, 0, 0);
    return call.Succeeded();
}

WindowHandle SetFocus(WindowHandle window) {
    const Call call;
    if (!call) return 0;
    Window previous = None;
    int revert = 0;
    XGetInputFocus(*call, &previous, &revert);
    XSetInputFocus(*call, window, RevertToParent, CurrentTime);
    if (!call.Succeeded()) return 0;
    return previous == PointerRoot ? 0 : previous;
}

bool EnableWindow(WindowHandle window, bool enable) {
    const Call call;
    if (!call) return false;
    XWMHints* hints = XGetWMHints(*call, window);
    const bool wasDisabled = hints && (hints->flags & InputHint) && !hints->input;
    XWMHints changed = hints ? *hints : XWMHints{};
    if (hints) XFree(hints);
    changed.flags |= InputHint;
    changed.input = enable;
    XSetWMHints(*call, window, &changed);
    return call.Succeeded() && wasDisabled;
}

bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    const Call call;
    if (!call) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = x11::Intern(*call, x11::kWindowMessageAtom);
    event.xclient.format = 32;
    event.xclient.data.l[0] = message;
    event.xclient.data.l[1] = static_cast<long>(wParam);
    event.xclient.data.l[2] = lParam;
    XSendEvent(*call, window, False, StructureNotifyMask, &event);
    return call.Succeeded();
}

}  // namespace corvane::os
