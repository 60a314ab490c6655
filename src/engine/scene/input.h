#pragma once

#include <string>
#include <vector>

#include "base/math.h"

namespace corvane {

struct InputEvent {
    enum class Kind { PointerDown, PointerUp, PointerMove, Scroll, KeyDown, KeyUp };

    /// The id of the mouse as a pointer. Fingers count from 0.
    static constexpr int kMouse = -1;

    Kind kind;
    Vector2 position{};  ///< In pixels from the lower left; for all but keys.
    int pointer = kMouse;
    int button = 0;     ///< 0 left, 1 right, 2 middle.
    Vector2 scroll{};   ///< In notches; y is positive away from the user.
    std::string key{};  ///< In lower case: "a", "return", "space", "escape", "left", ...
};

/// What the player did since the last frame. A finger counts as the left mouse button.
class Input {
public:
    /// Queues an event for the next frame.
    static void Push(InputEvent event);
    /// This frame's, oldest first.
    static const std::vector<InputEvent>& events();

    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(const std::string& key);
    static bool GetKeyDown(const std::string& key);
    /// "Submit" is return, enter or space, and "Cancel" is escape.
    static bool GetButtonDown(const std::string& button);

private:
    friend class FrameLoop;

    static void BeginFrame();
};

}  // namespace corvane
