#include "platform/steam_manager.h"

#include "base/global.h"
#include "engine/scene/scene_object.h"

namespace corvane {

uint32_t SteamManager::AppID() {
    return CORVANE_STEAM_APP_ID;
}

bool SteamManager::Initialized() {
    return Instance().m_bInitialized;
}

std::string SteamManager::GetAuthTicketForWebApi(const OptionalString&) {
    return "";
}

std::string SteamManager::GetAuthSessionTicket() {
    return "";
}

SteamManager& SteamManager::Instance() {
    Ref<SteamManager>& instance = Global<State>().s_instance;
    if (!Alive(instance.get())) {
        const Ref<SceneObject> object = SceneObject::Create("SteamManager");
        instance = &object->AddComponent<SteamManager>();
    }
    return *instance;
}

void SteamManager::convertToHex(std::string_view buffer, size_t length, std::string& hexBuffer) {
    constexpr char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < length && i < buffer.size() && 2 * i + 1 < hexBuffer.size(); ++i) {
        hexBuffer[2 * i] = kDigits[static_cast<unsigned char>(buffer[i]) >> 4];
        hexBuffer[2 * i + 1] = kDigits[static_cast<unsigned char>(buffer[i]) & 0xF];
    }
}

bool SteamCallbackManager::SetLuaCallback(const OptionalString&, const LuaFunctionRef&) {
    return true;
}

}  // namespace corvane
