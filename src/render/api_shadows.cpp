/*
 * Binds the shadow types: the fish shadow render feature with its pass, the two light-camera
 * shadows and the plane height component. The fields that both light-camera shadows share are
 * listed once in a template and applied to each class.
 */
#include "render/aabb_shadow.h"
#include "render/api_topics.h"
#include "render/fish_shadow.h"
#include "script/api.h"

namespace corvane {
namespace {

// A field added to LightBoxShadow needs one line here to reach both shadows. The builder is
// returned by value, so the caller can go on chaining after the local copy is gone.
template <class T>
ClassBuilder<T> DeclareLightBoxFields(ClassBuilder<T> builder) {
    // The template keyword is needed because the builder's type depends on T.
    return builder.template Field<&T::layerMask>("layerMask")
        .template Field<&T::bounds>("bounds")
        .template Field<&T::boundsVertexList>("boundsVertexList")
        .template Field<&T::lightCam>("lightCam")
        .template Field<&T::CameraSize>("CameraSize")
        .template Field<&T::depthRT>("depthRT")
        .template Field<&T::rtWidth>("rtWidth")
        .template Field<&T::rtHeight>("rtHeight")
        .template Field<&T::directionalLight>("directionalLight")
        .template Field<&T::m_LightVP>("m_LightVP")
        .template Field<&T::Add_FarRender>("Add_FarRender")
        .template Field<&T::Bias>("Bias");
}

}  // namespace

void DeclareShadows(Api& api) {
    using Feature = FishShadowRenderPassFeature;
    using Pass = FishShadowRenderPassFeature::FishShadowRenderPass;
    // ScriptablePass is read-only: a script can change the fields of the pass but not put another
    // in its place.
    api.Class<Feature, RenderFeature>("FishShadowRenderPassFeature")
        .Constructor<>()
        .Field<&Feature::ScriptablePass>("ScriptablePass", kReadOnly)
        .StaticProperty<Feature::FeatureInstance>("FeatureInstance")
        .Static<Feature::ClearInstance>("ClearInstance")
        .Method<&Feature::Create>("Create");
    api.Class<Pass, RenderPass>("FishShadowRenderPassFeature.FishShadowRenderPass")
        .Constructor<>()
        .Field<&Pass::passTag>("passTag")
        .Field<&Pass::renderQueueType>("renderQueueType")
        .Field<&Pass::LayerMask>("LayerMask")
        .Field<&Pass::OverrideMaterial>("OverrideMaterial")
        .Field<&Pass::SkeletalMaterialCache>("SkeletalMaterialCache")
        .Field<&Pass::ShadowGameobject>("ShadowGameobject");

    // Declared without fields of its own; the shared ones are bound on each derived class below.
    api.Class<LightBoxShadow, SceneComponent>("LightBoxShadow");
    DeclareLightBoxFields(api.Class<AABBShadow, LightBoxShadow>("AABBShadow"));
    DeclareLightBoxFields(api.Class<AABBShadowFish, LightBoxShadow>("AABBShadowFish"))
        .Field<&AABBShadowFish::ParentTransformShadow>("ParentTransformShadow")
        .Field<&AABBShadowFish::ChildrenShadow>("ChildrenShadow");

    // Scripts see these Chinese names, not WorldY and WorldZ, so the file's encoding has to be
    // kept for the strings to match.
    api.Enum<GetFishPlaneHeight::EnumHeight>("GetFishPlaneHeight.EnumHeight",
                                             {{"y轴高度", GetFishPlaneHeight::EnumHeight::WorldY},
                                              {"z轴高度", GetFishPlaneHeight::EnumHeight::WorldZ}});
    api.Class<GetFishPlaneHeight, SceneComponent>("GetFishPlaneHeight")
        .Field<&GetFishPlaneHeight::enumHeight>("enumHeight")
        .Field<&GetFishPlaneHeight::RenderMat>("RenderMat");
}

}  // namespace corvane
