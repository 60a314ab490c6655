/*
 * Holds the preferences in memory, keyed by text, and moves them to and from a JSON file. The
 * first call through `State` makes the global `Preferences`, whose constructor reads the file if
 * there is one; getters and setters then work on the map alone. Changes set `dirty`, and the file
 * is written by `Save`, either called directly or from the signal that the application is closing.
 */
#include "engine/scene/preferences_store.h"

#include <fmt/core.h>

#include <cmath>
#include <variant>

#include "base/files.h"
#include "base/global.h"
#include "base/json.h"
#include "base/ordered_map.h"
#include "base/text.h"
#include "engine/scene/application.h"

namespace corvane {
namespace {

using Preference = std::variant<int, float, std::string>;

// On disk each key holds an object with one member that names its kind: {"int": 3}, {"float": 0.5} or
// {"string": "text"}.
constexpr const char* kKinds[] = {"int", "float", "string"};

struct Preferences {
    Preferences() {
        path = JoinPath(Application::persistentDataPath(), PreferencesStore::kFileName);
        if (IsRegularFile(path)) Load();
        // Nothing is written at closing when no change is pending, so a run that only reads leaves
        // the file untouched.
        onClosing = Application::closing().Connect([this] {
            if (dirty) PreferencesStore::Save();
        });
    }

    void Load() {
        try {
            const Json stored = Json::Parse(ReadFile(path));
            for (const auto& [key, entry] : stored.AsObject()) {
                // Only the first member of an entry counts, and an entry of another kind than the
                // three is passed over.
                const auto& [kind, value] = entry.AsObject().at(0);
                if (kind == kKinds[0]) {
                    values[key] = static_cast<int>(value.AsInteger());
                } else if (kind == kKinds[1]) {
                    // Infinities and NaN, which JSON lacks, are kept as text.
                    values[key] = value.IsString() ? ParseNumber<float>(value.AsString()).value_or(0)
                                                   : static_cast<float>(value.AsNumber());
                } else if (kind == kKinds[2]) {
                    values[key] = value.AsString();
                }
            }
        } catch (const std::exception& error) {
            // Kept aside rather than overwritten by the next save.
            const std::string aside = path + ".unreadable";
            std::rename(path.c_str(), aside.c_str());
            Log::Warning(fmt::format("The preferences in {} cannot be read, and are kept as {}: {}", path,
                                     aside, error.what()));
            // Drops what was read before the failure, so a damaged file gives no preferences
            // rather than some of them.
            values.Clear();
        }
    }

    template <class T>
    T Get(const std::string& key, T defaultValue) const {
        // `get_if` gives null for a value of another kind, so a missing key and a mismatch both
        // end in the default: after `SetInt("a", 3)`, `GetFloat("a", 1)` gives 1, not 3.
        const Preference* found = values.Find(key);
        const T* value = found ? std::get_if<T>(found) : nullptr;
        return value ? *value : defaultValue;
    }

    template <class T>
    void Set(const std::string& key, T value) {
        values[key] = std::move(value);
        dirty = true;
    }

    std::string path;
    OrderedMap<Preference> values;
    bool dirty = false;
    Connection onClosing;
};

Preferences& State() {
    return Global<Preferences>();
}

}  // namespace

void PreferencesStore::DeleteAll() {
    State().values.Clear();
    State().dirty = true;
}

void PreferencesStore::DeleteKey(const std::string& key) {
    // Or-ed in, so that deleting an absent key does not clear the mark left by an earlier change.
    State().dirty |= State().values.Erase(key);
}

bool PreferencesStore::HasKey(const std::string& key) {
    return State().values.Find(key) != nullptr;
}

void PreferencesStore::SetInt(const std::string& key, int value) {
    State().Set(key, value);
}

int PreferencesStore::GetInt(const std::string& key, int defaultValue) {
    return State().Get(key, defaultValue);
}

void PreferencesStore::SetFloat(const std::string& key, float value) {
    State().Set(key, value);
}

float PreferencesStore::GetFloat(const std::string& key, float defaultValue) {
    return State().Get(key, defaultValue);
}

void PreferencesStore::SetString(const std::string& key, const std::string& value) {
    State().Set(key, value);
}

std::string PreferencesStore::GetString(const std::string& key, const std::string& defaultValue) {
    return State().Get(key, defaultValue);
}

void PreferencesStore::Save() {
    Preferences& state = State();
    Json::Members members;
    for (const auto& [key, value] : state.values) {
        Json stored = std::visit(
            [](const auto& held) {
                if constexpr (std::is_same_v<std::decay_t<decltype(held)>, int>) {
                    return Json(static_cast<int64_t>(held));
                } else if constexpr (std::is_same_v<std::decay_t<decltype(held)>, float>) {
                    return std::isfinite(held) ? Json(static_cast<double>(held))
                                               : Json(fmt::format("{}", held));
                } else {
                    return Json(held);
                }
            },
            value);
        // `index()` picks the name, so `kKinds` must list the kinds in the order of the
        // `Preference` variant. The integer 3 under "lives" has index 0 and becomes "lives":
        // {"int": 3}.
        members.emplace_back(key, Json::Members{{kKinds[value.index()], std::move(stored)}});
    }
    WriteFileAtomically(state.path, Json(std::move(members)).Dump());
    // Cleared only after the write has returned, so a throw leaves the mark for the save at
    // closing.
    state.dirty = false;
}

}  // namespace corvane
