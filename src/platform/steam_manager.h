#pragma once

#include "base/text.h"
#include "engine/scene/scene_component.h"
#include "script/lua_refs.h"

namespace corvane {

/// The facade of the desktop store's client, which this build does not carry: it is never initialised and
/// answers with empty texts.
class SteamManager : public SceneComponent {
public:
    /// The store's number of the product, fixed when the host is built.
    static uint32_t AppID();
    /// Makes the one instance's object, "SteamManager", on first use in a scene.
    static bool Initialized();

    static std::string GetAuthTicketForWebApi(const OptionalString& identity);
    /// The ticket as bytes: none.
    static std::string GetAuthSessionTicket();
    static std::string GetSteamID() { return ""; }
    static std::string GetCurrentGameLanguage() { return ""; }
    static std::string GetCurrentGameLanguageISO6391() { return ""; }

    struct State {
        bool s_EverInitialized = false;
        Ref<SteamManager> s_instance;
    };

protected:
    static SteamManager& Instance();
    /// Writes each of the first `length` bytes as two lower-case hexadecimal digits from the start of
    /// `hexBuffer`, which must have room.
    static void convertToHex(std::string_view buffer, size_t length, std::string& hexBuffer);

    bool m_bInitialized = false;
};

class SteamCallbackManager : public SceneComponent {
public:
    /// Keeps nothing: there are no store events.
    virtual bool SetLuaCallback(const OptionalString& fieldName, const LuaFunctionRef& luaFunc);
};

}  // namespace corvane
