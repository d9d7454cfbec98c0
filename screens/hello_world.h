// HelloWorld (stub until the front-end scenes land).
#pragma once

#include "engine/scene.h"

#include <memory>

class HelloWorld : public engine::Scene {
public:
    static std::unique_ptr<HelloWorld> create();
    bool init();
    std::string className() const override { return "HelloWorld"; }
};
