#include "services/player_prefs_ext.h"

namespace corvane {

OptionalString PlayerPrefsExt::GetAllKeys() {
    return std::nullopt;
}

}  // namespace corvane
