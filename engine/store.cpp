// KeyValueStore: booleans in a JSON object, written through with a temporary file and a rename.
#include "engine/store.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

void warn(const std::filesystem::path& file, const std::string& what) {
    std::cerr << "warning: settings file " << file.string() << ": " << what << "\n";
}

// Writes all of data to path and flushes it to the disk; false on any failure.
bool writeDurably(const std::filesystem::path& path, const std::string& data) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

} // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    if (content.find_first_not_of(" \t\r\n") == std::string::npos) {
        warn(file_, "empty; starting with no stored settings");
        return;
    }
    const nlohmann::json doc = nlohmann::json::parse(content, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        warn(file_, "unreadable; starting with no stored settings");
        return;
    }
    for (const auto& [key, value] : doc.items())
        if (value.is_boolean()) values_[key] = value.get<bool>();
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    values_[key] = value;
    save();
}

void KeyValueStore::save() const {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) doc[key] = value;
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // The old file stays whole until the rename replaces it in one step.
    std::filesystem::path temp = file_;
    temp += ".tmp";
    if (!writeDurably(temp, doc.dump(2) + "\n")) {
        warn(file_, std::string("could not write ") + temp.string() + ": " + std::strerror(errno));
        std::filesystem::remove(temp, ec);
        return;
    }
    std::filesystem::rename(temp, file_, ec);
    if (ec) {
        warn(file_, "could not replace: " + ec.message());
        std::filesystem::remove(temp, ec);
    }
}

} // namespace engine
