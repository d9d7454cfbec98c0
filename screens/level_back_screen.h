// LevelBackScreen: the quit confirmation, a layer alone in a scene of its own that the play scene pushes over
// itself; the play scene stands still beneath it. It repeats the level's background, shows the question panel
// and three plain sprites used as buttons, tested by the layer's own swallowing touch listener in the order
// Yes, more-games, No:
//   Yes         banner back, "home" ad away, effects stopped, click, the level select replaces the whole
//               scene stack (the paused play scene is released too) under a 0.5 s fade;
//   more-games  click, the more-apps page (behind the grown-up's gate when it is on); the confirmation stays;
//   No          banner back, "home" ad away, effects resumed, click, pop back to the paused level.
// The Back key (not Backspace) pops silently: banner back, "home" ad away, no click, and the paused effects resume as
// with No.
// Opening it pauses all effects, hides the banner and shows the "home" ad.
//
//   director.pushScene(LevelBackScreen::createScene(engine));
#pragma once

#include "engine/scene.h"

#include <memory>
#include <string>

namespace engine {
class Engine;
class Sprite;
struct Touch;
struct KeyEvent;
} // namespace engine

class LevelBackScreen : public engine::Layer {
public:
    // An engine scene holding one LevelBackScreen layer, ready to push; null when set-up fails.
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine);
    // A layer for `scene`, which it will be added to.
    explicit LevelBackScreen(const engine::Scene& scene);
    bool init();

    bool onTouchBegan(const engine::Touch& touch);
    void onKeyReleased(const engine::KeyEvent& key);

    std::string className() const override { return "LevelBackScreen"; }

    engine::Sprite* panelSprite = nullptr;
    engine::Sprite* yesButton = nullptr;
    engine::Sprite* noButton = nullptr;
    engine::Sprite* moreButton = nullptr;
};
