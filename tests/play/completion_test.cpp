// The end of a sub-level: the count, the panel 3.4 s later, the stars, the Next rule, Retry, Next, Menu, and
// the frame's back button and Back key ignored from the release of the last correct drop on (its snap still
// running), while the panel comes and shows.
#include "play_fixture.h"

#include "engine/menu.h"
#include "engine/particle_system.h"
#include "play/play_timer.h"

namespace {

class CompletionTest : public PlayFixture {
protected:
    // The panel's button showing `picture`.
    static engine::MenuItemImage* panelButton(GamePlay& g, const std::string& picture) {
        for (engine::Node* child : g.levelCompleteLayer->children())
            for (engine::Node* item : child->children())
                if (auto* b = dynamic_cast<engine::MenuItemImage*>(item); b && b->picture() == picture) return b;
        return nullptr;
    }
    void tapButton(engine::Node* button) { tap(boxCentre(button)); }
    // The play frame's back button: the item of the scene's own menu that shows "next.png" (mirrored).
    static engine::Node* frameBackButton(GamePlay& g) {
        for (engine::Node* child : g.children())
            if (dynamic_cast<engine::Menu*>(child))
                for (engine::Node* item : child->children())
                    if (auto* b = dynamic_cast<engine::MenuItemImage*>(item); b && b->picture() == "next.png") return b;
        return nullptr;
    }
    static int starsShown(const GamePlay& g) {
        int n = 0;
        for (const engine::Sprite* s : g.stars) n += s->isVisible() ? 1 : 0;
        return n;
    }
};

TEST_F(CompletionTest, TheLastCountAdvancesTheSubLevelAndThePanelFollows34SecondsLater) {
    GamePlay* g = start(1, 4);
    skipIntro();
    placeAll(*g, 1);
    EXPECT_EQ(SubLevel, 4);
    EXPECT_EQ(effectCount("Level_Completed.mp3"), 0);
    placeOne(*g);  // returns in the frame of the last count

    EXPECT_EQ(g->placedCount, 12);
    EXPECT_EQ(SubLevel, 5);
    EXPECT_EQ(MainLevel, 1);
    EXPECT_FALSE(g->isScheduled(kPlayTimerKey));
    EXPECT_EQ(effectCount("Level_Completed.mp3"), 1);
    const engine::ParticleSystem* stars = nullptr;
    for (engine::Node* n : g->children())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(n); p && p->file() == "levelCompleteStar.plist") stars = p;
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->position(), (engine::Vec2{g->winSize.width / 2, g->winSize.height + 100}));
    EXPECT_EQ(stars->localZOrder(), 100);

    const int seconds0 = g->elapsedSeconds;
    frames(203);
    EXPECT_FALSE(g->levelCompleteLayer->isVisible());
    frames(1);
    EXPECT_TRUE(g->levelCompleteLayer->isVisible());
    EXPECT_FLOAT_EQ(g->levelCompleteLayer->scale(), 0.5f);
    seconds(0.3);
    EXPECT_FLOAT_EQ(g->levelCompleteLayer->scale(), 1.4f);
    EXPECT_EQ(g->elapsedSeconds, seconds0);
    EXPECT_TRUE(g->nextButton->isEnabled());
    EXPECT_EQ(g->nextButton->opacity(), 255);

    // Next: an interstitial, a click and the following sub-level in a new scene.
    seconds(1.5);
    EXPECT_EQ(starsShown(*g), 3);
    tapButton(g->nextButton);
    frames(1);
    GamePlay* next = running();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, g);
    EXPECT_EQ(adCount("ShowAdmobFullScreen"), 1);
    EXPECT_EQ(effectCount("btnClick.mp3"), 1);
    EXPECT_EQ(SubLevel, 5);
    EXPECT_EQ(next->dragObjects.size(), 12u);
    EXPECT_EQ(next->dragObjects[0]->picture(), "LV_1_Sub_3_S_1_1.png");
}

TEST_F(CompletionTest, StarsFollowTheWholeMinutesOfPlay) {
    struct Case {
        int seconds;
        int stars;
    };
    for (const Case c : {Case{119, 3}, Case{120, 2}, Case{179, 2}, Case{180, 1}}) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s");
        director().reset();
        SubLevel = 4;
        GamePlay* g = start(1, 4);
        skipIntro();
        placeAll(*g, 1);
        while (g->elapsedMinutes * 60 + g->elapsedSeconds < c.seconds) frames(1);
        placeOne(*g);
        ASSERT_EQ(g->elapsedMinutes * 60 + g->elapsedSeconds, c.seconds);
        seconds(3.4 + 0.3 + 0.5 * (c.stars - 1));
        EXPECT_EQ(starsShown(*g), c.stars);
        for (int i = 0; i < c.stars; ++i) EXPECT_FLOAT_EQ(g->stars[i]->scale(), 1.0f);
        seconds(2);
        EXPECT_EQ(starsShown(*g), c.stars);
        EXPECT_TRUE(g->starShadow->isVisible());
    }
}

TEST_F(CompletionTest, AfterTheLastSubLevelNextIsDimmedAndTheFrameButtonsAndKeysAreIgnored) {
    GamePlay* g = start(1, 5);
    skipIntro();
    placeAll(*g);
    seconds(3.4 + 1.5);
    ASSERT_TRUE(g->levelCompleteLayer->isVisible());
    EXPECT_EQ(SubLevel, 6);
    EXPECT_FALSE(g->nextButton->isEnabled());
    EXPECT_EQ(g->nextButton->opacity(), 180);

    const float H = g->winSize.height;
    tapButton(g->nextButton);
    tap({120, H / 2 + 400});  // the frame's back button, under the panel's overlay
    tap({120, H / 2 + 200});  // more games
    key(engine::Key::Back, "back");
    key(engine::Key::Backspace, "backspace");
    frames(2);
    EXPECT_EQ(running(), g);
    EXPECT_EQ(director().sceneStack().size(), 1u);
    EXPECT_EQ(effectCount("btnClick.mp3"), 0);
    EXPECT_EQ(adCount("ShowAdmobFullScreen"), 0);
    EXPECT_EQ(adCount("showMoreApps"), 0);

    // Retry: an interstitial, a click and the same sub-level afresh.
    engine::MenuItemImage* retry = panelButton(*g, "btnRetry.png");
    ASSERT_NE(retry, nullptr);
    tapButton(retry);
    frames(1);
    GamePlay* again = running();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, g);
    EXPECT_EQ(SubLevel, 5);
    EXPECT_EQ(adCount("ShowAdmobFullScreen"), 1);
    EXPECT_EQ(effectCount("btnClick.mp3"), 1);
    EXPECT_EQ(again->placedCount, 0);
    EXPECT_EQ(again->pickedIndex, -1);
    EXPECT_EQ(again->elapsedMinutes * 60 + again->elapsedSeconds, 0);
    EXPECT_EQ(again->dragObjects[0]->picture(), "LV_1_Sub_3_S_1_1.png");
}

// Between the last count and the panel the next sub-level is already chosen (after a main level's last one it
// does not exist): the frame's back button and the Back key open no confirmation over it.
TEST_F(CompletionTest, BackDoesNothingFromTheLastCountUntilThePanelShows) {
    for (int sl : {4, 5}) {
        SCOPED_TRACE(testing::Message() << "1." << sl);
        director().reset();
        GamePlay* g = start(1, sl);
        skipIntro();
        placeAll(*g);
        ASSERT_EQ(SubLevel, sl + 1);
        const int clicks = effectCount("btnClick.mp3");
        const float H = g->winSize.height;
        for (double wait : {0.0, 1.5, 1.5}) {  // at once, about 1.6 s and 3.2 s after the count
            seconds(wait);
            SCOPED_TRACE(testing::Message() << director().time() << " s");
            ASSERT_FALSE(g->levelCompleteLayer->isVisible());
            key(engine::Key::Back, "back");
            key(engine::Key::Backspace, "backspace");
            tap({120, H / 2 + 400});  // the frame's back button
            frames(1);
            EXPECT_EQ(running(), g);
            EXPECT_EQ(director().sceneStack().size(), 1u);
        }
        EXPECT_EQ(effectCount("btnClick.mp3"), clicks);
        seconds(0.5);
        EXPECT_TRUE(g->levelCompleteLayer->isVisible());
    }
}

// The drop that completes a sub-level is judged at its release, while its snap animation runs on for up to
// 0.7 s before the count: from that release on, Back, Backspace and the frame's back button open no
// confirmation, in every sub-level, whether they come in the very frame of the release (queued with the
// finger's lift), in the frame of the last count or in any frame up to the panel; the panel always follows.
TEST_F(CompletionTest, BackIsIgnoredFromTheReleaseOfTheLastCorrectDropInEverySubLevel) {
    struct Way {
        const char* name;
        void (*queue)(engine::Director&, engine::Vec2 backButton);
    };
    const Way ways[] = {
        {"Back key", [](engine::Director& d, engine::Vec2) { d.keyReleased({engine::Key::Back, "back"}); }},
        {"Backspace", [](engine::Director& d, engine::Vec2) { d.keyReleased({engine::Key::Backspace, "backspace"}); }},
        {"back button",
         [](engine::Director& d, engine::Vec2 at) {
             d.touchBegan(at);
             d.touchEnded(at);
         }},
    };
    for (int ml = 1; ml <= 8; ++ml) {
        for (int sl = 1; sl <= subLevelCount(ml); ++sl) {
            for (const Way& way : ways) {
                SCOPED_TRACE(testing::Message() << ml << "." << sl << ", " << way.name);
                director().reset();
                GamePlay* g = start(ml, sl);
                skipIntro();
                placeAll(*g, 1);
                ASSERT_FALSE(HasFailure());
                for (int guard = 0; highestPickable(*g) < 0 && guard < 600; ++guard) frames(1);
                const int last = highestPickable(*g);
                ASSERT_GE(last, 0);
                engine::Node* back = frameBackButton(*g);
                ASSERT_NE(back, nullptr);
                const engine::Vec2 backAt = boxCentre(back);
                const int clicks = effectCount("btnClick.mp3");

                // The last drop, lifted in the same frame as the first press.
                const engine::Vec2 target = g->shadowSprites.empty()
                                                ? g->targetPositions[g->dragObjects[last]->tag() - 1]
                                                : g->shadowSprites[last]->position();
                pickAndCarry(*g, last, target);
                director().touchEnded({target.x, target.y - drag::kHeldAboveFinger});
                int frame = 0;
                bool counted = false;
                for (; frame < 600 && !g->levelCompleteLayer->isVisible(); ++frame) {
                    way.queue(director(), backAt);  // frame 0: together with the lift
                    director().stepFrame();
                    counted = counted || g->placedCount == static_cast<int>(g->dragObjects.size());
                    ASSERT_EQ(director().sceneStack().size(), 1u) << "a confirmation opened " << frame
                                                                  << " frames after the release";
                    ASSERT_EQ(running(), g);
                    ASSERT_EQ(effectCount("btnClick.mp3"), clicks) << frame << " frames after the release";
                }
                EXPECT_TRUE(counted);
                EXPECT_TRUE(g->levelCompleteLayer->isVisible()) << "the panel did not follow";
                // The snap (0.3 to 0.7 s) and the 3.4 s before the panel, to the frame.
                EXPECT_LE(frame, static_cast<int>(std::lround((0.7 + 3.4) * 60)) + 2);
                EXPECT_EQ(SubLevel, sl + 1);
            }
        }
    }
}

TEST_F(CompletionTest, ThePanelsMenuButtonLeadsToTheLevelSelect) {
    GamePlay* g = start(1, 5);
    skipIntro();
    placeAll(*g);
    seconds(3.4 + 1.5);
    engine::MenuItemImage* menu = panelButton(*g, "btnMenu.png");
    ASSERT_NE(menu, nullptr);
    tapButton(menu);
    EXPECT_EQ(effectCount("btnClick.mp3"), 1);
    seconds(1.0);  // the 0.5 s fade
    EXPECT_EQ(runningClass(), "MainMenu");
    EXPECT_EQ(director().sceneStack().size(), 1u);
    EXPECT_EQ(MainLevel, 1);
    EXPECT_EQ(adCount("ShowAdmobFullScreen"), 0);
}

} // namespace
