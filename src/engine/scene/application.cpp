/*
 * Keeps the state of the running game in one `Global`: the package, its settings, the data folder,
 * the exit code and the closing signal. `Open` fills it and has to come before `package` and the
 * functions that use it. `Close` takes everything down in a fixed order and finally releases the
 * state itself.
 */
#include "engine/scene/application.h"

#include <filesystem>

#include "base/global.h"
#include "base/json.h"
#include "base/workers.h"
#include "engine/scene/scene_manager.h"
#include "script/script_env.h"

namespace corvane {
namespace {

constexpr const char* kSettingsFile = "settings.json";

struct ApplicationState {
    std::unique_ptr<Package> package;
    Json settings;
    std::string dataFolder;
    std::optional<int> exitCode;
    Signal<> closing;
};

Json ReadSettings(const Package& package) {
    const auto file = package.OpenSource(kSettingsFile);
    try {
        // A package without the file gives an empty `Json`, so settings are optional; malformed
        // text is an error that names the file.
        return file ? Json::Parse(file->ReadAll()) : Json();
    } catch (const Error& error) {
        throw Error(std::string(kSettingsFile) + ": " + error.what());
    }
}

}  // namespace

void Application::Open(const std::string& packageLocation, const std::string& dataFolder) {
    ApplicationState& state = Global<ApplicationState>();
    state.package = Package::At(packageLocation);
    state.settings = ReadSettings(*state.package);
    CreateDirectories(dataFolder);
    // `canonical` fails on a path that does not exist, so the folder is created first.
    state.dataFolder = std::filesystem::canonical(dataFolder);
}

void Application::Close() {
    SceneManager::Broadcast(&SceneComponent::OnApplicationQuit);
    SceneManager::DestroyEverything();
    ScriptEnv::ReplaceCurrent(nullptr);
    // Destruction handlers and finalizers may have made more.
    SceneManager::DestroyEverything();
    // The signal lives in a `Global`, so it has to be emitted before `ReleaseGlobals`. The workers
    // are still running for its handlers.
    closing().Emit();
    Workers::StopAll();
    ReleaseGlobals();
}

const Package& Application::package() {
    return *Global<ApplicationState>().package;
}

const Json* Application::Setting(std::string_view name) {
    return Global<ApplicationState>().settings.Find(name);
}

const std::string& Application::persistentDataPath() {
    return Global<ApplicationState>().dataFolder;
}

const std::string& Application::streamingAssetsPath() {
    return package().root();
}

std::shared_ptr<ByteSource> Application::OpenFile(const std::string& path) {
    const std::string& root = streamingAssetsPath();
    // The root is cut off to get the name inside the package. A path that the package does not
    // hold falls through to the file system.
    const auto packaged = path.starts_with(root) ? package().OpenSource(path.substr(root.size())) : nullptr;
    return packaged ? packaged : ByteSource::OfFile(path);
}

void Application::Quit(int exitCode) {
    std::optional<int>& code = Global<ApplicationState>().exitCode;
    if (!code) code = exitCode;
}

std::optional<int> Application::exitCode() {
    return Global<ApplicationState>().exitCode;
}

Signal<>& Application::closing() {
    return Global<ApplicationState>().closing;
}

}  // namespace corvane
