// platform/android.cpp, built on the desktop against stand-ins of the few SDL and NDK functions it uses
// (standin/), defined here over an in-memory package: SDL's main entry copies the packaged assets out and
// runs the game's entry on the copy; the debug log, standard output and standard error go to the system log.
#include "app/game_main.h"
#include "platform/platform.h"

#include <SDL.h>
#include <android/log.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The shared state behind the fake SDL and NDK functions and the game's entry: tests fill in the
// package and the storage path before a start, then check what the run recorded in hints, log and
// gameRuns.
struct Device {
    std::map<std::string, std::string> package;  // the APK's assets by name
    std::string storage;                         // the app's internal storage folder
    std::map<std::string, std::string> hints;
    std::vector<std::string> log;                // "priority tag: text"
    std::vector<std::vector<std::string>> gameRuns;
    std::function<void()> game;                  // what the game does while it runs
};

// Global because the C functions below have fixed signatures and no argument that could carry it;
// SetUp replaces it whole, so nothing recorded passes from one test to the next.
Device device;

} // namespace

extern "C" SDL_bool SDL_SetHint(const char* name, const char* value) {
    device.hints[name] = value;
    return SDL_TRUE;
}

// A name that is not in the package gives null and leaves datasize untouched; otherwise the caller
// owns the copy and hands it back through SDL_free.
extern "C" void* SDL_LoadFile(const char* file, std::size_t* datasize) {
    const auto found = device.package.find(file);
    if (found == device.package.end()) return nullptr;
    // The extra byte keeps the request above zero for an empty asset: malloc(0) may return null,
    // which would look like a missing one.
    void* copy = std::malloc(found->second.size() + 1);
    std::memcpy(copy, found->second.data(), found->second.size());
    *datasize = found->second.size();
    return copy;
}

extern "C" void SDL_free(void* mem) { std::free(mem); }

// The pointer belongs to device.storage and holds only until that string changes or device is
// replaced.
extern "C" const char* SDL_AndroidGetInternalStoragePath(void) { return device.storage.c_str(); }

// Records one entry per call, priority first: debug (3) with tag main and text appEntryHook
// becomes "3 main: appEntryHook".
extern "C" int __android_log_write(int prio, const char* tag, const char* text) {
    device.log.push_back(std::to_string(prio) + " " + tag + ": " + text);
    return 1;
}

// Records its arguments before the hook runs, and returns 7 so that a status passed through
// differs from the usual 0 or 1.
int gameMain(int argc, char** argv) {
    device.gameRuns.emplace_back(argv, argv + argc);
    // Calling an empty std::function throws, and most tests set no hook.
    if (device.game) device.game();
    return 7;
}

namespace {

// A file that cannot be opened reads as an empty string, so a comparison with non-empty contents
// fails for a missing copy too.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AndroidSeam : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::temp_directory_path() / ("sortmatch_android_seam_" + std::to_string(getpid()));
        // Only removed, not created again: the first start finds no storage folder at all.
        fs::remove_all(home);
        device = Device{};
        device.storage = home.string();
        // The list mixes a # line, a CRLF ending, an LF ending and a blank line, yet both names
        // must be found. The picture's length is given as 6 because a plain literal would end at
        // its zero byte.
        device.package = {{"asset-list.txt", "# version 1\nhand.png\r\ngameBgm.mp3\n\n"},
                          {"hand.png", std::string("\x89PNG\0\x01", 6)},
                          {"gameBgm.mp3", "music"}};
    }
    void TearDown() override { fs::remove_all(home); }

    int start(std::vector<std::string> extra = {}) {
        std::vector<std::string> texts{"app_process"};
        texts.insert(texts.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        // Taken only once texts is complete, since a later insertion could move the strings and
        // leave these pointers dangling.
        for (std::string& t : texts) argv.push_back(t.data());
        argv.push_back(nullptr);
        // The count leaves out the closing null: for --seed 3 it is 3, while argv holds 4 entries.
        return SDL_main(static_cast<int>(texts.size()), argv.data());
    }

    fs::path home;
};

TEST_F(AndroidSeam, TheEntryCopiesThePackagedAssetsAndRunsTheGameOnTheCopy) {
    EXPECT_EQ(start({"--seed", "3"}), 7) << "the game's exit status";
    ASSERT_EQ(device.gameRuns.size(), 1u);
    const std::string assets = (home / "assets").string();
    // The entry's own options come right after the program name and the caller's arguments follow
    // them unchanged.
    EXPECT_EQ(device.gameRuns[0], (std::vector<std::string>{"app_process", "--assets", assets, "--data-dir",
                                                            (home / "data").string(), "--seed", "3"}));
    EXPECT_EQ(fs::path(assets).parent_path(), home) << "SDL finds nothing else named like an asset there";
    EXPECT_EQ(readFile(home / "assets" / "hand.png"), device.package["hand.png"]) << "binary, whole";
    EXPECT_EQ(readFile(home / "assets" / "gameBgm.mp3"), "music");
    EXPECT_EQ(device.hints["SDL_NO_SIGNAL_HANDLERS"], "1");
    EXPECT_TRUE(device.log.empty());
}

TEST_F(AndroidSeam, TheCopyIsRemadeOnlyWhenTheListChanges) {
    start();
    device.package["gameBgm.mp3"] = "new music";
    start();
    EXPECT_EQ(readFile(home / "assets" / "gameBgm.mp3"), "music") << "same list: the copy stands";
    // The same two names as before; the changed text of the list is enough to have the files
    // copied again.
    device.package["asset-list.txt"] = "# version 2\nhand.png\ngameBgm.mp3\n";
    start();
    EXPECT_EQ(readFile(home / "assets" / "gameBgm.mp3"), "new music");
    EXPECT_EQ(device.gameRuns.size(), 3u);
}

TEST_F(AndroidSeam, ANewVersionLeavesNoFileOfTheOldOneBehind) {
    device.package["hand.qoi"] = "qoif old";
    device.package["asset-list.txt"] = "# version 1\nhand.qoi\nhand.png\n";
    start();
    // Shows that the file was really copied, so its absence later means it was removed.
    ASSERT_TRUE(fs::exists(home / "assets" / "hand.qoi"));
    device.package.erase("hand.qoi");
    device.package["asset-list.txt"] = "# version 2\nhand.png\n";
    start();
    EXPECT_FALSE(fs::exists(home / "assets" / "hand.qoi")) << "a stale file would be found before the new PNG";
    EXPECT_EQ(readFile(home / "assets" / "hand.png"), device.package["hand.png"]);
}

// The list stays the same across both starts, so an incomplete copy must not count as finished, or
// the second start would skip it.
TEST_F(AndroidSeam, AMissingAssetIsLoggedTheGameRunsAndTheNextStartTriesAgain) {
    device.package.erase("gameBgm.mp3");
    start();
    EXPECT_EQ(device.log, (std::vector<std::string>{std::to_string(ANDROID_LOG_DEBUG) +
                                                    " main: the assets could not all be copied out of the package"}));
    EXPECT_EQ(device.gameRuns.size(), 1u);
    device.package["gameBgm.mp3"] = "music";
    device.log.clear();
    start();
    EXPECT_EQ(readFile(home / "assets" / "gameBgm.mp3"), "music");
    EXPECT_TRUE(device.log.empty());
}

TEST_F(AndroidSeam, WhatTheGameWritesToItsStandardStreamsGoesToTheSystemLogLineByLine) {
    device.game = [] {
        // The second line is left open here and closed by the fprintf below: pieces from iostream
        // and stdio must join into one log entry.
        std::cerr << "warning: asset \"x.png\" could not be loaded\nsortmatch: ";
        std::fprintf(stderr, "%s\n", "a run failed");
        std::cout << "autoplay: done" << std::endl;
        // With no newline to end it, this text must still be logged by the time start returns.
        std::printf("no line end");
    };
    start();
    const std::string warn = std::to_string(ANDROID_LOG_WARN), info = std::to_string(ANDROID_LOG_INFO);
    std::vector<std::string> log = device.log;
    // Only the order within one stream is certain. Sorted, the info entries (4) come before the
    // warnings (5).
    std::sort(log.begin(), log.end());  // the two streams are read side by side
    EXPECT_EQ(log, (std::vector<std::string>{info + " sortmatch: autoplay: done", info + " sortmatch: no line end",
                                             warn + " sortmatch: sortmatch: a run failed",
                                             warn + " sortmatch: warning: asset \"x.png\" could not be loaded"}));
    device.log.clear();
    std::fprintf(stderr, "%s\n", "android_seam_tests: this line is on the test's own standard error again");
    EXPECT_TRUE(device.log.empty()) << "the streams are the test's own again";
}

// Called without a start, so the debug log must work before the entry has set anything up.
TEST_F(AndroidSeam, TheDebugLogGoesToTheSystemLogAtDebugPriority) {
    platform::debugLog("main", "appEntryHook");
    EXPECT_EQ(device.log, (std::vector<std::string>{std::to_string(ANDROID_LOG_DEBUG) + " main: appEntryHook"}));
}

} // namespace
