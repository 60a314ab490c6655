#pragma once

namespace corvane {

/// Draws the canvases: those over the screen after every camera, the others at the end of their camera's
/// rendering. Canvases sort by sorting layer, then order; within one, graphics draw in hierarchy order, and
/// neighbours that share a material, a texture and a mask go out as one draw.
class UiRenderer {
public:
    /// Joins the rendering; the first enabled canvas calls it.
    static void Attach();
    /// The draws of the last frame's canvases.
    static int drawCalls();
};

}  // namespace corvane
