// KeyValueStore: booleans in a JSON object, written through with a temporary file and a rename.
#include "engine/store.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

void warn(const std::filesystem::path& file, const std::string& what) {
    std::cerr << "warning: settings file " << file.string() << ": " << what << "\n";
}

std::string errnoText(int error) { return std::strerror(error); }

// Writes all of data to path and flushes it to the disk; false (errno set) on any failure.
bool writeDurably(const std::filesystem::path& path, const std::string& data) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    const int saved = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced) errno = saved;
    return closed && synced;
}

// Flushes a folder's entries, so that a rename inside it survives a power cut.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Write-protected: the process may not write it, or nobody may (no write bit at all, which even a superuser's
// run respects).
bool writeProtected(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return ::access(path.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

enum class ReadResult { Missing, Ok, TooBig, Failed };

// Reads at most limit bytes of path into out; TooBig as soon as the file is larger, without reading it all.
ReadResult readLimited(const std::filesystem::path& path, std::size_t limit, std::string& out, int& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return error == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    struct stat st {};
    ReadResult result = ReadResult::Ok;
    if (::fstat(fd, &st) != 0) {
        error = errno;
        result = ReadResult::Failed;
    } else if (S_ISDIR(st.st_mode)) {
        error = EISDIR;
        result = ReadResult::Failed;
    } else if (static_cast<std::uintmax_t>(st.st_size) > limit) {
        result = ReadResult::TooBig;
    } else {
        char buffer[4096];
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = errno;
                result = ReadResult::Failed;
                break;
            }
            if (n == 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
            if (out.size() > limit) {   // grew while being read
                result = ReadResult::TooBig;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

} // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

void KeyValueStore::load() {
    std::string content;
    int error = 0;
    switch (readLimited(file_, kMaxFileBytes, content, error)) {
    case ReadResult::Missing: source_ = Source::NoFile; return;
    case ReadResult::Failed:
        source_ = Source::Unreadable;
        warn(file_, "cannot be read (" + errnoText(error) +
                        "); it is left as it is, and settings changed in this run are kept until the game ends");
        return;
    case ReadResult::TooBig:
        source_ = Source::Corrupt;
        warn(file_, "larger than " + std::to_string(kMaxFileBytes / 1024) +
                        " KiB, not read; starting with no stored settings (it is kept as settings.json.corrupt "
                        "when settings are next saved)");
        return;
    case ReadResult::Ok: break;
    }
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

void KeyValueStore::setBool(const std::string& key, bool value) {
    // The file holds every value loaded or set (or writes are refused): an unchanged one is not written again,
    // which saves a launch the splash's write-back of both settings (four flushes to the disk).
    const auto [it, added] = values_.try_emplace(key, value);
    if (!added && it->second == value) return;
    it->second = value;
    save();
}

void KeyValueStore::refuseWrites(const std::string& why) {
    if (!writeRefused_) warn(file_, why + "; settings changed in this run are kept until the game ends");
    writeRefused_ = true;
}

void KeyValueStore::save() {
    if (writeRefused_) return;
    if (source_ == Source::Unreadable) {
        refuseWrites("not saved, because the file that is there could not be read");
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

    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : values_) doc[k] = v;
    // The old file stays whole until the rename replaces it in one step.
    std::filesystem::path temp = file_;
    temp += ".tmp";
    if (!writeDurably(temp, doc.dump(2) + "\n")) {
        refuseWrites("could not write " + temp.string() + " (" + errnoText(errno) + ")");
        std::filesystem::remove(temp, ec);
        return;
    }
    if (source_ == Source::Corrupt) {
        std::filesystem::path kept = file_;
        kept += ".corrupt";
        std::filesystem::rename(file_, kept, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) {
            refuseWrites("could not keep the damaged file as " + kept.string() + " (" + ec.message() + ")");
            std::filesystem::remove(temp, ec);
            return;
        }
        source_ = Source::Loaded;
    }
    std::filesystem::rename(temp, file_, ec);
    if (ec) {
        refuseWrites("could not replace it (" + ec.message() + ")");
        std::filesystem::remove(temp, ec);
        return;
    }
    syncFolder(folder);
}

} // namespace engine
