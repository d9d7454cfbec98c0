#include "screens/main_menu.h"

std::unique_ptr<MainMenu> MainMenu::create() {
    auto scene = std::make_unique<MainMenu>();
    if (!scene->init()) return nullptr;
    return scene;
}

bool MainMenu::init() { return true; }
