// Set-up of the play scene: background, strips, the intro overlay with the panda and the instruction bubble,
// the level content, the hand, the hidden completion panel and the two frame buttons; then the intro timeline
// that installs the listeners after 7.1 s.
#include "play/game_play.h"

#include "ads/ads.h"
#include "app/decor.h"
#include "app/game_controller.h"
#include "app/globals.h"
#include "app/sound.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "play/play_timer.h"
#include "play/target_zones.h"
#include "play/zone_outline.h"
#include "screens/grown_up_gate.h"
#include "screens/main_menu.h"

namespace {

// instructionTexts[mainLevel - 1][subLevel - 1].
const std::array<std::vector<std::string>, 8> kInstructionTexts = {{
    {"Hey kids ! drag & drop shapes into the similar hole...",
     "Hey kids ! drag & drop shapes into the similar hole...",
     "Hey kids ! drag & drop objects into the similar hole...",
     "Hey kids ! drag & drop shapes into the similar hole...",
     "Hey kids ! drag & drop objects into the similar hole..."},
    {"Hey kids ! drag & drop objects into the similar color tray...",
     "Hey kids ! sort the objects from slide to same color area...",
     "Hey kids ! drag & drop objects onto the similar color dog..."},
    {"Hey kids ! put the fruits and vegetables into their respective basket...",
     "Hey kids ! drag & drop fruits and vegetables into their respective shadow..."},
    {"Hey kids ! pick birds and animals & arrange them in sky or land...",
     "Hey kids ! drag & drop birds and animals into their respective shadow..."},
    {"Hey kids ! drag & drop objects into their respective size pond..."},
    {"Hey kids ! drag & drop vehicle into their respective place..."},
    {"Hey kids ! drag & drop objects into their respective place...",
     "Hey kids ! drag & drop objects into shelf..."},
    {"Hey kids ! drag & drop objects into their respective category..."},
}};

constexpr engine::Color4B kDimColour{0, 0, 0, 180};
constexpr const char* kFont = "Comic_Book.ttf";
// Dark text, readable on the light chat bubble.
constexpr engine::Color4B kInstructionColour{70, 40, 20, 255};

} // namespace

std::unique_ptr<GamePlay> GamePlay::create() {
    auto scene = std::make_unique<GamePlay>();
    if (!scene->init()) return nullptr;
    return scene;
}

void GamePlay::linkLevelSelect() {
    MainMenu::setPlaySceneFactory([]() -> std::unique_ptr<engine::Scene> { return create(); });
}

bool GamePlay::init() {
    using namespace engine;

    // 2. State: the level is read once, here.
    CurScreen = 3;
    mainLevel = MainLevel;
    subLevel = SubLevel;
    elapsedMinutes = elapsedSeconds = 0;
    winSize = Engine::get().director().winSize();
    placedCount = 0;
    correctDrops = 0;
    pickedIndex = -1;
    const float W = winSize.width, H = winSize.height;
    const Vec2 C = centre();

    // 3, 4. Background and decoration strips.
    decor::addDoubleBackground(*this, decor::levelBackgroundPicture(mainLevel, subLevel), winSize);
    decor::addDecorationStrips(*this, winSize);

    // 5. The intro overlay.
    dimLayer = addChild(ColorLayer::create(kDimColour), 150);
    dimLayer->setVisible(false);

    // 6. Panda.
    auto* panda = dimLayer->addChild(Sprite::create("panda.png"));
    panda->setPosition({W + 680, H / 2 - 210});
    panda->runAction(sequence(delay(0.8), easeBackOut(moveTo(0.5, {W / 2 + 580, H / 2 - 210}))));

    // 7. Chat bubble; it speaks the instruction once it has popped up.
    auto* bubble = dimLayer->addChild(Sprite::create("chatBubble.png"));
    bubble->setFlippedX(true);
    bubble->setAnchorPoint({0.85f, 0});
    bubble->setPosition({W / 2 + 350, H / 2 - 100});
    bubble->setScale(0);
    bubble->runAction(
        sequence(delay(1.4), easeBackOut(scaleTo(0.3, 1.5f)), callFunc([this] { playInstruction(); })));

    // 8. Instruction sentence inside the bubble.
    for (std::size_t i = 0; i < kInstructionTexts.size(); ++i) instructionTexts[i] = kInstructionTexts[i];
    std::string sentence;
    if (mainLevel >= 1 && mainLevel <= 10) {
        const auto& texts = instructionTexts[mainLevel - 1];
        if (subLevel >= 1 && subLevel <= static_cast<int>(texts.size())) sentence = texts[subLevel - 1];
    }
    const Size bubbleSize = bubble->contentSize();
    auto label = Label::create(sentence, kFont, 35, {bubbleSize.width - 80, bubbleSize.height - 100},
                               HAlign::Center, VAlign::Center);
    label->enableBold();
    label->setTextColor(kInstructionColour);
    label->setPosition({bubbleSize.width / 2, bubbleSize.height / 2 + 50});
    bubble->addChild(std::move(label));

    // 9. Level content.
    createLevel(mainLevel);

    // The target zones' outlines, for a developer checking them against the art.
    if (zones::outlined()) addChild(ZoneOutline::create(*this), ZoneOutline::kZOrder);

    // 10. Tutorial hand, invisible until handAction.
    handSprite = addChild(Sprite::create("hand.png"), 150);
    handSprite->setPosition(C);
    handSprite->setOpacity(0);

    // 11. Intro timeline: the overlay shows, shrinks away, then play begins.
    dimLayer->runAction(sequence(delay(kIntroShowSeconds), show(), delay(kIntroHoldSeconds),
                                 easeBackIn(scaleTo(kIntroShrinkSeconds, 0.3f)), hide(),
                                 callFunc([this] { createAllListener(); }), callFunc([this] { handAction(); })));

    // 12. The hidden completion panel.
    createLevelComplete();

    // 13. The frame's buttons.
    auto menu = Menu::create();
    auto* back = menu->addChild(MenuItemImage::create("next.png", "next.png", [this](Node* b) { btnMenuCallBack(b); }));
    back->setPressedScale(0.9f);
    back->setPosition({120, H / 2 + 400});
    back->setScale(-1.5f, 1.5f);
    back->keepToScreenEdges(ScreenEdge::Left);
    auto* more = menu->addChild(
        MenuItemImage::create("UI_MoreGameBtn.png", "UI_MoreGameBtn.png", [this](Node* b) { moreBtnCallback(b); }));
    more->setPosition({120, H / 2 + 200});
    more->setScale(1.5f);
    more->keepToScreenEdges(ScreenEdge::Left);
    menu->setPosition({0, 0});
    addChild(std::move(menu), 101);

    return true;
}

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
    GrownUpGate::guard([] { Pelitor::showMoreApps(); });
}

int GamePlay::getRandom(int a, int b) { return GameController::getRandom(a, b); }

void GamePlay::playSFX(const std::string& name) { ::playSFX(name); }
