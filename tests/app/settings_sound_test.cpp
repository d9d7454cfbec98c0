// Settings across runs of the whole game (command line, data folder, driver script, state dump) and the two
// sound rules.
#include "app_fixture.h"

#include "common/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <nlohmann/json.hpp>

#include <cmath>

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

// Seconds of sound in a file of the asset pack, decoded as the game's mixer decodes it.
double soundSeconds(const std::string& name) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 512) != 0) return 0;
    double seconds = 0;
    if (Mix_Chunk* chunk = Mix_LoadWAV((std::string(SORTMATCH_TEST_ASSETS) + "/" + name).c_str())) {
        seconds = static_cast<double>(chunk->alen) / (44100.0 * 2 * 2);
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return seconds;
}

TEST_F(SettingsTest, InPlayTheMusicDucksUnderTheInstructionAndComesBackAfterIt) {
    // From the splash (which starts the music) through the title and the level select into level 1.1, whose
    // instruction starts 1.7 s after the play scene: a dump every 0.05 s from the level button on.
    std::string script = "wait 4.5\ntap 1084 380\nwait 1\ntap 911 880\n";
    const int dumps = 180;
    const auto dumpName = [](int i) { return std::to_string(i) + "-duck.json"; };
    for (int i = 0; i < dumps; ++i) script += "wait 0.05\ndump " + at(dumpName(i)) + "\n";
    ASSERT_EQ(runHeadless("duck.txt", script), 0);

    const nlohmann::json last = readDump(dumpName(dumps - 1));
    double start = -1;
    for (const auto& e : last["audio"]["effects"])
        if (e["file"] == "instruction_1.mp3") start = e["t"];
    ASSERT_GT(start, 0) << "the instruction was not played";
    const double end = start + soundSeconds("instruction_1.mp3");
    ASSERT_GT(end - start, 1.0);
    ASSERT_LT(end + 0.5, last["time"].get<double>()) << "the run ends before the music is back";

    int during = 0;
    for (int i = 0; i < dumps; ++i) {
        const nlohmann::json d = readDump(dumpName(i));
        const double t = d["time"], gain = d["audio"]["music"]["gainDb"];
        ASSERT_EQ(d["audio"]["music"]["state"], "playing");
        SCOPED_TRACE(testing::Message() << "at " << t << " s, instruction " << start << " to " << end << " s");
        if (t < start) {
            EXPECT_EQ(gain, 0.0) << "the clicks before do not duck";
        } else if (t >= start + 0.1 && t <= end) {
            EXPECT_LE(gain, -12.0);
            ++during;
        } else if (t >= end + 0.5) {
            EXPECT_EQ(gain, 0.0);
        }
    }
    EXPECT_GT(during, 20);
}

} // namespace
