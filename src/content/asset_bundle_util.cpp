/*
 * Finds, loads, registers and unloads asset bundles by path. Package-info files fill two maps,
 * asset to bundle and bundle to storage config; a load checks the registered bundles first, then
 * the file, and lets the config choose between reading the file in place and decrypting it into
 * memory. Everything works on one shared State, whose generation tells a late asynchronous
 * completion that a clear came between. Package info has to be read before the loads that depend
 * on it, because a bundle without a config is treated as encrypted as a whole.
 */
#include "content/asset_bundle_util.h"

#include <algorithm>
#include <unordered_set>

#include "base/global.h"
#include "base/json.h"
#include "base/log.h"
#include "base/regex.h"
#include "content/file_util.h"
#include "crypto/crypt_util.h"
#include "engine/assets/asset_bundle.h"
#include "engine/scene/application.h"
#include "script/containers.h"
#include "script/script_env.h"

namespace corvane {
namespace {

using State = AssetBundleUtil::State;

// Asks Alive instead of comparing with null, so the unload functions also pass over a bundle that
// is still referenced but no longer alive.
bool IsNone(const AssetBundle* bundle) {
    return !Alive(bundle);
}

// Null when the path has no entry, which both loaders take to mean the decrypting route. The
// pointer is borrowed from the registry, and clearing or rereading the package info can end its
// life, so use it at once.
const BundleFileConfig* ConfigOf(const std::string& bundlePath) {
    const Ref<BundleFileConfig>* config = AssetBundleUtil::state().bundleInfoConfigs.Find(bundlePath);
    return config ? config->get() : nullptr;
}

/// The whole file, decrypted: what a bundle of the third mode is made from.
std::string DecryptedFile(const std::string& bundlePath) {
    using Api = AssetBundleUtil::AssetBundleLoadAPI;
    // With LoadFromMemory the path comes back without the streaming-assets prefix, in the form
    // FileUtil reads.
    const std::string path = AssetBundleUtil::MakeBundlePathForLoad(bundlePath, Api::LoadFromMemory);
    return CryptUtil::DecryptToBytes(FileUtil::GetByteArrayFromFile(path)).value_or("");
}

// The result points into `object`, which must therefore outlive it. `where` only serves to name
// the place in the error.
const Json& Member(const Json& object, std::string_view key, const std::string& where) {
    const Json* member = object.Find(key);
    if (!member) throw Error(where + " has no \"" + std::string(key) + "\"");
    return *member;
}

const Json::Members& ObjectMember(const Json& object, std::string_view key, const std::string& where) {
    const Json& member = Member(object, key, where);
    if (!member.IsObject()) throw Error(where + ": \"" + std::string(key) + "\" is not an object");
    return member.AsObject();
}

// Entries go straight into the registry as they are read, without a rollback: if "AllBundles" is
// missing, the asset paths of this same file have already been stored.
void ReadPackagesInfo(const std::string& path, const std::string& text) {
    State& state = AssetBundleUtil::state();
    const Json json = [&] {
        try {
            return Json::Parse(text);
        } catch (const Error& error) {
            // Parse errors are thrown again with the file's path in front, since several files may
            // be read in one call.
            throw Error(path + ": " + error.what());
        }
    }();
    for (const auto& [asset, bundle] : ObjectMember(json, "AssetPath2BundlePath", path)) {
        state.assetPathToBunldePath[asset] = bundle.Text();
    }
    for (const auto& [bundle, entry] : ObjectMember(json, "AllBundles", path)) {
        const std::string where = path + ", bundle " + bundle;
        // Required for every bundle, even one stored as "none". Both members are looked up before
        // the entry is stored, so an incomplete one never reaches the registry.
        const Json& offset = Member(entry, "offset", where);
        const Ref<BundleFileConfig> config = New<BundleFileConfig>();
        config->encrypt = Member(entry, "encrypt", where).Text();
        // An offset outside 32 bits is not truncated but becomes 0: 2147483648, one above
        // INT32_MAX, gives 0.
        const bool fits =
            offset.IsInteger() && offset.AsInteger() >= INT32_MIN && offset.AsInteger() <= INT32_MAX;
        config->offset = fits ? static_cast<int32_t>(offset.AsInteger()) : 0;
        state.bundleInfoConfigs[bundle] = config;
    }
}

}  // namespace

State& AssetBundleUtil::state() {
    return Global<State>();
}

void AssetBundleUtil::Clear() {
    State& registry = state();
    // Raised before anything is unloaded, so that a load completing from here on already counts as
    // stale.
    ++registry.generation;
    AssetBundle::UnloadAllAssetBundles(true);
    registry.loadedBundles.Clear();
    registry.assetPathToBunldePath.Clear();
    registry.bundleInfoConfigs.Clear();
    registry.rootAssetBundle = nullptr;
    registry.rootManifest = nullptr;
}

void AssetBundleUtil::InitPackagesInfo(const std::vector<std::string>& packageInfoPaths) {
    for (const std::string& path : packageInfoPaths) {
        const OptionalString text = FileUtil::GetStringFromFile(path);
        if (!IsNullOrEmpty(text)) ReadPackagesInfo(path, *text);
    }
}

void AssetBundleUtil::SetRootAssetBundle(AssetBundle* infoAssetBundle) {
    if (!infoAssetBundle) return;
    // Read before anything changes: a manifest that cannot be read leaves the old root and its manifest.
    const Ref<AssetBundleManifest> manifest = static_cast<AssetBundleManifest*>(
        infoAssetBundle->LoadAsset(AssetBundle::kManifestName, TypeOf<AssetBundleManifest>()).get());
    State& registry = state();
    // The root has its own reference, apart from loadedBundles. Removing registrations therefore
    // leaves it and its manifest set; Clear is what resets them.
    registry.rootAssetBundle = infoAssetBundle;
    registry.rootManifest = manifest;
}

AssetBundleManifest* AssetBundleUtil::GetRootManifest() {
    return state().rootManifest;
}

AssetBundle* AssetBundleUtil::Load(const OptionalString& bundlePath, bool asyc,
                                   AssetBundleLoadObjectCallback cb) {
    if (IsNullOrEmpty(bundlePath)) return nullptr;
    const std::string& path = *bundlePath;
    // Looked up before the file is checked, so a registered bundle is returned even if its file
    // has gone since.
    if (AssetBundle* registered = GetLoadedBundle(path)) {
        if (asyc && cb) cb(path, registered);
        return registered;
    }
    if (!FileUtil::IsFileExist(path)) {
        Log::Warning("Not found asset bundle:" + path);
        if (cb) cb(path, nullptr);
        return nullptr;
    }
    if (!asyc) {
        // The config is found by the path exactly as given, so it must be spelled as in
        // "AllBundles"; another spelling finds no config and leads to decryption.
        const Ref<AssetBundle> bundle = LoadBundleByConfigSync(path, ConfigOf(path));
        TryAddLoadAssetBundle(path, bundle);
        return bundle;
    }

    const Ref<AssetBundleCreateRequest> request = CreateAssetBundleCreateRequest(path, ConfigOf(path));
    // The path and the generation are copied, as the caller's string may be gone and the registry
    // cleared by the time this runs.
    request->completed = [path, cb = std::move(cb), generation = state().generation](AsyncOperation& done) {
        AssetBundle* bundle = static_cast<AssetBundleCreateRequest&>(done).assetBundle();
        // Begun before a clear: the bundle belongs to nobody now, and the load has failed.
        if (generation != state().generation) {
            // It was never registered, so no later unload by path would reach it.
            if (bundle) bundle->Unload(true);
            if (cb) cb(path, nullptr);
            return;
        }
        TryAddLoadAssetBundle(path, bundle);
        if (cb) cb(path, bundle);
    };
    return nullptr;
}

Ref<AssetBundle> AssetBundleUtil::LoadBundleOnce(const OptionalString& bundleAbsolutePath) {
    if (!bundleAbsolutePath) return nullptr;
    // Configs are keyed by the path from "assets/dev/" on: "/data/assets/dev/ui/a" is looked up as
    // "assets/dev/ui/a", while the file itself is still opened by the full path.
    const size_t key = bundleAbsolutePath->find("assets/dev/");
    const std::string configKey = key == std::string::npos ? "" : bundleAbsolutePath->substr(key);
    return LoadBundleByConfigSync(bundleAbsolutePath, ConfigOf(configKey));
}

bool AssetBundleUtil::IsBundleLoaded(const std::string& assetBundlePath) {
    return state().loadedBundles.Contains(assetBundlePath);
}

int AssetBundleUtil::GetLoadedBundleCount() {
    return static_cast<int>(state().loadedBundles.size());
}

// The registry keeps ownership. A caller that erases the entry and goes on using the bundle must
// first take a Ref, as UnloadBundle does.
AssetBundle* AssetBundleUtil::GetLoadedBundle(const std::string& bundlePath) {
    const Ref<AssetBundle>* bundle = state().loadedBundles.Find(bundlePath);
    return bundle ? bundle->get() : nullptr;
}

Ref<MapView> AssetBundleUtil::GetLoadedBundles() {
    return ViewOf(state().loadedBundles);
}

LuaTableRef AssetBundleUtil::GetLoadedBundlePaths() {
    return LuaUtil::ToLuaArray(state().loadedBundles.Keys());
}

// The next Load of this path goes back to the file.
void AssetBundleUtil::RemoveLoadedBundleInfo(const std::string& bundlePath) {
    state().loadedBundles.Erase(bundlePath);
}

void AssetBundleUtil::RemoveAllLoadedBundleInfo() {
    state().loadedBundles.Clear();
}

void AssetBundleUtil::UnloadBundle(const OptionalString& bundlePath, bool unloadAllLoadedObjects) {
    if (!bundlePath) return;
    const Ref<AssetBundle> bundle = GetLoadedBundle(*bundlePath);
    // A path that is not registered ends here, so a second unload of the same path does nothing.
    if (!state().loadedBundles.Erase(*bundlePath)) return;
    if (!IsNone(bundle)) bundle->Unload(unloadAllLoadedObjects);
}

void AssetBundleUtil::UnloadBundles(const std::optional<std::vector<std::string>>& bundlePaths,
                                    bool unloadAllLoadedObjects) {
    if (!bundlePaths) return;
    std::vector<Ref<AssetBundle>> distinct;
    for (const std::string& path : *bundlePaths) {
        const Ref<AssetBundle> bundle = GetLoadedBundle(path);
        if (!state().loadedBundles.Erase(path)) continue;
        // Two paths may be registered to one bundle, which must be unloaded once. A path repeated
        // in the list is already skipped above, since its second Erase finds nothing.
        if (std::ranges::count(distinct, bundle) == 0) distinct.push_back(bundle);
    }
    for (const auto& bundle : distinct) {
        if (!IsNone(bundle)) bundle->Unload(unloadAllLoadedObjects);
    }
    Log::Info("UnloadBundles:CountCount=" + std::to_string(distinct.size()));
}

void AssetBundleUtil::UnloadAllLoadedBundles() {
    State& registry = state();
    // The map is emptied before the first Unload, so the loop walks a detached copy that no change
    // to the registry can disturb.
    for (const auto& [path, bundle] : std::exchange(registry.loadedBundles, {})) {
        if (!IsNone(bundle)) bundle->Unload(true);
    }
}

std::string AssetBundleUtil::MakeBundlePathForLoad(const std::string& bundlePath,
                                                   AssetBundleLoadAPI loadAPI) {
    const std::string full = FileUtil::FullPathForName(bundlePath, false);
    // Only a file load of something inside the Android package needs the streaming-assets prefix;
    // all else uses the full path as found.
    if (loadAPI != AssetBundleLoadAPI::LoadFromFile || full.empty() ||
        !FileUtil::IsFullPathExistInternalAndroid(full)) {
        return full;
    }
    const std::string& streaming = Application::streamingAssetsPath();
    // Drops one slash when both sides have one: "x/" and "/a" join as "x/a", not "x//a".
    return streaming + full.substr(streaming.ends_with('/') && full.starts_with('/') ? 1 : 0);
}

// Tries the place the config names, then the other one, so a file stored differently from its
// entry can still load. If both fail, or the config names neither kind, the file is decrypted into
// memory.
Ref<AssetBundle> AssetBundleUtil::LoadBundleByConfigSync(const OptionalString& bundlePath,
                                                         const BundleFileConfig* config) {
    if (IsNullOrEmpty(bundlePath)) return nullptr;
    const std::string file = MakeBundlePathForLoad(*bundlePath, AssetBundleLoadAPI::LoadFromFile);
    Ref<AssetBundle> bundle;
    if (config && config->encrypt == "obfuscate") {
        bundle = AssetBundle::LoadFromFile(file, config->offset);
        if (!bundle) bundle = AssetBundle::LoadFromFile(file, 0);
    } else if (config && config->encrypt == "none") {
        bundle = AssetBundle::LoadFromFile(file, 0);
        if (!bundle) bundle = AssetBundle::LoadFromFile(file, config->offset);
    }
    return bundle ? bundle : AssetBundle::LoadFromMemory(DecryptedFile(*bundlePath));
}

// Makes a single attempt, without the second offset or the decryption that LoadBundleByConfigSync
// falls back on, so here the config must match the file.
Ref<AssetBundleCreateRequest> AssetBundleUtil::CreateAssetBundleCreateRequest(
    const std::string& bundlePath, const BundleFileConfig* config) {
    const bool inFile = config && (config->encrypt == "obfuscate" || config->encrypt == "none");
    // Reading and decrypting happen during this call, before the request exists; only making the
    // bundle is left to the request.
    if (!inFile) return AssetBundleCreateRequest::LoadFromMemory(DecryptedFile(bundlePath));
    const std::string file = MakeBundlePathForLoad(bundlePath, AssetBundleLoadAPI::LoadFromFile);
    return AssetBundleCreateRequest::LoadFromFile(file, config->encrypt == "obfuscate" ? config->offset : 0);
}

void AssetBundleUtil::TryAddLoadAssetBundle(const std::string& bundlePath, AssetBundle* bundle) {
    if (!bundle) return Log::Info("Load asset bundle fail:" + bundlePath);
    // Creates an empty entry for a new path. An entry that already holds a bundle keeps it, so
    // when two loads of one path overlap, the first to finish stays registered.
    Ref<AssetBundle>& registered = state().loadedBundles[bundlePath];
    if (!registered) registered = bundle;
}

}  // namespace corvane
