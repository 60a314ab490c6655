#include "content/api_topics.h"
#include "content/asset_bundle_util.h"
#include "content/sprite_cache.h"
#include "engine/assets/asset_bundle.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/scene_object.h"
#include "script/api.h"
#include "script/script_env.h"

namespace corvane {

void DeclareBundles(Api& api) {
    using Util = AssetBundleUtil;
    using State = Util::State;

    api.Class<BundleFileConfig>("BundleFileConfig")
        .Constructor<>()
        .Field<&BundleFileConfig::encrypt>("encrypt")
        .Field<&BundleFileConfig::offset>("offset");

    api.StaticClass("AssetBundleUtil")
        .GlobalField<&State::loadedBundles>("loadedBundles", kReadOnly)
        .GlobalField<&State::assetPathToBunldePath>("assetPathToBunldePath", kReadOnly)
        .GlobalField<&State::bundleInfoConfigs>("bundleInfoConfigs", kReadOnly)
        .GlobalField<&State::rootAssetBundle>("rootAssetBundle", kReadOnly)
        .GlobalField<&State::rootManifest>("rootManifest", kReadOnly)
        .StaticProperty("IsUseAssetBundle", [] { return Util::IsUseAssetBundle; })
        .Static<Util::Init>("Init")
        .Static<Util::Clear>("Clear")
        .Static<Util::InitPackagesInfo>("InitPackagesInfo")
        .Static<Util::SetRootAssetBundle>("SetRootAssetBundle")
        .Static<Util::GetRootManifest>("GetRootManifest")
        .Static<Util::Load>("Load", Default(false), Default(nullptr))
        .Static<Util::LoadBundleOnce>("LoadBundleOnce")
        .Static<Util::IsBundleLoaded>("IsBundleLoaded")
        .Static<Util::GetLoadedBundleCount>("GetLoadedBundleCount")
        .Static<Util::GetLoadedBundle>("GetLoadedBundle")
        .Static<Util::GetLoadedBundles>("GetLoadedBundles")
        .Static<Util::GetLoadedBundlePaths>("GetLoadedBundlePaths")
        .Static<Util::RemoveLoadedBundleInfo>("RemoveLoadedBundleInfo")
        .Static<Util::RemoveAllLoadedBundleInfo>("RemoveAllLoadedBundleInfo")
        .Static<Util::UnloadBundle>("UnloadBundle", Default(true))
        .Static<Util::UnloadBundles>("UnloadBundles", Default(true))
        .Static<Util::UnloadAllLoadedBundles>("UnloadAllLoadedBundles")
        .Static<Util::MakeBundlePathForLoad>("MakeBundlePathForLoad")
        .Static<Util::LoadBundleByConfigSync>("LoadBundleByConfigSync")
        .Static<Util::CreateAssetBundleCreateRequest>("CreateAssetBundleCreateRequest")
        .Static<Util::TryAddLoadAssetBundle>("TryAddLoadAssetBundle")
        .Static<Util::FindAssetBundlePathOfAsset>("FindAssetBundlePathOfAsset")
        .Static<Util::TryGetBundle>("TryGetBundle")
        .Static<Util::GetOrLoadAssetBundleByAssetPath>("GetOrLoadAssetBundleByAssetPath", Default(true),
                                                       Default(true))
        .Static<Util::GetAllDependencyBundlePath>("GetAllDependencyBundlePath", Default(true))
        .Static<Util::GetAllDependencyBundlePaths>("GetAllDependencyBundlePaths", Default(true))
        .Static<Util::LoadBundleAndDependencies>("LoadBundleAndDependencies", Default(true))
        .Static(
            "LoadAsset",
            [](const TypeInfo& type, const OptionalString& assetName, bool autoLoadBundle, bool recursiveLoad,
               bool asyc, AssetBundleLoadObjectCallback cb) {
                return Util::LoadAsset(type, assetName, autoLoadBundle, recursiveLoad, asyc, std::move(cb));
            },
            Default(true), Default(true), Default(false), Default(nullptr))
        .Static<Util::LoadStringFromFilePath>("LoadStringFromFilePath", Default(true))
        .Static<Util::LoadAllAsset>("LoadAllAsset", Default(false), Default(nullptr))
        .Static<Util::LoadAssetObject>("LoadAssetObject", Default(false), Default(nullptr))
        .Static<Util::LoadAssetPrefab>("LoadAssetPrefab", Default(false), Default(nullptr))
        .Static<Util::IsExistInBundle>("IsExistInBundle")
        .Static<Util::GetAllAssetBundleNames>("GetAllAssetBundleNames")
        .Static<Util::FilterAssetPaths>("FilterAssetPaths")
        .Static<Util::GetBundlePathsFromManifestString>("GetBundlePathsFromManifestString")
        .Static(
            "GetAllDependencyBundlePathLua",
            [](const std::string& bundlePath, bool recusive) {
                return LuaUtil::ToLuaArray(Util::GetAllDependencyBundlePath(bundlePath, recusive));
            },
            Default(true))
        .Static(
            "GetAllDependencyBundlePathsLua",
            [](const std::vector<std::string>& bundlePaths, bool recusive) {
                return LuaUtil::ToLuaArray(Util::GetAllDependencyBundlePaths(bundlePaths, recusive));
            },
            Default(true))
        .Static("FilterAssetPathsLua", [](const OptionalString& pathPattern) {
            return LuaUtil::ToLuaArray(Util::FilterAssetPaths(pathPattern));
        });

    api.Enum<Util::AssetBundleLoadAPI>("AssetBundleUtil.AssetBundleLoadAPI",
                                       {{"LoadFromFile", Util::AssetBundleLoadAPI::LoadFromFile},
                                        {"LoadFromMemory", Util::AssetBundleLoadAPI::LoadFromMemory}});

    using Sprites = SpriteAtlasManager;
    api.StaticClass("SpriteAtlasManager")
        .Static<Sprites::AddSpriteFramesWithFile>("AddSpriteFramesWithFile")
        .Static<Sprites::AddSpriteFrames>("AddSpriteFrames")
        .Static<Sprites::GetSprite>("GetSprite")
        .Static<Sprites::RemoveSpriteFramesFromFile>("RemoveSpriteFramesFromFile")
        .Static<Sprites::RemoveSpriteFramesFromFileByPattern>("RemoveSpriteFramesFromFileByPattern",
                                                              Default(1))
        .Static<Sprites::GetSpriteFrameNamesCache>("GetSpriteFrameNamesCache")
        .Static<Sprites::GetSpriteFilesInCache>("GetSpriteFilesInCache")
        .Static<Sprites::GetSpriteFilesInCacheByPattern>("GetSpriteFilesInCacheByPattern", Default(1))
        .Static<Sprites::Clear>("Clear")
        .Static<Sprites::RemoveInvalidSpriteFrames>("RemoveInvalidSpriteFrames");
}

}  // namespace corvane
