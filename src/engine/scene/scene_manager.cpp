/*
 * Keeps the roots of all hierarchies in one global list, whether they are in the scene, persistent
 * or stored, and replaces the open scene. A load by name only waits in `pending` until
 * LoadPendingScene hands it to LoadSceneNow. That reads the new objects, destroys the old scene
 * roots and then wakes the new ones. SceneObject and Transform keep the list current through
 * AddRoot and RemoveRoot.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <optional>

#include "base/global.h"
#include "engine/assets/assets.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_data.h"

namespace corvane {
namespace {

struct Scenes {
    std::vector<Ref<SceneObject>> roots;
    std::string name;
    std::optional<std::string> pending;
    OrderedMap<std::string> builtin;
};

// Sources are tried in order, so a built-in scene is used only when neither the package nor a
// loaded bundle has the name.
AssetFile FindScene(const std::string& name) {
    const std::string path = "scenes/" + name + ".json";
    if (const auto source = Application::package().OpenSource(path)) return {path, source->ReadAll()};
    if (const AssetStore* store = Assets::StoreOf(name)) return {name, store->Read(name)};
    if (const std::string* json = Global<Scenes>().builtin.Find(name)) return {name, *json};
    throw Error("there is no scene " + name);
}

std::vector<SceneObject*> RootsWhere(bool (*wanted)(Residence)) {
    std::vector<SceneObject*> roots;
    for (const auto& root : Global<Scenes>().roots) {
        if (wanted(root->residence())) roots.push_back(root);
    }
    return roots;
}

}  // namespace

void SceneManager::LoadScene(const std::string& name) {
    Global<Scenes>().pending = name;
}

void SceneManager::LoadPendingScene() {
    // The request is cleared before the load runs, so a scene that scripts ask for while waking
    // stays pending for the next call.
    if (const auto name = std::exchange(Global<Scenes>().pending, std::nullopt)) LoadSceneNow(*name);
}

void SceneManager::LoadSceneNow(const std::string& name) {
    // Reading comes first because it can throw while the old scene is still whole. The new roots
    // are still stored, so SceneRoots() below leaves them out.
    const std::vector<Ref<SceneObject>> objects = ReadScene(FindScene(name));
    for (SceneObject* root : SceneRoots()) root->DestroyImmediate();
    Global<Scenes>().name = name;

    // The whole scene is in place, and can be found, before the first component wakes.
    std::vector<SceneComponent*> waking;
    for (const auto& object : objects) {
        object->residence_ = Residence::Scene;
        object->PropagateActivity(true, waking);
    }
    for (SceneComponent* component : waking) component->RaiseLifecycle();
}

void SceneManager::AddBuiltinScene(const std::string& name, std::string json) {
    Global<Scenes>().builtin[name] = std::move(json);
}

const std::string& SceneManager::sceneName() {
    return Global<Scenes>().name;
}

std::vector<SceneObject*> SceneManager::SceneRoots() {
    return RootsWhere([](Residence residence) { return residence == Residence::Scene; });
}

std::vector<SceneObject*> SceneManager::AllRoots() {
    return RootsWhere([](Residence residence) { return residence != Residence::Stored; });
}

std::vector<SceneObject*> SceneManager::ActiveObjects() {
    std::vector<SceneObject*> objects;
    for (const SceneObject* root : AllRoots()) {
        if (root->activeInHierarchy()) std::ranges::copy(root->Subtree(false), std::back_inserter(objects));
    }
    return objects;
}

void SceneManager::DestroyEverything() {
    // Emptying the list first keeps the walk valid, since each destruction calls RemoveRoot, which
    // then finds nothing to erase.
    for (const auto& root : std::exchange(Global<Scenes>().roots, {})) root->DestroyImmediate();
    EngineObject::FinishDestruction();
}

void SceneManager::AddRoot(SceneObject& object, Residence residence) {
    object.residence_ = residence;
    Global<Scenes>().roots.emplace_back(&object);
}

// The newest roots are the ones that usually get a parent, so the search goes backwards.
void SceneManager::RemoveRoot(SceneObject& object) {
    auto& roots = Global<Scenes>().roots;
    const auto found = std::find(roots.rbegin(), roots.rend(), &object);
    // A reverse iterator's base() lies one element further on. With roots A, B, C and B found,
    // found.base() is C and std::next(found).base() is B.
    if (found != roots.rend()) roots.erase(std::next(found).base());
}

}  // namespace corvane
