#pragma once

#include "engine/scene/input.h"
#include "support/host_test.h"

namespace corvane {

/// A headless game with an event system and a canvas over the 1280x720 screen, fed pointer input by hand.
///
/// Its scripts have some more globals besides those of `HostTest`:
///
///     canvas                          the canvas's object
///     V2(x, y), V3(x, y, z)           vectors
///     node(name, parent, {x, y, w, h})  an object with a rect transform, placed from the parent's lower left
///     image(name, parent, rect)       the same with an image
///     watch(object, kinds...)         a list that the object's events of those kinds append their names to
class InterfaceTest : public HostTest {
protected:
    void SetUp() override;

    // Each runs one frame. The mouse goes there first when it is elsewhere.
    void Press(Vector2 at);
    void MoveTo(Vector2 at);
    void Release(Vector2 at);
    void Click(Vector2 at);
    /// Presses, moves in `steps` frames, and releases at the end.
    void Drag(Vector2 from, Vector2 to, int steps = 4);
    void Scroll(Vector2 at, float notches);
    void Key(const std::string& key);

private:
    void Send(InputEvent::Kind kind, Vector2 at);
    Vector2 mouse_{-1, -1};
};

}  // namespace corvane
