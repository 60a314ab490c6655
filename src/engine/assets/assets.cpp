/*
 * Turns paths and references into live objects. Resolve picks a store by path, and that store
 * reads the file, hands the bytes to the loader registered for its name or extension, and caches
 * the resulting list. A loader may resolve further references, so loads can nest; the open stores
 * and the chain of paths being loaded are shared by all stores through Global<Stores>. Loaders and
 * built-in sources sit in a table of their own.
 */
#include "engine/assets/assets.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/global.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_data.h"

namespace corvane {
namespace {

/// How long a chain of files that refer to each other may be.
constexpr size_t kMaxNesting = 16;

struct Kinds {
    std::unordered_map<std::string, Assets::Loader> loaders;
    std::vector<Assets::BuiltinSource> builtins;
};

Kinds& TheKinds() {
    static Kinds kinds;
    return kinds;
}

struct Stores {
    std::vector<AssetStore*> open;
    std::vector<std::string> loading;
};

class LooseFiles : public AssetStore {
public:
    bool Contains(const std::string& path) const override { return Application::package().Contains(path); }
    std::string Read(const std::string& path) const override {
        return Application::package().OpenSource(path)->ReadAll();
    }
};

AssetList LoadFile(const AssetFile& file) {
    const std::string name = file.path.substr(file.path.rfind('/') + 1);
    // Without a dot, npos is clamped to the length and the extension is empty. "ui/Coin.PNG" gives
    // the name "Coin.PNG", dot 4 and the key ".png".
    const size_t dot = std::min(name.rfind('.'), name.size());
    const auto& loaders = TheKinds().loaders;
    auto loader = loaders.find(name);
    if (loader == loaders.end()) loader = loaders.find(ToLower(name.substr(dot)));
    const AssetList assets = loader == loaders.end() ? AssetList{ReadDataAsset(file)} : loader->second(file);
    for (const auto& asset : assets) {
        if (asset->name().empty()) asset->SetName(name.substr(0, dot));
    }
    return assets;
}

}  // namespace

AssetStore::AssetStore() {
    Global<Stores>().open.push_back(this);
}

AssetStore::~AssetStore() {
    Unload(false);
}

AssetList AssetStore::LoadAll(const std::string& path) {
    const auto known = loaded_.find(path);
    // A cached list counts only while its main asset is alive; after that the file is read again
    // and the entry replaced.
    if (known != loaded_.end() && Alive(known->second.front())) return known->second;
    if (!Contains(path)) return {};

    std::vector<std::string>& loading = Global<Stores>().loading;
    if (std::ranges::count(loading, path) > 0) throw Error(path + " refers to itself");
    if (loading.size() == kMaxNesting) throw Error(path + " ends too long a chain of references");
    loading.push_back(path);
    // Runs on a throw too; otherwise a failed load would leave its path behind, and the next try
    // would report a self-reference.
    const ScopeExit done([&] { loading.pop_back(); });
    return loaded_[path] = LoadFile({path, Read(path)});
}

Ref<EngineObject> AssetStore::Load(const std::string& path, const TypeInfo& type) {
    for (const auto& asset : LoadAll(path)) {
        if (Alive(asset) && asset->type().IsA(type)) return asset;
    }
    return nullptr;
}

void AssetStore::Unload(bool destroyLoaded) {
    if (Stores* stores = ExistingGlobal<Stores>()) std::erase(stores->open, this);
    // The cache is emptied before anything is destroyed, so a call back into this store can't
    // change the map being walked.
    for (const auto& [path, assets] : std::exchange(loaded_, {})) {
        for (const auto& asset : assets) {
            if (destroyLoaded) asset->DestroyImmediate();
        }
    }
}

void Assets::AddKind(const std::string& extension, Loader loader) {
    TheKinds().loaders[extension] = loader;
}

void Assets::AddBuiltinSource(BuiltinSource source) {
    TheKinds().builtins.push_back(source);
}

Ref<EngineObject> Assets::Resolve(const std::string& reference, const TypeInfo& type) {
    const size_t hash = reference.find('#');
    const std::string path = reference.substr(0, hash);
    if (AssetStore* store = StoreOf(path)) {
        for (const auto& asset : store->LoadAll(path)) {
            const bool named = hash == reference.npos || asset->name() == reference.substr(hash + 1);
            if (named && Alive(asset) && asset->type().IsA(type)) return asset;
        }
    }
    for (const BuiltinSource source : TheKinds().builtins) {
        if (const Ref<EngineObject> asset = source(reference, type)) return asset;
    }
    throw Error(fmt::format("there is no {} {}", type.name, reference));
}

AssetStore* Assets::StoreOf(const std::string& path) {
    // Its constructor lists it among the open stores too, so the loop skips it to keep loose files
    // last.
    LooseFiles* loose = &Global<LooseFiles>();
    for (AssetStore* store : Global<Stores>().open) {
        if (store != loose && store->Contains(path)) return store;
    }
    return loose->Contains(path) ? loose : nullptr;
}

}  // namespace corvane
