// MainMenu (stub until the front-end scenes land).
#pragma once

#include "engine/scene.h"

#include <memory>

class MainMenu : public engine::Scene {
public:
    static std::unique_ptr<MainMenu> create();
    bool init();
    std::string className() const override { return "MainMenu"; }
};
