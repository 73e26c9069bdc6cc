#pragma once
// The game's key-value preferences: a static facade over one KeyValueStore in
// Application::persistentDataPath() + "/prefs.db", opened at first use.
//
// Absent keys read 0, 0.0f and "" (or the default given). Every Set/Delete is on disk
// when it returns; reads are served from memory. A key read with a type other than the
// one it was last written with reads the default. Main thread only.
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore;

class PlayerPrefs {
public:
    static constexpr std::string_view kFileName = "prefs.db";

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

    // The store behind the facade (opened if need be).
    static KeyValueStore& Store();
    // Test and launcher hook: closes the store and opens "<folder>/prefs.db" instead.
    static void ReopenIn(const std::string& folder);
    // Closes the store; the next call opens it again at the data folder.
    static void Close();
};

}  // namespace engine
