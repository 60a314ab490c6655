#include "host/bundle_module_loader.h"

#include "base/log.h"
#include "content/asset_bundle_util.h"
#include "engine/assets/text_asset.h"
#include "script/lua_refs.h"

namespace corvane {

OptionalString AssetBundleLuaLoader(std::string& filepath) {
    const std::string assetPath = ReplaceAll(filepath, ".", "/") + ".lua.txt";
    const Ref<TextAsset> script = AssetBundleUtil::LoadAsset<TextAsset>(assetPath);
    if (script) return script->bytes();
    const std::string message = "lua file not found! " + filepath;
    Log::Info(message);
    if (filepath.starts_with("Assets")) throw ScriptError(message);
    return std::nullopt;
}

}  // namespace corvane
