/*
 * Declares lookup and device helpers, and the classes that carry custom data and curves, for use
 * by scripts. `DeclareFinders` runs two groups on the same `Api`: first the classes with only
 * static members, then the data classes. Each chain binds C++ functions, fields and factories to
 * the names given as text. Where one name or constructor has several C++ functions behind it, the
 * cost ranking in `Method` picks one for each call.
 */
#include "script/api.h"
#include "services/api_topics.h"
#include "services/custom_data.h"
#include "services/static_helpers.h"
#include "services/ui_finder.h"

namespace corvane {
namespace {

void DeclareHelpers(Api& api) {
    using T = Transform*;
    using O = SceneObject*;
    using S = const OptionalString&;
    // `Pick` selects a C++ overload by its parameter types. Each name appears twice, for a
    // `Transform*` and for a `SceneObject*`, so scripts can start a search from either. Equal
    // costs go to the earlier overload, so swapping lines can change which one runs.
    api.StaticClass("UI")
        .Static<Pick<T, S>(UI::FindTransform)>("FindTransform")
        .Static<Pick<O, S>(UI::FindTransform)>("FindTransform")
        .Static<Pick<O, S>(UI::FindGameObject)>("FindGameObject")
        .Static<Pick<T, S>(UI::FindGameObject)>("FindGameObject")
        .Static<Pick<O, const TypeInfo&, S>(UI::FindComponentByType)>("FindComponentByType")
        .Static<Pick<T, const TypeInfo&, S>(UI::FindComponentByType)>("FindComponentByType")
        .Static<Pick<O, const std::string&, S>(UI::FindComponentByName)>("FindComponentByName")
        .Static<Pick<T, const std::string&, S>(UI::FindComponentByName)>("FindComponentByName");

    api.StaticClass("Util").Static<Util::is_legal>("is_legal");

    // The defaults belong to the last three parameters of `Raycast`, in this order; leaving out
    // only the final argument gives `UseGlobal`. `BoxCast` has none, so an argument can be left
    // out only where its parameter takes nil.
    api.StaticClass("PhysicUtil")
        .Static<PhysicUtil::Raycast>("Raycast", Default(kInfinity), Default(Physics::kDefaultRaycastLayers),
                                     Default(QueryTriggerInteraction::UseGlobal))
        .Static<PhysicUtil::BoxCast>("BoxCast");

    api.StaticClass("DllUtil").Static<DllUtil::GetDllObj>("GetDllObj");

    // The screen size is declared as properties, which scripts read without a call, unlike `init`.
    api.StaticClass("DeviceUtil")
        .Static<DeviceUtil::init>("init")
        .StaticProperty<DeviceUtil::ScreenWidth>("ScreenWidth")
        .StaticProperty<DeviceUtil::ScreenHeight>("ScreenHeight");
}

void DeclareData(Api& api) {
    // The factory for `Value` takes anything, so it comes last and loses ties to the specific
    // ones. With no argument, the empty factory costs 0 and wins over it. An explicit nil that
    // reaches it gives an empty object too, and passing a `CustomData` to the factory before it
    // makes a copy.
    api.Class<CustomData>("CustomData")
        .Factory([] { return New<CustomData>(); })
        .Factory([](double number) { return New<CustomData>(number); })
        .Factory([](const std::string& text) { return New<CustomData>(text); })
        .Factory([](EngineObject& object) { return New<CustomData>(&object); })
        .Factory([](CustomData& source) { return CustomData::Copy(&source); })
        .Factory(
            [](const Value& value) { return value.IsNil() ? New<CustomData>() : New<CustomData>(value); })
        .Field<&CustomData::numberValue>("numberValue")
        .Field<&CustomData::stringValue>("stringValue")
        .Field<&CustomData::engineObjectValue>("engineObjectValue")
        .Field<&CustomData::systemObjectValue>("systemObjectValue");

    // The second template argument is the base, whose members are found when the class itself
    // lacks the name. Of the getters, only `GetNumberValue` has a default, so its last argument
    // may be left out and is then 0.0.
    api.Class<CustomDataSet, SceneComponent>("CustomDataSet")
        .Field<&CustomDataSet::data>("data")
        .Method<&CustomDataSet::GetCustomData>("GetCustomData")
        .Method<&CustomDataSet::TryAddCustomData>("TryAddCustomData")
        .Method<&CustomDataSet::SetCustomData>("SetCustomData")
        .Method<&CustomDataSet::ContainsKey>("ContainsKey")
        .Method<&CustomDataSet::GetNumberValue>("GetNumberValue", Default(0.0))
        .Method<&CustomDataSet::GetStringValue>("GetStringValue")
        .Method<&CustomDataSet::GetEngineObjectValue>("GetEngineObjectValue")
        .Method<&CustomDataSet::GetSystemObjectValue>("GetSystemObjectValue")
        .Method<&CustomDataSet::SetNumberValue>("SetNumberValue")
        .Method<&CustomDataSet::SetStringValue>("SetStringValue")
        .Method<&CustomDataSet::SetEngineObjectValue>("SetEngineObjectValue")
        .Method<&CustomDataSet::SetSystemObjectValue>("SetSystemObjectValue")
        .Method<&CustomDataSet::RemoveKey>("RemoveKey")
        .Method<&CustomDataSet::RemoveAll>("RemoveAll")
        .Property<&CustomDataSet::Keys>("Keys")
        .Property<&CustomDataSet::Count>("Count");

    api.Class<AnimationCurveTutor, SceneComponent>("AnimationCurveTutor")
        .Field<&AnimationCurveTutor::mAnimCurves>("mAnimCurves")
        .Method<&AnimationCurveTutor::GetCurve>("GetCurve");

    // Has a factory for an empty asset, whose `curve` can then be set as a field; the two
    // component classes above declare none.
    api.Class<CurveAsset, EngineObject>("CurveAsset")
        .Factory([] { return New<CurveAsset>(); })
        .Field<&CurveAsset::curve>("curve");
}

}  // namespace

void DeclareFinders(Api& api) {
    DeclareHelpers(api);
    DeclareData(api);
}

}  // namespace corvane
