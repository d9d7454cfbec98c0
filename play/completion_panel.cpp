// The completion panel (built hidden at set-up, revealed by changeScene) with its stars and buttons, and the
// scene's ways out: the frame's back button and the Back key open the quit confirmation (except from the release
// of the last correct drop until the panel shows: the sub-level is as good as done and the next one is about to
// be chosen), the panel's Menu button leads to the level select, Retry and Next build a new play scene.
#include "play/game_play.h"

#include "ads/ads.h"
#include "common/globals.h"
#include "common/sound.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "screens/level_back_screen.h"
#include "screens/main_menu.h"

#include <string>

namespace {

constexpr engine::Color4B kPanelColour{0, 0, 0, 180};
constexpr float kPanelScale = 1.4f;
constexpr std::uint8_t kDimmedOpacity = 180;

struct StarPlace {
    float dx, dy;
};
constexpr StarPlace kStarPlaces[3] = {{-136, 38}, {2, 60}, {137, 36}};

// Fewer than 2 whole minutes: 3 stars; exactly 2: 2 stars; 3 or more: 1 star.
int starsFor(int elapsedMinutes) {
    if (elapsedMinutes < 2) return 3;
    if (elapsedMinutes == 2) return 2;
    return 1;
}

} // namespace

void GamePlay::createLevelComplete() {
    using namespace engine;
    const Vec2 C = centre();

    levelCompleteLayer = addChild(ColorLayer::create(*this, kPanelColour), 150);
    levelCompleteLayer->setVisible(false);
    levelCompleteLayer->setScale(kPanelScale);

    auto* panel = levelCompleteLayer->addChild(Sprite::create(assets(), "levelPanel.png"));
    panel->setPosition(C);

    auto* heading = levelCompleteLayer->addChild(Sprite::create(assets(), "completed_text.png"));
    heading->setPosition(C + Vec2{0, 200});
    heading->runAction(repeatForever(sequence(scaleTo(0.5, 0.9f), scaleTo(0.5, 1.0f))));

    starShadow = levelCompleteLayer->addChild(Sprite::create(assets(), "levelStarShadow.png"));
    starShadow->setPosition(C + Vec2{0, 50});

    for (int i = 0; i < 3; ++i) {
        stars[i] = levelCompleteLayer->addChild(Sprite::create(assets(), "levelStars_" + std::to_string(i + 1) + ".png"));
        stars[i]->setPosition(C + Vec2{kStarPlaces[i].dx, kStarPlaces[i].dy});
        stars[i]->setVisible(false);
    }

    auto menu = Menu::create(*this);
    auto* toMenu = menu->addChild(
        MenuItemImage::create(assets(), "btnMenu.png", "btnMenu.png", [this](Node* b) { btnPanelMenuCallBack(b); }));
    toMenu->setPressedScale(0.9f);
    toMenu->setPosition(C + Vec2{-120, -170});
    auto* retry = menu->addChild(
        MenuItemImage::create(assets(), "btnRetry.png", "btnRetry.png", [this](Node* b) { btnRetryCallBack(b); }));
    retry->setPressedScale(0.9f);
    retry->setPosition(C + Vec2{0, -150});
    retry->setScale(1.2f);
    nextButton = menu->addChild(
        MenuItemImage::create(assets(), "btnNext.png", "btnNext.png", [this](Node* b) { btnNextCallBack(b); }));
    nextButton->setPressedScale(0.9f);
    nextButton->setPosition(C + Vec2{120, -170});
    menu->setPosition({0, 0});
    levelCompleteLayer->addChild(std::move(menu), 1);
}

void GamePlay::changeScene() {
    using namespace engine;
    levelCompleteLayer->setScale(0.5f);
    levelCompleteLayer->runAction(sequence(show(), easeBackOut(scaleTo(0.3, kPanelScale))));

    const int n = starsFor(elapsedMinutes);
    for (int i = 0; i < n; ++i) {
        stars[i]->setVisible(false);
        stars[i]->runAction(sequence(delay(0.5 * i), scaleTo(0, 2.5f), show(), easeBackIn(scaleTo(0.3, 1.0f))));
    }

    if (subLevel >= levels::subLevelCount(mainLevel)) {  // the main level's last sub-level: there is no next
        nextButton->setEnabled(false);
        nextButton->setOpacity(kDimmedOpacity);
    } else {
        nextButton->setEnabled(true);
        nextButton->setOpacity(255);
    }
}

bool GamePlay::isFinishing() const {
    return !dragObjects.empty() && correctDrops >= static_cast<int>(dragObjects.size());
}

void GamePlay::btnMenuCallBack(engine::Node*) {
    if (dimLayer && dimLayer->numberOfRunningActions() > 0) return;
    if (levelCompleteLayer && levelCompleteLayer->isVisible()) return;
    if (isFinishing()) return;
    playSFX(kClickSound);
    releaseHeldObject();
    engine().director().pushScene(LevelBackScreen::createScene(engine()));
}

// The panel's Menu button: the only way to the level select once Next is dimmed after a main level's last
// sub-level, so it leaves like the quit confirmation's Yes does.
void GamePlay::btnPanelMenuCallBack(engine::Node*) {
    playSFX(kClickSound);
    engine().director().replaceSceneStack(MainMenu::create(engine()), 0.5);
}

void GamePlay::btnRetryCallBack(engine::Node*) {
    CustomClass::ShowAdmobFullScreen();
    playSFX(kClickSound);
    reportProgress({mainLevel, subLevel});
    engine().director().replaceScene(GamePlay::create(engine(), {mainLevel, subLevel}));
}

void GamePlay::btnNextCallBack(engine::Node*) {
    CustomClass::ShowAdmobFullScreen();
    playSFX(kClickSound);
    engine().director().replaceScene(GamePlay::create(engine(), {mainLevel, subLevel + 1}));
}

void GamePlay::onKeyReleased(const engine::KeyEvent& key) {
    if (key.key != engine::Key::Back && key.key != engine::Key::Backspace) return;
    if (levelCompleteLayer && levelCompleteLayer->isVisible()) return;
    if (isFinishing()) return;
    playSFX(kClickSound);
    releaseHeldObject();  // the touch's end would go to the confirmation, not here
    engine().director().pushScene(LevelBackScreen::createScene(engine()));
}
