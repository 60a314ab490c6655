#pragma once

#include "engine/graphics/render_pipeline.h"
#include "engine/scene/scene_object.h"

namespace corvane {

/// Draws the fish a second time with a shadow material, after the opaque objects of every camera. Scripts
/// reach it through `FeatureInstance`, the feature constructed last.
class FishShadowRenderPassFeature : public RenderFeature {
public:
    /// Renderers whose own shader's name contains this belong to the skeletal-animation renderer: they
    /// are drawn with a clone of the shadow material that carries their main texture.
    static constexpr const char* kSkeletalShaderMarker = "SkeletalAnimation";

    class FishShadowRenderPass : public RenderPass {
    public:
        FishShadowRenderPass();

        /// Draws the shadow casters under `ShadowGameobject` that are enabled, seen by a camera, on
        /// `LayerMask` and casting shadows. Clone k serves the k-th skeletal renderer drawn.
        void Execute(RenderContext& context, const RenderingData& data) override;

        std::string passTag = "FishShadowRenderPassFeature";
        RenderQueueType renderQueueType = RenderQueueType::Opaque;
        int LayerMask = 0;
        Ref<Material> OverrideMaterial;
        std::vector<Ref<Material>> SkeletalMaterialCache;
        Ref<SceneObject> ShadowGameobject;
    };

    FishShadowRenderPassFeature();

    static FishShadowRenderPassFeature* FeatureInstance();
    /// Destroys the clones and clears the material and root of the last constructed feature's pass.
    static void ClearInstance();

    void Create() override;
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& data) override;

    Ref<FishShadowRenderPass> ScriptablePass;
};

}  // namespace corvane
