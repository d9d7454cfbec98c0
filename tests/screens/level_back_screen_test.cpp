/*
 * Opens the confirmation over another scene, sends it taps and keys, and checks what comes of
 * them. ConfirmationTest uses an empty scene beneath; outcome() turns the new ad calls and the
 * scene stack into one word that the case tables can compare. ConfirmationOverPlayTest uses a
 * running level instead and compares snapshots of it, which works only while both runs take the
 * same number of play frames. Loops that call open() reset the director and the ad log after each
 * case, since the cases share one engine.
 */
#include "screens/level_back_screen.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "screens/grown_up_gate.h"
#include "play/game_play.h"
#include "screen_fixture.h"

#include <cstdlib>

namespace {

// The confirmation's own flow, without the grown-up's gate (the gate's cases are in grown_up_gate_test).
class ConfirmationTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        GrownUpGate::setEnabled(false);
    }

    // Pushes the confirmation over a plain scene and lets one frame pass so that it runs.
    LevelBackScreen* open() {
        // The director owns the scene, so base_ holds good only while that scene lives. outcome()
        // compares it with the running scene to recognise No.
        base_ = run(std::make_unique<engine::Scene>(engine()));
        director().pushScene(LevelBackScreen::createScene(engine()));
        frames(1);
        return layerOfRunningScene();
    }

    LevelBackScreen* layerOfRunningScene() {
        engine::Scene* s = director().runningScene();
        if (!s || s->children().empty()) return nullptr;
        return dynamic_cast<LevelBackScreen*>(s->children()[0]);
    }

    // What the last input did: "yes", "more", "no" or "none", read from the ad calls made since `adsBefore`
    // and the scene stack after the change has taken effect.
    std::string outcome(std::size_t adsBefore) {
        // tap() and key() have already stepped one frame; this second one lets a requested scene
        // change reach the stack before it is read.
        frames(1);
        const std::vector<std::string> calls = adCalls();
        // adsBefore is an index into the log, so the log must not be cleared between taking it and
        // this call; otherwise the range would start past its end.
        const std::vector<std::string> added(calls.begin() + static_cast<long>(adsBefore), calls.end());
        if (added == std::vector<std::string>{"showMoreApps"}) return "more";
        // Yes and No make the same two ad calls, so only the stack tells them apart: a fade or
        // MainMenu means Yes, the old base scene alone on the stack means No.
        if (added == std::vector<std::string>{"ShowBannerAd", "HideNativeBannerAd"}) {
            if (director().isInTransition() || runningClass() == "MainMenu") return "yes";
            if (director().runningScene() == base_ && director().sceneStack().size() == 1) return "no";
            return "closed somehow else";
        }
        return added.empty() ? "none" : "unexpected ad calls";
    }

    std::vector<std::string> effectControlsSince(std::size_t first) {
        const auto& all = engine().audio().effectControls();
        std::vector<std::string> calls;
        for (std::size_t i = first; i < all.size(); ++i) calls.push_back(all[i].call);
        return calls;
    }

    engine::Scene* base_ = nullptr;
};

TEST_F(ConfirmationTest, OpeningSwapsTheBannerForTheHomeAdAndLaysOutThePanelAndButtons) {
    LevelBackScreen* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"HideBannerAd", "ShowNativeBannerAd"}));
    struct Expect {
        engine::Sprite* sprite;
        const char* picture;
        engine::Vec2 offset;
    };
    // With a window 1220 units high the centre is at y 610, so the panel is expected at 160, Yes
    // at 860 and No at 360.
    const Expect expected[] = {{layer->panelSprite, "AreYouSure?.png", {0, -450}},
                               {layer->yesButton, "UI_YesBtn.png", {800, 250}},
                               {layer->noButton, "UI_NoBtn.png", {800, -250}},
                               {layer->moreButton, "UI_MoreGameBtn.png", {800, 0}}};
    for (const Expect& e : expected) {
        ASSERT_NE(e.sprite, nullptr);
        EXPECT_EQ(e.sprite->picture(), e.picture);
        EXPECT_EQ(e.sprite->position(), centre() + e.offset);
        EXPECT_FLOAT_EQ(e.sprite->scale(), 2.0f);
    }
}

TEST_F(ConfirmationTest, BackgroundFollowsThePlaySceneRuleWithTheLevelOneException) {
    struct Case {
        int ml, sl;
        const char* picture;
    };
    // In main level 1, sub-levels 3 and 5 expect pictures 2 and 4, while 1 and 4 expect their own.
    // The other main levels tried keep the sub-level's number, so 2.3 expects level_2_sub_3.png.
    const Case cases[] = {{1, 1, "level_1_sub_1.png"}, {1, 3, "level_1_sub_2.png"}, {1, 5, "level_1_sub_4.png"},
                          {1, 4, "level_1_sub_4.png"}, {2, 3, "level_2_sub_3.png"}, {8, 1, "level_8_sub_1.png"}};
    for (const Case& c : cases) {
        // The globals are set before createScene() because the picture is already chosen when it
        // returns; the scene is never run here.
        MainLevel = c.ml;
        SubLevel = c.sl;
        auto scene = LevelBackScreen::createScene(engine());
        ASSERT_TRUE(scene);
        auto* layer = dynamic_cast<LevelBackScreen*>(scene->children().at(0));
        ASSERT_NE(layer, nullptr);
        const auto& kids = layer->children();
        // The two background sprites must be the layer's first children, so a node added ahead of
        // them fails this test.
        auto* lower = dynamic_cast<engine::Sprite*>(kids.at(0));
        auto* upper = dynamic_cast<engine::Sprite*>(kids.at(1));
        ASSERT_TRUE(lower && upper);
        EXPECT_EQ(lower->picture(), c.picture) << c.ml << "." << c.sl;
        EXPECT_EQ(upper->picture(), c.picture) << c.ml << "." << c.sl;
        EXPECT_FLOAT_EQ(lower->scaleX(), 1.2f);
        EXPECT_FLOAT_EQ(upper->scaleX(), 1.0f);
    }
}

TEST_F(ConfirmationTest, ButtonsAreTestedYesThenMoreThenNoWhereTheirBoxesOverlap) {
    // The values index sprites[] below, so the order here and the order there have to stay the
    // same.
    enum Which { Yes, More, No };
    struct Case {
        const char* name;
        Which moved, onto;  // `moved` is placed on `onto`'s position; the tap lands there
        const char* result;
    };
    // Yes beats No whichever of the two was moved, and More beats No likewise, so the order of
    // testing decides and not the position. In "no over yes" the tap lands at offset (800, 250),
    // inside both boxes, and gives yes.
    const Case cases[] = {{"more-games over yes", More, Yes, "yes"},
                          {"no over yes", No, Yes, "yes"},
                          {"no over more-games", No, More, "more"},
                          {"yes over no", Yes, No, "yes"},
                          {"more-games over no", More, No, "more"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelBackScreen* layer = open();
        ASSERT_NE(layer, nullptr);
        engine::Sprite* sprites[] = {layer->yesButton, layer->moreButton, layer->noButton};
        const engine::Vec2 point = sprites[c.onto]->position();
        sprites[c.moved]->setPosition(point);
        const auto adsBefore = adCalls().size();
        tap(point);
        EXPECT_EQ(outcome(adsBefore), c.result);
        director().reset();
        ads::clearCallLog();
    }
}

TEST_F(ConfirmationTest, EachButtonAloneAndTouchesElsewhere) {
    using Calls = std::vector<std::string>;
    struct Case {
        const char* name;
        engine::Vec2 offset;  // from the window centre
        const char* result;
        int clicks;
        Calls effects;        // pause, resume and stop of all effects since the confirmation opened
    };
    const Case cases[] = {{"yes", {800, 250}, "yes", 1, {"pause", "stop"}},
                          {"more-games", {800, 0}, "more", 1, {"pause"}},
                          {"no", {800, -250}, "no", 1, {"pause", "resume"}},
                          {"panel", {0, -450}, "none", 0, {"pause"}},
                          {"empty corner", {-1000, 550}, "none", 0, {"pause"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This mark is taken before open(), so the expected effects begin with the pause made on
        // opening. The ad mark is taken after it, so the two ad calls of opening stay out of
        // outcome().
        const std::size_t controlsBefore = engine().audio().effectControls().size();
        open();
        const auto adsBefore = adCalls().size();
        const int clicksBefore = clicks();
        tap(centre() + c.offset);
        EXPECT_EQ(outcome(adsBefore), c.result);
        EXPECT_EQ(clicks() - clicksBefore, c.clicks);
        EXPECT_EQ(effectControlsSince(controlsBefore), c.effects);
        director().reset();
        ads::clearCallLog();
    }
}

// Back closes like No but without a click; the effects paused on opening resume.
TEST_F(ConfirmationTest, BackKeyClosesSilentlyAndBackspaceIsIgnored) {
    open();
    auto adsBefore = adCalls().size();
    key(engine::Key::Backspace, "backspace");
    EXPECT_EQ(outcome(adsBefore), "none");
    EXPECT_EQ(effectControlsSince(0), (std::vector<std::string>{"pause"}));
    key(engine::Key::Back, "back");
    EXPECT_EQ(outcome(adsBefore), "no");
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(effectControlsSince(0), (std::vector<std::string>{"pause", "resume"}));
}

// Over a real level: the play scene beneath stands still and comes back exactly where it was.
class ConfirmationOverPlayTest : public ConfirmationTest {
protected:
    // Holds plain values, so it outlives the scene it was taken from. The defaulted comparison is
    // exact, even for the floats.
    struct Snapshot {
        engine::Vec2 hand;
        int handOpacity;
        float handScale, handRotation;
        int minutes, seconds;
        int placed;
        bool operator==(const Snapshot&) const = default;
    };

    static Snapshot snap(const GamePlay& play) {
        const engine::Sprite* hand = play.handSprite;
        return {hand->worldPosition(),    hand->opacity(),     hand->scale(),    hand->rotation(),
                play.elapsedMinutes,       play.elapsedSeconds, play.placedCount};
    }

    GamePlay* startLevel() {
        // A fixed seed makes the numbers drawn from rand() repeat, so two runs of the level can be
        // compared.
        std::srand(1);
        MainLevel = 1;
        SubLevel = 1;
        GamePlay* play = run(GamePlay::create(engine(), {MainLevel, SubLevel}));
        seconds(10.0);  // past the 7.1 s intro: listeners, hand and timer are running
        return play;
    }

    engine::Vec2 backButtonPoint() { return {120, winSize().height / 2 + 400}; }
    engine::Vec2 yesPoint() { return centre() + engine::Vec2{800, 250}; }
    engine::Vec2 noPoint() { return centre() + engine::Vec2{800, -250}; }
};

TEST_F(ConfirmationOverPlayTest, TimerAndHandStandStillWhileShownAndNoResumesWhereTheLevelStood) {
    // Reference: the same level left alone for the same number of play frames.
    GamePlay* reference = startLevel();
    // Both runs must reach the same count of play frames: 600 from startLevel(), 1 for the
    // back-button tap and 180 for the last 3 s, 781 in all. The 300 frames under the confirmation
    // and the tap on No must add none.
    frames(1);      // the frame of the back-button tap below
    seconds(3.0);   // after the confirmation has gone
    const Snapshot expected = snap(*reference);
    director().reset();

    GamePlay* play = startLevel();
    tap(backButtonPoint());
    ASSERT_EQ(director().sceneStack().size(), 2u);
    EXPECT_EQ(runningClass(), "LevelBackScreen");
    const Snapshot paused = snap(*play);
    for (int i = 0; i < 300; ++i) {  // 5 s shown: nothing beneath moves
        frames(1);
        ASSERT_EQ(snap(*play), paused) << "frame " << i;
    }
    tap(noPoint());
    ASSERT_EQ(director().sceneStack().size(), 1u);
    EXPECT_EQ(director().runningScene(), play);
    seconds(3.0);
    const Snapshot after = snap(*play);
    EXPECT_EQ(after.hand, expected.hand);
    EXPECT_EQ(after.handOpacity, expected.handOpacity);
    EXPECT_EQ(after.seconds, expected.seconds);
    EXPECT_EQ(after.minutes, expected.minutes);
    EXPECT_EQ(after, expected);
    // Equal snapshots would also come out if the timer stood still in both runs, so this makes
    // sure it moved.
    EXPECT_NE(after.seconds + 60 * after.minutes, paused.seconds + 60 * paused.minutes);  // the timer runs again
}

TEST_F(ConfirmationOverPlayTest, YesFadesToTheLevelSelectAndReleasesThePlayScene) {
    GamePlay* play = startLevel();
    // Taken while the scene lives; it turns false once the scene is destroyed, which the bare
    // pointer could not tell.
    engine::NodeRef playRef = play->ref();
    tap(backButtonPoint());
    ASSERT_EQ(runningClass(), "LevelBackScreen");
    const int clicksBefore = clicks();
    tap(yesPoint());
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_EQ(adCalls(),
              (std::vector<std::string>{"HideBannerAd", "ShowNativeBannerAd", "ShowBannerAd", "HideNativeBannerAd"}));
    EXPECT_TRUE(director().isInTransition());
    seconds(0.4);
    EXPECT_TRUE(director().isInTransition());  // a 0.5 s fade, not a cut
    // The fade has had 24 frames since the tap; these 6 and one more bring it past the 30 frames
    // that make 0.5 s.
    seconds(0.1);
    frames(1);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(runningClass(), "MainMenu");
    EXPECT_EQ(director().sceneStack().size(), 1u);
    EXPECT_FALSE(playRef) << "the paused play scene must be released with the confirmation";
    EXPECT_EQ(CurScreen, 2);
}

} // namespace
