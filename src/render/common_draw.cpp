/*
 * Records the source binding, the target switch and the draw in that order; nothing runs until the
 * caller executes the buffer.
 */
#include "render/common_draw.h"

namespace corvane {

void CommonDraw::Draw(CommandBuffer& cmd, RenderTargetIdentifier source, RenderTargetIdentifier destination,
                      Material* material, int sourceTextureId, int pass) {
    constexpr int kCopyPass = 5;
    cmd.SetGlobalTexture(sourceTextureId, source);
    cmd.SetRenderTarget(destination);
    cmd.DrawProcedural(Matrix4x4(1), material, pass < 0 ? kCopyPass : pass, 3);
}

}  // namespace corvane
