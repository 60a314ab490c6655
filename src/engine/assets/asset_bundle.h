#pragma once

#include <functional>
#include <memory>

#include "base/ordered_map.h"
#include "engine/assets/assets.h"

namespace corvane {

class ByteSource;
class ZipReader;

/// A ZIP archive of assets, with asset paths as entry names. It is read in place, and each asset is
/// loaded once. Unloading destroys the bundle; a destroyed bundle finds nothing.
class AssetBundle : public EngineObject, public AssetStore {
public:
    /// The name of the entry that lists the dependencies of every bundle.
    static constexpr const char* kManifestName = "AssetBundleManifest";

    // Null when there is no archive there. `path` is a file or a package path under `streamingAssetsPath`;
    // the archive must begin exactly at `offset`. Neither the offset nor the archive is trusted.
    static Ref<AssetBundle> LoadFromFile(const std::string& path, int64_t offset = 0);
    static Ref<AssetBundle> LoadFromMemory(std::string bytes);
    /// The bundles that are loaded, oldest first.
    static std::vector<Ref<AssetBundle>> GetAllLoadedAssetBundles();
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    bool Contains(const std::string& path) const override;
    std::string Read(const std::string& path) const override;
    std::vector<std::string> GetAllAssetNames() const;

    /// Null when it has no such asset.
    Ref<EngineObject> LoadAsset(const std::string& name, const TypeInfo& type);
    /// The asset and its sub-assets of that type.
    std::vector<Ref<EngineObject>> LoadAssetWithSubAssets(const std::string& name, const TypeInfo& type);
    std::vector<Ref<EngineObject>> LoadAllAssets(const TypeInfo& type);

    /// Forgets it and destroys it; the objects loaded from it too, on request.
    void Unload(bool unloadAllLoadedObjects);

    void DestroyImmediate() override;

private:
    friend class AssetBundleCreateRequest;

    /// Null when `source` holds no archive from its start.
    static Ref<AssetBundle> Open(const std::shared_ptr<ByteSource>& source);
    static std::shared_ptr<ZipReader> OpenArchive(const std::shared_ptr<ByteSource>& source);
    static Ref<AssetBundle> Adopt(std::shared_ptr<ZipReader> archive);

    void ReleaseResources() override;

    std::shared_ptr<ZipReader> archive_;
};

/// What a bundle's dependencies are: a JSON object from each bundle path to the list of those that it
/// needs directly. The lists are not trusted: cycles and self-references are left out.
class AssetBundleManifest : public EngineObject {
public:
    /// Throws for data of another shape, naming the file.
    static Ref<AssetBundleManifest> Parse(const AssetFile& file);

    std::vector<std::string> GetAllAssetBundles() const { return dependencies_.Keys(); }
    std::vector<std::string> GetDirectDependencies(const std::string& bundle) const;
    /// Direct and indirect, each after those that it needs itself, in the order listed.
    std::vector<std::string> GetAllDependencies(const std::string& bundle) const;

private:
    OrderedMap<std::vector<std::string>> dependencies_;
};

/// A load that completes on the main thread in a later frame.
class AsyncOperation : public Object {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }

    /// Called once, when it completes, with this operation. One set after completion is never called.
    std::function<void(AsyncOperation&)> completed;

protected:
    void Finish();

private:
    bool done_ = false;
};

/// The asynchronous opening of a bundle. The archive is read on a worker; the bundle is made on the main
/// thread.
class AssetBundleCreateRequest : public AsyncOperation {
public:
    static Ref<AssetBundleCreateRequest> LoadFromFile(const std::string& path, int64_t offset = 0);
    static Ref<AssetBundleCreateRequest> LoadFromMemory(std::string bytes);

    /// Null until it is done, and when there was no archive.
    AssetBundle* assetBundle() const { return assetBundle_; }

private:
    void Start(std::shared_ptr<ByteSource> source);

    Ref<AssetBundle> assetBundle_;
};

/// The asynchronous load of an asset. Asking for its assets before it is done loads them at once; it still
/// completes in a later frame.
class AssetBundleRequest : public AsyncOperation {
public:
    static Ref<AssetBundleRequest> Start(AssetBundle& bundle, std::string name, const TypeInfo& type,
                                         bool withSubAssets);

    EngineObject* asset();
    std::vector<Ref<EngineObject>> allAssets();

private:
    void Load();

    Ref<AssetBundle> bundle_;
    std::string name_;
    const TypeInfo* type_ = nullptr;
    bool withSubAssets_ = false;
    bool loaded_ = false;
    std::vector<Ref<EngineObject>> assets_;
};

}  // namespace corvane
