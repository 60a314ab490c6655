#include "platform/android_util.h"
#include "platform/api_topics.h"
#include "platform/game_util.h"
#include "script/api.h"

namespace corvane {

void DeclareNativeBridges(Api& api) {
    using State = NativeUtil::State;
    api.StaticClass("NativeUtil")
        .GlobalField<&State::NativeLuaEventCallback>("NativeLuaEventCallback")
        .Constant("NativeLuaEventCallbackTag", NativeUtil::NativeLuaEventCallbackTag)
        .Static<NativeUtil::getLuaFunction>("getLuaFunction")
        .Static<NativeUtil::ClearAllLuaFunctionGCInfo>("ClearAllLuaFunctionGCInfo")
        .Static<NativeUtil::DispatchNativeEventToLua>("DispatchNativeEventToLua");

    api.StaticClass("AndroidUtil", "NativeUtil")
        .Static("CallStaticMethod",
                [](const OptionalString& className, const OptionalString& methodName,
                   const OptionalString& methodSignature, Varargs args) {
                    return AndroidUtil::CallStaticMethod(className, methodName, methodSignature, args);
                })
        .Static<AndroidUtil::IsExitStaticMethod>("IsExitStaticMethod");

    api.StaticClass("GameUtil")
        .Static<GameUtil::GetChannelName>("GetChannelName")
        .Static<GameUtil::GetBinVersion>("GetBinVersion")
        .Static<GameUtil::GetVersionName>("GetVersionName")
        .Static<GameUtil::GetGameName>("GetGameName")
        .Static<GameUtil::GetAppName>("GetAppName")
        .Static<GameUtil::GetVersionCode>("GetVersionCode")
        .Static<GameUtil::IsInstalledApp>("IsInstalledApp")
        .Static<GameUtil::OpenUrl>("OpenUrl")
        .Static<GameUtil::Restart>("Restart")
        .Static<GameUtil::RunExecutable>("RunExecutable")
        .Static<GameUtil::GetMacAddress>("GetMacAddress")
        .Static<GameUtil::Exit>("Exit");

    api.StaticClass("Seed")
        .Constant("TESKRON_CHANNEL", Seed::TESKRON_CHANNEL)
        .Constant("TESKRON_BIN_VERSION", Seed::TESKRON_BIN_VERSION)
        .Constant("TESKRON_VERSION_CODE", Seed::TESKRON_VERSION_CODE)
        .Constant("TESKRON_VERSION_NAME", Seed::TESKRON_VERSION_NAME)
        .Constant("TESKRON_GAME_NAME", Seed::TESKRON_GAME_NAME)
        .Constant("TESKRON_APP_NAME", Seed::TESKRON_APP_NAME);
}

}  // namespace corvane
