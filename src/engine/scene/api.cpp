/*
 * Registers the scene side of the engine with the script `Api`: objects, components, transforms
 * and the static services. Each declaration ties a script name to a C++ member, function or
 * lambda, so a name given here is what scripts depend on, even where the C++ name differs.
 * `DeclareSceneApi` runs the three groups in turn, and `DeclareLookups` adds the members that
 * objects and components share. The `kCloned` flag marks properties whose values a copy takes
 * over; values that follow from others are left without it.
 */
#include "engine/api.h"

#include "engine/scene/application.h"
#include "engine/scene/cloning.h"
#include "engine/scene/input.h"
#include "engine/scene/layers.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/screen.h"
#include "engine/scene/time.h"
#include "script/api.h"

namespace corvane {
namespace {

// With the overload below, this lets one generic lambda serve both script classes. An object
// stands for itself and a component for the object that holds it, so `GetComponent` called on a
// component searches its siblings too.
SceneObject& OwnerOf(SceneObject& object) {
    return object;
}

SceneObject& OwnerOf(SceneComponent& component) {
    return component.sceneObject();
}

// Looks on the object itself first and climbs one parent per call, so the nearest match wins. If
// neither the object nor its parent has the type but the grandparent does, two recursive calls
// find it. When the root has no match either, the result is null.
SceneComponent* ComponentInParent(const SceneObject& object, const TypeInfo& type) {
    SceneComponent* match = object.GetComponent(type);
    const Transform* parent = object.transform().parent();
    return match || !parent ? match : ComponentInParent(parent->sceneObject(), type);
}

/// What an object and its components both answer.
template <class T>
void DeclareLookups(ClassBuilder<T> type) {
    // `template` is needed before `Property` because the builder's type depends on `T`. The
    // lookups that take a type and the one that takes a name are overloads of the same script
    // method.
    type.template Property<&T::transform>("transform")
        .Method("GetComponent",
                [](T& self, const TypeInfo& kind) { return OwnerOf(self).GetComponent(kind); })
        .Method("GetComponent",
                [](T& self, const std::string& name) {
                    // The name comes from a script and may match no registered type. That case
                    // gives null, just as an absent component does, and no error is raised.
                    const TypeInfo* kind = Registry::FindLoosely(name);
                    return kind ? OwnerOf(self).GetComponent(*kind) : nullptr;
                })
        .Method("GetComponentInParent",
                [](T& self, const TypeInfo& kind) { return ComponentInParent(OwnerOf(self), kind); })
        .Method(
            "GetComponentsInChildren",
            [](T& self, const TypeInfo& kind, bool includeInactive) {
                // A script that leaves out the last argument gets `false`, and so has to ask for
                // inactive objects explicitly.
                return OwnerOf(self).GetComponentsInChildren(kind, includeInactive);
            },
            Default(false))
        .Method("SendMessage", [](T& self, const std::string& method, const Value& argument) {
            // The message goes through the owning object even when a script calls this on a single
            // component.
            return OwnerOf(self).SendMessage(method, argument);
        });
}

// `EngineObject` comes first, as both other classes name it as their base and take over `name` and
// the static functions from it.
void DeclareObjects(Api& api) {
    api.Class<EngineObject>("EngineObject")
        .Property<&EngineObject::name, &EngineObject::SetName>("name")
        .Static<InstantiateAny>("Instantiate")
        .Static("Destroy",
                [](EngineObject* object) {
                    // Scripts may pass null, which does nothing. Otherwise the object is only
                    // queued here and stays usable until `FinishDestruction` takes the queue.
                    if (object) object->Destroy();
                })
        .Static("DestroyImmediate",
                [](EngineObject* object) {
                    // Null is ignored here as well. Unlike `Destroy`, this does not wait in the
                    // pending queue: the base version marks the object as destroyed before it
                    // returns.
                    if (object) object->DestroyImmediate();
                })
        .Static("DontDestroyOnLoad", [](SceneObject& object) { object.MoveTo(Residence::Persistent); });

    // The class's own members are declared first, and the finished builder is then handed on for
    // the shared lookups. `activeSelf` has a setter although it is `kReadOnly`: cloning writes
    // each cloned property through its setter, while scripts go through the `SetActive` method.
    // `activeInHierarchy` also depends on the parents, so it is not cloned. `AddComponent` returns
    // a pointer to the component that was added.
    DeclareLookups(
        api.Class<SceneObject, EngineObject>("SceneObject")
            .Factory([](const std::string& name) { return SceneObject::Create(name); }, Default("New Object"))
            .Static<SceneObject::Find>("Find")
            .Static<SceneObject::FindWithTag>("FindWithTag")
            .Field<&SceneObject::tag>("tag")
            .Property<&SceneObject::layer, &SceneObject::SetLayer>("layer", kCloned)
            .Property<&SceneObject::activeSelf, &SceneObject::SetActive>("activeSelf", kCloned, kReadOnly)
            .Property<&SceneObject::activeInHierarchy>("activeInHierarchy")
            .Method<&SceneObject::SetActive>("SetActive")
            .Method("AddComponent",
                    [](SceneObject& object, const TypeInfo& type) { return &object.AddComponent(type); }));

    // `enabled` is the component's own state and is cloned. `isActiveAndEnabled` depends on the
    // object as well, so it has neither a setter nor the flag.
    DeclareLookups(api.Class<SceneComponent, EngineObject>("SceneComponent")
                       .Property<&SceneComponent::sceneObject>("sceneObject")
                       .Property<&SceneComponent::enabled, &SceneComponent::SetEnabled>("enabled", kCloned)
                       .Property<&SceneComponent::isActiveAndEnabled>("isActiveAndEnabled")
                       .Method<&SceneComponent::Invoke>("Invoke")
                       .Method<&SceneComponent::CancelInvoke>("CancelInvoke"));
}

// Only the local position, rotation and scale are cloned. The world values depend on the parent,
// and a copy may get another one. A child at local (1, 0, 0) under an unrotated, unscaled parent
// at (5, 0, 0) has the position (6, 0, 0); its copy keeps the (1, 0, 0) and so follows whatever
// parent it is given.
void DeclareTransforms(Api& api) {
    // `parent` is not cloned, since the cloner rebuilds the hierarchy itself. Its setter is a
    // lambda because `SetParent` has a second parameter, which an assignment cannot supply; the
    // method of that name lets scripts pass it.
    api.Class<Transform, SceneComponent>("Transform")
        .Property<&Transform::localPosition, &Transform::SetLocalPosition>("localPosition", kCloned)
        .Property<&Transform::localRotation, &Transform::SetLocalRotation>("localRotation", kCloned)
        .Property<&Transform::localScale, &Transform::SetLocalScale>("localScale", kCloned)
        .Property<&Transform::localEulerAngles, &Transform::SetLocalEulerAngles>("localEulerAngles")
        .Property<&Transform::position, &Transform::SetPosition>("position")
        .Property<&Transform::rotation, &Transform::SetRotation>("rotation")
        .Property<&Transform::eulerAngles, &Transform::SetEulerAngles>("eulerAngles")
        .Property<&Transform::lossyScale>("lossyScale")
        .Property<&Transform::localToWorldMatrix>("localToWorldMatrix")
        .Property<&Transform::worldToLocalMatrix>("worldToLocalMatrix")
        .Property<&Transform::right>("right")
        .Property<&Transform::up, &Transform::SetUp>("up")
        .Property<&Transform::forward, &Transform::SetForward>("forward")
        .Property(
            "parent", [](Transform& self) { return self.parent(); },
            [](Transform& self, Transform* parent) { self.SetParent(parent); })
        .Property<&Transform::root>("root")
        .Property<&Transform::childCount>("childCount")
        .Method<&Transform::LookAt>("LookAt", Default(kUp))
        .Method<&Transform::TransformPoint>("TransformPoint")
        .Method<&Transform::InverseTransformPoint>("InverseTransformPoint")
        .Method<&Transform::GetChild>("GetChild")
        .Method<&Transform::IsChildOf>("IsChildOf")
        .Method<&Transform::Find>("Find")
        .Method<&Transform::SetParent>("SetParent", Default(true))
        .Method<&Transform::GetSiblingIndex>("GetSiblingIndex")
        .Method<&Transform::SetSiblingIndex>("SetSiblingIndex");

    // The cloner reads and writes the properties of a base class before those of the derived one,
    // so a copy receives its `localPosition` from `Transform` before its anchors and
    // `anchoredPosition`. `offsetMin` and `offsetMax` can be set by scripts but are not carried
    // over themselves.
    api.Class<RectTransform, Transform>("RectTransform")
        .Property<&RectTransform::anchorMin, &RectTransform::SetAnchorMin>("anchorMin", kCloned)
        .Property<&RectTransform::anchorMax, &RectTransform::SetAnchorMax>("anchorMax", kCloned)
        .Property<&RectTransform::pivot, &RectTransform::SetPivot>("pivot", kCloned)
        .Property<&RectTransform::sizeDelta, &RectTransform::SetSizeDelta>("sizeDelta", kCloned)
        .Property<&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition>("anchoredPosition",
                                                                                         kCloned)
        .Property<&RectTransform::offsetMin, &RectTransform::SetOffsetMin>("offsetMin")
        .Property<&RectTransform::offsetMax, &RectTransform::SetOffsetMax>("offsetMax")
        .Property<&RectTransform::rect>("rect");
}

// These classes have no instances: scripts call their functions and read their properties on the
// class itself.
void DeclareServices(Api& api) {
    api.StaticClass("Log").Static<Log::Info>("Info").Static<Log::Warning>("Warning").Static<Log::Error>(
        "Error");

    // A script may call `Quit` without an argument, which asks for exit code 0. Both paths are
    // read-only, as they are given no setter.
    api.StaticClass("Application")
        .Static<Application::Quit>("Quit", Default(0))
        .StaticProperty<Application::persistentDataPath>("persistentDataPath")
        .StaticProperty<Application::streamingAssetsPath>("streamingAssetsPath");

    // The function is `SceneRoots` in C++ but `GetRootObjects` to scripts.
    api.StaticClass("SceneManager")
        .Static<SceneManager::LoadScene>("LoadScene")
        .Static<SceneManager::SceneRoots>("GetRootObjects")
        .StaticProperty<SceneManager::sceneName>("sceneName");

    // `timeScale` is the one value here that scripts can set. `fixedDeltaTime` is registered as a
    // constant, so its value is taken once, at declaration.
    api.StaticClass("Time")
        .StaticProperty<Time::time>("time")
        .StaticProperty<Time::deltaTime>("deltaTime")
        .StaticProperty<Time::unscaledTime>("unscaledTime")
        .StaticProperty<Time::unscaledDeltaTime>("unscaledDeltaTime")
        .StaticProperty<Time::realtimeSinceStartup>("realtimeSinceStartup")
        .StaticProperty<Time::frameCount>("frameCount")
        .StaticProperty<Time::timeScale, Time::SetTimeScale>("timeScale")
        .Constant("fixedDeltaTime", Time::kFixedStep);

    // Scripts know the orientations by these names only, so an enumerator added in C++ needs an
    // entry here as well.
    api.Enum<ScreenOrientation>("ScreenOrientation", {{"Portrait", ScreenOrientation::Portrait},
                                                      {"Landscape", ScreenOrientation::Landscape}});
    // The size and the full-screen state are read-only properties; scripts change the resolution
    // through `SetResolution`, whose last argument may be left out and is then `false`.
    api.StaticClass("Screen")
        .StaticProperty<Screen::width>("width")
        .StaticProperty<Screen::height>("height")
        .StaticProperty<Screen::fullScreen>("fullScreen")
        .StaticProperty<Screen::orientation>("orientation")
        .Static<Screen::SetResolution>("SetResolution", Default(false));

    api.StaticClass("Input")
        .StaticProperty<Input::mousePosition>("mousePosition")
        .Static<Input::GetMouseButton>("GetMouseButton")
        .Static<Input::GetMouseButtonDown>("GetMouseButtonDown")
        .Static<Input::GetMouseButtonUp>("GetMouseButtonUp")
        .Static<Input::GetKey>("GetKey")
        .Static<Input::GetKeyDown>("GetKeyDown")
        .Static<Input::GetButtonDown>("GetButtonDown");

    api.StaticClass("LayerMask")
        .Static<LayerMask::NameToLayer>("NameToLayer")
        .Static<LayerMask::LayerToName>("LayerToName");
    api.StaticClass("SortingLayer")
        .Static<SortingLayer::NameToID>("NameToID")
        .Static<SortingLayer::IDToName>("IDToName");
}

}  // namespace

// Objects are declared before transforms because `Transform` names `SceneComponent` as its base.
void DeclareSceneApi(Api& api) {
    DeclareObjects(api);
    DeclareTransforms(api);
    DeclareServices(api);
}

}  // namespace corvane
