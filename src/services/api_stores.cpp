/*
 * Registers two key-value stores with the Api. PlayerPrefsExt is a static class over the shared
 * PreferencesStore, while UserDefault is an object made by one of its two static Create functions.
 * Both pair a setter with a getter per value type, and the getters take a fallback.
 */
#include "engine/scene/preferences_store.h"
#include "script/api.h"
#include "services/api_topics.h"
#include "services/player_prefs_ext.h"
#include "services/user_default.h"

namespace corvane {

void DeclareStores(Api& api) {
    // The entries with the Ext suffix forward to the PreferencesStore function of the same name
    // without it, so GetIntExt is GetInt; GetAllKeys alone comes from PlayerPrefsExt. A fallback
    // is given again through Default because a function passed as a template argument loses its
    // C++ default arguments.
    api.StaticClass("PlayerPrefsExt")
        .Static<PreferencesStore::DeleteAll>("DeleteAllExt")
        .Static<PreferencesStore::DeleteKey>("DeleteKeyExt")
        .Static<PreferencesStore::SetFloat>("SetFloatExt")
        .Static<PreferencesStore::GetFloat>("GetFloatExt", Default(0.0f))
        .Static<PreferencesStore::SetInt>("SetIntExt")
        .Static<PreferencesStore::GetInt>("GetIntExt", Default(0))
        .Static<PreferencesStore::SetString>("SetStringExt")
        .Static<PreferencesStore::GetString>("GetStringExt", Default(""))
        .Static<PreferencesStore::HasKey>("HasKeyExt")
        .Static<PreferencesStore::Save>("SaveExt")
        .Static<PlayerPrefsExt::GetAllKeys>("GetAllKeys");

    // Each Default has the type of its getter's value, hence 0.0f for float and 0.0 for double. No
    // constructor is declared, so instances come from the Create functions.
    api.Class<UserDefault>("UserDefault")
        .Static<UserDefault::CreateFromFilePath>("CreateFromFilePath")
        .Static<UserDefault::CreateFromContent>("CreateFromContent")
        .Static<UserDefault::SafeKey>("SafeKey")
        .Method<&UserDefault::GetStringForKey>("GetStringForKey", Default(""))
        .Method<&UserDefault::SetStringForKey>("SetStringForKey")
        .Method<&UserDefault::GetBoolForKey>("GetBoolForKey", Default(false))
        .Method<&UserDefault::SetBoolForKey>("SetBoolForKey")
        .Method<&UserDefault::GetIntegerForKey>("GetIntegerForKey", Default(0))
        .Method<&UserDefault::SetIntegerForKey>("SetIntegerForKey")
        .Method<&UserDefault::GetFloatForKey>("GetFloatForKey", Default(0.0f))
        .Method<&UserDefault::SetFloatForKey>("SetFloatForKey")
        .Method<&UserDefault::GetDoubleForKey>("GetDoubleForKey", Default(0.0))
        .Method<&UserDefault::SetDoubleForKey>("SetDoubleForKey")
        .Method<&UserDefault::HasKey>("HasKey")
        .Method<&UserDefault::DeleteKey>("DeleteKey")
        .Method<&UserDefault::DeleteAllKeys>("DeleteAllKeys")
        .Method<&UserDefault::GetAllKeyValues>("GetAllKeyValues")
        .Method<&UserDefault::Save>("Save")
        .Property<&UserDefault::path>("path");
}

}  // namespace corvane
