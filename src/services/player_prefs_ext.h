#pragma once

#include "base/text.h"

namespace corvane {

/// The scripts' door to the engine's `PreferencesStore`, plus the list of keys that the Java host keeps.
class PlayerPrefsExt {
public:
    /// The Java side's own listing, passed through unchanged; null when there is no Java host or it fails.
    static OptionalString GetAllKeys();
};

}  // namespace corvane
