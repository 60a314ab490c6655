/*
 * Copies the colour a camera has drawn so far into a smaller temporary texture, then draws the
 * renderers that sample it. `CustomDrawGrab::Create` builds the passes once; `AddRenderPasses`
 * then picks one of the two grab passes for each camera, hands it the current settings and
 * enqueues it together with the draw pass. Within a grab pass, `Configure` allocates and binds the
 * texture, `Execute` fills it and `OnCameraCleanup` releases it. Both grab passes use the same
 * texture name, so the effect shaders need not know which one ran.
 */
#include "render/screen_grab.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "render/pass_event.h"

namespace corvane {

GrabColorTexture::GrabColorTexture(RenderPassEvent event, const std::string& textureName)
    : grabTextureName(textureName), grabTextureId(PropertyToID(textureName)) {
    renderPassEvent = event;
    grabHandle.Init(textureName);
}

void GrabColorTexture::BeforeEnqueue(ScriptableRenderer*, float resolution, bool stopGrab) {
    GrabResolution = resolution >= 1 ? resolution : 1;  // NaN too.
    isStopGrab = stopGrab;
}

void GrabColorTexture::Configure(CommandBuffer& cmd, const RenderTextureDescriptor& cameraTarget) {
    RenderTextureDescriptor descriptor = cameraTarget;
    // 1920 x 1080 with a divisor of 1.5 gives 1280 x 720. A side of 1 would floor to 0, so each
    // side is held at 1 or more.
    descriptor.width = std::max(1, SaturatingCast(std::floor(descriptor.width / GrabResolution)));
    descriptor.height = std::max(1, SaturatingCast(std::floor(descriptor.height / GrabResolution)));
    descriptor.useMipMap = false;
    descriptor.msaaSamples = 1;
    cmd.GetTemporaryRT(grabTextureId, descriptor, FilterMode::Point);
    cmd.SetRenderTarget(grabHandle.Identifier());
    // When the grab is stopped, `Execute` copies nothing and the effects sample this opaque black
    // instead of leftover contents.
    cmd.ClearRenderTarget(false, true, Color{0, 0, 0, 1});
    cmd.SetGlobalTexture(grabTextureName, grabHandle.Identifier());
    // Setup runs before the camera's own draws, which go to whatever target it leaves.
    cmd.SetRenderTarget(RenderTargetIdentifier::CameraTarget());
}

void GrabColorTexture::Execute(RenderContext& context, const RenderingData&) {
    if (isStopGrab) return;
    CommandBuffer* cmd = CommandBufferPool::Get(bufferName());
    cmd->Clear();
    Copy(*cmd);
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(cmd);
}

void GrabColorTexture::Copy(CommandBuffer& cmd) {
    cmd.Blit(RenderTargetIdentifier::CameraTarget(), grabHandle.Identifier());
}

void GrabColorTexture::OnCameraCleanup(CommandBuffer& cmd) {
    // Pairs with `GetTemporaryRT` in `Configure`, which runs for a stopped grab as well, so the
    // release does not depend on `isStopGrab`.
    cmd.ReleaseTemporaryRT(grabTextureId);
}

void BlackWhiteGrabColorTexture::BeforeEnqueue(ScriptableRenderer* renderer, float resolution,
                                               Material* drawMaterial, bool stopGrab) {
    // This overload hides the base one, so the call has to be qualified.
    GrabColorTexture::BeforeEnqueue(renderer, resolution, stopGrab);
    material = drawMaterial;
}

void BlackWhiteGrabColorTexture::Copy(CommandBuffer& cmd) {
    cmd.Blit(RenderTargetIdentifier::CameraTarget(), grabHandle.Identifier(), material, 0);
}

UseColorPass::UseColorPass(RenderPassEvent event, std::vector<std::string> lightModes, int sortingCriteria,
                           int layerMask)
    : shaderTags(std::move(lightModes)), sortingCriteria(sortingCriteria) {
    renderPassEvent = event;
    filteringSettings.renderQueueMin = 0;
    filteringSettings.renderQueueMax = 5000;
    filteringSettings.layerMask = layerMask;
    filteringSettings.renderingLayerMask = ~0u;
    filteringSettings.excludeMotionVectorObjects = false;
}

void UseColorPass::Execute(RenderContext& context, const RenderingData& data) {
    CommandBuffer* cmd = CommandBufferPool::Get();
    cmd->BeginSample(profilingSampler);
    // The draw goes straight to the context, not through the command buffer. The begin marker must
    // therefore be submitted before it and the end marker after it, and the clear in between keeps
    // the begin marker from being submitted twice.
    context.ExecuteCommandBuffer(*cmd);
    cmd->Clear();
    DrawingSettings drawing;
    drawing.shaderTags = shaderTags;
    drawing.sortingCriteria = sortingCriteria;
    context.DrawRenderers(data, drawing, filteringSettings);
    cmd->EndSample(profilingSampler);
    context.ExecuteCommandBuffer(*cmd);
    cmd->Clear();
    CommandBufferPool::Release(cmd);
}

void CustomDrawGrab::Create() {
    grabColorPass = New<GrabColorTexture>(renderPassEvent, DefaultGrabbedTextureName);
    blackWhitePass = New<BlackWhiteGrabColorTexture>(renderPassEvent, DefaultGrabbedTextureName);
    // The default offset of 1 puts the draws after the grab they sample. Event, tags, sorting and
    // mask are copied here, so later changes to them reach the passes only through another
    // `Create`.
    useColorPass = New<UseColorPass>(OffsetEvent(renderPassEvent, _RenderNum), _shaderLightModes,
                                     _sortingCriteria, mask);
}

void CustomDrawGrab::AddRenderPasses(ScriptableRenderer& renderer, RenderingData& data) {
    if (mask == 0) return;
    stack = &VolumeManager::stack();
    grabPostProcessing = stack->GetComponent<GrabPostProcessing>();
    Camera* camera = data.cameraData.camera;
    // One shared layer is enough: a mask of 0b0110 and a culling mask of 0b0100 pass.
    // `Drawmaterial` must be alive even for cameras that take the plain copy.
    if (!(camera->cullingMask & mask) || !Alive(Drawmaterial.get()) || !grabPostProcessing ||
        !grabPostProcessing->IsActive())
        return;
    const float resolution = std::max(grabPostProcessing->Resolution, 1.0f);
    if (camera->sceneObject().tag == BlackWhiteTag) {
        blackWhitePass->BeforeEnqueue(&renderer, resolution, Drawmaterial, grabPostProcessing->isStopGrab);
        renderer.EnqueuePass(blackWhitePass);
    } else {
        grabColorPass->BeforeEnqueue(&renderer, resolution, grabPostProcessing->isStopGrab);
        renderer.EnqueuePass(grabColorPass);
    }
    renderer.EnqueuePass(useColorPass);
}

}  // namespace corvane
