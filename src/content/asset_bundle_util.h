#pragma once

#include "base/ordered_map.h"
#include "base/text.h"
#include "script/lua_refs.h"

namespace corvane {

class AssetBundle;
class AssetBundleCreateRequest;
class AssetBundleManifest;
class EngineObject;
class MapView;
class SceneObject;

// Each is called once per load that has one, with the path or asset name exactly as the caller gave it.
using AssetBundleLoadObjectCallback = Callback<const std::string&, EngineObject*>;
/// The objects are nil when the asset's bundle is missing.
using AssetBundleLoadAllObjectsCallback =
    Callback<const std::string&, const std::optional<std::vector<Ref<EngineObject>>>&>;
using AssetBundleLoadResultCallback = Callback<const std::string&>;

/// How the file of one bundle is stored, from the package-info file.
class BundleFileConfig : public Object {
public:
    /// "obfuscate": the bundle begins `offset` bytes into the file; "none": a plain bundle; anything else:
    /// the whole file is signed data, which is decrypted into memory.
    std::string encrypt;
    int32_t offset = 0;
};

/// The registry of asset bundles: which bundle holds which asset, how each bundle file is stored, which
/// are loaded, and the root bundle whose manifest gives every bundle's dependencies. Bundles have no
/// reference counts: one is unloaded when asked, whoever still uses it.
///
/// An asynchronous load that completes after `Clear` leaves the new registry alone, and calls back in a later
/// frame as a load that failed. Its callback into a disposed environment does nothing.
class AssetBundleUtil {
public:
    enum class AssetBundleLoadAPI { LoadFromFile = 1, LoadFromMemory = 2 };

    struct State {
        OrderedMap<Ref<AssetBundle>> loadedBundles;
        OrderedMap<std::string> assetPathToBunldePath;
        OrderedMap<Ref<BundleFileConfig>> bundleInfoConfigs;
        Ref<AssetBundle> rootAssetBundle;
        Ref<AssetBundleManifest> rootManifest;
        /// Counts the clears, so that loads begun before one can tell.
        int generation = 0;
    };
    static State& state();

    static constexpr bool IsUseAssetBundle = true;
    static void Init() { Clear(); }
    /// Unloads every bundle with its objects and empties the registry.
    static void Clear();

    /// Reads package-info files in order; later ones win for the keys they repeat. A file that is missing
    /// or empty is skipped; one that is not valid throws, keeping what was read before.
    static void InitPackagesInfo(const std::vector<std::string>& packageInfoPaths);
    /// The manifest is read from the bundle at once; a bundle without one becomes the root with no manifest.
    /// Null, or a manifest that cannot be read, changes nothing; the latter throws.
    static void SetRootAssetBundle(AssetBundle* infoAssetBundle);
    static AssetBundleManifest* GetRootManifest();

    /// The registered bundle, else loads and registers it. An asynchronous load gives null and calls `cb`
    /// in a later frame; a bundle that is already registered reaches `cb` at once, but only when `asyc`.
    static AssetBundle* Load(const OptionalString& bundlePath, bool asyc = false,
                             AssetBundleLoadObjectCallback cb = nullptr);
    /// Loads the bundle at a full path without registering it.
    static Ref<AssetBundle> LoadBundleOnce(const OptionalString& bundleAbsolutePath);

    static bool IsBundleLoaded(const std::string& assetBundlePath);
    static int GetLoadedBundleCount();
    static AssetBundle* GetLoadedBundle(const std::string& bundlePath);
    /// Live.
    static Ref<MapView> GetLoadedBundles();
    static LuaTableRef GetLoadedBundlePaths();
    /// These forget registrations without unloading.
    static void RemoveLoadedBundleInfo(const std::string& bundlePath);
    static void RemoveAllLoadedBundleInfo();
    static void UnloadBundle(const OptionalString& bundlePath, bool unloadAllLoadedObjects = true);
    static void UnloadBundles(const std::optional<std::vector<std::string>>& bundlePaths,
                              bool unloadAllLoadedObjects = true);
    static void UnloadAllLoadedBundles();

    // The steps of a load.
    static std::string MakeBundlePathForLoad(const std::string& bundlePath, AssetBundleLoadAPI loadAPI);
    static Ref<AssetBundle> LoadBundleByConfigSync(const OptionalString& bundlePath,
                                                   const BundleFileConfig* config);
    static Ref<AssetBundleCreateRequest> CreateAssetBundleCreateRequest(const std::string& bundlePath,
                                                                        const BundleFileConfig* config);
    static void TryAddLoadAssetBundle(const std::string& bundlePath, AssetBundle* bundle);

    // Assets by path.
    static std::string FindAssetBundlePathOfAsset(const OptionalString& assetPath);
    static std::pair<bool, AssetBundle*> TryGetBundle(const OptionalString& assetPath);
    /// A bundle that this call loads comes with its dependencies; one that was loaded already comes alone.
    static AssetBundle* GetOrLoadAssetBundleByAssetPath(const OptionalString& assetPath,
                                                        bool autoLoadBundle = true, bool recursive = true);
    /// From the root manifest; empty without one.
    static std::vector<std::string> GetAllDependencyBundlePath(const std::string& bundlePath,
                                                               bool recusive = true);
    /// Each bundle after the dependencies that come with it, without repeats.
    static std::vector<std::string> GetAllDependencyBundlePaths(const std::vector<std::string>& bundlePaths,
                                                                bool recusive = true);
    /// The bundle, then those of its dependencies that loaded; and whether all did.
    static std::pair<std::vector<Ref<AssetBundle>>, bool> LoadBundleAndDependencies(
        const std::string& bundlePath, bool recursive = true);

    /// An asynchronous load gives null and reaches `cb` in a later frame.
    static Ref<EngineObject> LoadAsset(const TypeInfo& type, const OptionalString& assetName,
                                       bool autoLoadBundle = true, bool recursiveLoad = true,
                                       bool asyc = false, AssetBundleLoadObjectCallback cb = nullptr);
    template <class T>
    static Ref<T> LoadAsset(const std::string& assetName, bool autoLoadBundle = true,
                            bool recursiveLoad = true) {
        return static_cast<T*>(LoadAsset(TypeOf<T>(), assetName, autoLoadBundle, recursiveLoad).get());
    }
    static OptionalString LoadStringFromFilePath(const OptionalString& assetPath, bool autoLoadBundle = true);
    /// The asset and its sub-assets. An asynchronous load gives what is loaded so far at once.
    static std::optional<std::vector<Ref<EngineObject>>> LoadAllAsset(
        const OptionalString& assetPath, bool asyc = false, AssetBundleLoadAllObjectsCallback cb = nullptr);
    /// Only from bundles that are loaded.
    static Ref<EngineObject> LoadAssetObject(const TypeInfo& type, const OptionalString& assetName,
                                             bool asyc = false, AssetBundleLoadObjectCallback cb = nullptr);
    static Ref<SceneObject> LoadAssetPrefab(const OptionalString& assetName, bool asyc = false,
                                            AssetBundleLoadObjectCallback cb = nullptr);
    static bool IsExistInBundle(const AssetBundle* bundle, const std::string& file);

    // Queries.
    /// Read from the root bundle afresh; null without one.
    static std::optional<std::vector<std::string>> GetAllAssetBundleNames();
    /// Case-insensitive and unanchored. A bad pattern is logged.
    static std::vector<std::string> FilterAssetPaths(const OptionalString& pathPattern);
    /// The asset paths listed in the text of a bundle manifest.
    static std::optional<std::vector<std::string>> GetBundlePathsFromManifestString(
        const OptionalString& manifestContent);
};

}  // namespace corvane
