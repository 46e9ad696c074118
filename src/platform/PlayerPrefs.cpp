/*
 * Holds the preferences as one JSON object in memory, loaded from the file on first access. Reads
 * and writes go through Values(), which does that loading; changes set a dirty flag, and Save
 * writes the whole object only when the flag is set. Reload drops the memory copy so that the next
 * access loads again.
 */
#include "platform/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/detail/JsonNumbers.h"

using Json = nlohmann::ordered_json;

namespace {
struct Store {
    bool loaded = false;
    bool dirty = false;
    bool memoryOnly = false;
    Json values = Json::object();
};
Store& S() {
    static Store s;
    return s;
}

Json& Values() {
    Store& s = S();
    if (s.loaded) return s.values;
    // Set before reading, so a missing or broken file is not tried again on every access, only
    // after Reload.
    s.loaded = true;
    s.values = Json::object();
    std::string path = PlayerPrefs::FilePath();
    if (!Files::Exists(path)) return s.values;
    try {
        Json j = Json::parse(Files::ReadAllText(path));
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        s.values = std::move(j);
    } catch (const std::exception& e) {
        Log("preference store '" + path + "' is unreadable and was replaced by an empty store: " + e.what());
        s.values = Json::object();
        // Marks the empty store as a change, so the next Save replaces the unreadable file unless
        // memory-only mode is on.
        s.dirty = true;
    }
    return s.values;
}

void Touch() { S().dirty = true; }

template <class T>
T NumberOr(const std::string& key, T def) {
    Json& v = Values();
    auto it = v.find(key);
    // A missing key and a value of another type both give the default; the stored value stays
    // untouched.
    if (it == v.end() || !it->is_number()) return def;
    T value = def;
    if (NumberFits(*it, value)) return value;
    Log("preference '" + key + "' holds " + it->dump() + ", which does not fit; the default is used");
    return def;
}
}  // namespace

std::string PlayerPrefs::FilePath() { return Files::DataPath("prefs.json"); }

// The default's type selects T, so this checks the number against int and GetFloat against float.
int PlayerPrefs::GetInt(const std::string& key, int def) { return NumberOr(key, def); }

float PlayerPrefs::GetFloat(const std::string& key, float def) { return NumberOr(key, def); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    Json& v = Values();
    auto it = v.find(key);
    if (it == v.end() || !it->is_string()) return def;
    return it->get<std::string>();
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    // Replaces a value of any type under the key, and counts as a change even if the number is the
    // same.
    Values()[key] = value;
    Touch();
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Values()[key] = double(value);
    Touch();
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Values()[key] = value;
    Touch();
}
bool PlayerPrefs::HasKey(const std::string& key) { return Values().contains(key); }
void PlayerPrefs::DeleteKey(const std::string& key) {
    // Deleting an absent key leaves the store unmarked, which avoids a needless write.
    if (Values().erase(key)) Touch();
}
void PlayerPrefs::DeleteAll() {
    Values() = Json::object();
    Touch();
}

void PlayerPrefs::Save() {
    Store& s = S();
    if (!s.dirty || s.memoryOnly) return;
    // The flag is cleared only after a successful write, so a failed one is tried again by the
    // next Save.
    if (Files::TryWriteAllText(FilePath(), Values().dump(2))) s.dirty = false;
}

void PlayerPrefs::Reload() {
    Store& s = S();
    // Unsaved changes are lost here; memory-only mode stays as it was.
    s.loaded = false;
    s.dirty = false;
    s.values = Json::object();
}

bool PlayerPrefs::Dirty() { return S().dirty; }

void PlayerPrefs::SetMemoryOnly(bool on) { S().memoryOnly = on; }

bool PlayerPrefs::memoryOnly() { return S().memoryOnly; }

std::string PlayerPrefs::Snapshot() { return Values().dump(); }

void PlayerPrefs::Restore(const std::string& snapshot, const std::vector<std::string>& keep) {
    // With exceptions turned off, bad text yields a discarded value that fails the object test
    // below.
    Json restored = Json::parse(snapshot, nullptr, false);
    if (!restored.is_object()) {
        Log("preference snapshot does not parse; the store is left as it is");
        return;
    }
    Json& now = Values();
    for (const std::string& key : keep) {
        // Erasing first makes a kept key that is absent now stay absent. Snapshot {a:1, b:2},
        // current {a:5, c:3} and keep a give {b:2, a:5}; c disappears.
        restored.erase(key);
        if (auto it = now.find(key); it != now.end()) restored[key] = *it;
    }
    if (restored == now) return;
    now = std::move(restored);
    Touch();
}
