#include "host/launch.h"

#include <fmt/chrono.h>

#include <chrono>

#include "base/global.h"
#include "base/log.h"
#include "content/asset_bundle_util.h"
#include "content/file_util.h"
#include "crypto/base64.h"
#include "crypto/crypt_util.h"
#include "engine/assets/asset_bundle.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/font.h"
#include "host/lua_env_util.h"
#include "platform/android_util.h"

namespace corvane {
namespace {

constexpr const char* kPackagesInfo = "assets/dev/platform/packages/packagesInfo/platform.json";
constexpr const char* kRootBundle = "assets/dev/AssetBundles.bundle";
constexpr const char* kDefaultFont = "Assets/dev/platform/framework/res/font/W120 SDF.asset";

constexpr std::string_view kStartChunk = R"lua(
local ok, message = pcall(require, "Assets.dev.platform.hall.script.main")
if not ok then Host.Log.Error("error during require main:" .. tostring(message)) end
)lua";

/// A build setting: Base64 of a UTF-8 text.
std::string Setting(const char* base64) {
    return DecodeBase64(base64);
}

/// The raw key of the third pair, made at run time rather than kept as text.
std::string ThirdKey() {
    std::string key(2, '\0');
    key[0] = static_cast<char>(CORVANE_XOR_RAW_KEY >> 8);
    key[1] = static_cast<char>(CORVANE_XOR_RAW_KEY & 0xFF);
    return key;
}

/// None when the bundles have no such font.
void SetDefaultFont() {
    Font::SetDefaultFont(AssetBundleUtil::LoadAsset<Font>(kDefaultFont));
}

}  // namespace

void Launch::AddBuiltinScene() {
    SceneManager::AddBuiltinScene(kSceneName, R"({"objects": [
        {"name": "Launch", "components": [{"type": "Launch"}, {"type": "LuaEnvBehaviour"}]},
        {"name": "GlobalObject", "components": [{"type": "GlobalObject"}]}]})");
}

void Launch::Awake() {
    try {
        InitLaunchParam();
        RunGame();
    } catch (const std::exception& error) {
        Log::Error(MessageAndTrace(error));
    }
}

void Launch::InitLaunchParam() {
    const auto [called, result] =
        AndroidUtil::CallStaticMethod("com.quelt.GameActivity", "getLaunchParam", "()Ljava/lang/String;", {});
    if (called && result.IsString()) Global<State>().LaunchParam = result.AsString();
}

void Launch::InitCryptUtil() {
    CryptUtil::Clear();
    CryptUtil::AddXXTEASignKey(Setting(CORVANE_XXTEA_SIGN), Setting(CORVANE_XXTEA_KEY));
    CryptUtil::AddCXXTSignKey(Setting(CORVANE_XOR_SIGN_1), Setting(CORVANE_XOR_KEY_1));
    CryptUtil::AddCXXTSignKeyBytes(Setting(CORVANE_XOR_SIGN_2), ThirdKey());
    CryptUtil::AddCXXTSignKey(Setting(CORVANE_XOR_SIGN_3), Setting(CORVANE_XOR_KEY_3));
}

void Launch::RunGame() {
    InitCryptUtil();
    LuaEnvUtil::Init();
    FileUtil::Init();
    AssetBundleUtil::Init();

    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    Log::Info(fmt::format("load: game start at:{}:{}:{}", local.tm_min, local.tm_sec, milliseconds.count()));

    AssetBundleUtil::InitPackagesInfo({kPackagesInfo});
    AssetBundleUtil::SetRootAssetBundle(AssetBundleUtil::Load(kRootBundle, false, nullptr));
    SetDefaultFont();
    Required(LuaEnvUtil::LuaEnv(), "the Lua environment").RunChunk(kStartChunk, "chunk");
}

}  // namespace corvane
