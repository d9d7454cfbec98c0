// MainMenu: the level select. Eight level buttons pop in one after the other (button n waits 0.1 x (n - 1) s,
// then grows to scale 1.2 in 0.3 s), a mirrored panda slides in from the left, a home button leads back to
// the title and a more-games button opens the maker's more-apps page (behind the grown-up's gate when it is on). Choosing level n requests an
// interstitial, sets MainLevel = n and SubLevel = 1 and starts a new play scene (once that level's asset pack is
// here: screens/loading_screen.h). Back and Backspace lead to
// the title.
//
//   director.replaceScene(MainMenu::create(engine));
#pragma once

#include "engine/geometry.h"
#include "engine/scene.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Menu;
class MenuItemImage;
struct KeyEvent;
} // namespace engine

class MainMenu : public engine::Scene {
public:
    using engine::Scene::Scene;
    // Builds the scene ready to run; null when set-up fails.
    static std::unique_ptr<MainMenu> create(engine::Engine& engine);
    bool init();
    void createAllListener();

    // Level button (its tag is the level): interstitial, click, MainLevel = tag, SubLevel = 1, new play scene.
    void btnLevelSelectCallback(engine::Node* sender);

    // How a level button builds the play scene. The play scene sits above the screens (its panel and its quit
    // confirmation lead here), so the level select does not name it: GamePlay::linkLevelSelect() sets the
    // factory, called by the app shell at launch and by the tests' engine. Unset, a level button only clicks.
    // The factory builds the play scene of the main level's first sub-level, for the engine.
    using PlaySceneFactory = std::function<std::unique_ptr<engine::Scene>(engine::Engine& engine, int mainLevel)>;
    static void setPlaySceneFactory(PlaySceneFactory factory);
    // Home button: click, new title scene.
    void menuCloseCallback(engine::Node* sender);
    // More-games button: click, the more-apps page behind the grown-up's gate; the scene stays.
    void moreBtnCallback(engine::Node* sender);
    // Back or Backspace released: click, new title scene.
    void onKeyReleased(const engine::KeyEvent& key);

    std::string className() const override { return "MainMenu"; }

    engine::Size winSize;
    engine::Menu* buttonMenu = nullptr;
    std::array<engine::MenuItemImage*, 8> levelButtons{};  // levelButtons[n - 1] is level n's button
};
