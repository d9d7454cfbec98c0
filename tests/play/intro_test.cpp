// The intro of a play scene: 7.1 s during which nothing reacts, then the hand, the markers and the timer.
#include "play_fixture.h"

#include "engine/menu.h"

namespace {

class IntroTest : public PlayFixture {};

TEST_F(IntroTest, TouchesKeysAndBothButtonsDoNothingUntilTheIntroEnds) {
    GamePlay* g = start(1, 4);
    const float H = g->winSize.height;
    const engine::Vec2 backButton{120, H / 2 + 400}, moreButton{120, H / 2 + 200};
    const engine::Vec2 home = g->startPositions[0];

    // Six frames of input, the last one in the frame that ends the intro.
    frames(kIntroFrames - 6);
    ASSERT_EQ(g->dragObjects[0]->position(), home);
    tap(backButton);
    tap(moreButton);
    key(engine::Key::Back, "back");
    key(engine::Key::Backspace, "backspace");
    down(home);
    up(home);
    ASSERT_EQ(director().frames(), static_cast<std::uint64_t>(kIntroFrames));

    EXPECT_EQ(runningClass(), "GamePlay");
    EXPECT_EQ(effectCount("btnClick.mp3"), 0);
    EXPECT_EQ(effectCount("ObjectPick.mp3"), 0);
    EXPECT_EQ(adCount("showMoreApps"), 0);
    EXPECT_EQ(g->pickedIndex, -1);
    EXPECT_FLOAT_EQ(g->dragObjects[0]->scale(), 1.0f);
    EXPECT_TRUE(g->handSprite->isVisible());

    // The intro has ended in that frame: hand, markers and timer have started.
    EXPECT_FALSE(g->dimLayer->isVisible());
    ASSERT_EQ(g->indications.size(), g->targetPositions.size());
    for (std::size_t i = 0; i < g->indications.size(); ++i) {
        EXPECT_EQ(g->indications[i]->position(), g->targetPositions[i]);
        EXPECT_FALSE(g->indications[i]->isVisible());
        EXPECT_EQ(g->indications[i]->localZOrder(), 99);
    }
    EXPECT_EQ(g->handSprite->position(), (engine::Vec2{home.x, home.y - 80}));
    EXPECT_EQ(g->handSprite->numberOfRunningActions(), 1);
    EXPECT_EQ(g->elapsedSeconds, 0);

    // The very next touch picks.
    down(home);
    EXPECT_EQ(g->pickedIndex, 0);
    EXPECT_FALSE(g->handSprite->isVisible());
}

TEST_F(IntroTest, OverlayInstructionAndTimerFollowTheTimeline) {
    GamePlay* g = start(1, 3);
    frames(47);
    EXPECT_FALSE(g->dimLayer->isVisible());
    frames(1);  // 0.8 s
    EXPECT_TRUE(g->dimLayer->isVisible());

    seconds(1.0);  // the bubble has popped up and the instruction has been spoken at 1.7 s
    ASSERT_EQ(effectCount("instruction_1_1.mp3"), 1);
    for (const auto& e : audio().effects())
        if (e.file == "instruction_1_1.mp3") {
            EXPECT_NEAR(e.t, 1.7, 1.0 / 60 + 1e-9);
        }

    frames(kIntroFrames - 48 - 60);
    EXPECT_FALSE(g->dimLayer->isVisible());
    EXPECT_FLOAT_EQ(g->dimLayer->scale(), 0.3f);

    // The timer counts from the end of the intro, once a second, and carries the minutes.
    frames(59);
    EXPECT_EQ(g->elapsedSeconds, 0);
    frames(1);
    EXPECT_EQ(g->elapsedSeconds, 1);
    seconds(60);
    EXPECT_EQ(g->elapsedMinutes, 1);
    EXPECT_EQ(g->elapsedSeconds, 1);
}

TEST_F(IntroTest, AfterTheIntroTheBackButtonAndTheBackKeyOpenTheQuitConfirmation) {
    struct Case {
        const char* how;
        bool button;
        engine::Key key;
    };
    for (const Case c : {Case{"back button", true, engine::Key::Other}, Case{"Back key", false, engine::Key::Back},
                         Case{"Backspace", false, engine::Key::Backspace}}) {
        SCOPED_TRACE(c.how);
        director().reset();
        GamePlay* g = start(1, 1);
        skipIntro();
        const int clicksBefore = effectCount("btnClick.mp3");
        key(engine::Key::Other, "Return");  // any other key is ignored
        EXPECT_EQ(runningClass(), "GamePlay");
        if (c.button) tap({120, g->winSize.height / 2 + 400});
        else key(c.key, "");
        frames(1);
        EXPECT_EQ(runningClass(), "LevelBackScreen");
        EXPECT_EQ(effectCount("btnClick.mp3"), clicksBefore + 1);
        ASSERT_EQ(director().sceneStack().size(), 2u);
        EXPECT_EQ(director().sceneStack()[0], g);
    }
}

} // namespace

// In every sub-level the hand shows a move that works: the first object dropped where the hand's path ends
// (the point it shows lies kHandBelowPoint above the hand) is placed. In 2.1 that is the object's own target,
// not the first one; in the shadow sub-levels its shadow.
TEST_F(IntroTest, TheHandShowsAMoveThatPlacesTheFirstObjectInEverySubLevel) {
    for (int ml = 1; ml <= 8; ++ml) {
        for (int sl = 1; sl <= levels::subLevelCount(ml); ++sl) {
            SCOPED_TRACE(testing::Message() << ml << "." << sl);
            director().reset();
            GamePlay* g = start(ml, sl);
            skipIntro();
            const engine::Vec2 from = g->handSprite->position();
            engine::Vec2 farthest = from;
            for (int f = 0; f < 120; ++f) {   // the hand's move takes 1.4 s from the end of the intro
                frames(1);
                const engine::Vec2 at = g->handSprite->position();
                if (std::hypot(at.x - from.x, at.y - from.y) > std::hypot(farthest.x - from.x, farthest.y - from.y))
                    farthest = at;
            }
            ASSERT_GT(std::hypot(farthest.x - from.x, farthest.y - from.y), 1.0f) << "the hand does not move";
            dropAt(*g, 0, {farthest.x, farthest.y + 80});
            for (int guard = 0; g->placedCount == 0 && guard < 120; ++guard) frames(1);
            EXPECT_EQ(g->placedCount, 1) << "dropped at (" << farthest.x << ", " << farthest.y + 80 << ")";
        }
    }
}
