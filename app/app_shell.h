// AppShell: the single application object. The platform calls appEntryHook() once at process start; the
// engine then calls the AppShell when it wants the surface attributes, when launching has finished, and when
// the app goes to the background and comes back.
//
//   engine::Engine eng(config);            // the engine context must exist before launch
//   appEntryHook(nullptr);                 // logs "D/main: appEntryHook" and creates the AppShell on that engine
//   AppShell& app = *appShell();
//   app.initGLContextAttrs();
//   app.applicationDidFinishLaunching();   // ads, view "Demo", 1/60 s, isBigScreen, 1920 x 1220 (16:9 field), splash
//   ...
//   destroyAppShell();                     // before the engine goes: the destructor shuts audio down
//
// Launch reuses a view the director already has and creates one otherwise. setFirstScene replaces the splash
// as the first scene (the driver's --start); it must be called before launching.
#pragma once

#include "engine/application.h"

#include <functional>
#include <memory>

namespace engine {
class Scene;
}

class AppShell : public engine::Application {
public:
    using SceneFactory = std::function<std::unique_ptr<engine::Scene>(engine::Engine& engine)>;

    // The shell of the running engine (Engine::get()): the one the program made before its entry hook.
    AppShell();
    ~AppShell() override;
    AppShell(const AppShell&) = delete;
    AppShell& operator=(const AppShell&) = delete;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The scene launch runs first; empty (the default) means the splash scene.
    void setFirstScene(SceneFactory factory) { firstScene_ = std::move(factory); }

    // How many AppShell objects are alive right now (one after the entry hook, zero after destroyAppShell).
    static int liveCount();

private:
    SceneFactory firstScene_;
};

// The library's native entry hook: writes one debug line naming itself to the system log under the tag "main"
// (stderr on the desktop), then allocates a new AppShell into the process-wide owner, destroying the one it
// held before. The argument is the platform's native environment, which the hook does not need: a Java VM
// that loaded the game's library reaches the ad bridge through the library's JNI_OnLoad before any run
// starts (platform/java_entry.cpp), so every caller passes null.
void appEntryHook(void* nativeEnvironment);

// The AppShell the process-wide owner holds, or null.
AppShell* appShell();

// Destroys the owned AppShell (if any).
void destroyAppShell();
