#pragma once

#include <string>

namespace corvane {

/// Small settings by key that outlive the run: whole numbers, numbers and texts. They live in one file of
/// the data folder, read on first use and replaced in one step by `Save` and when the game closes.
///
/// A key holds one kind at a time; asking for another kind gives the default. Main thread only.
class PreferencesStore {
public:
    static constexpr const char* kFileName = "preferences.json";

    static void DeleteAll();
    static void DeleteKey(const std::string& key);
    static bool HasKey(const std::string& key);

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    /// Writes pending changes now. A failure is an error; the values stay pending.
    static void Save();
};

}  // namespace corvane
