#include "screens/splash_screen.h"

#include "screen_fixture.h"

namespace {

class SplashTest : public ScreenFixture {};

// What was stored before the splash (nothing, or a value per key) and what the splash leaves.
TEST_F(SplashTest, WritesBothSettingsKeepingStoredValuesAndStartsMusicAtFourSecondsOnlyWhenAllowed) {
    struct Case {
        const char* name;
        int voiceBefore, musicBefore;  // -1: absent
        bool voiceAfter, musicAfter;
    };
    const Case cases[] = {{"first run", -1, -1, true, true},
                          {"music off kept", -1, 0, true, false},
                          {"voice off kept", 0, 1, false, true},
                          {"both off kept", 0, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.voiceBefore >= 0) store().setBool("isVoiceOn", c.voiceBefore == 1);
        if (c.musicBefore >= 0) store().setBool("isMusicOn", c.musicBefore == 1);
        run(SplashScreen::create(engine()));
        ASSERT_TRUE(store().has("isVoiceOn"));
        ASSERT_TRUE(store().has("isMusicOn"));
        EXPECT_EQ(store().getBool("isVoiceOn", !c.voiceAfter), c.voiceAfter);
        EXPECT_EQ(store().getBool("isMusicOn", !c.musicAfter), c.musicAfter);

        frames(239);  // 3.98 s: still the splash, no music
        EXPECT_EQ(runningClass(), "SplashScreen");
        EXPECT_NE(audio().music().state, "playing");
        frames(1);  // 4.0 s: the title replaces the splash at the end of this frame
        frames(1);
        EXPECT_EQ(runningClass(), "HelloWorld");
        if (c.musicAfter) {
            EXPECT_EQ(audio().music().file, "gameBgm.mp3");
            EXPECT_EQ(audio().music().state, "playing");
            EXPECT_TRUE(audio().music().loop);
        } else {
            EXPECT_NE(audio().music().state, "playing");
        }
        seconds(3);  // the title never starts the music by itself
        EXPECT_EQ(audio().music().state == "playing", c.musicAfter);
        EXPECT_TRUE(audio().effects().empty());

        director().reset();
        audio().stopBackgroundMusic();
        store().setBool("isVoiceOn", true);
        store().setBool("isMusicOn", true);
    }
}

TEST_F(SplashTest, BackKeyAndTouchesDoNothing) {
    run(SplashScreen::create(engine()));
    seconds(1);
    key(engine::Key::Back, "back");
    key(engine::Key::Backspace, "backspace");
    tap(centre());
    EXPECT_FALSE(director().isEnding());
    EXPECT_EQ(director().sceneStack().size(), 1u);
    EXPECT_EQ(runningClass(), "SplashScreen");
    EXPECT_TRUE(audio().effects().empty());
    seconds(3);  // the splash still ends on time
    frames(1);
    EXPECT_EQ(runningClass(), "HelloWorld");
}

} // namespace
