#include "base/files.h"
#include "content/asset_bundle_util.h"
#include "content/file_util.h"
#include "crypto/zip_output_stream.h"
#include "engine/assets/asset_bundle.h"
#include "engine/scene/engine_object.h"
#include "fuzz_target.h"
#include "script/type_info.h"

namespace corvane {
namespace {

constexpr const char* kPackagesInfo = "assets/dev/platform/packages/packagesInfo/platform.json";

/// Two bundles under the data folder for the fuzzed entries to point at: one plain, and one eight bytes into
/// its file, as an obfuscated one is.
void WriteBundles() {
    const std::string plain = FileUtil::ExternalFullPath("assets/dev/plain.bundle");
    if (IsRegularFile(plain)) return;
    CreateDirectories(ParentPath(plain));
    const std::string text = FileUtil::ExternalFullPath("assets/dev/a.txt");
    WriteFileAtomically(text, "a text asset");
    {
        ZipOutputStream archive(plain);
        archive.AddFile("Assets/dev/a.txt", text);
        archive.Finish();
    }
    WriteFileAtomically(FileUtil::ExternalFullPath("assets/dev/shifted.bundle"),
                        "\x01obfusc" + ReadFile(plain));
}

}  // namespace
}  // namespace corvane

// The package-info file arrives with each update of the game; its entries then steer every bundle load.
CORVANE_FUZZ_TARGET(package_info) {
    using namespace corvane;
    WriteBundles();
    WriteFileAtomically(FileUtil::ExternalFullPath(kPackagesInfo), data);
    AssetBundleUtil::Clear();
    try {
        AssetBundleUtil::InitPackagesInfo({kPackagesInfo});
    } catch (const Error&) {
        // What was read before the fault stays, and is used below.
    }
    const AssetBundleUtil::State& state = AssetBundleUtil::state();
    std::vector<std::string> bundles;
    for (const auto& [path, config] : state.bundleInfoConfigs) bundles.push_back(path);
    for (size_t i = 0; i < bundles.size() && i < 8; ++i) {
        AssetBundleUtil::Load(bundles[i]);
        AssetBundleUtil::LoadBundleOnce(FileUtil::ExternalFullPath(bundles[i]));
    }
    std::vector<std::string> assets;
    for (const auto& [asset, bundle] : state.assetPathToBunldePath) assets.push_back(asset);
    for (size_t i = 0; i < assets.size() && i < 8; ++i) {
        try {
            AssetBundleUtil::LoadAsset(TypeOf<EngineObject>(), assets[i]);
        } catch (const Error&) {
            // An asset that is not what its bundle claims.
        }
    }
    AssetBundleUtil::Clear();
}
