// The loading picture, and the scene that shows it while an asset pack the next scene needs is on its way (the
// browser fetches each main level's pictures and sounds when that level is first chosen; everywhere else every
// pack is there from the start, and no loading scene shows).
//
//   openWhenPackIsHere(engine, levelPackName(MainLevel), play);   // the play scene now, or after the loading picture
//   addLoadingPicture(*splash, winSize);                  // the splash's picture and its three-frame animation
//
// LoadingScreen is replaced by the next scene as soon as the pack is here, unless something else replaced it
// first; Back and Backspace lead to the level select.
#pragma once

#include "engine/geometry.h"
#include "engine/scene.h"

#include <functional>
#include <memory>
#include <string>

// The pack of main level N's own pictures and sounds: "level_N" (browser/split_packs.py makes one for each
// "## Level N" section of the asset manifest).
std::string levelPackName(int mainLevel);

using SceneFactory = std::function<std::unique_ptr<engine::Scene>()>;
// Replaces the engine's running scene with next() when the pack is here, else with a LoadingScreen that waits
// for it.
void openWhenPackIsHere(engine::Engine& engine, const std::string& pack, SceneFactory next);

// The loading picture centred on the scene (only its middle shows: it is larger than any screen) and the
// three-frame "Loading" animation over it.
void addLoadingPicture(engine::Scene& scene, engine::Size winSize);

class LoadingScreen : public engine::Scene {
public:
    using engine::Scene::Scene;
    static std::unique_ptr<LoadingScreen> create(engine::Engine& engine, std::string pack, SceneFactory next);
    bool init();
    std::string className() const override { return "LoadingScreen"; }

private:
    std::string pack_;
    SceneFactory next_;
};
