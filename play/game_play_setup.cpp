// Set-up of the play scene: background, strips, the intro overlay with the panda and the instruction bubble,
// the level content, the hand, the hidden completion panel and the two frame buttons; then the intro timeline
// that installs the listeners after 7.1 s.
#include "play/game_play.h"

#include "ads/ads.h"
#include "common/decor.h"
#include "common/game_controller.h"
#include "common/globals.h"
#include "common/sound.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "levels/sub_levels.h"
#include "play/play_timer.h"
#include "play/target_zones.h"
#include "play/zone_outline.h"
#include "screens/grown_up_gate.h"
#include "screens/main_menu.h"

namespace {

// The row of an id that names no sub-level: nothing to build, say or show.
constexpr levels::SubLevelSpec kNoSubLevel{};

GamePlay::ProgressListener& progressListener() {
    static GamePlay::ProgressListener listener;
    return listener;
}

constexpr engine::Color4B kDimColour{0, 0, 0, 180};
// Dark text, readable on the light chat bubble.
constexpr engine::Color4B kInstructionColour{70, 40, 20, 255};

} // namespace

std::unique_ptr<GamePlay> GamePlay::create(engine::Engine& engine, levels::SubLevelId id) {
    return decor::createInitialised<GamePlay>(engine, id);
}

void GamePlay::linkLevelSelect() {
    MainMenu::setPlaySceneFactory(
        [](engine::Engine& engine, int ml) -> std::unique_ptr<engine::Scene> { return create(engine, {ml, 1}); });
    setProgressListener([](levels::SubLevelId reached) {
        MainLevel = reached.main;
        SubLevel = reached.sub;
    });
}

void GamePlay::setProgressListener(ProgressListener listener) { progressListener() = std::move(listener); }

void GamePlay::reportProgress(levels::SubLevelId reached) {
    if (const ProgressListener& listener = progressListener()) listener(reached);
}

bool GamePlay::init(levels::SubLevelId id) {
    using namespace engine;

    // 2-4. The screen, its background and decoration strips; the state: the sub-level's row.
    winSize = decor::openScreen(*this, kPlayScreen, levels::backgroundPicture(id));
    mainLevel = id.main;
    subLevel = id.sub;
    const levels::SubLevelSpec* row = levels::findSubLevel(id);
    spec = row ? row : &kNoSubLevel;
    elapsedMinutes = elapsedSeconds = 0;
    placedCount = 0;
    correctDrops = 0;
    pickedIndex = -1;
    const float W = winSize.width, H = winSize.height;
    const Vec2 C = centre();

    // 5. The intro overlay.
    dimLayer = addChild(ColorLayer::create(*this, kDimColour), 150);
    dimLayer->setVisible(false);

    // 6. Panda.
    auto* panda = dimLayer->addChild(Sprite::create(assets(), "panda.png"));
    panda->setPosition({W + 680, H / 2 - 210});
    panda->runAction(sequence(delay(0.8), easeBackOut(moveTo(0.5, {W / 2 + 580, H / 2 - 210}))));

    // 7. Chat bubble; it speaks the instruction once it has popped up.
    auto* bubble = dimLayer->addChild(Sprite::create(assets(), "chatBubble.png"));
    bubble->setFlippedX(true);
    bubble->setAnchorPoint({0.85f, 0});
    bubble->setPosition({W / 2 + 350, H / 2 - 100});
    bubble->setScale(0);
    bubble->runAction(
        sequence(delay(1.4), easeBackOut(scaleTo(0.3, 1.5f)), callFunc([this] { playInstruction(); })));

    // 8. Instruction sentence inside the bubble.
    const Size bubbleSize = bubble->contentSize();
    auto label = Label::create(assets(), spec->instruction, decor::kFont, 35, {bubbleSize.width - 80, bubbleSize.height - 100},
                               HAlign::Center, VAlign::Center);
    label->enableBold();
    label->setTextColor(kInstructionColour);
    label->setPosition({bubbleSize.width / 2, bubbleSize.height / 2 + 50});
    bubble->addChild(std::move(label));

    // 9. Level content.
    if (spec->build) spec->build(*this);

    // The target zones' outlines, for a developer checking them against the art.
    if (zones::outlined()) addChild(ZoneOutline::create(*this), ZoneOutline::kZOrder);

    // 10. Tutorial hand, invisible until handAction.
    handSprite = addChild(Sprite::create(assets(), "hand.png"), 150);
    handSprite->setPosition(C);
    handSprite->setOpacity(0);

    // 11. Intro timeline: the overlay shows, shrinks away, then play begins.
    dimLayer->runAction(sequence(delay(kIntroShowSeconds), show(), delay(kIntroHoldSeconds),
                                 easeBackIn(scaleTo(kIntroShrinkSeconds, 0.3f)), hide(),
                                 callFunc([this] { createAllListener(); }), callFunc([this] { handAction(); })));

    // 12. The hidden completion panel.
    createLevelComplete();

    // 13. The frame's buttons.
    auto menu = Menu::create(*this);
    auto* back = menu->addChild(MenuItemImage::create(assets(), "next.png", "next.png", [this](Node* b) { btnMenuCallBack(b); }));
    back->setPressedScale(0.9f);
    back->setPosition({120, H / 2 + 400});
    back->setScale(-1.5f, 1.5f);
    back->keepToScreenEdges(ScreenEdge::Left);
    auto* more = menu->addChild(
        MenuItemImage::create(assets(), "UI_MoreGameBtn.png", "UI_MoreGameBtn.png", [this](Node* b) { moreBtnCallback(b); }));
    more->setPosition({120, H / 2 + 200});
    more->setScale(1.5f);
    more->keepToScreenEdges(ScreenEdge::Left);
    menu->setPosition({0, 0});
    addChild(std::move(menu), 101);

    return true;
}

// Called once, by the intro timeline, so neither drags nor key releases reach the scene's handlers
// before the intro ends. Each further call would add a second pair of listeners and handle every
// event twice.
void GamePlay::createAllListener() {
    engine::TouchListener touch;
    touch.onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
    touch.onMoved = [this](const engine::Touch& t) { onTouchMoved(t); };
    touch.onEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
    touch.onCancelled = [this](const engine::Touch& t) { onTouchCancelled(t); };
    addTouchListener(std::move(touch));

    engine::KeyListener keys;
    keys.onReleased = [this](const engine::KeyEvent& k) { onKeyReleased(k); };
    addKeyListener(std::move(keys));
}

void GamePlay::moreBtnCallback(engine::Node*) {
    if (dimLayer && dimLayer->numberOfRunningActions() > 0) return;
    if (levelCompleteLayer && levelCompleteLayer->isVisible()) return;
    playSFX(kClickSound);
    GrownUpGate::guard(engine(), [] { Pelitor::showMoreApps(); });
}

int GamePlay::getRandom(int a, int b) { return GameController::getRandom(a, b); }

// The leading :: selects the global function; without it the name would resolve to this member and
// call itself without end.
void GamePlay::playSFX(const std::string& name) { ::playSFX(name); }
