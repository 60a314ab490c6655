#pragma once

#include <unordered_map>
#include <vector>

#include "engine/scene/engine_object.h"

namespace corvane {

struct AssetFile {
    std::string path;
    std::string bytes;
};

/// What one file holds: the main asset, then its sub-assets.
using AssetList = std::vector<Ref<EngineObject>>;

/// A place that holds asset files by path, and loads each once. From its construction until `Unload` it
/// takes part in `Assets::Resolve`.
class AssetStore {
public:
    AssetStore();
    AssetStore(const AssetStore&) = delete;
    virtual ~AssetStore();

    virtual bool Contains(const std::string& path) const = 0;
    /// The bytes of a file that it contains.
    virtual std::string Read(const std::string& path) const = 0;

    /// Empty when there is no such file. Bad content throws, and so does a file that refers to itself.
    AssetList LoadAll(const std::string& path);
    /// The first object of that type in the file, or null.
    Ref<EngineObject> Load(const std::string& path, const TypeInfo& type);

    /// Forgets what it has loaded, and on request destroys it.
    void Unload(bool destroyLoaded);

private:
    std::unordered_map<std::string, AssetList> loaded_;
};

class Assets {
public:
    /// Throws for bad content. Objects left without a name get the file's, less folder and extension.
    using Loader = AssetList (*)(const AssetFile& file);
    /// Null when it has nothing of that name and type.
    using BuiltinSource = Ref<EngineObject> (*)(const std::string& name, const TypeInfo& type);

    // Called while the types are declared; these last for the process.
    /// A file whose extension, such as ".png", has no loader is a data asset. A whole file name, such as
    /// "AssetBundleManifest", may have a loader of its own, which goes before that of its extension.
    static void AddKind(const std::string& extension, Loader loader);
    static void AddBuiltinSource(BuiltinSource source);

    /// What a reference in data stands for: "path", "path#sub-asset" or the name of a built-in asset.
    /// Throws when there is no such asset of that type.
    static Ref<EngineObject> Resolve(const std::string& reference, const TypeInfo& type);
    /// The first loaded bundle that has the file, else the package's loose files if they do, else null.
    static AssetStore* StoreOf(const std::string& path);
};

}  // namespace corvane
