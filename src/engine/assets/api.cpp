#include "engine/api.h"

#include "engine/assets/assets.h"
#include "engine/assets/text_asset.h"
#include "engine/scene/scene_data.h"
#include "script/api.h"

namespace corvane {

void DeclareAssetsApi(Api& api) {
    api.Class<TextAsset, EngineObject>("TextAsset")
        .Property<&TextAsset::text>("text")
        .Property<&TextAsset::bytes>("bytes");

    for (const char* extension : {".txt", ".json", ".bytes"}) {
        Assets::AddKind(extension,
                        [](const AssetFile& file) { return AssetList{New<TextAsset>(file.bytes)}; });
    }
    Assets::AddKind(".prefab", [](const AssetFile& file) { return AssetList{ReadPrefab(file)}; });
}

}  // namespace corvane
