#include "host/api_topics.h"
#include "host/bundle_module_loader.h"
#include "host/global_object.h"
#include "host/launch.h"
#include "host/soft_restart.h"
#include "script/api.h"

namespace corvane {

void DeclareStartUp(Api& api) {
    api.Class<Launch, SceneComponent>("Launch")
        .GlobalField<&Launch::State::LaunchParam>("LaunchParam")
        .GlobalField<&Launch::State::LaunchCommandLine>("LaunchCommandLine")
        .Method<&Launch::InitLaunchParam>("InitLaunchParam")
        .Static<Launch::InitCryptUtil>("InitCryptUtil")
        .Static<Launch::RunGame>("RunGame");

    api.Class<GlobalObject, SceneComponent>("GlobalObject")
        .Method<&GlobalObject::JavaCallLuaFunction>("JavaCallLuaFunction")
        .Method<&GlobalObject::JavaCallLuaGlobalFunction>("JavaCallLuaGlobalFunction")
        .Static<GlobalObject::CallLuaFunction>("CallLuaFunction")
        .Static<GlobalObject::CallLuaGlobalFunction>("CallLuaGlobalFunction");

    api.Reopen("GameUtil")
        .Static<SoftRestart::vmRestart>("vmRestart")
        .Static<GlobalObject::CallLuaFunctionWithValue>("JavaCallLuaFunction")
        .Static<GlobalObject::CallLuaGlobalFunctionWithValue>("JavaCallLuaGlobalFunction");

    api.Reopen("LuaEnvUtil").Static("AssetBundleLuaLoader", [](std::string filepath) {
        OptionalString source = AssetBundleLuaLoader(filepath);
        return std::pair(std::move(source), std::move(filepath));
    });
}

}  // namespace corvane
