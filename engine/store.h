// KeyValueStore: persistent booleans in one file of the data folder.
//
//   KeyValueStore store(dataDir / "settings.json");
//   bool on = store.getBool("isVoiceOn", true);
//   store.setBool("isVoiceOn", false);     // written through at once (an unchanged value is not written again)
//
// What the file held when the store opened it (source()):
//   NoFile      first run: silent; the first write creates the file.
//   Loaded      a JSON object; its boolean members are the settings.
//   Corrupt     empty, not a JSON object, or over kMaxFileBytes (never read whole): one warning; the first write
//               moves the damaged file aside to "settings.json.corrupt" and then writes a fresh one.
//   Unreadable  it cannot be read (no permission, a folder, a FIFO or another thing that is not a file, an I/O
//               error): one warning; the file is left as it is and settings live in memory for this run.
// A write-protected file or folder (no write permission, or no write bit at all) is never replaced: one warning at
// the first refused write, then the game goes on with the settings in memory.
//
// A value that would make the file larger than kMaxFileBytes is refused (what is stored is always readable).
// Writes are atomic (a temporary file flushed to the disk, a rename, then the folder flushed): a crash mid-write
// loses nothing stored before.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace engine {

class KeyValueStore {
public:
    enum class Source { NoFile, Loaded, Corrupt, Unreadable };
    // Larger files are refused unread, like corrupt ones.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    explicit KeyValueStore(std::filesystem::path file);
    bool getBool(const std::string& key, bool defaultValue) const;
    // False, with a warning, when the value would make the file larger than kMaxFileBytes (which a launch
    // refuses): it is not set, and what is stored stays as it is.
    bool setBool(const std::string& key, bool value);
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    const std::map<std::string, bool>& all() const { return values_; }
    const std::filesystem::path& file() const { return file_; }
    Source source() const { return source_; }
    // False once a write has been refused or has failed: later changes stay in memory.
    bool saving() const { return !writeRefused_; }

private:
    void load();
    static std::string serialise(const std::map<std::string, bool>& values);
    void save(const std::string& text);
    void refuseWrites(const std::string& why);
    std::filesystem::path file_;
    std::map<std::string, bool> values_;
    Source source_ = Source::NoFile;
    bool writeRefused_ = false;
};

} // namespace engine
