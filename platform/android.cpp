// The Android side of the platform seam, the only Android code of the game: the system log, and SDL's main
// entry, which SDL's activity calls on its own thread once it has loaded the libraries (libsortmatch.so's
// JNI_OnLoad has kept the VM for the ad bridge by then).
//
// Nothing reads an app's standard output and error on Android: while the game runs, every line written to
// either goes to the system log under "sortmatch" (error at warning priority, output at info).
//
// The app's assets live inside the APK, where SDL reads them by name but the engine, which reads files from a
// folder, cannot. The entry copies those named in "asset-list.txt" (one a line; lines starting with # are
// comments, the first names the app's version and a digest of every file) into "assets" in the app's internal
// storage and runs the game on that copy, with its settings in "data" beside it. The copy is whole or not
// there: a list that differs from the copy's empties the folder, files from an older version with it, and the
// list is written last, so that an interrupted copy is made again at the next start. The manifest keeps the
// copy out of the app's backups. SDL looks for a relative name in internal storage before the APK; the
// storage's top level holds nothing but those two folders, so every name read here comes from the APK.
#include "app/game_main.h"
#include "platform/platform.h"

#include <SDL.h>
#include <android/log.h>

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kAssetList = "asset-list.txt";
constexpr const char* kLogTag = "sortmatch";

// A file from the APK's assets, whole; false when there is no such asset.
bool readPackaged(const std::string& name, std::string& contents) {
    std::size_t size = 0;
    void* data = SDL_LoadFile(name.c_str(), &size);
    if (data == nullptr) return false;
    contents.assign(static_cast<const char*>(data), size);
    SDL_free(data);
    return true;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool writeFile(const fs::path& file, const std::string& contents) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return static_cast<bool>(out);
}

// Copies the listed assets into folder unless its copy of the list is the same; false when a file failed.
bool copyAssets(const fs::path& folder) {
    std::string list;
    if (!readPackaged(kAssetList, list)) return false;
    const fs::path stamp = folder / kAssetList;
    if (readFile(stamp) == list) return true;
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    bool allCopied = true;
    std::istringstream lines(list);
    for (std::string name; std::getline(lines, name);) {
        if (!name.empty() && name.back() == '\r') name.pop_back();
        if (name.empty() || name[0] == '#') continue;
        std::string contents;
        allCopied = readPackaged(name, contents) && writeFile(folder / name, contents) && allCopied;
    }
    return allCopied && writeFile(stamp, list);
}

// While it lives, standard output and error (the descriptors, so C's stdio, C++'s streams and every library)
// go line by line to the system log; its end gives them back as they were.
class StandardStreamsToLog {
public:
    StandardStreamsToLog() {
        for (Stream& s : streams_) {
            int ends[2];
            if (pipe(ends) != 0) continue;
            std::fflush(s.fd == STDOUT_FILENO ? stdout : stderr);
            s.saved = dup(s.fd);
            dup2(ends[1], s.fd);
            close(ends[1]);
            s.reader = ends[0];
        }
        reader_ = std::thread([this] { forward(); });
    }
    ~StandardStreamsToLog() {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(stdout);
        std::fflush(stderr);
        // With the old descriptors back no writer is left, and the reader sees each pipe's end.
        for (Stream& s : streams_) {
            if (s.saved < 0) continue;
            dup2(s.saved, s.fd);
            close(s.saved);
        }
        reader_.join();
    }
    StandardStreamsToLog(const StandardStreamsToLog&) = delete;
    StandardStreamsToLog& operator=(const StandardStreamsToLog&) = delete;

private:
    struct Stream {
        int fd;
        int priority;
        int saved = -1;
        int reader = -1;
        std::string pending;  // the start of a line not yet ended
    };

    void forward() {
        for (;;) {
            std::vector<pollfd> open;
            for (const Stream& s : streams_)
                if (s.reader >= 0) open.push_back({s.reader, POLLIN, 0});
            if (open.empty()) return;
            if (poll(open.data(), open.size(), -1) < 0) continue;
            for (const pollfd& p : open) {
                if (p.revents == 0) continue;
                for (Stream& s : streams_)
                    if (s.reader == p.fd) take(s);
            }
        }
    }

    // Reads what the stream has and logs its whole lines; at its end, the rest too.
    static void take(Stream& s) {
        char chunk[4096];
        const ssize_t got = read(s.reader, chunk, sizeof chunk);
        if (got > 0) s.pending.append(chunk, static_cast<std::size_t>(got));
        std::size_t start = 0;
        for (std::size_t end; (end = s.pending.find('\n', start)) != std::string::npos; start = end + 1)
            __android_log_write(s.priority, kLogTag, s.pending.substr(start, end - start).c_str());
        s.pending.erase(0, start);
        if (got <= 0) {
            if (!s.pending.empty()) __android_log_write(s.priority, kLogTag, s.pending.c_str());
            s.pending.clear();
            close(s.reader);
            s.reader = -1;
        }
    }

    std::array<Stream, 2> streams_{{{STDOUT_FILENO, ANDROID_LOG_INFO, -1, -1, {}}, {STDERR_FILENO, ANDROID_LOG_WARN, -1, -1, {}}}};
    std::thread reader_;
};

} // namespace

void platform::debugLog(const char* tag, const char* text) { __android_log_write(ANDROID_LOG_DEBUG, tag, text); }

extern "C" int SDL_main(int argc, char* argv[]) {
    const StandardStreamsToLog toLog;
    // The VM owns the process's signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

    const char* storage = SDL_AndroidGetInternalStoragePath();
    const fs::path home = storage != nullptr ? fs::path(storage) : fs::path(".");
    const fs::path assets = home / "assets";
    const fs::path data = home / "data";
    if (!copyAssets(assets)) platform::debugLog("main", "the assets could not all be copied out of the package");

    std::vector<std::string> texts{argc > 0 ? argv[0] : "sortmatch", "--assets", assets.string(), "--data-dir",
                                   data.string()};
    for (int i = 1; i < argc; ++i) texts.emplace_back(argv[i]);
    std::vector<char*> args;
    for (std::string& text : texts) args.push_back(text.data());
    args.push_back(nullptr);
    return gameMain(static_cast<int>(texts.size()), args.data());
}
