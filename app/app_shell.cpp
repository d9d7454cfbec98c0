#include "app/app_shell.h"

#include "ads/ads.h"
#include "common/decor.h"
#include "common/globals.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "engine/view.h"
#include "play/game_play.h"
#include "screens/splash_screen.h"

namespace {

constexpr float kDesignWidth = 1920.0f;
constexpr float kDesignHeight = 1220.0f;
// A screen counts as wide when width / height is strictly greater than this (single precision).
constexpr float kWideScreenAspect = 1.78f;
constexpr double kFrameInterval = 1.0 / 60.0;

std::unique_ptr<AppShell>& owner() {
    static std::unique_ptr<AppShell> instance;
    return instance;
}

int liveShells = 0;

} // namespace

AppShell::AppShell() : Application(engine::Engine::get()) { ++liveShells; }

AppShell::~AppShell() {
    // Audio goes down before the application base does. A run that failed may have lost its engine first.
    if (engine::Engine::exists()) engine::Engine::get().audio().end();
    --liveShells;
}

int AppShell::liveCount() { return liveShells; }

void AppShell::initGLContextAttrs() {
    engine::SurfaceAttributes attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisampling = 0;
    engine::View::setSurfaceAttributes(attrs);
}

bool AppShell::applicationDidFinishLaunching() {
    // The level select's way into play.
    GamePlay::linkLevelSelect();

    // 1. The ad services: AdMob module, general ads module, then CustomClass (registers the ad listener).
    ads::initialiseAtLaunch();

    // 2. The view: reuse the director's, create one otherwise.
    engine::Director& director = engine().director();
    if (!director.view()) director.setView(engine::View::create(engine(), "Demo"));
    engine::View& view = *director.view();

    // 3. No on-screen frame statistics (F3 shows them for a developer, in the game's font).
    director.setDisplayStats(false);
    director.setStatsFont(decor::kFont);

    // 4. 60 frames per second.
    director.setAnimationInterval(kFrameInterval);

    // 5. The wide-screen flag, from the frame as the platform reports it (before the design resolution).
    const engine::Size frame = view.frameSize();
    if (frame.height > 0 && frame.width / frame.height > kWideScreenAspect) isBigScreen = 1;

    // 6. Design resolution: a fixed height of 1220, or on screens narrower than 16:9 a fixed width of the 16:9
    //    field (2169) with more height, so every screen shows the whole field.
    view.setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::ShowField16x9);

    // 7. The first scene.
    std::unique_ptr<engine::Scene> first = firstScene_ ? firstScene_(engine()) : SplashScreen::create(engine());
    director.runWithScene(std::move(first));
    return true;
}

void AppShell::applicationDidEnterBackground() {
    engine::Engine& eng = engine();
    // The touch in progress will not end here: its listeners hear a cancel now, before the frames stop.
    eng.director().cancelTouch();
    eng.director().stopAnimation();
    eng.audio().pauseBackgroundMusic();
    eng.audio().pauseAllEffects();
}

void AppShell::applicationWillEnterForeground() {
    engine::Engine& eng = engine();
    eng.director().startAnimation();
    eng.audio().resumeBackgroundMusic();
    eng.audio().resumeAllEffects();
}

void appEntryHook(void* /*nativeEnvironment*/) {
    engine::debugLog("main", "appEntryHook");
    owner() = std::make_unique<AppShell>();
}

AppShell* appShell() { return owner().get(); }

void destroyAppShell() { owner().reset(); }
