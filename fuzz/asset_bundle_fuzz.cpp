/*
 * Loads the input as an asset bundle and reads what it lists: up to 16 assets, then the manifest
 * with each bundle's dependencies. Errors are caught per load, so a failed asset does not keep the
 * rest from running.
 */
#include "base/error.h"
#include "engine/assets/asset_bundle.h"
#include "fuzz_target.h"
#include "script/type_info.h"

CORVANE_FUZZ_TARGET(asset_bundle) {
    using namespace corvane;
    const Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(std::string(data));
    if (!bundle) return;
    const std::vector<std::string> names = bundle->GetAllAssetNames();
    // The cap keeps a bundle that lists thousands of names from making one input slow.
    for (size_t i = 0; i < names.size() && i < 16; ++i) {
        try {
            bundle->LoadAssetWithSubAssets(names[i], TypeOf<EngineObject>());
        } catch (const Error&) {
            // A damaged asset need not spoil the others.
        }
    }
    try {
        const auto* manifest = static_cast<const AssetBundleManifest*>(
            bundle->LoadAsset(AssetBundle::kManifestName, TypeOf<AssetBundleManifest>()).get());
        if (manifest) {
            for (const std::string& path : manifest->GetAllAssetBundles()) manifest->GetAllDependencies(path);
        }
    } catch (const Error&) {
    }
    bundle->Unload(true);
}
