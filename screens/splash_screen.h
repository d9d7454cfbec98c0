// SplashScreen (stub until the front-end scenes land).
#pragma once

#include "engine/scene.h"

#include <memory>

class SplashScreen : public engine::Scene {
public:
    static std::unique_ptr<SplashScreen> create();
    bool init();
    std::string className() const override { return "SplashScreen"; }
};
