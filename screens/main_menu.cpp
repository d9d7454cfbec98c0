#include "screens/main_menu.h"

#include "ads/ads.h"
#include "app/decor.h"
#include "app/globals.h"
#include "app/sound.h"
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

MainMenu::PlaySceneFactory& playSceneFactory() {
    static MainMenu::PlaySceneFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<MainMenu> MainMenu::create() {
    auto scene = std::make_unique<MainMenu>();
    if (!scene->init()) return nullptr;
    return scene;
}

bool MainMenu::init() {
    CurScreen = 2;
    winSize = Engine::get().director().winSize();
    const float w = winSize.width;
    const float h = winSize.height;
    const Vec2 c{w / 2, h / 2};

    decor::addDoubleBackground(*this, "level_bg.png", winSize);
    decor::addDecorationStrips(*this, winSize);

    auto* panda = addChild(Sprite::create("panda.png"));
    panda->setFlippedX(true);
    panda->setPosition(c + Vec2{-1590, -70});
    panda->runAction(sequence(delay(0.2), easeBackOut(moveTo(0.5, {w / 2 - 650, h / 2 - 70}))));

    std::array<std::unique_ptr<MenuItemImage>, 8> levels;
    for (int n = 1; n <= 8; ++n) {
        const std::string picture = "level_" + std::to_string(n) + ".png";
        auto button =
            MenuItemImage::create(picture, picture, [this](Node* sender) { btnLevelSelectCallback(sender); });
        button->setPressedScale(0.9f);
        button->setTag(n);
        button->setPosition(c + kLevelButtonOffsets[n - 1]);
        button->setScale(0);
        button->runAction(sequence(delay(0.1 * (n - 1)), easeBackOut(scaleTo(0.3, 1.2f))));
        levelButtons[n - 1] = button.get();
        levels[n - 1] = std::move(button);
    }

    auto home = MenuItemImage::create("home.png", "home.png", [this](Node* sender) { menuCloseCallback(sender); });
    home->setPosition({120, h / 2 + 400});
    home->setScale(1.5f);
    home->keepToScreenEdges(ScreenEdge::Left);

    auto more = MenuItemImage::create("UI_MoreGameBtn.png", "UI_MoreGameBtn.png",
                                      [this](Node* sender) { moreBtnCallback(sender); });
    more->setPosition({120, h / 2 + 200});
    more->setScale(1.5f);
    more->keepToScreenEdges(ScreenEdge::Left);

    auto menu = Menu::create();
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
    if (const PlaySceneFactory& play = playSceneFactory()) openWhenPackIsHere(levelPackName(MainLevel), play);
}

void MainMenu::setPlaySceneFactory(PlaySceneFactory factory) { playSceneFactory() = std::move(factory); }

void MainMenu::menuCloseCallback(Node*) {
    playSFX(kClickSound);
    Engine::get().director().replaceScene(HelloWorld::create());
}

void MainMenu::moreBtnCallback(Node*) {
    playSFX(kClickSound);
    GrownUpGate::guard([] { Pelitor::showMoreApps(); });
}

void MainMenu::onKeyReleased(const KeyEvent& key) {
    if (key.key != Key::Back && key.key != Key::Backspace) return;
    playSFX(kClickSound);
    Engine::get().director().replaceScene(HelloWorld::create());
}
