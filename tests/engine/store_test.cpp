// Settings that persist across two runs and survive empty or corrupt files.
#include "engine/store.h"

#include "headless_engine.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;

namespace {

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int countLines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

} // namespace

TEST_F(HeadlessEngine, SettingsPersistAcrossTwoRuns) {
    EXPECT_TRUE(eng->store().getBool("isVoiceOn", true));
    EXPECT_FALSE(eng->store().has("isVoiceOn"));
    eng->store().setBool("isVoiceOn", false);
    eng->store().setBool("isMusicOn", true);
    const auto file = eng->store().file();
    EXPECT_EQ(file, dataDir / "settings.json");

    start();   // the second run
    EXPECT_FALSE(eng->store().getBool("isVoiceOn", true));
    EXPECT_TRUE(eng->store().getBool("isMusicOn", false));
    EXPECT_EQ(eng->store().all().size(), 2u);
    // Written through a temporary file that is gone once it has replaced the old one.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "settings.json.tmp"));
}

TEST_F(HeadlessEngine, EmptyOrCorruptSettingsReadAsAbsentWithOneWarning) {
    for (const char* content : {"", "{\"isVoiceOn\": fal", "[true]", "\x01\x02garbage"}) {
        SCOPED_TRACE(content);
        eng.reset();
        { std::ofstream(dataDir / "settings.json") << content; }
        testing::internal::CaptureStderr();
        start();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countLines(err), 1) << err;
        EXPECT_NE(err.find("settings.json"), std::string::npos);
        EXPECT_TRUE(eng->store().all().empty());
        EXPECT_TRUE(eng->store().getBool("isVoiceOn", true));
        eng->store().setBool("isVoiceOn", false);   // writing repairs the file
        start();
        EXPECT_FALSE(eng->store().getBool("isVoiceOn", true));
    }
}

TEST(KeyValueStore, MissingFileIsSilentAndOtherValuesAreIgnored) {
    const auto dir = std::filesystem::temp_directory_path() / ("sortmatch-core-store-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    testing::internal::CaptureStderr();
    {
        KeyValueStore missing(dir / "sub" / "settings.json");
        EXPECT_TRUE(missing.all().empty());
        missing.setBool("isMusicOn", false);   // creates the folder
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    { std::ofstream(dir / "sub" / "settings.json") << R"({"isMusicOn": false, "volume": 3, "isVoiceOn": true})"; }
    KeyValueStore store(dir / "sub" / "settings.json");
    EXPECT_EQ(store.all().size(), 2u);
    EXPECT_FALSE(store.getBool("isMusicOn", true));
    EXPECT_NE(readAll(dir / "sub" / "settings.json").find("volume"), std::string::npos);
    std::filesystem::remove_all(dir);
}
