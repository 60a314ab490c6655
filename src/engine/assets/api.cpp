/*
 * Binds text assets, bundles and their asynchronous requests to the script API, and tells the
 * asset loader how to turn a file into assets. Each AddKind call pairs an extension or file name
 * with a function from an AssetFile to an AssetList, which then serves later loads of such files.
 * One kind is chosen by content as well: an .asset file can hold a font or data, so its first
 * bytes are examined.
 */
#include "engine/api.h"

#include "engine/assets/asset_bundle.h"
#include "engine/assets/assets.h"
#include "engine/assets/sprite_atlas.h"
#include "engine/assets/text_asset.h"
#include "engine/scene/scene_data.h"
#include "engine/ui/font.h"
#include "script/api.h"

namespace corvane {
namespace {

/// Whether the bytes are a TrueType or OpenType file, or a collection of them.
bool IsFontFile(std::string_view bytes) {
    // A file shorter than four bytes gives a shorter view, which matches none of the tags, so an
    // empty file is simply not a font.
    const std::string_view head = bytes.substr(0, 4);
    // The first tag begins with a zero byte, so its length is given explicitly; built from the
    // pointer alone, the view would be empty and would match an empty file.
    return head == std::string_view("\0\1\0\0", 4) || head == "OTTO" || head == "true" || head == "ttcf";
}

}  // namespace

void DeclareAssetsApi(Api& api) {
    // The bytes are read-only, yet a setter is registered: the property is also marked kCloned,
    // and a copy needs a way to receive them.
    api.Class<TextAsset, EngineObject>("TextAsset")
        .Property<&TextAsset::text>("text")
        .Property<&TextAsset::bytes, &TextAsset::SetBytes>("bytes", kReadOnly, kCloned);

    for (const char* extension : {".txt", ".json", ".bytes"}) {
        Assets::AddKind(extension,
                        [](const AssetFile& file) { return AssetList{New<TextAsset>(file.bytes)}; });
    }
    Assets::AddKind(".prefab", [](const AssetFile& file) { return AssetList{ReadPrefab(file)}; });
    // Passed without a wrapper, since this reader already returns a list; the others make one
    // asset and wrap it.
    Assets::AddKind(".atlas", ReadSpriteAtlas);
    for (const char* extension : {".ttf", ".otf"}) {
        // The path goes along with the bytes, as the font is made from both.
        Assets::AddKind(extension, [](const AssetFile& file) {
            return AssetList{Font::FromBytes(file.bytes, file.path)};
        });
    }
    // A font kept under the name of an engine asset is still a font file; any other such file is data.
    Assets::AddKind(".asset", [](const AssetFile& file) {
        // The two branches give different reference types, so the font is converted to
        // Ref<EngineObject> first, which gives the conditional one type. A file that starts with
        // OTTO becomes a font here, one that starts with other text goes to ReadDataAsset.
        return AssetList{IsFontFile(file.bytes) ? Ref<EngineObject>(Font::FromBytes(file.bytes, file.path))
                                                : ReadDataAsset(file)};
    });
    // Chosen by the manifest's own name and not by an extension. Parse throws an Error naming the
    // file when the content has the wrong shape.
    Assets::AddKind(AssetBundle::kManifestName,
                    [](const AssetFile& file) { return AssetList{AssetBundleManifest::Parse(file)}; });

    // The default type, EngineObject, is the base of the assets, so leaving it out filters
    // nothing. An offset of 0 means that the bundle starts at the beginning of the file.
    api.Class<AssetBundle, EngineObject>("AssetBundle")
        .Static<AssetBundle::LoadFromFile>("LoadFromFile", Default(0))
        .Static<AssetBundle::LoadFromMemory>("LoadFromMemory")
        .Static<AssetBundleCreateRequest::LoadFromFile>("LoadFromFileAsync", Default(0))
        .Static<AssetBundleCreateRequest::LoadFromMemory>("LoadFromMemoryAsync")
        .Static<AssetBundle::GetAllLoadedAssetBundles>("GetAllLoadedAssetBundles")
        .Static<AssetBundle::UnloadAllAssetBundles>("UnloadAllAssetBundles")
        .Method<&AssetBundle::Contains>("Contains")
        .Method<&AssetBundle::GetAllAssetNames>("GetAllAssetNames")
        .Method<&AssetBundle::LoadAsset>("LoadAsset", Default(TypeOf<EngineObject>()))
        .Method<&AssetBundle::LoadAssetWithSubAssets>("LoadAssetWithSubAssets",
                                                      Default(TypeOf<EngineObject>()))
        .Method<&AssetBundle::LoadAllAssets>("LoadAllAssets", Default(TypeOf<EngineObject>()))
        .Method("LoadAssetAsync",
                [](AssetBundle& bundle, std::string name, const TypeInfo& type) {
                    return AssetBundleRequest::Start(bundle, std::move(name), type, false);
                })
        .Method("LoadAssetWithSubAssetsAsync",
                [](AssetBundle& bundle, std::string name, const TypeInfo& type) {
                    // The flag is the sole difference from LoadAssetAsync: true collects the
                    // sub-assets too, false gives at most one asset.
                    return AssetBundleRequest::Start(bundle, std::move(name), type, true);
                })
        .Method<&AssetBundle::Unload>("Unload");

    api.Class<AssetBundleManifest, EngineObject>("AssetBundleManifest")
        .Method<&AssetBundleManifest::GetAllAssetBundles>("GetAllAssetBundles")
        .Method<&AssetBundleManifest::GetDirectDependencies>("GetDirectDependencies")
        .Method<&AssetBundleManifest::GetAllDependencies>("GetAllDependencies");

    // Declared before the two requests because both name it as their base.
    api.Class<AsyncOperation>("AsyncOperation")
        .Property<&AsyncOperation::isDone>("isDone")
        .Property<&AsyncOperation::progress>("progress");
    api.Class<AssetBundleCreateRequest, AsyncOperation>("AssetBundleCreateRequest")
        .Property<&AssetBundleCreateRequest::assetBundle>("assetBundle");
    // Reading either property before the request is done loads the asset at once, so these getters
    // can take time.
    api.Class<AssetBundleRequest, AsyncOperation>("AssetBundleRequest")
        .Property<&AssetBundleRequest::asset>("asset")
        .Property<&AssetBundleRequest::allAssets>("allAssets");
}

}  // namespace corvane
