// Android's entry point (its engine side is engine/platform_android.cpp): the system log, and SDL's main
// entry, which SDL's activity calls on its own thread once it has loaded the libraries (libsortmatch.so's
// JNI_OnLoad has kept the VM for the ad bridge by then).
//
// The app's assets live inside the APK, where SDL reads them by name but the engine, which reads files from a
// folder, cannot. The entry copies those named in "asset-list.txt" (one a line; lines starting with # are
// comments, the first names the app's version) into the app's internal storage and runs the game on that
// copy, with the settings beside it. The copy is made again only when the list differs from the last copy's.
#include "app/game_main.h"
#include "engine/platform.h"

#include <SDL.h>
#include <android/log.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kAssetList = "asset-list.txt";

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
    fs::create_directories(folder, ec);
    bool allCopied = true;
    std::istringstream lines(list);
    for (std::string name; std::getline(lines, name);) {
        if (!name.empty() && name.back() == '\r') name.pop_back();
        if (name.empty() || name[0] == '#') continue;
        std::string contents;
        allCopied = readPackaged(name, contents) && writeFile(folder / name, contents) && allCopied;
    }
    // The list goes last, so that an interrupted copy is made again at the next start.
    return allCopied && writeFile(stamp, list);
}

} // namespace

void engine::debugLog(const char* tag, const char* text) { __android_log_write(ANDROID_LOG_DEBUG, tag, text); }

extern "C" int SDL_main(int argc, char* argv[]) {
    // The VM owns the process's signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

    const char* storage = SDL_AndroidGetInternalStoragePath();
    const fs::path home = storage != nullptr ? fs::path(storage) : fs::path(".");
    const fs::path assets = home / "assets";
    if (!copyAssets(assets)) engine::debugLog("main", "the assets could not all be copied out of the package");

    std::vector<std::string> texts{argc > 0 ? argv[0] : "sortmatch", "--assets", assets.string(), "--data-dir",
                                   home.string()};
    for (int i = 1; i < argc; ++i) texts.emplace_back(argv[i]);
    std::vector<char*> args;
    for (std::string& text : texts) args.push_back(text.data());
    args.push_back(nullptr);
    return gameMain(static_cast<int>(texts.size()), args.data());
}
