/*
 * Keeps loaded sprites findable by frame name and remembers which atlas file brought which names.
 * Two shared tables do this: one maps a file path to its frame names, the other a frame name to
 * its sprite. Loading fills both, and removing a file uses its name list to find the sprites to
 * drop. Frame names are shared by all files, not kept apart per file.
 */
#include "content/sprite_cache.h"

#include <algorithm>

#include "base/global.h"
#include "base/regex.h"
#include "engine/graphics/sprite.h"
#include "script/containers.h"

namespace corvane {

SpriteAtlasManager::State& SpriteAtlasManager::state() {
    return Global<State>();
}

// The callback runs at once for a file already in the cache, after loading when synchronous, and
// from the loader's callback when asynchronous. It receives the path even when nothing was loaded,
// so a caller learns of success from GetSprite.
void SpriteAtlasManager::AddSpriteFramesWithFile(const std::string& spriteAtlasFilePath, bool asyc,
                                                 AssetBundleLoadResultCallback cb) {
    if (state().spriteFrameNamesCache.Contains(spriteAtlasFilePath)) {
        if (cb) cb(spriteAtlasFilePath);
        return;
    }
    if (!asyc) {
        AddSpriteFrames(spriteAtlasFilePath,
                        AssetBundleUtil::LoadAllAsset(spriteAtlasFilePath, false, nullptr));
        if (cb) cb(spriteAtlasFilePath);
        return;
    }
    AssetBundleUtil::LoadAllAsset(
        spriteAtlasFilePath, true,
        [cb = std::move(cb)](const std::string& path,
                             const std::optional<std::vector<Ref<EngineObject>>>& objects) {
            AddSpriteFrames(path, objects);
            if (cb) cb(path);
        });
}

void SpriteAtlasManager::AddSpriteFrames(const std::string& spriteAtlasFilePath,
                                         const std::optional<std::vector<Ref<EngineObject>>>& sprites) {
    // A failed or empty load leaves no entry, so the next request for the path tries again.
    if (!sprites || sprites->empty()) return;
    std::vector<std::string>& names = state().spriteFrameNamesCache[spriteAtlasFilePath];
    // The file may have an entry from an earlier load; its list is rebuilt, not extended.
    names.clear();
    for (const auto& object : *sprites) {
        // The type must be exactly Sprite, which also makes the cast below valid. Other objects in
        // the bundle, and null ones, are passed over.
        if (!object || &object->type() != &TypeOf<Sprite>()) continue;
        // A frame name that is already known, from this file or another, now leads to the newer
        // sprite.
        state().spriteFramesCache[object->name()] = static_cast<Sprite*>(object.get());
        // Two sprites of one name give a single entry in the list.
        if (std::ranges::count(names, object->name()) == 0) names.push_back(object->name());
    }
}

Sprite* SpriteAtlasManager::GetSprite(const std::string& spriteFrameName) {
    const auto found = state().spriteFramesCache.find(spriteFrameName);
    return found == state().spriteFramesCache.end() ? nullptr : found->second.get();
}

bool SpriteAtlasManager::RemoveSpriteFramesFromFile(const std::string& spriteAtlasFilePath) {
    State& cache = state();
    const std::vector<std::string>* names = cache.spriteFrameNamesCache.Find(spriteAtlasFilePath);
    if (!names) return false;
    for (const std::string& name : *names) cache.spriteFramesCache.erase(name);
    // Comes last, because `names` points into this entry and the loop still reads it.
    cache.spriteFrameNamesCache.Erase(spriteAtlasFilePath);
    return true;
}

int SpriteAtlasManager::RemoveSpriteFramesFromFileByPattern(const std::string& filePattern, int option) {
    // The matches are collected into a list first, since each removal changes the table being
    // searched. The result counts files, not frames.
    const std::vector<std::string> matching = GetSpriteFilesInCacheByPattern(filePattern, option);
    int removed = 0;
    for (const std::string& path : matching) removed += RemoveSpriteFramesFromFile(path);
    return removed;
}

Ref<MapView> SpriteAtlasManager::GetSpriteFrameNamesCache() {
    return ViewOf(state().spriteFrameNamesCache);
}

std::vector<std::string> SpriteAtlasManager::GetSpriteFilesInCache() {
    return state().spriteFrameNamesCache.Keys();
}

std::vector<std::string> SpriteAtlasManager::GetSpriteFilesInCacheByPattern(const std::string& filePattern,
                                                                            int option) {
    const Regex pattern(filePattern, option);
    std::vector<std::string> paths;
    for (const std::string& path : GetSpriteFilesInCache()) {
        if (pattern.IsMatch(path)) paths.push_back(path);
    }
    return paths;
}

void SpriteAtlasManager::Clear() {
    state().spriteFrameNamesCache.Clear();
    state().spriteFramesCache.clear();
}

// Drops sprites that the engine no longer holds alive and gives their number. The name lists stay,
// so the file still counts as loaded, and AddSpriteFramesWithFile loads it again only after
// RemoveSpriteFramesFromFile or Clear.
int SpriteAtlasManager::RemoveInvalidSpriteFrames() {
    int removed = 0;
    std::erase_if(state().spriteFramesCache, [&](const auto& entry) {
        const bool dead = !Alive(entry.second.get());
        removed += dead;
        return dead;
    });
    return removed;
}

}  // namespace corvane
