// The grown-up's gate: in front of each more-games button, with the gate on and off; what it asks and how it
// resists a child's taps; and kiosk mode, where it also stands in front of the window's close.
#include "screens/grown_up_gate.h"

#include "screens/kiosk.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "play/game_play.h"
#include "screen_fixture.h"
#include "screens/hello_world.h"
#include "screens/main_menu.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>

namespace {

class GateTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        GrownUpGate::setEnabled(true);
    }

    engine::Vec2 frameMorePoint() { return {120, winSize().height / 2 + 200}; }

public:
    // The three scenes with a more-games button, each brought to where its button acts; returns the button.
    engine::Vec2 showLevelSelect() {
        run(MainMenu::create(engine()));
        seconds(1.0);
        return frameMorePoint();
    }
    engine::Vec2 showPlayFrame() {
        MainLevel = 2;
        SubLevel = 1;
        play_ = run(GamePlay::create(engine(), {MainLevel, SubLevel}));
        seconds(8.0);  // past the intro
        return frameMorePoint();
    }
    engine::Vec2 showQuitConfirmation() {
        showPlayFrame();
        tap({120, winSize().height / 2 + 400});  // the frame's back button
        frames(1);
        EXPECT_EQ(runningClass(), "LevelBackScreen");
        return centre() + engine::Vec2{800, 0};
    }

protected:
    GrownUpGate* gate() {
        engine::Scene* s = director().runningScene();
        if (!s || s->children().empty()) return nullptr;
        return dynamic_cast<GrownUpGate*>(s->children()[0]);
    }
    engine::Vec2 keyPoint(int digit) { return gate()->keys[digit - 1]->worldPosition(); }

    // Taps the named digits in order.
    void enterCode() {
        const std::array<int, GrownUpGate::kDigits> code = gate()->code();
        for (int d : code) tap(keyPoint(d));
        frames(1);
    }
    // A digit that is not the one the gate waits for now.
    int wrongDigit() { return gate()->code()[gate()->progress()] % 9 + 1; }

    std::vector<std::string> adCallsSince(std::size_t before) {
        const std::vector<std::string> calls = adCalls();
        return {calls.begin() + static_cast<long>(before), calls.end()};
    }

    GamePlay* play_ = nullptr;
};

struct Asker {
    const char* name;
    engine::Vec2 (GateTest::*show)();
};

const Asker kAskers[] = {{"level select", &GateTest::showLevelSelect},
                         {"play frame", &GateTest::showPlayFrame},
                         {"quit confirmation", &GateTest::showQuitConfirmation}};

TEST_F(GateTest, EveryMoreGamesButtonOpensTheGateAndOnlyPassingItCallsTheMoreAppsPage) {
    for (const Asker& asker : kAskers) {
        SCOPED_TRACE(asker.name);
        const engine::Vec2 more = (this->*asker.show)();
        engine::Scene* asking = director().runningScene();
        const std::size_t depth = director().sceneStack().size();
        const std::size_t ads = adCalls().size();

        // One tap: a click and the gate over the asking scene; no ad call.
        const int clicksBefore = clicks();
        tap(more);
        frames(1);
        ASSERT_NE(gate(), nullptr);
        EXPECT_EQ(director().sceneStack().size(), depth + 1);
        EXPECT_EQ(director().sceneStack()[depth - 1], asking);
        EXPECT_EQ(clicks(), clicksBefore + 1);
        EXPECT_TRUE(adCallsSince(ads).empty());

        // The close button, Back and Backspace leave it with nothing done.
        tap(gate()->closeButton->worldPosition());
        frames(1);
        EXPECT_EQ(director().runningScene(), asking);
        for (auto [k, name] : {std::pair{engine::Key::Back, "back"}, std::pair{engine::Key::Backspace, "backspace"}}) {
            tap(more);
            frames(1);
            ASSERT_NE(gate(), nullptr) << name;
            key(k, name);
            frames(1);
            EXPECT_EQ(director().runningScene(), asking) << name;
        }
        EXPECT_TRUE(adCallsSince(ads).empty());

        // The named digits in order: back to the asking scene, and the more-apps page once.
        tap(more);
        frames(1);
        ASSERT_NE(gate(), nullptr);
        enterCode();
        EXPECT_EQ(director().runningScene(), asking);
        EXPECT_EQ(director().sceneStack().size(), depth);
        EXPECT_EQ(adCallsSince(ads), std::vector<std::string>{"showMoreApps"});

        director().reset();
        ads::clearCallLog();
    }
}

class GateSwitchTest : public ScreenFixture {};

TEST_F(GateSwitchTest, TheSwitchIsAStoredSettingThatFallsBackToTheBuildsDefault) {
    EXPECT_EQ(GrownUpGate::isEnabled(), GrownUpGate::enabledByDefault());
    EXPECT_FALSE(store().has(GrownUpGate::kSettingKey));
    for (bool on : {false, true}) {
        store().setBool("isGrownUpGateOn", on);  // what a driver script's `setting` line writes
        EXPECT_EQ(GrownUpGate::isEnabled(), on);
    }
}

TEST_F(GateTest, WithTheGateOffEveryMoreGamesButtonCallsTheMoreAppsPageAtOnce) {
    GrownUpGate::setEnabled(false);
    for (const Asker& asker : kAskers) {
        SCOPED_TRACE(asker.name);
        const engine::Vec2 more = (this->*asker.show)();
        engine::Scene* asking = director().runningScene();
        const std::size_t ads = adCalls().size();
        tap(more);
        frames(1);
        EXPECT_EQ(director().runningScene(), asking);
        EXPECT_FALSE(GrownUpGate::isShowing());
        EXPECT_EQ(adCallsSince(ads), std::vector<std::string>{"showMoreApps"});
        director().reset();
        ads::clearCallLog();
    }
}

TEST_F(GateTest, ThePlaySceneStandsStillBeneathTheGate) {
    tap(showPlayFrame());
    frames(1);
    ASSERT_NE(gate(), nullptr);
    const int secondsBefore = play_->elapsedSeconds;
    const engine::Vec2 object = play_->dragObjects[0]->worldPosition();
    tap(object);  // reaches the gate (a mistake there), never the picture beneath
    seconds(5.0);
    EXPECT_EQ(play_->elapsedSeconds, secondsBefore);
    EXPECT_EQ(play_->pickedIndex, -1);
    tap(gate()->closeButton->worldPosition());
    seconds(2.0);
    EXPECT_GE(play_->elapsedSeconds, secondsBefore + 1);
}

TEST_F(GateTest, AMistakeNamesNewDigitsAndLocksTheKeypadAndTheThirdClosesTheGate) {
    const engine::Vec2 more = showLevelSelect();
    tap(more);
    frames(1);
    ASSERT_NE(gate(), nullptr);

    tap(keyPoint(gate()->code()[0]));
    EXPECT_EQ(gate()->progress(), 1);
    tap(keyPoint(wrongDigit()));
    EXPECT_EQ(gate()->mistakes(), 1);
    EXPECT_EQ(gate()->progress(), 0);
    EXPECT_TRUE(gate()->isLockedOut());

    // Locked: even the right key does nothing, and nothing counts as a mistake either.
    tap(keyPoint(gate()->code()[0]));
    tap(keyPoint(wrongDigit()));
    EXPECT_EQ(gate()->progress(), 0);
    EXPECT_EQ(gate()->mistakes(), 1);
    seconds(GrownUpGate::kLockoutSeconds);
    EXPECT_FALSE(gate()->isLockedOut());
    tap(keyPoint(gate()->code()[0]));
    EXPECT_EQ(gate()->progress(), 1);

    // A touch beside the keys is a mistake too; the third mistake closes the gate with nothing done.
    tap(gate()->panelSprite->worldPosition());
    EXPECT_EQ(gate()->mistakes(), 2);
    seconds(GrownUpGate::kLockoutSeconds);
    tap({5, 5});
    frames(1);
    EXPECT_EQ(runningClass(), "MainMenu");
    EXPECT_FALSE(GrownUpGate::isShowing());
    EXPECT_TRUE(adCalls().empty());
}

// A child at the gate: 1,000 taps anywhere on the screen at random moments, reopening the gate whenever it
// closes (the more-games button again). The stream reaches the keys, yet never passes.
TEST_F(GateTest, AThousandRandomTapsNeverPassTheGate) {
    // The same codes every run, so that whether some random tap hits a right key does not vary by chance.
    struct SeededCodes {
        SeededCodes() { GrownUpGate::seedCodes(5u); }
        ~SeededCodes() { GrownUpGate::seedCodes(std::nullopt); }
    } seeded;
    const engine::Vec2 more = showLevelSelect();
    std::mt19937 child(20261224u);
    std::uniform_real_distribution<float> x(0, winSize().width), y(0, winSize().height);
    std::uniform_int_distribution<int> pause(0, 30);
    int openings = 0, rightKeys = 0;
    for (int i = 0; i < 1000; ++i) {
        if (!gate()) {
            ASSERT_EQ(runningClass(), "MainMenu") << "tap " << i;
            tap(more);
            frames(1);
            ASSERT_NE(gate(), nullptr);
            ++openings;
        }
        const int progress = gate()->progress();
        tap({x(child), y(child)});
        if (gate() && gate()->progress() > progress) ++rightKeys;
        frames(pause(child));
    }
    EXPECT_GT(openings, 50);
    EXPECT_GT(rightKeys, 0);
    EXPECT_TRUE(adCalls().empty());
}

TEST_F(GateTest, DigitsAreThreeDifferentOnesNamedInWordsAndLeaveTheGamesDrawsAlone) {
    const char* words[] = {"", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    run(std::make_unique<engine::Scene>(engine()));
    std::srand(7);
    const int expected = std::rand();
    std::srand(7);
    std::set<std::array<int, GrownUpGate::kDigits>> seen;
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        director().pushScene(GrownUpGate::createScene(engine(), {}, seed));
        frames(1);
        GrownUpGate* g = gate();
        ASSERT_NE(g, nullptr);
        for (int attempt = 0; attempt < 2; ++attempt) {  // the first code and the one after a mistake
            const auto code = g->code();
            seen.insert(code);
            EXPECT_TRUE(code[0] != code[1] && code[1] != code[2] && code[0] != code[2]);
            std::string text;
            for (int d : code) {
                EXPECT_TRUE(d >= 1 && d <= 9) << d;
                text += (text.empty() ? "" : ", ") + std::string(words[d]);
            }
            EXPECT_EQ(g->codeLabel->string(), text);
            if (attempt == 0) tap(keyPoint(wrongDigit()));
        }
        key(engine::Key::Back, "back");
        frames(1);
        EXPECT_FALSE(GrownUpGate::isShowing());
    }
    EXPECT_GT(seen.size(), 80u);
    EXPECT_EQ(std::rand(), expected);
}

TEST_F(GateTest, OpenRefusesASecondGateWhileOneIsShowing) {
    run(MainMenu::create(engine()));
    int passed = 0;
    EXPECT_TRUE(GrownUpGate::open(engine(), [&] { ++passed; }));
    EXPECT_FALSE(GrownUpGate::open(engine(), [&] { passed += 100; }));
    frames(1);
    EXPECT_EQ(director().sceneStack().size(), 2u);
    enterCode();
    EXPECT_EQ(passed, 1);
    EXPECT_FALSE(GrownUpGate::isShowing());
    EXPECT_EQ(runningClass(), "MainMenu");
}

} // namespace

namespace {

class KioskTest : public GateTest {
protected:
    void SetUp() override {
        GateTest::SetUp();
        setKioskMode(true);
    }
    static SDL_Event windowEvent(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        return e;
    }
};

TEST_F(KioskTest, TheTitleIgnoresBackAndBackspace) {
    run(HelloWorld::create(engine()));
    seconds(1.0);
    key(engine::Key::Back, "back");
    key(engine::Key::Backspace, "backspace");
    frames(1);
    EXPECT_FALSE(director().isEnding());
    EXPECT_EQ(runningClass(), "HelloWorld");
    EXPECT_EQ(clicks(), 0);
}

TEST_F(KioskTest, TheWindowsCloseAsksTheGateAndOnlyPassingItEndsTheApp) {
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, SDL_TRUE)) << "a close must not quit";
    GrownUpGate::setEnabled(false);  // the more-games switch does not matter here
    run(MainMenu::create(engine()));
    const SDL_Event close = windowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(handleKioskEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED)));

    EXPECT_TRUE(handleKioskEvent(close));
    EXPECT_TRUE(handleKioskEvent(close));  // a second request while the gate shows is dropped
    frames(1);
    ASSERT_NE(gate(), nullptr);
    EXPECT_EQ(director().sceneStack().size(), 2u);
    tap(gate()->closeButton->worldPosition());
    frames(1);
    EXPECT_EQ(runningClass(), "MainMenu");
    EXPECT_FALSE(director().isEnding());

    EXPECT_TRUE(handleKioskEvent(close));
    frames(1);
    ASSERT_NE(gate(), nullptr);
    enterCode();
    EXPECT_TRUE(director().isEnding());
    EXPECT_TRUE(adCalls().empty());
}

TEST_F(KioskTest, OutsideKioskModeTheCloseIsLeftToTheWindow) {
    setKioskMode(false);
    EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, SDL_TRUE));
    run(MainMenu::create(engine()));
    EXPECT_FALSE(handleKioskEvent(windowEvent(SDL_WINDOWEVENT_CLOSE)));
    EXPECT_FALSE(GrownUpGate::isShowing());
}

} // namespace

// The panel tells the grown-up what to do, above the digits it names, both on the panel.
TEST_F(GateTest, ThePanelAsksTheGrownUpToTapTheNamedNumbers) {
    tap(showLevelSelect());
    frames(1);
    ASSERT_NE(gate(), nullptr);
    const engine::Label* ask = nullptr;
    for (const engine::Node* child : gate()->children())
        if (const auto* label = dynamic_cast<const engine::Label*>(child); label && label != gate()->codeLabel)
            ask = label;
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->string(), "Grown-ups, tap these numbers:");
    const engine::Rect panel = gate()->panelSprite->worldBoundingBox();
    for (const engine::Label* label : {ask, static_cast<const engine::Label*>(gate()->codeLabel)}) {
        EXPECT_TRUE(label->isVisible()) << label->string();
        EXPECT_TRUE(panel.containsPoint(label->worldPosition())) << label->string();
    }
    EXPECT_GT(ask->worldPosition().y, gate()->codeLabel->worldPosition().y) << "the instruction above the digits";
}

// Two touches in the frame in which the gate closes: the one that passes it and another right after. The gate
// acts once (the more-apps page once), and the second touch reaches only what shows once the gate has gone (in
// the level select a level button lies under the key, and it starts that level).
TEST_F(GateTest, ATouchInTheFrameTheGateClosesDoesNotReachTheClosedGate) {
    for (const Asker& asker : kAskers) {
        SCOPED_TRACE(asker.name);
        const engine::Vec2 more = (this->*asker.show)();
        const std::size_t ads = adCalls().size();
        tap(more);
        frames(1);
        ASSERT_NE(gate(), nullptr);
        const std::array<int, GrownUpGate::kDigits> code = gate()->code();
        tap(keyPoint(code[0]));
        tap(keyPoint(code[1]));
        const engine::Vec2 last = keyPoint(code[2]);
        director().touchBegan(last);
        director().touchEnded(last);
        director().touchBegan(last);
        director().touchEnded(last);
        frames(2);
        EXPECT_FALSE(GrownUpGate::isShowing());
        const std::vector<std::string> calls = adCallsSince(ads);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], "showMoreApps");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "showMoreApps"), 1) << "the gate acted once";
        director().reset();
        ads::clearCallLog();
    }
}
