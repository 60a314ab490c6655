/*
 * Registers small standalone components with the Api: a frame-rate display, an object event, a
 * scale component and the two camera components of camera_fitting. Lifecycle methods such as Start
 * are not registered.
 */
#include "engine/graphics/camera.h"
#include "engine/scene/scene_object.h"
#include "script/api.h"
#include "services/api_topics.h"
#include "services/camera_fitting.h"
#include "services/fps_ui.h"
#include "services/game_object_event.h"
#include "services/ignore_parent_scale.h"

namespace corvane {

void DeclareSmallComponents(Api& api) {
    api.Class<FpsUI, SceneComponent>("FpsUI").Method<&FpsUI::InitUI>("InitUI");
    api.Class<GameObjectEvent, SceneComponent>("GameObjectEvent")
        .Method<&GameObjectEvent::AddExitHandler>("AddExitHandler")
        .Method<&GameObjectEvent::RemoveExitHandler>("RemoveExitHandler");
    // Registered without members, so that the type can be named even though it offers nothing to
    // call.
    api.Class<IgnoreParentScale, SceneComponent>("IgnoreParentScale");
    api.Class<UIShow3D, SceneComponent>("UIShow3D")
        .Field<&UIShow3D::plane>("plane")
        .Field<&UIShow3D::adapter>("adapter");

    using Area = CameraAutoFix::CamereArea;
    // ToString is bound as __tostring, the metamethod that Lua's tostring uses, so printing an
    // area shows its height and width.
    api.Struct<Area>("CameraAutoFix.CamereArea")
        .Field<&Area::height>("height")
        .Field<&Area::width>("width")
        .Method<&Area::ToString>("__tostring");
    // GetCameraAreaWithDistance returns the struct declared just above.
    api.Class<CameraAutoFix, SceneComponent>("CameraAutoFix")
        .Field<&CameraAutoFix::background>("background", kHidden)
        .Method<&CameraAutoFix::GetCameraAreaWithDistance>("GetCameraAreaWithDistance")
        .Method<&CameraAutoFix::ConvertWordPositionToCameraPosition>("ConvertWordPositionToCameraPosition");
}

}  // namespace corvane
