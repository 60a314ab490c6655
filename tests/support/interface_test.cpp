/*
 * Builds a small interface for a test and plays the user's pointer and keyboard on it. The set-up
 * leaves a canvas and the Lua helpers `node`, `image` and `watch` as globals. The pointer methods
 * push input events and then run a frame, so their effects can be checked as soon as they return.
 * `mouse_` holds the last position sent, which spares moves that lead nowhere.
 */
#include "support/interface_test.h"

namespace corvane {

void InterfaceTest::SetUp() {
    HostTest::SetUp();
    // Anchors and pivot sit at the lower left, so a rect {100, 100, 200, 100} covers x 100 to 300
    // and y 100 to 200 of its parent. `watch` returns a live list that grows as events come; calls
    // on the same object share one trigger.
    Run(R"(
        V2, V3 = Host.Vector2, Host.Vector3
        Host.SceneObject("EventSystem"):AddComponent(Host.EventSystem)
        canvas = Host.SceneObject("Canvas")
        canvas:AddComponent(Host.RectTransform)
        canvas:AddComponent(Host.Canvas)
        canvas:AddComponent(Host.GraphicRaycaster)

        function node(name, parent, rect)
            local object = Host.SceneObject(name)
            local place = object:AddComponent(Host.RectTransform)
            place:SetParent((parent or canvas).transform, false)
            place.anchorMin, place.anchorMax, place.pivot = V2(0, 0), V2(0, 0), V2(0, 0)
            place.anchoredPosition, place.sizeDelta = V2(rect[1], rect[2]), V2(rect[3], rect[4])
            return object
        end

        function image(name, parent, rect)
            local object = node(name, parent, rect)
            object:AddComponent(Host.Image)
            return object
        end

        function watch(object, ...)
            local seen = {}
            local trigger = object:GetComponent(Host.EventTrigger) or object:AddComponent(Host.EventTrigger)
            for _, kind in ipairs({...}) do
                trigger:AddListener(Host.EventTriggerType[kind], function() seen[#seen + 1] = kind end)
            end
            return seen
        end)");
}

void InterfaceTest::Send(InputEvent::Kind kind, Vector2 at) {
    Input::Push({.kind = kind, .position = at});
    mouse_ = at;
}

void InterfaceTest::Press(Vector2 at) {
    // A press elsewhere needs a move first, and both fall into the same frame.
    if (mouse_ != at) Send(InputEvent::Kind::PointerMove, at);
    Send(InputEvent::Kind::PointerDown, at);
    Frames();
}

void InterfaceTest::MoveTo(Vector2 at) {
    Send(InputEvent::Kind::PointerMove, at);
    Frames();
}

void InterfaceTest::Release(Vector2 at) {
    if (mouse_ != at) Send(InputEvent::Kind::PointerMove, at);
    Send(InputEvent::Kind::PointerUp, at);
    Frames();
}

// Down and up come in separate frames, so a click takes two.
void InterfaceTest::Click(Vector2 at) {
    Press(at);
    Release(at);
}

void InterfaceTest::Drag(Vector2 from, Vector2 to, int steps) {
    Press(from);
    // From (150, 150) to (450, 150) in 4 steps, the pointer stops at x 225, 300, 375 and 450, one
    // frame each.
    for (int step = 1; step <= steps; ++step) MoveTo(from + (to - from) * (static_cast<float>(step) / steps));
    Release(to);
}

void InterfaceTest::Scroll(Vector2 at, float notches) {
    if (mouse_ != at) Send(InputEvent::Kind::PointerMove, at);
    Input::Push({.kind = InputEvent::Kind::Scroll, .scroll = {0, notches}});
    Frames();
}

void InterfaceTest::Key(const std::string& key) {
    Input::Push({.kind = InputEvent::Kind::KeyDown, .key = key});
    // Down and up are pushed before the one frame runs, so no frame passes between them.
    Input::Push({.kind = InputEvent::Kind::KeyUp, .key = key});
    Frames();
}

}  // namespace corvane
