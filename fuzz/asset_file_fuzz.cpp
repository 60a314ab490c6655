#include "engine/assets/asset_bundle.h"
#include "engine/assets/sprite_atlas.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/font.h"
#include "fuzz_target.h"

// One file of a bundle, read as the kind that its first byte picks: bundles are downloaded, and each entry is
// read by the loader of its extension.
CORVANE_FUZZ_TARGET(asset_file) {
    using namespace corvane;
    if (data.empty()) return;
    const std::string bytes(data.substr(1));
    switch (static_cast<unsigned char>(data[0]) % 8) {
        case 0: Texture2D::FromImage(bytes, "fuzzed.png"); break;
        case 1: Mesh::FromObj(bytes, "fuzzed.obj"); break;
        case 2: Font::FromBytes(bytes, "fuzzed.ttf"); break;
        case 3: Shader::Parse(bytes, "fuzzed.shader"); break;
        case 4: ReadDataAsset({"fuzzed.mat", bytes}); break;
        case 5: ReadPrefab({"fuzzed.prefab", bytes})->DestroyImmediate(); break;
        case 6: ReadSpriteAtlas({"fuzzed.atlas", bytes}); break;
        case 7: AssetBundleManifest::Parse({AssetBundle::kManifestName, bytes}); break;
    }
}
