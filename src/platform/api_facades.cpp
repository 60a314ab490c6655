#include "platform/api_topics.h"
#include "platform/apple_util.h"
#include "platform/open_harmony_util.h"
#include "platform/steam_manager.h"
#include "script/api.h"

namespace corvane {

void DeclareFacades(Api& api) {
    api.StaticClass("AppleUtil", "NativeUtil")
        .Static<AppleUtil::CallStaticMethod>("CallStaticMethod")
        .Static<AppleUtil::CallStaticMethodExt>("CallStaticMethodExt")
        .Static<AppleUtil::IsExitStaticMethod>("IsExitStaticMethod");

    using Text = const OptionalString&;
    // Pick cannot choose among overloads when one of them is a template.
    using Call = std::pair<bool, Value> (*)(Text, Text, Text, const Varargs&);
    api.StaticClass("OpenHarmonyUtil", "NativeUtil")
        .Static<static_cast<Call>(&OpenHarmonyUtil::CallStaticMethod)>("CallStaticMethod")
        .Static<OpenHarmonyUtil::IsExitStaticMethod>("IsExitStaticMethod")
        .Static<OpenHarmonyUtil::init>("init");

    api.StaticClass("ResManager")
        .Static<ResManager::isRawFileExist>("isRawFileExist")
        .Static<ResManager::getRawFileContentSync>("getRawFileContentSync")
        .Static<ResManager::getRawFileLengthSync>("getRawFileLengthSync")
        .Static<ResManager::getRawFileListSync>("getRawFileListSync");

    api.Class<SteamManager, SceneComponent>("SteamManager")
        .StaticProperty<SteamManager::Initialized>("Initialized")
        .StaticProperty<SteamManager::AppID>("AppID")
        .Static<SteamManager::GetAuthTicketForWebApi>("GetAuthTicketForWebApi")
        .Static<SteamManager::GetAuthSessionTicket>("GetAuthSessionTicket")
        .Static<SteamManager::GetSteamID>("GetSteamID")
        .Static<SteamManager::GetCurrentGameLanguage>("GetCurrentGameLanguage")
        .Static<SteamManager::GetCurrentGameLanguageISO6391>("GetCurrentGameLanguageISO6391");

    api.Class<SteamCallbackManager, SceneComponent>("SteamCallbackManager")
        .Method<&SteamCallbackManager::SetLuaCallback>("SetLuaCallback");
}

}  // namespace corvane
