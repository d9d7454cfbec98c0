// HelloWorld: the title scene. The title over a rising sun with turning rays and a breathing panda, a pulsing
// play button that leads to the level select, and the voice and music switches for the two settings. Each
// switch carries a badge (child sprite with tag 101) that shows the stored state and wiggles now and then.
// The Back key (and Backspace) closes the app without a confirmation, except in kiosk mode, where it is ignored.
//
//   director.replaceScene(HelloWorld::create(engine));
#pragma once

#include "engine/geometry.h"
#include "engine/scene.h"

#include <memory>
#include <string>

namespace engine {
class Menu;
class MenuItemImage;
struct KeyEvent;
} // namespace engine

class HelloWorld : public engine::Scene {
public:
    // Tag of the badge sprite on each switch.
    static constexpr int kBadgeTag = 101;

    using engine::Scene::Scene;
    // Builds the scene ready to run; null when set-up fails.
    static std::unique_ptr<HelloWorld> create(engine::Engine& engine);
    bool init();
    void createAllListener();

    // Play button: interstitial, click, disables itself, then the level select.
    void btnPlayCallback(engine::Node* sender);
    // Voice switch: flips "isVoiceOn"; clicks only when switched on.
    void btnSfxCallback(engine::Node* sender);
    // Music switch: flips "isMusicOn", stops or starts the music; clicks (by the voice rule) only when switched on.
    void btnMusicCallback(engine::Node* sender);
    // Back or Backspace released: click and end the app (nothing in kiosk mode).
    void onKeyReleased(const engine::KeyEvent& key);

    std::string className() const override { return "HelloWorld"; }

    engine::Size winSize;
    engine::Menu* buttonMenu = nullptr;
};
