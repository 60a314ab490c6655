#pragma once

#include "base/ordered_map.h"
#include "content/asset_bundle_util.h"

namespace corvane {

class Sprite;

/// A cache of sprites by name, filled from atlas assets. Names are global: a later atlas's sprite takes the
/// name from an earlier one. It only keeps references, and lives for the whole game, across restarts; a
/// sprite whose bundle was unloaded stays until `RemoveInvalidSpriteFrames`.
class SpriteAtlasManager {
public:
    struct State {
        std::unordered_map<std::string, Ref<Sprite>> spriteFramesCache;
        /// Atlas path → the names that it gave, each once. An atlas path counts as cached while it is here,
        /// with or without names.
        OrderedMap<std::vector<std::string>> spriteFrameNamesCache;
    };
    static State& state();

    /// Loads an atlas once, then calls `cb` with its path: every time, also when it fails.
    static void AddSpriteFramesWithFile(const std::string& spriteAtlasFilePath, bool asyc,
                                        AssetBundleLoadResultCallback cb = nullptr);
    /// Caches the sprites among `sprites`; other objects are skipped. Nothing given caches nothing.
    static void AddSpriteFrames(const std::string& spriteAtlasFilePath,
                                const std::optional<std::vector<Ref<EngineObject>>>& sprites);
    static Sprite* GetSprite(const std::string& spriteFrameName);
    static bool RemoveSpriteFramesFromFile(const std::string& spriteAtlasFilePath);
    /// An invalid pattern throws, and removes nothing.
    static int RemoveSpriteFramesFromFileByPattern(const std::string& filePattern, int option = 1);
    /// Live.
    static Ref<MapView> GetSpriteFrameNamesCache();
    static std::vector<std::string> GetSpriteFilesInCache();
    static std::vector<std::string> GetSpriteFilesInCacheByPattern(const std::string& filePattern,
                                                                   int option = 1);
    static void Clear();
    /// Drops the names whose sprites no longer exist; the atlas paths stay cached.
    static int RemoveInvalidSpriteFrames();
};

}  // namespace corvane
