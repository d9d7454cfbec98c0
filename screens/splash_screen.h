// SplashScreen: the first scene. Shows the loading picture with a three-frame animation for 4 s, makes sure
// both settings exist in the store, then starts the music (when "isMusicOn" reads true) and replaces itself
// with the title scene. It installs no listener: touches and the Back key do nothing.
//
//   director.runWithScene(SplashScreen::create(engine));
#pragma once

#include "engine/geometry.h"
#include "engine/scene.h"

#include <memory>
#include <string>

class SplashScreen : public engine::Scene {
public:
    using engine::Scene::Scene;
    // Builds the scene ready to run; null when set-up fails.
    static std::unique_ptr<SplashScreen> create(engine::Engine& engine);
    bool init();
    // Called by the scene's own sequence 4 s after it starts running: music, then the title scene.
    void nextScene();

    std::string className() const override { return "SplashScreen"; }

    engine::Size winSize;
};
