// LevelBackScreen (stub until the front-end scenes land): the quit confirmation, a layer alone in a scene
// of its own that the play scene pushes over itself.
#pragma once

#include "engine/scene.h"

#include <memory>

class LevelBackScreen : public engine::Layer {
public:
    // An engine scene holding one LevelBackScreen layer, ready to push.
    static std::unique_ptr<engine::Scene> createScene();
    bool init();
    std::string className() const override { return "LevelBackScreen"; }
};
