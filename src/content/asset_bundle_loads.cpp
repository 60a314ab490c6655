// The asset side of the bundle registry: from an asset path to its bundle, its dependencies and the asset.

#include <algorithm>
#include <unordered_set>

#include "base/log.h"
#include "base/regex.h"
#include "content/asset_bundle_util.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/text_asset.h"
#include "engine/scene/scene_object.h"
#include "script/type_info.h"

namespace corvane {
namespace {

bool IsNone(const AssetBundle* bundle) {
    return !Alive(bundle);
}

/// Whether a load begun now still belongs to the registry when it completes. One that does not still
/// calls back, with what a failed load gives.
auto Generation() {
    return [generation = AssetBundleUtil::state().generation] {
        return generation == AssetBundleUtil::state().generation;
    };
}

}  // namespace

std::string AssetBundleUtil::FindAssetBundlePathOfAsset(const OptionalString& assetPath) {
    const std::string* bundle = assetPath ? state().assetPathToBunldePath.Find(*assetPath) : nullptr;
    return bundle ? *bundle : "";
}

std::pair<bool, AssetBundle*> AssetBundleUtil::TryGetBundle(const OptionalString& assetPath) {
    const std::string* bundlePath = assetPath ? state().assetPathToBunldePath.Find(*assetPath) : nullptr;
    AssetBundle* bundle = bundlePath ? GetLoadedBundle(*bundlePath) : nullptr;
    return {bundle != nullptr, bundle};
}

AssetBundle* AssetBundleUtil::GetOrLoadAssetBundleByAssetPath(const OptionalString& assetPath,
                                                              bool autoLoadBundle, bool recursive) {
    if (!assetPath) return nullptr;
    if (const auto [found, bundle] = TryGetBundle(assetPath); found) return bundle;
    const std::string* bundlePath = state().assetPathToBunldePath.Find(*assetPath);
    if (!autoLoadBundle || !bundlePath) return nullptr;

    const std::string path = *bundlePath;
    const bool registered = IsBundleLoaded(path);
    const Ref<AssetBundle> bundle = Load(path);
    if (!registered) LoadBundleAndDependencies(path, recursive);
    return bundle;
}

std::vector<std::string> AssetBundleUtil::GetAllDependencyBundlePath(const std::string& bundlePath,
                                                                     bool recusive) {
    const AssetBundleManifest* manifest = state().rootManifest;
    if (IsNone(state().rootAssetBundle) || !Alive(manifest)) return {};
    return recusive ? manifest->GetAllDependencies(bundlePath) : manifest->GetDirectDependencies(bundlePath);
}

std::vector<std::string> AssetBundleUtil::GetAllDependencyBundlePaths(
    const std::vector<std::string>& bundlePaths, bool recusive) {
    std::vector<std::string> all;
    std::unordered_set<std::string> added;  // Beside the list, so that a long one takes no longer to grow.
    const auto add = [&](const std::string& path) {
        if (added.insert(path).second) all.push_back(path);
    };
    for (const std::string& path : bundlePaths) {
        for (const std::string& dependency : GetAllDependencyBundlePath(path, recusive)) add(dependency);
        add(path);
    }
    return all;
}

std::pair<std::vector<Ref<AssetBundle>>, bool> AssetBundleUtil::LoadBundleAndDependencies(
    const std::string& bundlePath, bool recursive) {
    std::vector<Ref<AssetBundle>> bundles;
    if (IsNone(state().rootAssetBundle)) return {bundles, false};
    const Ref<AssetBundle> bundle = Load(bundlePath);
    if (IsNone(bundle)) return {bundles, false};

    bool succ = true;
    bundles.push_back(bundle);
    for (const std::string& dependency : GetAllDependencyBundlePath(bundlePath, recursive)) {
        const Ref<AssetBundle> loaded = Load(dependency);
        if (IsNone(loaded)) {
            succ = false;
        } else {
            bundles.push_back(loaded);
        }
    }
    return {bundles, succ};
}

Ref<EngineObject> AssetBundleUtil::LoadAsset(const TypeInfo& type, const OptionalString& assetName,
                                             bool autoLoadBundle, bool recursiveLoad, bool asyc,
                                             AssetBundleLoadObjectCallback cb) {
    const std::string name = assetName.value_or("");
    const Ref<AssetBundle> bundle = GetOrLoadAssetBundleByAssetPath(assetName, autoLoadBundle, recursiveLoad);
    if (IsNone(bundle)) {
        if (cb) cb(name, nullptr);
        return nullptr;
    }
    if (!asyc) {
        // An asset that cannot be made is logged and loads as nothing, so that the callback still comes.
        Ref<EngineObject> asset;
        LogFailure([&] { asset = bundle->LoadAsset(name, type); });
        if (cb) cb(name, asset);
        return asset;
    }
    const Ref<AssetBundleRequest> request = AssetBundleRequest::Start(*bundle, name, type, false);
    request->completed = [name, cb = std::move(cb), current = Generation()](AsyncOperation& done) {
        if (cb) cb(name, current() ? static_cast<AssetBundleRequest&>(done).asset() : nullptr);
    };
    return nullptr;
}

OptionalString AssetBundleUtil::LoadStringFromFilePath(const OptionalString& assetPath, bool autoLoadBundle) {
    const Ref<TextAsset> asset = static_cast<TextAsset*>(
        LoadAsset(TypeOf<TextAsset>(), assetPath, autoLoadBundle, true, false, nullptr).get());
    return asset ? OptionalString(asset->text()) : std::nullopt;
}

std::optional<std::vector<Ref<EngineObject>>> AssetBundleUtil::LoadAllAsset(
    const OptionalString& assetPath, bool asyc, AssetBundleLoadAllObjectsCallback cb) {
    const std::string name = assetPath.value_or("");
    const Ref<AssetBundle> bundle = GetOrLoadAssetBundleByAssetPath(assetPath, true, true);
    if (IsNone(bundle)) {
        if (cb) cb(name, std::nullopt);
        return std::nullopt;
    }
    if (!asyc) {
        std::vector<Ref<EngineObject>> objects;
        LogFailure([&] { objects = bundle->LoadAssetWithSubAssets(name, TypeOf<EngineObject>()); });
        if (cb) cb(name, objects);
        return objects;
    }
    const Ref<AssetBundleRequest> request =
        AssetBundleRequest::Start(*bundle, name, TypeOf<EngineObject>(), true);
    request->completed = [name, cb = std::move(cb), current = Generation()](AsyncOperation& done) {
        if (!cb) return;
        if (!current()) return cb(name, std::nullopt);
        cb(name, static_cast<AssetBundleRequest&>(done).allAssets());
    };
    return request->allAssets();
}

Ref<EngineObject> AssetBundleUtil::LoadAssetObject(const TypeInfo& type, const OptionalString& assetName,
                                                   bool asyc, AssetBundleLoadObjectCallback cb) {
    return LoadAsset(type, assetName, false, false, asyc, std::move(cb));
}

Ref<SceneObject> AssetBundleUtil::LoadAssetPrefab(const OptionalString& assetName, bool asyc,
                                                  AssetBundleLoadObjectCallback cb) {
    return static_cast<SceneObject*>(
        LoadAsset(TypeOf<SceneObject>(), assetName, true, true, asyc, std::move(cb)).get());
}

bool AssetBundleUtil::IsExistInBundle(const AssetBundle* bundle, const std::string& file) {
    return !IsNone(bundle) && bundle->Contains(file);
}

std::optional<std::vector<std::string>> AssetBundleUtil::GetAllAssetBundleNames() {
    const Ref<AssetBundle> root = state().rootAssetBundle;
    if (IsNone(root)) return std::nullopt;
    if (!root->Contains(AssetBundle::kManifestName)) return std::nullopt;
    // Read afresh, past the bundle's own cache, as the registry's copy may have been changed.
    const AssetFile file{AssetBundle::kManifestName, root->Read(AssetBundle::kManifestName)};
    return AssetBundleManifest::Parse(file)->GetAllAssetBundles();
}

std::vector<std::string> AssetBundleUtil::FilterAssetPaths(const OptionalString& pathPattern) {
    std::vector<std::string> paths;
    try {
        if (!pathPattern) throw Error("the pattern is nil");
        const Regex pattern(*pathPattern, Regex::kIgnoreCase);
        for (const auto& [path, bundle] : state().assetPathToBunldePath) {
            if (pattern.IsMatch(path)) paths.push_back(path);
        }
    } catch (const Error& error) {
        Log::Error(std::string("FilterAssetPaths exeception:") + error.what());
    }
    return paths;
}

namespace {

/// The runs of a manifest text that the pattern "(?<=\s- )Assets/[\s\S]+?\..{0,16}(?=\n)" matches, read
/// as Unicode, left to right and without overlap. A run begins with "Assets/" after white space and "- ",
/// and ends at the line break after the first dot at least one character on whose line then holds at most
/// 16 more characters; no run holds a byte that is no UTF-8. Each character is looked at a fixed number of
/// times, so a text full of unfinished entries costs its length and not its length squared.
std::vector<std::string_view> ListedRuns(std::string_view text) {
    constexpr size_t kNone = std::string_view::npos;
    constexpr std::string_view kStart = "Assets/";
    struct Character {
        size_t at;  // Byte offset.
        char32_t value;
        bool valid;
    };
    std::vector<Character> characters;
    for (std::string_view rest = text; !rest.empty();) {
        const size_t at = text.size() - rest.size();
        const auto character = TakeValidCharacter(rest);
        characters.push_back({at, character.value_or(0), character.has_value()});
    }
    const size_t count = characters.size();
    // From the end: the first line break or invalid byte, the first invalid byte and the first dot that
    // can end a run, each at or after an index.
    std::vector<size_t> lineEnd(count + 1, kNone), invalid(count + 1, kNone), runEnd(count + 1, kNone);
    for (size_t i = count; i-- > 0;) {
        const Character& c = characters[i];
        lineEnd[i] = !c.valid || c.value == '\n' ? i : lineEnd[i + 1];
        invalid[i] = c.valid ? invalid[i + 1] : i;
        const size_t end = lineEnd[i + 1];
        const bool endsRun =
            c.valid && c.value == '.' && end != kNone && characters[end].valid && end - (i + 1) <= 16;
        runEnd[i] = endsRun ? i : runEnd[i + 1];
    }
    std::vector<std::string_view> runs;
    for (size_t i = 3; i + kStart.size() < count; ++i) {
        const auto is = [&](size_t at, char32_t value) {
            return characters[at].valid && characters[at].value == value;
        };
        bool start = is(i - 2, '-') && is(i - 1, ' ') && characters[i - 3].valid &&
                     IsUnicodeSpace(characters[i - 3].value);
        for (size_t k = 0; start && k < kStart.size(); ++k)
            start = is(i + k, static_cast<char32_t>(kStart[k]));
        if (!start) continue;
        const size_t dot = runEnd[i + kStart.size() + 1];
        if (dot == kNone) break;  // No later start can find one either.
        if (invalid[i] < dot) continue;
        const size_t end = lineEnd[dot + 1];
        runs.push_back(text.substr(characters[i].at, characters[end].at - characters[i].at));
        i = end - 1;
    }
    return runs;
}

}  // namespace

std::optional<std::vector<std::string>> AssetBundleUtil::GetBundlePathsFromManifestString(
    const OptionalString& manifestContent) {
    if (!manifestContent) return std::nullopt;
    std::vector<std::string> paths;
    paths.reserve(20);
    for (const std::string_view run : ListedRuns(*manifestContent)) {
        paths.push_back(ReplaceAll(Trim(run), "\n ", ""));
    }
    return paths;
}

}  // namespace corvane
