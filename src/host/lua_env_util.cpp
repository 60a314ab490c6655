#include "host/lua_env_util.h"

#include "base/global.h"
#include "content/file_util.h"
#include "crypto/crypt_util.h"
#include "engine/scene/time.h"
#include "services/timer.h"

namespace corvane {

void LuaEnvUtil::Init() {
    Clear();
    ScriptEnv::ReplaceCurrent(ScriptEnv::Create());
    openLibs();
    LuaEnv()->AddLoader(PureLuaFileLoader);
}

void LuaEnvUtil::openLibs() {
    ScriptEnv& env = Required(LuaEnv(), "the Lua environment");
    env.AddBuiltin("ffi", NativeModule::Ffi);
    env.AddBuiltin("lpeg", NativeModule::Lpeg);
    env.AddBuiltin("pb", NativeModule::Pb);
    env.AddBuiltin("rapidjson", NativeModule::RapidJson);
}

void LuaEnvUtil::Clear() {
    ScriptEnv::ReplaceCurrent(nullptr);
}

void LuaEnvUtil::DelayClear(float time) {
    Timer::DelayDo(time, [](const Value&) {
        Clear();
        if (SceneObject* timer = SceneObject::Find(Timer::kGlobalObjectName)) timer->Destroy();
    });
}

std::vector<std::string> LuaEnvUtil::LuaSearchPaths(const std::string& filepath) {
    const std::string path = ReplaceAll(filepath, ".", "/") + ".lua.txt";
    const std::string relative = path.starts_with("Assets/") ? "a" + path.substr(1) : "";
    return {FileUtil::ExternalFullPath(relative), FileUtil::InternalFullPath(relative)};
}

OptionalString LuaEnvUtil::PureLuaFileLoader(std::string& filepath) {
    for (const std::string& candidate : LuaSearchPaths(filepath)) {
        if (OptionalString bytes = FileUtil::GetByteArrayFromFile(candidate)) {
            filepath = FileUtil::FullPathForName(candidate);
            return CryptUtil::DecryptToBytes(std::move(bytes));
        }
    }
    return std::nullopt;
}

void LuaEnvBehaviour::Update() {
    if (Time::time() - Global<State>().lastGCTime > GCInterval) LuaGC();
}

void LuaEnvBehaviour::LuaGC() {
    const Ref<ScriptEnv> env = LuaEnvUtil::LuaEnv();
    if (!env) return;
    env->Tick();
    Global<State>().lastGCTime = Time::time();
}

int LuaEnvBehaviour::ObjectCountInPool() const {
    return LuaEnvUtil::LuaEnv() ? LuaEnvUtil::LuaEnv()->ObjectPoolCount() : 0;
}

int LuaEnvBehaviour::ReverseMapCount() const {
    return LuaEnvUtil::LuaEnv() ? LuaEnvUtil::LuaEnv()->ReverseMapCount() : 0;
}

}  // namespace corvane
