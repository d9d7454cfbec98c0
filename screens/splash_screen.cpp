#include "screens/splash_screen.h"

std::unique_ptr<SplashScreen> SplashScreen::create() {
    auto scene = std::make_unique<SplashScreen>();
    if (!scene->init()) return nullptr;
    return scene;
}

bool SplashScreen::init() { return true; }
