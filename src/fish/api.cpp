/*
 * Binds the spline path and the fish classes to the script API under the names that scripts use.
 * `DeclareFishApi` runs the two halves, each a chain of calls that ties a name to a C++ member.
 * The strings are the contract with scripts: a member can be renamed in C++ as long as its string
 * stays. Plain values are bound as fields, while values that need a check or a computation go
 * through accessors.
 */
#include "fish/api.h"

#include <fmt/core.h>

#include "engine/graphics/camera.h"
#include "fish/cardinal_spline_to.h"
#include "fish/cs_fish.h"
#include "script/api.h"

namespace corvane {
namespace {

void DeclarePaths(Api& api) {
    api.StaticClass("FishLineUtil").Static<FishLineUtil::CalculatePoint>("CalculatePoint");

    using Path = CardinalSplineTo;
    // `Points` is written through `SetPoints`, so an assignment from a script meets the same size
    // limit as `SetLineData` and throws when the list is too long. `SetEventHandler` without its
    // second argument passes false, which reports only the points that have an entry in `Events`.
    // The default 0.01 of `GetNextDeltaPosition` is a share of the whole path, not seconds,
    // because the method divides it by `SegmentTime`.
    api.Class<Path, SceneComponent>("CardinalSplineTo")
        .Field<&Path::ElapseTime>("ElapseTime")
        .Field<&Path::Duration>("Duration")
        .Field<&Path::SegmentTime>("SegmentTime")
        .Field<&Path::SegmentPercentTime>("SegmentPercentTime")
        .Field<&Path::Speed>("Speed")
        .Property<&Path::points, &Path::SetPoints>("Points", kCloned)
        .Field<&Path::Events>("Events")
        .Field<&Path::Done>("Done")
        .Field<&Path::Tension>("Tension")
        .Field<&Path::LastPointIndex>("LastPointIndex")
        .Field<&Path::CurrentPointIndex>("CurrentPointIndex")
        .Field<&Path::PreviousPosition>("PreviousPosition")
        .Field<&Path::pause>("pause", kHidden)
        .Field<&Path::EventHandler>("EventHandler", kHidden)
        .Field<&Path::EventCallbackEveryPoint>("EventCallbackEveryPoint", kHidden)
        .Method<&Path::SetEvents>("SetEvents")
        .Method<&Path::SetEventHandler>("SetEventHandler", Default(false))
        .Method<&Path::SetLineData>("SetLineData")
        .Method<&Path::Init>("Init")
        .Method<&Path::ResetData>("ResetData")
        .Method<&Path::GetPointAtIndex>("GetPointAtIndex")
        .Method<&Path::IsMoveToLastPoint>("IsMoveToLastPoint")
        .Method<&Path::Pause>("Pause")
        .Method<&Path::Resume>("Resume")
        .Method<&Path::Step>("Step")
        .Method<&Path::UpdatePosition>("UpdatePosition")
        .Method<&Path::GetNextDeltaPosition>("GetNextDeltaPosition", Default(0.01f))
        .Method<&Path::GetPositionAfterTime>("GetPositionAfterTime")
        .Method<&Path::TangentRotate>("TangentRotate");
}

void DeclareFish(Api& api) {
    using T = CSFish::FishSwimType;
    // `BeforeUpdate` and `EndUpdate` have no getter, so scripts can set these callbacks but not
    // read them back. The camera, canvas size and scale factor have no setter here; `CSFishMgr`
    // below binds the same names as fields, and that is where scripts change them.
    api.Class<CSFish>("CSFish")
        .Constructor<>()
        .Static<CSFish::CreateInstance>("CreateInstance")
        .Constant("FloatOffset", CSFish::FloatOffset)
        .Property<&CSFish::swim_fish, &CSFish::set_swim_fish>("swim_fish")
        .Field<&CSFish::fish>("fish")
        .Property(
            "swim_type", [](const CSFish& fish) { return fish.swim_type; },
            [](CSFish& fish, int type) {
                // 0 is the unset type that a new fish starts with, which turns it no way.
                if (type != 0 && !TypeOf<T>().Takes(type))
                    throw Error(
                        fmt::format("CSFish.swim_type expects 0 or a CSFish.FishSwimType, got {}", type));
                // Reached only by 0 or a value of the enum; anything else has thrown above, so the
                // fish keeps its former type after a bad assignment.
                fish.swim_type = type;
            },
            kCloned)
        .Field<&CSFish::flip_type>("flip_type")
        .Field<&CSFish::cardinal_spline_to>("cardinal_spline_to")
        .Field<&CSFish::inverse>("inverse")
        .Field<&CSFish::is_swim_stay>("is_swim_stay")
        .Field<&CSFish::rotation_time>("rotation_time")
        .Field<&CSFish::rotation_speed>("rotation_speed")
        .Field<&CSFish::is_small_collider_fish>("is_small_collider_fish")
        .Field<&CSFish::fish_model_type>("fish_model_type")
        .Field<&CSFish::fish_camera>("fish_camera")
        .Field<&CSFish::swim_up>("swim_up")
        .Field<&CSFish::update_interval>("update_interval")
        .Field<&CSFish::last_update_time>("last_update_time")
        .Property<nullptr, &CSFish::SetBeforeUpdate>("BeforeUpdate")
        .Property<nullptr, &CSFish::SetEndUpdate>("EndUpdate")
        .Property<&CSFish::fishing_camera>("fishing_camera")
        .Property<&CSFish::canvas_width>("canvas_width")
        .Property<&CSFish::canvas_height>("canvas_height")
        .Property<&CSFish::scale_factor>("scale_factor")
        .Method<&CSFish::reset_datas>("reset_datas")
        .Method<&CSFish::set_collider2ds>("set_collider2ds")
        .Method<&CSFish::update>("update")
        .Method<&CSFish::on_change_rotate>("on_change_rotate")
        .Method<&CSFish::update_aim_collider2d>("update_aim_collider2d")
        .Method<&CSFish::update_normal_collider2d>("update_normal_collider2d")
        .Method<&CSFish::get_next_delta_position>("get_next_delta_position");
    // The `swim_type` setter looks this type up when a script assigns, not while the class is
    // declared, so the enum may follow the class. A new enumerator needs a line here before
    // scripts can name it.
    api.Enum<T>("CSFish.FishSwimType", {{"NONE", T::NONE},
                                        {"TANGENT", T::TANGENT},
                                        {"FLIP_X", T::FLIP_X},
                                        {"FLIP_X_WITH_PLAYER_SIT", T::FLIP_X_WITH_PLAYER_SIT},
                                        {"ROTATE_X", T::ROTATE_X},
                                        {"ANIM_TURN", T::ANIM_TURN},
                                        {"KEEP_UP", T::KEEP_UP},
                                        {"KEEP_ROTATE_X", T::KEEP_ROTATE_X}});

    // `Instance` and `instance` are separate entries, each bound to its own C++ member, because
    // script names are case-sensitive. Dropping either one breaks the scripts that use that
    // spelling.
    api.Class<CSFishMgr, SceneComponent>("CSFishMgr")
        .StaticProperty<&CSFishMgr::Instance>("Instance")
        .StaticProperty<&CSFishMgr::instance>("instance")
        .Field<&CSFishMgr::fishing_camera>("fishing_camera")
        .Field<&CSFishMgr::canvas_width>("canvas_width")
        .Field<&CSFishMgr::canvas_height>("canvas_height")
        .Field<&CSFishMgr::scale_factor>("scale_factor")
        .Method<&CSFishMgr::AddFishForUpdate>("AddFishForUpdate")
        .Method<&CSFishMgr::RemoveFromUpdate>("RemoveFromUpdate");
}

}  // namespace

// Paths go first, so `CardinalSplineTo` is already declared when `CSFish` binds its
// `cardinal_spline_to` field.
void DeclareFishApi(Api& api) {
    DeclarePaths(api);
    DeclareFish(api);
}

}  // namespace corvane
