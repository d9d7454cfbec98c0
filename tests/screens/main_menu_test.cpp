/*
 * Runs the level select by itself and checks where its buttons and keys lead: a level button to
 * the play scene, home and the two back keys to the title, more-games to an ad call with the scene
 * unchanged. The tests that tap or press keys first wait a second, because the level buttons grow
 * from nothing and the last is full size only then. Loops build a new scene for each case and
 * reset the director after it.
 */
#include "screens/main_menu.h"

#include "engine/menu.h"
#include "engine/sprite.h"
#include "play/game_play.h"
#include "screen_fixture.h"
#include "screens/grown_up_gate.h"

namespace {

class LevelSelectTest : public ScreenFixture {
protected:
    engine::Vec2 homePoint() { return {120, winSize().height / 2 + 400}; }
    engine::Vec2 morePoint() { return {120, winSize().height / 2 + 200}; }
};

TEST_F(LevelSelectTest, EveryButtonStartsItsLevelAtSubLevelOneAndRequestsAnInterstitial) {
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        // Both globals start at values the tap must change, so a leftover cannot pass for a
        // result: for n = 1 the main level is set to 2, otherwise to 1.
        MainLevel = n == 1 ? 2 : 1;
        SubLevel = 4;  // whatever was played last
        MainMenu* menu = run(MainMenu::create(engine()));
        EXPECT_EQ(CurScreen, 2);
        seconds(1.0);
        const auto adsBefore = adCalls().size();
        const int clicksBefore = clicks();
        tap(menu->levelButtons[n - 1]->worldPosition());
        EXPECT_EQ(MainLevel, n);
        EXPECT_EQ(SubLevel, 1);
        // The ad call is due within the tap's own frame, while the scene change is checked one
        // frame later. Stopping here on a wrong count also keeps back() from running on an empty
        // list.
        ASSERT_EQ(adCalls().size(), adsBefore + 1);
        EXPECT_EQ(adCalls().back(), "ShowAdmobFullScreen");
        EXPECT_EQ(clicks(), clicksBefore + 1);
        frames(1);
        EXPECT_EQ(runningClass(), "GamePlay");
        EXPECT_EQ(director().sceneStack().size(), 1u);
        director().reset();
    }
}

TEST_F(LevelSelectTest, ButtonsPopInOneAfterAnotherAndTheEighthIsFullSizeAtOneSecond) {
    MainMenu* menu = run(MainMenu::create(engine()));
    const engine::Vec2 offsets[8] = {{-173, 270}, {265, 270}, {700, 270}, {-173, -50},
                                     {265, -50},  {700, -50}, {40, -370}, {480, -370}};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(menu->levelButtons[n - 1]->tag(), n);
        EXPECT_EQ(menu->levelButtons[n - 1]->position(), centre() + offsets[n - 1]);
        EXPECT_EQ(menu->levelButtons[n - 1]->picture(), "level_" + std::to_string(n) + ".png");
    }
    engine::MenuItemImage* eighth = menu->levelButtons[7];
    // Button 1 grows from 0 to 0.3 s and button 8 from 0.7 to 1.0 s. The steps below are 42, 9 and
    // 9 frames, so they land on the start, middle and end of the eighth's growth.
    seconds(0.7);  // button 8 has waited its 0.7 s and not grown yet
    EXPECT_NEAR(eighth->scale(), 0.0f, 1e-3);
    EXPECT_NEAR(menu->levelButtons[0]->scale(), 1.2f, 1e-4);  // button 1 ended at 0.3 s
    seconds(0.15);    // mid-growth, past the target thanks to the back-out curve
    EXPECT_GT(eighth->scale(), 1.2f);
    seconds(0.15);    // 1.0 s
    EXPECT_NEAR(eighth->scale(), 1.2f, 1e-3);
    // One frame beyond the end lets the action finish and be removed, so the scale can be compared
    // more tightly than just before.
    frames(1);
    EXPECT_FLOAT_EQ(eighth->scale(), 1.2f);
    EXPECT_EQ(eighth->numberOfRunningActions(), 0);
}

TEST_F(LevelSelectTest, HomeBackAndBackspaceLeadToTheTitle) {
    struct Case {
        const char* name;
        bool home;
        engine::Key key;
    };
    const Case cases[] = {{"home", true, engine::Key::Other},
                          {"back", false, engine::Key::Back},
                          {"backspace", false, engine::Key::Backspace}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(MainMenu::create(engine()));
        seconds(1.0);
        const int clicksBefore = clicks();
        if (c.home)
            tap(homePoint());
        else
            key(c.key, c.name);
        EXPECT_EQ(clicks(), clicksBefore + 1);
        frames(1);
        EXPECT_EQ(runningClass(), "HelloWorld");
        EXPECT_EQ(director().sceneStack().size(), 1u);
        EXPECT_FALSE(director().isEnding());
        director().reset();
    }
    // The log is not cleared between the cases, so this covers all three ways to the title.
    EXPECT_TRUE(adCalls().empty());
}

TEST_F(LevelSelectTest, OtherKeysDoNothingAndMoreGamesStays) {
    GrownUpGate::setEnabled(false);  // the flow without the gate; grown_up_gate_test covers it with the gate
    run(MainMenu::create(engine()));
    seconds(1.0);
    key(engine::Key::Other, "Return");
    EXPECT_EQ(clicks(), 0);
    tap(morePoint());
    EXPECT_EQ(adCalls(), std::vector<std::string>{"showMoreApps"});
    EXPECT_EQ(clicks(), 1);
    frames(1);
    EXPECT_EQ(runningClass(), "MainMenu");
}

} // namespace
