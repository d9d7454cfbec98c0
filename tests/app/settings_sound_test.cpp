// Settings across runs of the whole game (command line, data folder, driver script, state dump) and the two
// sound rules.
#include "app_fixture.h"

#include "app/sound.h"

#include <nlohmann/json.hpp>

namespace {

class SettingsTest : public AppFixture {
protected:
    nlohmann::json readDump(const std::string& name) {
        std::ifstream in(dir() / name);
        return nlohmann::json::parse(in);
    }
    std::string at(const std::string& name) { return (dir() / name).string(); }
};

TEST_F(SettingsTest, SettingsPersistAcrossRunsAndSurviveACorruptFile) {
    ASSERT_EQ(runHeadless("run1.txt", "setting isVoiceOn false\ndump " + at("d1.json") + "\n"), 0);
    EXPECT_EQ(readDump("d1.json")["settings"]["isVoiceOn"], false);

    ASSERT_EQ(runHeadless("run2.txt", "dump " + at("d2.json") + "\n"), 0);
    const nlohmann::json second = readDump("d2.json")["settings"];
    EXPECT_EQ(second["isVoiceOn"], false);
    EXPECT_EQ(second.value("isMusicOn", true), true);

    // Every file of the store turns to garbage: the next run reads the defaults and can store again.
    int corrupted = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
        if (!entry.is_regular_file()) continue;
        std::ofstream(entry.path(), std::ios::trunc) << "{\"isVoiceOn\": fal";
        ++corrupted;
    }
    ASSERT_GT(corrupted, 0);
    ASSERT_EQ(runHeadless("run3.txt", "dump " + at("d3.json") + "\nsetting isMusicOn false\n"), 0);
    EXPECT_EQ(readDump("d3.json")["settings"].value("isVoiceOn", true), true);

    ASSERT_EQ(runHeadless("run4.txt", "dump " + at("d4.json") + "\n"), 0);
    EXPECT_EQ(readDump("d4.json")["settings"]["isMusicOn"], false);
}

class SoundTest : public AppFixture {};

TEST_F(SoundTest, VoiceOffSilencesEveryEffectButNotTheMusic) {
    startEngine();
    launch();
    store().setBool(kVoiceKey, false);
    playSFX(kClickSound);
    playSFX("instruction_1_1.mp3");
    EXPECT_TRUE(audio().effects().empty());
    startMusicIfAllowed();
    EXPECT_EQ(audio().music().state, "playing");

    frames(6);
    store().setBool(kVoiceKey, true);  // read at every play
    playSFX(kClickSound);
    ASSERT_EQ(audio().effects().size(), 1u);
    EXPECT_EQ(audio().effects()[0].file, kClickSound);
    EXPECT_DOUBLE_EQ(audio().effects()[0].t, director().time());
}

TEST_F(SoundTest, MusicOffAtStartNeverStartsTheMusic) {
    startEngine();
    store().setBool(kMusicKey, false);
    launch();
    frames(6 * 60);  // past the splash
    startMusicIfAllowed();
    EXPECT_EQ(audio().music().state, "none");

    store().setBool(kMusicKey, true);
    startMusicIfAllowed();
    EXPECT_EQ(audio().music().file, kMusicFile);
    EXPECT_EQ(audio().music().state, "playing");
    EXPECT_TRUE(audio().music().loop);
}

} // namespace
