// Launch and lifecycle: design resolution and the wide-screen flag, the launch steps and their order, the entry
// hook, background and foreground.
#include "app_fixture.h"

#include "common/sound.h"
#include "engine/input.h"

#include <SDL.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// Drives the game from outside, through the app shell, and reads the outcome back from the
// director, the view, the ad call log and the audio state. Apart from the entry hook test, each
// test starts the engine and then launches, and some use the gap between the two steps to plant a
// view, a clock value or a probe. The loops that launch more than once stop the engine at the end
// of every turn, so that each turn launches on an engine of its own.
class LaunchTest : public AppFixture {};

struct ScreenCase {
    int frameWidth, frameHeight;
    int winWidth, winHeight;  // visible design size: the 16:9 field (2169 x 1220) at least
    int bigScreen;
};

TEST_F(LaunchTest, DesignResolutionAndWideScreenFlag) {
    const ScreenCase cases[] = {
        {1920, 1080, 2169, 1220, 0},  // 16:9 (1.777...) is not wide
        {2048, 1536, 2169, 1627, 0},  // 4:3: the 16:9 field's width, more height
        {1920, 1200, 2169, 1356, 0},  // 16:10
        {2160, 1080, 2440, 1220, 1},  // 18:9
        {1780, 1000, 2172, 1220, 0},  // exactly 1.78: strictly greater is required
        {1781, 1000, 2173, 1220, 1},  // just above 1.78
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameWidth) + "x" + std::to_string(c.frameHeight));
        resetGlobals();
        startEngine(c.frameWidth, c.frameHeight);
        launch();
        const engine::View& view = *director().view();
        EXPECT_EQ(view.frameSize(), (engine::Size{float(c.frameWidth), float(c.frameHeight)}));
        // The design size is the same for every screen; only the visible size follows the frame.
        // For 2160 x 1080 the height stays 1220 and the width becomes 1220 * 2 = 2440, while 2048
        // x 1536 keeps the width 2169 and grows to 2169 * 0.75 = 1626.75, listed as 1627.
        EXPECT_EQ(view.designResolutionSize(), (engine::Size{1920, 1220}));
        EXPECT_EQ(director().winSize(), (engine::Size{float(c.winWidth), float(c.winHeight)}));
        EXPECT_EQ(isBigScreen, c.bigScreen);
        stopEngine();
    }
}

TEST_F(LaunchTest, LaunchConfiguresViewClockAndSurface) {
    // These values, like the stats and the interval set below, differ from the expected ones, so a
    // launch that left them alone would fail.
    engine::View::setSurfaceAttributes({1, 1, 1, 1, 1, 1, 4});
    startEngine();
    director().setDisplayStats(true);
    director().setAnimationInterval(0.5);
    launch();
    const engine::SurfaceAttributes& a = engine::View::surfaceAttributes();
    EXPECT_EQ(std::vector<int>({a.red, a.green, a.blue, a.alpha, a.depth, a.stencil, a.multisampling}),
              std::vector<int>({8, 8, 8, 8, 24, 8, 0}));
    EXPECT_EQ(director().view()->title(), "Demo");
    EXPECT_FALSE(director().displayStats());
    // One sixtieth of a second. The cast brings the interval to float precision, where it can be
    // compared exactly with the literal.
    EXPECT_EQ(static_cast<float>(director().animationInterval()), 0.016666668f);
}

TEST_F(LaunchTest, ExistingViewIsReused) {
    startEngine(2160, 1080);
    // This view carries a title other than the one launch gives, so both a second view and a
    // renamed first one would show.
    director().setView(engine::View::create(engine::Engine::get(), "Mine"));
    const engine::View* before = director().view();
    launch();
    EXPECT_EQ(director().view(), before);
    EXPECT_EQ(director().view()->title(), "Mine");
    EXPECT_EQ(isBigScreen, 1);
}

TEST_F(LaunchTest, AdsAreInitialisedBeforeTheSplashRuns) {
    startEngine();
    // Each ad call notes how many scenes existed when it was made.
    std::vector<std::size_t> scenesAtCall;
    // The clock serves as a probe: when an ad call reads the time, the size of the scene stack at
    // that moment is recorded too.
    ads::setClock([&] {
        scenesAtCall.push_back(director().sceneStack().size());
        return 0.0;
    });
    launch();
    // The probe refers to locals of this test, so it must be taken out before they go out of
    // scope.
    ads::setClock({});

    std::vector<std::string> calls;
    for (const ads::AdCall& c : ads::callLog()) calls.push_back(c.call);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "AdMob.init");
    EXPECT_EQ(calls[1], "Ads.init");
    EXPECT_EQ(calls[2], "init");
    // The listener only has to be set at some point; its place in the order is left open.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "AdMob.setListener"), calls.end());
    EXPECT_TRUE(std::all_of(scenesAtCall.begin(), scenesAtCall.end(), [](std::size_t n) { return n == 0; }));

    ASSERT_EQ(director().sceneStack().size(), 1u);
    ASSERT_NE(director().runningScene(), nullptr);
    EXPECT_EQ(director().runningScene()->className(), "SplashScreen");
}

TEST_F(LaunchTest, SecondEntryHookReplacesTheAppShell) {
    startEngine();
    ::testing::internal::CaptureStderr();
    appEntryHook(nullptr);
    // Kept for comparison only: the second hook call replaces this shell, so the pointer must not
    // be followed afterwards.
    const AppShell* first = appShell();
    EXPECT_EQ(AppShell::liveCount(), 1);
    appEntryHook(nullptr);
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(appShell(), first);
    EXPECT_EQ(AppShell::liveCount(), 1);
    std::istringstream lines(log);
    std::string line;
    int hookLines = 0;
    while (std::getline(lines, line)) hookLines += line == "D/main: appEntryHook";
    EXPECT_EQ(hookLines, 2);
    destroyAppShell();
    EXPECT_EQ(AppShell::liveCount(), 0);
}

TEST_F(LaunchTest, BackgroundPausesAndForegroundResumes) {
    startEngine();
    launch();
    engine::Scene* scene = director().runningScene();
    startMusicIfAllowed();
    // Without music playing beforehand, the paused and resumed states below would prove nothing.
    ASSERT_EQ(audio().music().state, "playing");

    appShell()->applicationDidEnterBackground();
    EXPECT_FALSE(director().isAnimating());
    EXPECT_EQ(audio().music().state, "paused");
    frames(30);
    appShell()->applicationWillEnterForeground();
    EXPECT_TRUE(director().isAnimating());
    EXPECT_EQ(audio().music().state, "playing");
    EXPECT_TRUE(audio().music().loop);
    EXPECT_EQ(director().runningScene(), scene);  // nothing is rebuilt
}

// A press whose release will not come to the game: the window loses the focus, or the app goes to the
// background. The scene's touch listener hears a cancel, and the late release ends nothing.
TEST_F(LaunchTest, APressTheWindowLosesIsCancelled) {
    for (const char* how : {"focus lost", "background"}) {
        SCOPED_TRACE(how);
        startEngine();
        launch();
        int began = 0, ended = 0, cancelled = 0;
        // A bare scene with a single listener takes the splash's place, so the counters see this
        // press and nothing else.
        auto scene = std::make_unique<engine::Scene>(engine::Engine::get());
        scene->addTouchListener({.onBegan = [&](const engine::Touch&) { return ++began, true; },
                                 .onEnded = [&](const engine::Touch&) { ++ended; },
                                 .onCancelled = [&](const engine::Touch&) { ++cancelled; }});
        director().replaceScene(std::move(scene));
        frames(1);

        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = e.button.y = 200;
        appShell()->handleEvent(e);
        frames(1);
        ASSERT_EQ(began, 1);
        // The comparison goes through std::string because two char pointers would be compared by
        // address.
        if (std::string(how) == "focus lost") {
            SDL_Event lost{};
            lost.type = SDL_WINDOWEVENT;
            lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            appShell()->handleEvent(lost);
            frames(1);
        } else {
            SDL_Event away{};
            away.type = SDL_APP_WILLENTERBACKGROUND;
            appShell()->handleEvent(away);
            // No frame has run since the event was handled, so the cancel must have been delivered
            // inside handleEvent.
            EXPECT_EQ(cancelled, 1) << "the cancel comes before the frames stop";
            away.type = SDL_APP_DIDENTERFOREGROUND;
            appShell()->handleEvent(away);
            frames(1);
        }
        // Still one: neither the extra frame nor the return to the foreground may cancel the same
        // press again.
        EXPECT_EQ(cancelled, 1);
        e.type = SDL_MOUSEBUTTONUP;
        appShell()->handleEvent(e);
        frames(1);
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(began, 1);
        stopEngine();
    }
}

TEST_F(LaunchTest, ForegroundDoesNotStartMusicThatNeverPlayed) {
    startEngine();
    launch();
    // Launch alone leaves the music unstarted, which is the state the round trip has to preserve.
    ASSERT_EQ(audio().music().state, "none");
    appShell()->applicationDidEnterBackground();
    appShell()->applicationWillEnterForeground();
    EXPECT_EQ(audio().music().state, "none");
    EXPECT_TRUE(director().isAnimating());
}

} // namespace
