/*
 * Opens zip archives as asset bundles, loads assets out of them, and reads the manifest that says
 * which bundles depend on which. Opening has two halves: OpenArchive makes the archive and touches
 * no shared state, so it can run on a worker, and Adopt wraps it in a bundle and enters it in a
 * global list, on the main thread for asynchronous loads. That list holds the bundles until they
 * are unloaded. Asynchronous requests reuse the same loading functions and end with Finish, which
 * raises their callback once.
 */
#include "engine/assets/asset_bundle.h"

#include <algorithm>
#include <unordered_set>

#include "base/dispatcher.h"
#include "base/global.h"
#include "base/json.h"
#include "base/log.h"
#include "base/workers.h"
#include "base/zip_reader.h"
#include "engine/scene/application.h"
#include "script/type_info.h"

namespace corvane {
namespace {

// Holds strong references, so a bundle that scripts have let go of stays loaded until Unload takes
// it out.
struct LoadedBundles {
    std::vector<Ref<AssetBundle>> bundles;
    // At the end of the game, what the bundles loaded frees its resources while all that it needs exists.
    Connection closing = Application::closing().Connect([] {
        // Unloading with true lets go of the loaded assets as well. FinishDestruction then
        // completes it inside this callback, before the things those resources depend on are gone.
        AssetBundle::UnloadAllAssetBundles(true);
        EngineObject::FinishDestruction();
    });
};

/// Whether an archive begins at the start of `source`: with a local file header, or, when it is empty,
/// with its end record. An archive found further on belongs to someone else's offset.
bool BeginsWithArchive(const ByteSource& source) {
    char signature[4] = {};
    // Fewer than four bytes cannot begin an archive, so a short or empty source is refused before
    // the comparison.
    if (source.ReadAt(0, signature, sizeof signature) != sizeof signature) return false;
    const std::string_view head(signature, sizeof signature);
    return head == std::string_view("PK\3\4", 4) || head == std::string_view("PK\5\6", 4);
}

/// The file of a bundle; null when it cannot be opened.
std::shared_ptr<ByteSource> OpenBundleFile(const std::string& path, int64_t offset) {
    // Whatever Error comes from checking the path or opening the file ends as null, so a failed
    // load looks the same to callers whatever its cause.
    try {
        const std::shared_ptr<ByteSource> file = Application::OpenFile(CheckedPath(path));
        // An offset equal to the size is let through: with 100 bytes, offset 100 gives an empty
        // range, which BeginsWithArchive then refuses, while 101 gives null here. The sign is
        // tested before the cast, which would turn a negative offset into a huge one.
        if (offset < 0 || static_cast<uint64_t>(offset) > file->size()) return nullptr;
        return offset == 0 ? file : ByteSource::OfRange(file, offset, file->size() - offset);
    } catch (const Error&) {
        return nullptr;
    }
}

}  // namespace

// Null for a missing source, a wrong start or an archive that ZipReader rejects. It uses nothing
// but its argument, and has to stay that way because AssetBundleCreateRequest calls it on a
// worker.
std::shared_ptr<ZipReader> AssetBundle::OpenArchive(const std::shared_ptr<ByteSource>& source) {
    if (!source || !BeginsWithArchive(*source)) return nullptr;
    try {
        return std::make_shared<ZipReader>(source);
    } catch (const Error&) {
        return nullptr;
    }
}

// Null passes straight through, so a failed load never enters the list of loaded bundles. This
// changes that list, so the asynchronous path calls it back on the main thread.
Ref<AssetBundle> AssetBundle::Adopt(std::shared_ptr<ZipReader> archive) {
    if (!archive) return nullptr;
    const Ref<AssetBundle> bundle = New<AssetBundle>();
    bundle->archive_ = std::move(archive);
    Global<LoadedBundles>().bundles.push_back(bundle);
    return bundle;
}

Ref<AssetBundle> AssetBundle::Open(const std::shared_ptr<ByteSource>& source) {
    return Adopt(OpenArchive(source));
}

Ref<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, int64_t offset) {
    return Open(OpenBundleFile(path, offset));
}

Ref<AssetBundle> AssetBundle::LoadFromMemory(std::string bytes) {
    return Open(ByteSource::OfMemory(std::move(bytes)));
}

// Returns a copy, so a caller may unload bundles while going through the result.
std::vector<Ref<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    return Global<LoadedBundles>().bundles;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // The list is emptied before the first Unload, because each one erases its bundle from that
    // same list and would disturb the loop. The exchanged list keeps the bundles referenced until
    // the loop is over.
    for (const auto& bundle : std::exchange(Global<LoadedBundles>().bundles, {})) {
        bundle->Unload(unloadAllObjects);
    }
}

bool AssetBundle::Contains(const std::string& path) const {
    return archive_ && archive_->Find(path).has_value();
}

// Throws when the path is not in the archive, and also once the archive has been released, where
// the other lookups answer false or an empty list.
std::string AssetBundle::Read(const std::string& path) const {
    const auto index = archive_ ? archive_->Find(path) : std::nullopt;
    if (!index) throw Error("the asset bundle " + name() + " has no asset " + path);
    return archive_->Read(*index);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    if (!archive_) return names;
    for (const ZipReader::Entry& entry : archive_->entries()) {
        // Zip archives may have entries for folders, which hold no asset to load.
        if (!entry.IsFolder()) names.push_back(entry.name);
    }
    return names;
}

Ref<EngineObject> AssetBundle::LoadAsset(const std::string& name, const TypeInfo& type) {
    return Alive(this) ? AssetStore::Load(name, type) : nullptr;
}

std::vector<Ref<EngineObject>> AssetBundle::LoadAssetWithSubAssets(const std::string& name,
                                                                   const TypeInfo& type) {
    std::vector<Ref<EngineObject>> assets;
    if (!Alive(this)) return assets;
    for (const auto& asset : LoadAll(name)) {
        // The type is tested after loading, so sub-assets of other types are made too and then
        // left out of the result. An asset that has been destroyed is skipped.
        if (Alive(asset) && asset->type().IsA(type)) assets.push_back(asset);
    }
    return assets;
}

std::vector<Ref<EngineObject>> AssetBundle::LoadAllAssets(const TypeInfo& type) {
    std::vector<Ref<EngineObject>> assets;
    for (const std::string& name : GetAllAssetNames()) {
        std::ranges::copy(LoadAssetWithSubAssets(name, type), std::back_inserter(assets));
    }
    return assets;
}

// The base version is named explicitly: the override below calls Unload, so a plain call would
// come back here.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    // Buried first, which keeps it in memory for the rest of the frame.
    EngineObject::DestroyImmediate();
    AssetStore::Unload(unloadAllLoadedObjects);
    // Looks the list up without creating it, since a bundle may be unloaded when the global is
    // already gone. Under UnloadAllAssetBundles the list is empty by now and nothing is erased.
    if (LoadedBundles* loaded = ExistingGlobal<LoadedBundles>()) {
        std::erase(loaded->bundles, Ref<AssetBundle>(this));
    }
}

// Destroying a bundle directly counts as unloading it while keeping the assets loaded from it. The
// check makes a second call do nothing.
void AssetBundle::DestroyImmediate() {
    if (!destroyed()) Unload(false);
}

// After this Contains answers false, GetAllAssetNames gives an empty list and Read throws.
void AssetBundle::ReleaseResources() {
    archive_ = nullptr;
}

Ref<AssetBundleManifest> AssetBundleManifest::Parse(const AssetFile& file) {
    // Prefixes each message with the file's path, since the parser's own errors come from the
    // bytes alone.
    const auto fault = [&](const std::string& what) { return Error(file.path + ": " + what); };
    Json json;
    try {
        json = Json::Parse(file.bytes);
    } catch (const Error& error) {
        throw fault(error.what());
    }
    if (!json.IsObject()) throw fault("a manifest is an object from bundle paths to lists of bundle paths");

    const Ref<AssetBundleManifest> manifest = New<AssetBundleManifest>();
    for (const auto& [bundle, dependencies] : json.AsObject()) {
        if (!dependencies.IsArray()) throw fault("the dependencies of " + bundle + " are not a list");
        // Creates the entry even when the list is empty, so a bundle without dependencies is still
        // in the manifest.
        std::vector<std::string>& list = manifest->dependencies_[bundle];
        for (const Json& dependency : dependencies.AsArray()) {
            if (!dependency.IsString()) throw fault("a dependency of " + bundle + " is not a bundle path");
            // A bundle's dependency on itself and repeats are dropped: for bundle a, the list b,
            // b, a becomes just b.
            if (dependency.AsString() != bundle && std::ranges::count(list, dependency.AsString()) == 0) {
                list.push_back(dependency.AsString());
            }
        }
    }
    return manifest;
}

// A bundle that the manifest does not list gives an empty result, the same as one without
// dependencies.
std::vector<std::string> AssetBundleManifest::GetDirectDependencies(const std::string& bundle) const {
    const std::vector<std::string>* direct = dependencies_.Find(bundle);
    return direct ? *direct : std::vector<std::string>();
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
    // Depth first, with an explicit stack: the data decides how deep the graph goes.
    std::vector<std::string> all;
    // Starting with the bundle itself means that a cycle leading back to it ends there and does
    // not list it as its own dependency.
    std::unordered_set<std::string> seen{bundle};
    struct Step {
        const std::vector<std::string>* dependencies;
        size_t next;
        std::string name;
    };
    std::vector<Step> stack{{dependencies_.Find(bundle), 0, bundle}};
    while (!stack.empty()) {
        Step& step = stack.back();
        if (!step.dependencies || step.next == step.dependencies->size()) {
            // A name is added once its own dependencies are done, so they come first in the
            // result. If a needs b and c, and b needs c, the result is c, b. The bottom step is
            // the bundle asked about, which is left out.
            if (stack.size() > 1) all.push_back(step.name);
            stack.pop_back();
            continue;
        }
        // Refers to the manifest's list and not to the stack, so it stays valid when the push
        // below moves the steps. The index moves on before that push, as step may dangle after it.
        const std::string& dependency = (*step.dependencies)[step.next++];
        if (seen.insert(dependency).second) stack.push_back({dependencies_.Find(dependency), 0, dependency});
    }
    return all;
}

void AsyncOperation::Finish() {
    // Set before the callback, so that it sees the operation as done. The callback is taken out
    // first and so cannot run twice.
    done_ = true;
    if (const auto done = std::exchange(completed, nullptr)) done(*this);
}

Ref<AssetBundleCreateRequest> AssetBundleCreateRequest::LoadFromFile(const std::string& path,
                                                                     int64_t offset) {
    const Ref<AssetBundleCreateRequest> request = New<AssetBundleCreateRequest>();
    // The file is opened here, before the request is returned; a null source still goes through
    // the worker, so failure also arrives by way of the callback, with a null bundle.
    request->Start(OpenBundleFile(path, offset));
    return request;
}

Ref<AssetBundleCreateRequest> AssetBundleCreateRequest::LoadFromMemory(std::string bytes) {
    const Ref<AssetBundleCreateRequest> request = New<AssetBundleCreateRequest>();
    request->Start(ByteSource::OfMemory(std::move(bytes)));
    return request;
}

void AssetBundleCreateRequest::Start(std::shared_ptr<ByteSource> source) {
    // The worker sees only the bytes and the archive it makes; the request stays on the main thread.
    const MainThreadRelay<std::shared_ptr<ZipReader>> deliver(
        [request = Ref<AssetBundleCreateRequest>(this)](const std::shared_ptr<ZipReader>& archive) {
            request->assetBundle_ = AssetBundle::Adopt(archive);
            request->Finish();
        });
    Workers::Start([deliver, source = std::move(source)](const std::stop_token&) {
        deliver(AssetBundle::OpenArchive(source));
    });
}

Ref<AssetBundleRequest> AssetBundleRequest::Start(AssetBundle& bundle, std::string name, const TypeInfo& type,
                                                  bool withSubAssets) {
    const Ref<AssetBundleRequest> request = New<AssetBundleRequest>();
    // Holds the bundle in memory until Load takes the reference, though it may still be destroyed
    // meanwhile.
    request->bundle_ = &bundle;
    request->name_ = std::move(name);
    request->type_ = &type;
    request->withSubAssets_ = withSubAssets;
    // Posted and not run at once, so the caller gets the request first and can set its callback.
    MainThreadDispatcher::Current().Post([request] {
        request->Load();
        request->Finish();
    });
    return request;
}

// An asset that cannot be made is logged and loads as nothing, whether the request is waited for or asked
// at once: its callback comes once, either way.
void AssetBundleRequest::Load() {
    // Marked before loading, so the posted task and an early read of the result share one attempt,
    // and a failed one is not repeated.
    if (std::exchange(loaded_, true)) return;
    const Ref<AssetBundle> bundle = std::exchange(bundle_, nullptr);
    // A bundle unloaded between the request and this point leaves the result empty; the request
    // still finishes.
    if (!Alive(bundle)) return;
    LogFailure([&] {
        if (withSubAssets_) {
            assets_ = bundle->LoadAssetWithSubAssets(name_, *type_);
        } else if (const Ref<EngineObject> asset = bundle->LoadAsset(name_, *type_)) {
            // Reached with a real asset only, so the list never gets a null entry and asset() can
            // take its front.
            assets_ = {asset};
        }
    });
}

// Reading the result early loads it now, on the caller's time; isDone and the callback still wait
// for the posted task.
EngineObject* AssetBundleRequest::asset() {
    Load();
    return assets_.empty() ? nullptr : assets_.front().get();
}

std::vector<Ref<EngineObject>> AssetBundleRequest::allAssets() {
    Load();
    return assets_;
}

}  // namespace corvane
