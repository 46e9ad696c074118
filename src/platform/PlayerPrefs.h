#pragma once
// Key-value preference store: ints, floats and strings, kept as a readable JSON object file
// ("prefs.json" in the data folder). Changes are written atomically at the end of the frame
// in which they happen (and by Save), so a crash loses at most that frame's changes.
#include <string>
#include <vector>

struct PlayerPrefs {
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Writes pending changes now.
    static void Save();
    /// Forgets the in-memory store; the next access reads the file again (tests, data-folder changes).
    static void Reload();
    static bool Dirty();
    /// While on, changes stay in memory and the file is never written (runs that must leave the
    /// player's settings as they were).
    static void SetMemoryOnly(bool on);
    static bool memoryOnly();
    /// The whole store as it is now, for Restore.
    static std::string Snapshot();
    /// Puts a snapshot back: every key as it was then, except the `keep` keys, which stay as
    /// they are now (present or not).
    static void Restore(const std::string& snapshot, const std::vector<std::string>& keep = {});
    static std::string FilePath();
};
