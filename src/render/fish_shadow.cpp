/*
 * Draws the shadow casters below one chosen object with an override material, after the opaque
 * objects. Scripts reach the most recently constructed feature through FeatureInstance and fill in
 * its pass; AddRenderPasses enqueues that pass for each camera, and Execute does nothing until
 * both the object and the material are set. Casters with a skeletal shader get cached clones of
 * the material, which ClearInstance destroys.
 */
#include "render/fish_shadow.h"

#include "base/global.h"
#include "engine/graphics/renderer.h"

namespace corvane {
namespace {

struct LastFishShadowFeature {
    Ref<FishShadowRenderPassFeature> feature;
};

}  // namespace

FishShadowRenderPassFeature::FishShadowRenderPass::FishShadowRenderPass() {
    // Reserves room only: the cache starts empty and may grow past 4.
    SkeletalMaterialCache.reserve(4);
}

void FishShadowRenderPassFeature::FishShadowRenderPass::Execute(RenderContext& context,
                                                                const RenderingData&) {
    if (!Alive(ShadowGameobject.get()) || !Alive(OverrideMaterial.get())) return;
    const std::vector<Renderer*> found = ShadowGameobject->GetComponentsInChildren<Renderer>(false);
    if (found.empty()) return;
    // Making clones may run no script, but hold the casters all the same while the buffer refers to them.
    const std::vector<Ref<Renderer>> renderers(found.begin(), found.end());
    CommandBuffer* cmd = CommandBufferPool::Get();
    size_t clone = 0;
    for (const Ref<Renderer>& renderer : renderers) {
        // A caster must be enabled, on the pass's layers, not set to cast no shadow, and either
        // visible or marked as seen this frame.
        if (!Alive(renderer.get()) || !renderer->enabled() ||
            !(renderer->isVisible() || renderer->seenThisFrame) ||
            !renderer->sceneObject().IsOnLayers(LayerMask) ||
            renderer->shadowCastingMode == ShadowCastingMode::Off)
            continue;
        const Material* own = renderer->sharedMaterial();
        const Shader* shader = Alive(own) ? own->shader() : nullptr;
        // Each skeletal caster needs a clone of its own because the clone carries that caster's
        // main texture; a shared material would keep only the last one set. `clone` counts these
        // casters alone, so the cache is reused from its start at each Execute and grows only when
        // more of them turn up.
        if (shader && shader->name().find(kSkeletalShaderMarker) != std::string::npos) {
            // Scripts may empty or destroy a slot of the list: a new clone takes it.
            if (SkeletalMaterialCache.size() < clone + 1) {
                SkeletalMaterialCache.push_back(Material::Copy(*OverrideMaterial));
            } else if (!Alive(SkeletalMaterialCache[clone].get())) {
                SkeletalMaterialCache[clone] = Material::Copy(*OverrideMaterial);
            }
            Material* material = SkeletalMaterialCache[clone];
            material->SetMainTexture(own->mainTexture());
            cmd->DrawRenderer(renderer, material, 0, -1);
            ++clone;
        } else {
            cmd->DrawRenderer(renderer, OverrideMaterial, 0, -1);
        }
    }
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(cmd);
}

FishShadowRenderPassFeature::FishShadowRenderPassFeature() {
    Global<LastFishShadowFeature>().feature = this;
    // Scripts set the pass up through `FeatureInstance` before the pipeline first renders with it.
    Create();
}

FishShadowRenderPassFeature* FishShadowRenderPassFeature::FeatureInstance() {
    const LastFishShadowFeature* last = ExistingGlobal<LastFishShadowFeature>();
    return last ? last->feature.get() : nullptr;
}

// Destroys the clones, which the pass made itself, but only lets go of the override material and
// the object. The pass stays in place and draws nothing until scripts set both again.
void FishShadowRenderPassFeature::ClearInstance() {
    FishShadowRenderPassFeature* feature = FeatureInstance();
    if (!feature || !feature->ScriptablePass) return;
    FishShadowRenderPass& pass = *feature->ScriptablePass;
    for (const Ref<Material>& clone : pass.SkeletalMaterialCache) {
        if (Alive(clone.get())) clone->DestroyImmediate();
    }
    pass.SkeletalMaterialCache.clear();
    pass.OverrideMaterial = nullptr;
    pass.ShadowGameobject = nullptr;
}

void FishShadowRenderPassFeature::Create() {
    // The constructor has already called this, so a later call must keep the existing pass, or
    // what scripts set on it would be lost.
    if (ScriptablePass) return;
    ScriptablePass = New<FishShadowRenderPass>();
    ScriptablePass->renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
}

void FishShadowRenderPassFeature::AddRenderPasses(ScriptableRenderer& renderer, RenderingData&) {
    renderer.EnqueuePass(ScriptablePass);
}

}  // namespace corvane
