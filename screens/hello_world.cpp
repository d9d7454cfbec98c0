/*
 * Builds the title screen: moving decoration, a play button and two switches for voice and music.
 * Each switch keeps its state in the key-value store and shows it on a badge, a child sprite that
 * the callbacks find again through the sender and kBadgeTag. init reads the stored settings to
 * choose the first badge pictures, and the callbacks then change store, picture and sound
 * together. Play replaces this scene with the main menu; Back or Backspace ends the app outside
 * kiosk mode.
 */
#include "screens/hello_world.h"

#include "ads/ads.h"
#include "common/decor.h"
#include "common/globals.h"
#include "screens/kiosk.h"
#include "common/sound.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "screens/main_menu.h"

#include <algorithm>

using namespace engine;

namespace {

// The badge's wiggle: a turn to -20, three swings to 20 and back, a return to 0, each in 0.1 s.
ActionPtr wiggle() {
    // Lasts 0.8 s in all: 0.1 out, three swings of 0.2, 0.1 back. The first turn to -20 lets every
    // swing start from the same angle.
    return sequence(rotateTo(0.1, -20), repeat(sequence(rotateTo(0.1, 20), rotateTo(0.1, -20)), 3),
                    rotateTo(0.1, 0));
}

// Puts a badge on a switch at (-60, half the switch's height) in the switch's own coordinates.
Sprite* addBadge(MenuItemImage& button, Assets& assets, const std::string& picture) {
    // As a child of the switch, the badge slides in along with it.
    auto* badge = button.addChild(Sprite::create(assets, picture), 0, HelloWorld::kBadgeTag);
    badge->setPosition({-60, button.contentSize().height / 2});
    return badge;
}

// Gives null for a null sender, a missing badge or a child of another type; the callbacks then
// still change the setting and skip the picture.
Sprite* badgeOf(Node* sender) {
    return sender ? dynamic_cast<Sprite*>(sender->getChildByTag(HelloWorld::kBadgeTag)) : nullptr;
}

} // namespace

std::unique_ptr<HelloWorld> HelloWorld::create(Engine& engine) { return decor::createInitialised<HelloWorld>(engine); }

bool HelloWorld::init() {
    winSize = decor::openScreen(*this, kTitleScreen, "mainBg.png");
    const float w = winSize.width;
    const float h = winSize.height;
    const Vec2 c{w / 2, h / 2};

    addChild(Sprite::create(assets(), "sunrise_2.png"))->setPosition(c + Vec2{0, 100});

    auto* title = addChild(Sprite::create(assets(), "title.png"));
    title->setPosition(c + Vec2{0, 300});
    title->setScale(1.5f);

    auto* panda = addChild(Sprite::create(assets(), "panda.png"));
    // Anchored at the bottom middle, so the position is that of the feet and the breathing scale
    // below grows upwards from the ground.
    panda->setAnchorPoint({0.5f, 0});
    // Feet on the ground, 700 below the centre, but never below the screen's bottom edge: the whole panda shows.
    const float pandaFeet = std::max(h / 2 - 700, 0.0f);
    panda->setPosition({w / 2 + 1270, pandaFeet});
    panda->runAction(repeatForever(sequence(scaleTo(1.5, 1.02f), scaleTo(1.5, 1.0f))));
    // Runs beside the breathing action without conflict, as one changes the position and the other
    // the scale.
    panda->runAction(sequence(delay(0.3), easeBackOut(moveTo(0.7, {w / 2 + 620, pandaFeet}))));

    auto* rays = addChild(Sprite::create(assets(), "sunrise.png"));
    rays->setPosition(c + Vec2{0, -230});
    // A relative turn, so each repeat goes on from the last angle: 15 degrees in 0.2 s, a full
    // circle in 4.8 s. It already runs while the rays are still invisible.
    rays->runAction(repeatForever(rotateBy(0.2, -15)));
    rays->setOpacity(0);
    rays->runAction(sequence(delay(0.3), fadeTo(0.5, 100)));

    auto play = MenuItemImage::create(assets(), "play_button.png", "play_button.png",
                                      [this](Node* sender) { btnPlayCallback(sender); });
    play->setPressedScale(0.9f);
    play->setPosition(c + Vec2{0, -230});
    // Equals the scale at which the pulse ends, so the loop starts and repeats without a jump.
    play->setScale(1.2f);
    play->runAction(repeatForever(sequence(delay(1.0), scaleTo(0.2, 1.1f), scaleTo(0.2, 1.2f))));

    auto voice = MenuItemImage::create(assets(), "voice.png", "voice.png", [this](Node* sender) { btnSfxCallback(sender); });
    voice->setPosition(c + Vec2{-1620, -200});
    voice->runAction(sequence(delay(0.3), easeBackOut(moveTo(0.3, c + Vec2{-700, -200}))));
    Sprite* voiceBadge = addBadge(*voice, assets(), "soundon.png");
    if (!isVoiceOn()) voiceBadge->setTexture("soundoff.png");
    voiceBadge->runAction(repeatForever(sequence(delay(1.0), wiggle(), delay(2.0))));

    auto music = MenuItemImage::create(assets(), "music.png", "music.png", [this](Node* sender) { btnMusicCallback(sender); });
    music->setPosition(c + Vec2{-1620, -320});
    // Starts 0.2 s after the voice switch, so the two slide in one after the other.
    music->runAction(sequence(delay(0.5), easeBackOut(moveTo(0.3, c + Vec2{-700, -320}))));
    Sprite* musicBadge = addBadge(*music, assets(), "musicon.png");
    if (!isMusicOn()) musicBadge->setTexture("musicoff.png");
    // Both badge loops last 3.8 s (1.0 + 0.8 + 2.0 and 3.0 + 0.8), so they keep taking turns:
    // voice wiggles from 1.0 to 1.8 s, music from 3.0 to 3.8 s. Change one delay and they drift
    // into each other.
    musicBadge->runAction(repeatForever(sequence(delay(3.0), wiggle())));

    auto menu = Menu::create(*this);
    // The menu takes ownership here and the local pointers become empty, so an item must be fully
    // set up before this point.
    menu->addChild(std::move(play));
    menu->addChild(std::move(voice));
    menu->addChild(std::move(music));
    menu->setPosition({0, 0});
    buttonMenu = addChild(std::move(menu), 1);

    createAllListener();
    return true;
}

void HelloWorld::createAllListener() {
    decor::addMenuSceneListeners(*this, [this](const KeyEvent& key) { onKeyReleased(key); });
}

void HelloWorld::btnPlayCallback(Node* sender) {
    CustomClass::ShowAdmobFullScreen();
    playSFX(kClickSound);
    // Disabled before the scene change, so a second tap cannot ask for another one.
    if (auto* button = dynamic_cast<MenuItemImage*>(sender)) button->setEnabled(false);
    engine().director().replaceScene(MainMenu::create(engine()));
}

void HelloWorld::btnSfxCallback(Node* sender) {
    KeyValueStore& store = engine().store();
    Sprite* badge = badgeOf(sender);
    if (isVoiceOn()) {
        store.setBool(kVoiceKey, false);
        if (badge) badge->setTexture("soundoff.png");
    } else {
        // Stored before the click is played, because playSFX goes by the voice setting: switching
        // on is heard, and switching off plays no click.
        store.setBool(kVoiceKey, true);
        playSFX(kClickSound);
        if (badge) badge->setTexture("soundon.png");
    }
}

void HelloWorld::btnMusicCallback(Node* sender) {
    KeyValueStore& store = engine().store();
    Audio& audio = engine().audio();
    Sprite* badge = badgeOf(sender);
    if (isMusicOn()) {
        store.setBool(kMusicKey, false);
        if (badge) badge->setTexture("musicoff.png");
        audio.stopBackgroundMusic(false);
    } else {
        store.setBool(kMusicKey, true);
        // This click follows the voice setting, not the music one, so it can be silent while the
        // music starts.
        playSFX(kClickSound);
        if (badge) badge->setTexture("musicon.png");
        audio.playBackgroundMusic(kMusicFile, true);
    }
}

void HelloWorld::onKeyReleased(const KeyEvent& key) {
    if (key.key != Key::Back && key.key != Key::Backspace) return;
    if (isKioskMode()) return;  // a child alone with the app cannot close it
    playSFX(kClickSound);
    engine().director().end();
}
