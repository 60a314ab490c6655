/*
 * Reads a drawing depth from the graphic on the same object, afresh at each call.
 */
#include "engine/ui/canvas_renderer.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"

namespace corvane {

int CanvasRenderer::absoluteDepth() const {
    const Graphic* graphic = sceneObject().GetComponent<Graphic>();
    return graphic ? graphic->depth() : -1;
}

}  // namespace corvane
