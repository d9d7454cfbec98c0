/*
 * Lays out the level select and turns presses into scene changes. init() tags the level buttons
 * with their numbers; their shared callback reads the tag back, stores it in the globals and hands
 * a deferred play-scene builder to the loading code. That builder wraps a process-wide factory,
 * which has to be registered before a level can open.
 */
#include "screens/main_menu.h"

#include "ads/ads.h"
#include "common/decor.h"
#include "common/globals.h"
#include "common/sound.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "screens/grown_up_gate.h"
#include "screens/hello_world.h"
#include "screens/loading_screen.h"

using namespace engine;

namespace {

// Level button n: its offset from the window centre. It starts growing at 0.1 x (n - 1) s.
constexpr Vec2 kLevelButtonOffsets[8] = {{-173, 270}, {265, 270}, {700, 270}, {-173, -50},
                                         {265, -50},  {700, -50}, {40, -370}, {480, -370}};

// The function-local static is built on first call, so a factory can be registered whatever order
// other statics are initialised in.
MainMenu::PlaySceneFactory& playSceneFactory() {
    static MainMenu::PlaySceneFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<MainMenu> MainMenu::create(Engine& engine) { return decor::createInitialised<MainMenu>(engine); }

bool MainMenu::init() {
    winSize = decor::openScreen(*this, kLevelSelectScreen, "level_bg.png");
    const float w = winSize.width;
    const float h = winSize.height;
    const Vec2 c{w / 2, h / 2};

    auto* panda = addChild(Sprite::create(assets(), "panda.png"));
    panda->setFlippedX(true);
    panda->setPosition(c + Vec2{-1590, -70});
    // Slides from 1590 left of centre to 650 left of it at the same height: 940 units, done after
    // 0.7 s.
    panda->runAction(sequence(delay(0.2), easeBackOut(moveTo(0.5, {w / 2 - 650, h / 2 - 70}))));

    // Owns the buttons until the menu exists and takes them over below, in level order.
    std::array<std::unique_ptr<MenuItemImage>, 8> levels;
    for (int n = 1; n <= 8; ++n) {
        const std::string picture = "level_" + std::to_string(n) + ".png";
        auto button =
            MenuItemImage::create(assets(), picture, picture, [this](Node* sender) { btnLevelSelectCallback(sender); });
        button->setPressedScale(0.9f);
        button->setTag(n);
        button->setPosition(c + kLevelButtonOffsets[n - 1]);
        // Scale 0 hides the button during its delay. Button 8 waits 0.7 s and settles at 1.2 after
        // 1.0 s; the back ease overshoots briefly on the way.
        button->setScale(0);
        button->runAction(sequence(delay(0.1 * (n - 1)), easeBackOut(scaleTo(0.3, 1.2f))));
        // Taken before the move on the next line, which leaves button null.
        levelButtons[n - 1] = button.get();
        levels[n - 1] = std::move(button);
    }

    auto home = MenuItemImage::create(assets(), "home.png", "home.png", [this](Node* sender) { menuCloseCallback(sender); });
    home->setPosition({120, h / 2 + 400});
    home->setScale(1.5f);
    home->keepToScreenEdges(ScreenEdge::Left);

    auto more = MenuItemImage::create(assets(), "UI_MoreGameBtn.png", "UI_MoreGameBtn.png",
                                      [this](Node* sender) { moreBtnCallback(sender); });
    more->setPosition({120, h / 2 + 200});
    more->setScale(1.5f);
    more->keepToScreenEdges(ScreenEdge::Left);

    auto menu = Menu::create(*this);
    menu->addChild(std::move(home));
    menu->addChild(std::move(more));
    for (auto& button : levels) menu->addChild(std::move(button));
    menu->setPosition({0, 0});
    buttonMenu = addChild(std::move(menu), 1);

    createAllListener();
    return true;
}

void MainMenu::createAllListener() {
    decor::addMenuSceneListeners(*this, [this](const KeyEvent& key) { onKeyReleased(key); });
}

void MainMenu::btnLevelSelectCallback(Node* sender) {
    CustomClass::ShowAdmobFullScreen();
    playSFX(kClickSound);
    MainLevel = sender->tag();
    SubLevel = 1;
    // Without a factory no scene opens, though the globals above have already changed. The lambda
    // copies the factory and the level number, because it may run after this menu is gone or
    // MainLevel has changed; the engine is held by reference and must outlive the wait.
    if (const PlaySceneFactory& play = playSceneFactory())
        openWhenPackIsHere(engine(), levelPackName(MainLevel),
                           [play, &engine = engine(), ml = MainLevel] { return play(engine, ml); });
}

// Replaces any earlier factory; an empty one stops level buttons from opening a scene.
void MainMenu::setPlaySceneFactory(PlaySceneFactory factory) { playSceneFactory() = std::move(factory); }

void MainMenu::menuCloseCallback(Node*) {
    playSFX(kClickSound);
    engine().director().replaceScene(HelloWorld::create(engine()));
}

void MainMenu::moreBtnCallback(Node*) {
    playSFX(kClickSound);
    GrownUpGate::guard(engine(), [] { Pelitor::showMoreApps(); });
}

void MainMenu::onKeyReleased(const KeyEvent& key) {
    if (key.key != Key::Back && key.key != Key::Backspace) return;
    playSFX(kClickSound);
    engine().director().replaceScene(HelloWorld::create(engine()));
}
