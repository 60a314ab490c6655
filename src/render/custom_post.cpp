/*
 * Builds four render passes and decides for each camera which of them to enqueue. Create fills in
 * missing settings and constructs the passes; AddRenderPasses reads the current volumes, hands
 * their values to the passes and enqueues those that are switched on. The hair and fur passes draw
 * filtered scene renderers through the context, while the blur records full-screen draws with
 * CommonDraw. The fur settings object is shared between the feature and its pass, so a count
 * written there before enqueueing is the one that Execute sees.
 */
#include "render/custom_post.h"

#include <cmath>

#include "base/log.h"
#include "engine/scene/scene_object.h"
#include "render/common_draw.h"
#include "render/pass_event.h"

namespace corvane {

FilteredDrawPass::FilteredDrawPass(RenderQueueType queueType, const std::vector<std::string>& passNames,
                                   std::string passTag, int queueMin, int queueMax, int layerMask)
    : renderQueueType(queueType), shaderTags(passNames), passTag(std::move(passTag)) {
    filteringSettings.renderQueueMin = queueMin;
    filteringSettings.renderQueueMax = queueMax;
    filteringSettings.layerMask = layerMask;
    // With all bits set, this mask excludes no rendering layer; the queue range and `layerMask` do
    // the filtering.
    filteringSettings.renderingLayerMask = ~0u;
    filteringSettings.excludeMotionVectorObjects = false;
}

DrawingSettings FilteredDrawPass::Drawing() const {
    DrawingSettings drawing;
    drawing.shaderTags = shaderTags;
    // The queue type picks only the sort order. Which queues are drawn comes from the range in
    // `filteringSettings`, so the two have to be configured to agree.
    drawing.sortingCriteria =
        renderQueueType == RenderQueueType::Transparent ? kSortCommonTransparent : kSortCommonOpaque;
    return drawing;
}

// Tags, queues and layers are copied here, so later changes to them do not reach the pass. The
// shell count is different: Execute reads it from the shared settings, not from `passNum`.
FlurMultiPass::FlurMultiPass(PassSettings& settings)
    : FilteredDrawPass(settings.filterSettings->RenderQueueType, settings.filterSettings->PassNames,
                       settings.passTag, settings.QueueMin, settings.QueueMax,
                       settings.filterSettings->LayerMask),
      settings(&settings),
      passNum(settings.PassFurNum) {}

void FlurMultiPass::Execute(RenderContext& context, const RenderingData& data) {
    const DrawingSettings drawing = Drawing();
    CommandBuffer* cmd = CommandBufferPool::Get(passTag);
    const int shells = settings->PassFurNum;
    const float n = float(shells);
    // b is the sum of i * 0.02 over the shells and cancels the changing part of the steps, so
    // apart from rounding u ends at -1.5 and v at 0 for any count above 0. With 10 shells b is
    // 0.9: the first shell takes 0.11 from u and 0.19 from v, the last 0.29 and 0.01. From 15
    // shells on b exceeds 2, so u rises at first.
    const float b = (n - 1) * n * 0.01f;
    float u = 0.5f, v = 1;
    const int offsetId = PropertyToID("_MessageOffset");
    for (int i = 0; i < shells; ++i) {
        // The buffer is reused, so the previous shell's offset is dropped first. It is executed
        // before DrawRenderers so that each draw reads its own shell's offset.
        cmd->Clear();
        u -= (2 - b) / n + i * 0.02f;
        v -= (b + 1) / n - i * 0.02f;
        cmd->SetGlobalVector(offsetId, Vector4((i + 1) / n, i / n, u, v));
        context.ExecuteCommandBuffer(*cmd);
        context.DrawRenderers(data, drawing, filteringSettings);
    }
    CommandBufferPool::Release(cmd);
}

HairPass::HairPass(HairRenderPassSetting& settings)
    : FilteredDrawPass(settings.HairFliter->RenderQueueType, settings.HairFliter->PassNames, settings.passTag,
                       settings.QueueMin, settings.QueueMax, settings.HairFliter->LayerMask),
      settings(&settings) {}

void HairPass::Execute(RenderContext& context, const RenderingData& data) {
    CommandBuffer* cmd = CommandBufferPool::Get(passTag);
    context.DrawRenderers(data, Drawing(), filteringSettings);
    CommandBufferPool::Release(cmd);
}

SimplePostBlur::SimplePostBlur()
    : sourceTextureId(PropertyToID("_SourceTexture")),
      blurTexId(PropertyToID("_BlurTex")),
      blurMapId(PropertyToID("_BlurMap")),
      blurTex2Id(PropertyToID("_BlurTex2")) {
    if (Shader* shader = Shader::Find("Hidden/SimpleBlur")) mat = Material::WithShader(shader);
}

void SimplePostBlur::OnCameraSetup(CommandBuffer& cmd, const RenderingData& data) {
    source = RenderTargetIdentifier::CameraTarget();
    descriptor = data.cameraData.cameraTargetDescriptor;
    descriptor.msaaSamples = 1;
    descriptor.colorFormat = RenderTextureFormat::RGB111110Float;
    descriptor.width = std::max(1, int(std::ceil(descriptor.width * 0.5)));
    descriptor.height = std::max(1, int(std::ceil(descriptor.height * 0.5)));
    cmd.GetTemporaryRT(blurMapId, descriptor, FilterMode::Bilinear);
    cmd.GetTemporaryRT(blurTex2Id, descriptor, FilterMode::Bilinear);
    cmd.SetRenderTarget(RenderTargetIdentifier::CameraTarget());
}

void SimplePostBlur::Execute(RenderContext& context, const RenderingData&) {
    // Without its shader the blur is skipped: a draw with no material would leave "_BlurTex" undefined.
    if (!Alive(mat.get())) return;
    RenderTexture* result = nullptr;
    for (const Ref<RenderTexture>& kept : kept_) {
        // A destroyed target is passed over, so its size gets a new one. The format needs no check
        // because OnCameraSetup sets the same one for each camera.
        if (Alive(kept.get()) && kept->width() == descriptor.width && kept->height() == descriptor.height)
            result = kept;
    }
    if (!result) {
        // One target per size that the blur cameras have, so that a frame with two of them makes none.
        constexpr size_t kSizes = 4;
        // The front entry is the one made longest ago, not the one used longest ago, so a fifth
        // size replaces the first that was made.
        if (kept_.size() == kSizes) {
            if (Alive(kept_.front().get())) kept_.front()->DestroyImmediate();
            kept_.erase(kept_.begin());
        }
        const Ref<RenderTexture> made =
            New<RenderTexture>(descriptor.width, descriptor.height, 0, descriptor.colorFormat);
        made->SetName("_BlurTex");
        made->filterMode = FilterMode::Bilinear;
        made->wrapMode = TextureWrapMode::Clamp;
        kept_.push_back(made);
        result = made;
    }
    CommandBuffer* cmd = CommandBufferPool::Get(commandBufferName);
    CommonDraw::Draw(*cmd, source, blurTex2Id, mat, sourceTextureId, 0);
    CommonDraw::Draw(*cmd, blurTex2Id, blurMapId, mat, sourceTextureId, 1);
    // The temporaries are released below, so the image moves to a kept target before the global
    // texture points at it.
    cmd->Blit(blurMapId, result);
    cmd->SetGlobalTexture(blurTexId, result);
    cmd->ReleaseTemporaryRT(blurMapId);
    cmd->ReleaseTemporaryRT(blurTex2Id);
    context.ExecuteCommandBuffer(*cmd);
    cmd->Clear();
    CommandBufferPool::Release(cmd);
}

void InstanceCustomPost::Create() {
    stack = &VolumeManager::stack();
    // Renderer data may leave a settings object out, or give null for it: the defaults stand in.
    if (!simpleBlurSettings) simpleBlurSettings = New<SimpleBlurSettings>();
    if (!passSettings) passSettings = New<PassSettings>();
    if (!passSettings->filterSettings) passSettings->filterSettings = New<FilterSettings>();
    if (!hairRenderPassSetting) hairRenderPassSetting = New<HairRenderPassSetting>();
    if (!hairRenderPassSetting->HairFliter) hairRenderPassSetting->HairFliter = New<HairFliterRender>();
    // The pass constructors dereference the settings and their nested filters, so the defaults
    // above must be in place by now.
    flurMultiPass = New<FlurMultiPass>(*passSettings);
    flurMultiPass->renderPassEvent = OffsetEvent(passSettings->PassEvent, passSettings->QueueIncreaseNum);
    simplePostBlur = New<SimplePostBlur>();
    simplePostBlur->renderPassEvent =
        OffsetEvent(simpleBlurSettings->PassEvent, simpleBlurSettings->QueueIncreaseNum);
    hairiPass = New<HairPass>(*hairRenderPassSetting);
    hairiPass->renderPassEvent =
        OffsetEvent(hairRenderPassSetting->PassEvent, hairRenderPassSetting->QueueIncreaseNum);
    // Checked last, so that without a bloom material the other three passes still exist. After a
    // first Create this return leaves `mat` and `customProceesingVq` null, which
    // CustomProceesingVq::Setup accepts.
    if (!material || !Alive(material->PostBloommaterial.get())) {
        Log::Error("请放入后处理材质球");
        return;
    }
    mat = material->PostBloommaterial;
    customProceesingVq = New<CustomProceesingVq>(mat);
    customProceesingVq->renderPassEvent = RenderPassEvent::BeforeRenderingPostProcessing;
}

// Needs Create to have run, since the passes are dereferenced here. A null volume component counts
// as switched off.
void InstanceCustomPost::AddRenderPasses(ScriptableRenderer& renderer, RenderingData& data) {
    stack = &VolumeManager::stack();
    flutVolume = stack->GetComponent<FlutVolume>();
    bloomVolume = stack->GetComponent<BloomVolumeVq>();
    blurVolume = stack->GetComponent<RelfctBlurVolume>();
    hairVolume = stack->GetComponent<HairVolume>();

    if (hairVolume && hairVolume->HairRender->value) renderer.EnqueuePass(hairiPass);
    const std::string& cameraName = data.cameraData.camera->sceneObject().name();
    // The camera name must match exactly. The blur is enqueued even if its material is missing,
    // and its Execute then does nothing.
    if (blurVolume && blurVolume->BlurScale->value() > 0 &&
        (cameraName == "ReflectionCamera" || cameraName == "BlurCamera")) {
        if (Alive(simplePostBlur->mat.get()))
            simplePostBlur->mat->SetFloat("_BlurSize", blurVolume->BlurScale->value());
        renderer.EnqueuePass(simplePostBlur);
    }
    if (flutVolume && flutVolume->FlurCount->value() > 0) {
        // The volume's count replaces the configured `PassFurNum` in the settings object that the
        // pass holds.
        flurMultiPass->settings->PassFurNum = flutVolume->FlurCount->value();
        renderer.EnqueuePass(flurMultiPass);
    }
    // Called even when the bloom is off, because Setup is also what clears the global bloom
    // keyword.
    CustomProceesingVq::Setup(customProceesingVq, mat, bloomVolume, renderer, data);
}

}  // namespace corvane
