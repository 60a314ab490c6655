/*
 * Binds the three ways of configuring a screen grab: a volume setting, a render feature and a
 * scene component. They are declared independently, and a name found on two of them, such as
 * isStopGrab, refers to a separate field on each.
 */
#include "render/api_parameters.h"
#include "render/api_topics.h"
#include "render/screen_grab.h"
#include "render/update_grab_tex.h"
#include "script/api.h"

namespace corvane {

void DeclareScreenGrab(Api& api) {
    auto grab = api.Class<GrabPostProcessing, VolumeSetting>("GrabPostProcessing");
    grab.Constructor<>();
    VolumeParameterMember<&GrabPostProcessing::isGrab>(grab, "isGrab");
    VolumeParameterMember<&GrabPostProcessing::GlobaResolution>(grab, "GlobaResolution");
    // These two are plain members rather than volume parameters, so an assignment writes them
    // directly and carries no overrideState.
    grab.Field<&GrabPostProcessing::isStopGrab>("isStopGrab")
        .Field<&GrabPostProcessing::Resolution>("Resolution");

    // The grabbed texture's default name is offered as a constant, copied into a std::string, so
    // scripts can read it without repeating the text.
    api.Class<CustomDrawGrab, RenderFeature>("CustomDrawGrab")
        .Constructor<>()
        .Field<&CustomDrawGrab::renderPassEvent>("renderPassEvent")
        .Field<&CustomDrawGrab::_shaderLightModes>("_shaderLightModes")
        .Field<&CustomDrawGrab::_sortingCriteria>("_sortingCriteria")
        .Field<&CustomDrawGrab::mask>("mask")
        .Field<&CustomDrawGrab::_RenderNum>("_RenderNum")
        .Field<&CustomDrawGrab::Drawmaterial>("Drawmaterial")
        .Field<&CustomDrawGrab::BlackWhiteTag>("BlackWhiteTag")
        .Constant("DefaultGrabbedTextureName", std::string(CustomDrawGrab::DefaultGrabbedTextureName));

    // Scripts may read material and resoultion but not assign them; the remaining fields are
    // writable.
    api.Class<UpdateGrabTex, SceneComponent>("UpdateGrabTex")
        .Field<&UpdateGrabTex::Custom_resoultion>("Custom_resoultion")
        .Field<&UpdateGrabTex::isStopGrab>("isStopGrab")
        .Field<&UpdateGrabTex::DistortStrength>("DistortStrength")
        .Field<&UpdateGrabTex::BlurStrength>("BlurStrength")
        .Field<&UpdateGrabTex::RedStrength>("RedStrength")
        .Field<&UpdateGrabTex::ResverColor>("ResverColor")
        .Field<&UpdateGrabTex::ResverTex>("ResverTex")
        .Field<&UpdateGrabTex::FlashScale>("FlashScale")
        .Field<&UpdateGrabTex::FlashRange>("FlashRange")
        .Field<&UpdateGrabTex::material>("material", kReadOnly)
        .Field<&UpdateGrabTex::resoultion>("resoultion", kReadOnly);
}

}  // namespace corvane
