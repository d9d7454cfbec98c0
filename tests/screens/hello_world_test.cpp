/*
 * Checks the title scene: what its voice and music switches store, show and sound, where the play
 * button leads, and which keys end the app. The stored settings are written before the scene is
 * created, because the badges take their pictures from them at creation. Most tests then let the
 * entrances finish and act by tap or key, reading the outcome from the store, the audio and ad
 * logs and the director. A scene change takes effect only with a later frame, so tests run one
 * before asking which scene is showing.
 */
#include "screens/hello_world.h"

#include "engine/menu.h"
#include "engine/sprite.h"
#include "screen_fixture.h"

namespace {

class TitleTest : public ScreenFixture {
protected:
    // Layout of the buttons once their entrances have ended (0.8 s).
    engine::Vec2 playPoint() { return centre() + engine::Vec2{0, -230}; }
    engine::Vec2 voicePoint() { return centre() + engine::Vec2{-700, -200}; }
    engine::Vec2 musicPoint() { return centre() + engine::Vec2{-700, -320}; }

    // The two settings have to be stored before create(). The second that follows outlasts the 0.8
    // s entrances, so taps at the points above hit the buttons. The returned pointer does not own
    // the scene.
    HelloWorld* start(bool voiceOn, bool musicOn) {
        store().setBool("isVoiceOn", voiceOn);
        store().setBool("isMusicOn", musicOn);
        HelloWorld* title = run(HelloWorld::create(engine()));
        seconds(1.0);
        return title;
    }

    // The badge of the switch whose handler sits at menu position `index` (0 play, 1 voice, 2 music).
    static engine::Sprite* badge(HelloWorld* title, int index) {
        // Depends on the order in which the menu's children were added; at() throws for an index
        // beyond them. The result is null when the item has no sprite under the badge tag.
        engine::Node* item = title->buttonMenu->children().at(index);
        return dynamic_cast<engine::Sprite*>(item->getChildByTag(HelloWorld::kBadgeTag));
    }
};

TEST_F(TitleTest, BadgesShowTheStoredStateFromTheFirstFrame) {
    struct Case {
        bool voice, music;
        const char* voiceBadge;
        const char* musicBadge;
    };
    const Case cases[] = {{true, true, "soundon.png", "musicon.png"},
                          {false, false, "soundoff.png", "musicoff.png"},
                          {true, false, "soundon.png", "musicoff.png"}};
    for (const Case& c : cases) {
        store().setBool("isVoiceOn", c.voice);
        store().setBool("isMusicOn", c.music);
        auto title = HelloWorld::create(engine());  // not run yet: what the first frame will draw
        ASSERT_TRUE(title);
        // Asserted first, since the checks below dereference the badge.
        ASSERT_NE(badge(title.get(), 1), nullptr);
        ASSERT_NE(badge(title.get(), 2), nullptr);
        EXPECT_EQ(badge(title.get(), 1)->picture(), c.voiceBadge);
        EXPECT_EQ(badge(title.get(), 2)->picture(), c.musicBadge);
        // The badge sits at (-60, half the switch's height) on its switch.
        engine::Node* voice = title->buttonMenu->children().at(1);
        EXPECT_EQ(badge(title.get(), 1)->position(), (engine::Vec2{-60, voice->contentSize().height / 2}));
    }
}

TEST_F(TitleTest, VoiceSwitchClicksOnlyWhenSwitchedOn) {
    HelloWorld* title = start(true, true);
    tap(voicePoint());
    // The fallback is the opposite of the expected value, so a setting that was never written
    // fails the check instead of passing by default.
    EXPECT_FALSE(store().getBool("isVoiceOn", true));
    EXPECT_EQ(badge(title, 1)->picture(), "soundoff.png");
    // The new state decides about the click: switching voice off is already silent, switching it
    // on is heard.
    EXPECT_EQ(clicks(), 0);
    tap(voicePoint());
    EXPECT_TRUE(store().getBool("isVoiceOn", false));
    EXPECT_EQ(badge(title, 1)->picture(), "soundon.png");
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(audio().music().state, "none");  // the voice switch leaves the music alone
}

// A click needs voice on and music going on. With voice off and music off before, the tap starts
// the music yet adds no click.
TEST_F(TitleTest, MusicSwitchClicksOnlyWhenSwitchedOnAndVoiceIsOn) {
    struct Case {
        bool voice, musicBefore;
        int clicks;
        const char* musicState;
        const char* badge;
    };
    const Case cases[] = {{true, true, 0, "stopped", "musicoff.png"},
                          {true, false, 1, "playing", "musicon.png"},
                          {false, true, 0, "stopped", "musicoff.png"},
                          {false, false, 0, "playing", "musicon.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.voice) + std::to_string(c.musicBefore));
        // The title does not start the music itself, so it has to be playing already for the tap
        // to leave it "stopped".
        if (c.musicBefore) audio().playBackgroundMusic("gameBgm.mp3", true);  // as the splash left it
        HelloWorld* title = start(c.voice, c.musicBefore);
        // Clicks add up over the rounds, so only the difference belongs to this tap.
        const int clicksBefore = clicks();
        tap(musicPoint());
        EXPECT_EQ(store().getBool("isMusicOn", c.musicBefore), !c.musicBefore);
        EXPECT_EQ(clicks() - clicksBefore, c.clicks);
        EXPECT_EQ(audio().music().state, c.musicState);
        EXPECT_EQ(badge(title, 2)->picture(), c.badge);
        if (!c.musicBefore) {
            EXPECT_EQ(audio().music().file, "gameBgm.mp3");
            EXPECT_TRUE(audio().music().loop);
        }
        EXPECT_EQ(store().getBool("isVoiceOn", !c.voice), c.voice);
        director().reset();
        // Otherwise the music started in the second round would still be playing when a later one
        // begins.
        audio().stopBackgroundMusic();
    }
}

TEST_F(TitleTest, PlayRequestsAnInterstitialOnceAndASecondTapDoesNothing) {
    HelloWorld* title = start(true, true);
    auto* play = dynamic_cast<engine::MenuItemImage*>(title->buttonMenu->children().at(0));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->picture(), "play_button.png");
    {
        // Inside a frame, as a touch handler runs: the scene change waits, so the title is still there when a
        // second tap would reach the button.
        engine::FrameScope frame;
        // The first call disables the button, which is what makes the second one do nothing: one
        // ad request and one click in all.
        play->activate();
        EXPECT_FALSE(play->isEnabled());
        play->activate();
    }
    EXPECT_EQ(adCalls(), std::vector<std::string>{"ShowAdmobFullScreen"});
    EXPECT_EQ(clicks(), 1);
    frames(1);
    EXPECT_EQ(runningClass(), "MainMenu");
    // The level select replaces the title rather than being pushed over it.
    EXPECT_EQ(director().sceneStack().size(), 1u);
    EXPECT_EQ(CurScreen, 2);
}

// Unlike the test above, this goes through a real touch, so it also checks that the button lies at
// playPoint().
TEST_F(TitleTest, ATapOnPlayLeadsToTheLevelSelect) {
    start(true, true);
    tap(playPoint());
    EXPECT_EQ(adCalls(), std::vector<std::string>{"ShowAdmobFullScreen"});
    EXPECT_EQ(clicks(), 1);
    frames(1);
    EXPECT_EQ(runningClass(), "MainMenu");
}

// The name is used twice: as the key name passed to key() and as the suffix of the test's name.
struct BackKeyCase {
    engine::Key key;
    const char* name;
    bool ends;
};

class TitleBackKeyTest : public TitleTest, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(TitleBackKeyTest, BackAndBackspaceEndTheAppWithoutConfirmation) {
    const BackKeyCase c = GetParam();
    start(true, true);
    EXPECT_EQ(CurScreen, 1);
    key(c.key, c.name);
    // Read before any frame runs: the key handler itself asks for the end.
    EXPECT_EQ(director().isEnding(), c.ends);
    EXPECT_EQ(clicks(), c.ends ? 1 : 0);
    frames(1);
    EXPECT_EQ(director().sceneStack().size(), 1u);  // no confirmation pushed
    EXPECT_EQ(runningClass(), "HelloWorld");
}

// The Return row is the counter-example, a key that must neither end the app nor click. googletest
// needs these names to be unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Keys, TitleBackKeyTest,
                         ::testing::Values(BackKeyCase{engine::Key::Back, "back", true},
                                           BackKeyCase{engine::Key::Backspace, "backspace", true},
                                           BackKeyCase{engine::Key::Other, "Return", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
