// KeyValueStore: persistent booleans in one file of the data folder.
//
//   KeyValueStore store(dataDir / "settings.json");
//   bool on = store.getBool("isVoiceOn", true);
//   store.setBool("isVoiceOn", false);     // written through at once
//
// Writes are atomic (a temporary file, then rename): a crash mid-write loses nothing stored before.
// A missing file reads as empty; an empty or corrupt file reads as empty with one warning, never a crash.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace engine {

class KeyValueStore {
public:
    explicit KeyValueStore(std::filesystem::path file);
    bool getBool(const std::string& key, bool defaultValue) const;
    void setBool(const std::string& key, bool value);
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    const std::map<std::string, bool>& all() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void save() const;
    std::filesystem::path file_;
    std::map<std::string, bool> values_;
};

} // namespace engine
