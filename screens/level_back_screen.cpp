#include "screens/level_back_screen.h"

std::unique_ptr<engine::Scene> LevelBackScreen::createScene() {
    auto scene = std::make_unique<engine::Scene>();
    auto layer = std::make_unique<LevelBackScreen>();
    if (!layer->init()) return nullptr;
    scene->addChild(std::move(layer));
    return scene;
}

bool LevelBackScreen::init() { return true; }
