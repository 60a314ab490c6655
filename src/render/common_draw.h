#pragma once

#include "engine/graphics/command_buffer.h"

namespace corvane {

/// Full-screen draws as one procedural triangle, without a mesh.
class CommonDraw {
public:
    /// Binds `source` as the global texture `sourceTextureId`, makes `destination` the target without
    /// clearing it, and draws 3 vertices with `pass` of `material` (-1 is pass 5, the plain copy). Sources
    /// and destinations may be temporaries by id or any other target.
    static void Draw(CommandBuffer& cmd, RenderTargetIdentifier source, RenderTargetIdentifier destination,
                     Material* material, int sourceTextureId, int pass = -1);
};

}  // namespace corvane
