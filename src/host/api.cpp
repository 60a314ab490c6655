#include "host/api.h"

#include "host/api_topics.h"
#include "host/lua_env_util.h"
#include "script/api.h"

namespace corvane {
namespace {

/// A module loader as scripts see one: it takes a name, and gives the source or nil, and the chunk's name.
template <auto Loader>
std::pair<OptionalString, std::string> CallLoader(std::string name) {
    OptionalString source = Loader(name);
    return {std::move(source), std::move(name)};
}

void AddScriptLoader(ScriptEnv& env, const LuaFunctionRef& loader) {
    env.AddLoader([loader](std::string& name) {
        Value results[2];
        loader.Invoke(std::array{ToValue(name)}, results);
        if (results[1].IsString()) name = results[1].AsString();
        return FromValue<OptionalString>(results[0], "require, of a module loader,");
    });
}

void DeclareEnvironment(Api& api) {
    api.Class<ScriptEnv>("ScriptEnv")
        .Method<AddScriptLoader>("AddLoader")
        .Method<&ScriptEnv::RunChunk>("RunChunk", Default("chunk"))
        .Method<&ScriptEnv::NewTable>("NewTable")
        .Method<&ScriptEnv::Tick>("Tick")
        .Property<&ScriptEnv::Globals>("Globals")
        .Property<&ScriptEnv::ObjectPoolCount>("ObjectPoolCount")
        .Property<&ScriptEnv::ReverseMapCount>("ReverseMapCount")
        .Constant("MaxCheckPerTick", ScriptEnv::MaxCheckPerTick);

    api.StaticClass("LuaEnvUtil")
        .StaticProperty<LuaEnvUtil::LuaEnv>("LuaEnv")
        .Static<LuaEnvUtil::Init>("Init")
        .Static<LuaEnvUtil::openLibs>("openLibs")
        .Static<LuaEnvUtil::Clear>("Clear")
        .Static<LuaEnvUtil::DelayClear>("DelayClear")
        .Static<LuaEnvUtil::LuaSearchPaths>("LuaSearchPaths")
        .Static<CallLoader<LuaEnvUtil::PureLuaFileLoader>>("PureLuaFileLoader");

    api.Class<LuaEnvBehaviour, SceneComponent>("LuaEnvBehaviour")
        .Constant("GCInterval", LuaEnvBehaviour::GCInterval)
        .GlobalField<&LuaEnvBehaviour::State::lastGCTime>("lastGCTime")
        .Method<&LuaEnvBehaviour::LuaGC>("LuaGC")
        .Method<&LuaEnvBehaviour::ObjectCountInPool>("ObjectCountInPool")
        .Method<&LuaEnvBehaviour::ReverseMapCount>("ReverseMapCount")
        .Property("MaxCheckPerTick", [](LuaEnvBehaviour&) { return ScriptEnv::MaxCheckPerTick; });
}

}  // namespace

void DeclareHostApi(Api& api) {
    DeclareEnvironment(api);
    DeclareBoundTables(api);
    DeclareStartUp(api);
    DeclareAnimatorHooks(api);
}

}  // namespace corvane
