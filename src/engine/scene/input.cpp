/*
 * Turns queued events into a picture of the input that stays fixed until the next frame. `Push`
 * only queues; `BeginFrame` makes the queue current and replays it into the pointer position and
 * the sets of held buttons and keys. Queries about holding read those sets, while queries about a
 * press or release search the frame's events.
 */
#include "engine/scene/input.h"

#include <algorithm>
#include <set>

#include "base/global.h"

namespace corvane {
namespace {

using Kind = InputEvent::Kind;

struct InputState {
    std::vector<InputEvent> queued;
    std::vector<InputEvent> current;
    Vector2 pointer{};
    std::set<int> buttons;
    std::set<std::string> keys;
};

// `button` and `key` must both match, so callers pass the default of the one that the kind does
// not use.
bool Happened(Kind kind, int button, const std::string& key) {
    return std::ranges::any_of(Input::events(), [&](const InputEvent& event) {
        return event.kind == kind && event.button == button && event.key == key;
    });
}

}  // namespace

void Input::Push(InputEvent event) {
    Global<InputState>().queued.push_back(std::move(event));
}

const std::vector<InputEvent>& Input::events() {
    return Global<InputState>().current;
}

void Input::BeginFrame() {
    InputState& state = Global<InputState>();
    state.current.clear();
    state.current.swap(state.queued);
    // Replayed in order, so a press and release within one frame leave the button out of
    // `buttons`, though `GetMouseButtonDown` and `GetMouseButtonUp` are both true.
    for (const InputEvent& event : state.current) {
        if (event.kind != Kind::KeyDown && event.kind != Kind::KeyUp) state.pointer = event.position;
        if (event.kind == Kind::PointerDown) state.buttons.insert(event.button);
        if (event.kind == Kind::PointerUp) state.buttons.erase(event.button);
        if (event.kind == Kind::KeyDown) state.keys.insert(event.key);
        if (event.kind == Kind::KeyUp) state.keys.erase(event.key);
    }
}

Vector3 Input::mousePosition() {
    return {Global<InputState>().pointer, 0};
}

bool Input::GetMouseButton(int button) {
    return Global<InputState>().buttons.contains(button);
}

bool Input::GetMouseButtonDown(int button) {
    return Happened(Kind::PointerDown, button, "");
}

bool Input::GetMouseButtonUp(int button) {
    return Happened(Kind::PointerUp, button, "");
}

bool Input::GetKey(const std::string& key) {
    return Global<InputState>().keys.contains(key);
}

bool Input::GetKeyDown(const std::string& key) {
    return Happened(Kind::KeyDown, 0, key);
}

bool Input::GetButtonDown(const std::string& button) {
    if (button == "Submit") return GetKeyDown("return") || GetKeyDown("enter") || GetKeyDown("space");
    return button == "Cancel" && GetKeyDown("escape");
}

}  // namespace corvane
