// KeyValueStore: booleans in a JSON object, written through with a temporary file and a rename.
#include "engine/store.h"

#include "engine/data_file.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

void warn(const std::filesystem::path& file, const std::string& what) {
    std::cerr << "warning: settings file " << file.string() << ": " << what << "\n";
}

// Write-protected: the process may not write it, or nobody may (no write bit at all, which even a superuser's
// run respects).
bool writeProtected(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return ::access(path.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

void KeyValueStore::load() {
    const DataFileRead read = readDataFile(file_, kMaxFileBytes);
    switch (read.status) {
    case DataFileRead::Status::Missing: source_ = Source::NoFile; return;
    case DataFileRead::Status::Failed:
        source_ = Source::Unreadable;
        warn(file_, "cannot be read (" + read.why +
                        "); it is left as it is, and settings changed in this run are kept until the game ends");
        return;
    case DataFileRead::Status::TooBig:
        source_ = Source::Corrupt;
        warn(file_, "larger than " + std::to_string(kMaxFileBytes / 1024) +
                        " KiB, not read; starting with no stored settings (it is kept as settings.json.corrupt "
                        "when settings are next saved)");
        return;
    case DataFileRead::Status::Ok: break;
    }
    const std::string& content = read.content;
    const nlohmann::json doc = nlohmann::json::parse(content, nullptr, false);
    if (content.find_first_not_of(" \t\r\n") == std::string::npos || doc.is_discarded() || !doc.is_object()) {
        source_ = Source::Corrupt;
        warn(file_, std::string(content.empty() ? "empty" : "damaged") +
                        "; starting with no stored settings (it is kept as settings.json.corrupt when settings "
                        "are next saved)");
        return;
    }
    source_ = Source::Loaded;
    for (const auto& [key, value] : doc.items())
        if (value.is_boolean()) values_[key] = value.get<bool>();
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool KeyValueStore::setBool(const std::string& key, bool value) {
    // The file holds every value loaded or set (or writes are refused): an unchanged one is not written again,
    // which saves a launch the splash's write-back of both settings (four flushes to the disk).
    const auto found = values_.find(key);
    if (found != values_.end() && found->second == value) return true;
    std::map<std::string, bool> next = values_;
    next[key] = value;
    std::string text = serialise(next);
    if (text.size() > kMaxFileBytes) {
        // The next launch would refuse such a file, and every setting in it with it.
        warn(file_, "setting \"" + (key.size() > 40 ? key.substr(0, 40) + "..." : key) + "\" (a key of " +
                        std::to_string(key.size()) + " characters) refused: the file would grow to " +
                        std::to_string(text.size()) + " bytes, over the " + std::to_string(kMaxFileBytes / 1024) +
                        " KiB a launch reads; the stored settings stay as they are");
        return false;
    }
    values_ = std::move(next);
    save(text);
    return true;
}

std::string KeyValueStore::serialise(const std::map<std::string, bool>& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : values) doc[k] = v;
    return doc.dump(2) + "\n";
}

void KeyValueStore::refuseWrites(const std::string& why) {
    if (!writeRefused_) warn(file_, why + "; settings changed in this run are kept until the game ends");
    writeRefused_ = true;
}

void KeyValueStore::save(const std::string& text) {
    // A file that could not be read was warned about at the start, with what it means for this run.
    if (writeRefused_ || source_ == Source::Unreadable) {
        writeRefused_ = true;
        return;
    }
    std::error_code ec;
    const std::filesystem::path folder = file_.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (writeProtected(file_)) {
        refuseWrites("is read-only, not saved");
        return;
    }
    if (!folder.empty() && writeProtected(folder)) {
        refuseWrites("its folder is read-only, not saved");
        return;
    }
    if (source_ == Source::Corrupt) {
        // The damaged file goes aside first; it held no setting that could be read.
        std::filesystem::path kept = file_;
        kept += ".corrupt";
        std::filesystem::rename(file_, kept, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) {
            refuseWrites("could not keep the damaged file as " + kept.string() + " (" + ec.message() + ")");
            return;
        }
        source_ = Source::Loaded;
    }
    // The old file stays whole until the rename replaces it in one step.
    std::string error;
    if (!writeDataFileAtomically(file_, text, error)) refuseWrites(error);
}

} // namespace engine
