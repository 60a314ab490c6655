#pragma once

// Scenes, prefabs and data assets: JSON that names declared types and their fields. docs/content.md has the
// format. Bad data is an error that names the file and the place in it, and leaves nothing behind.

#include "engine/scene/scene_object.h"

namespace corvane {

class Json;
struct AssetFile;

/// The roots of a scene, stored.
std::vector<Ref<SceneObject>> ReadScene(const AssetFile& file);
/// A stored hierarchy.
Ref<SceneObject> ReadPrefab(const AssetFile& file);
/// An asset that is one object with a "type".
Ref<EngineObject> ReadDataAsset(const AssetFile& file);

/// `json` as a value of that shape; `source` says in errors where it is from.
Value ReadData(const Json& json, const Shape& shape, const std::string& source);

}  // namespace corvane
