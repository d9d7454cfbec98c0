/*
 * Builds a scene around one layer whose init() changes the shared audio and ad state, and whose
 * touch and key handlers settle that state again before they leave. Each leaving path brings the
 * banner back and stops or resumes the paused effects before it changes the scene stack. The
 * more-games path stays here, so it leaves both as they are.
 */
#include "screens/level_back_screen.h"

#include "ads/ads.h"
#include "common/decor.h"
#include "common/globals.h"
#include "common/sound.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "levels/sub_levels.h"
#include "screens/grown_up_gate.h"
#include "screens/main_menu.h"

using namespace engine;

std::unique_ptr<Scene> LevelBackScreen::createScene(Engine& engine) {
    auto scene = std::make_unique<Scene>(engine);
    auto layer = std::make_unique<LevelBackScreen>(*scene);
    // On failure the layer and its scene are both released here, so the caller gets no half-built
    // scene.
    if (!layer->init()) return nullptr;
    scene->addChild(std::move(layer));
    return scene;
}

LevelBackScreen::LevelBackScreen(const Scene& scene) : Layer(scene) {}

bool LevelBackScreen::init() {
    decor::addDialogListeners(*this, [this](const Touch& touch) { return onTouchBegan(touch); },
                              [this](const KeyEvent& key) { onKeyReleased(key); });

    engine().audio().pauseAllEffects();
    CustomClass::HideBannerAd();
    CustomClass::ShowNativeBannerAd();

    const Size winSize = engine().director().winSize();
    const Vec2 c{winSize.width / 2, winSize.height / 2};
    // MainLevel and SubLevel still name the level beneath, which is how the same background is
    // found.
    decor::addScenery(*this, assets(), levels::backgroundPicture({MainLevel, SubLevel}), winSize);

    // Offsets count from the window centre. The returned pointers do not own the sprites; the
    // layer does, so they are usable only while it lives.
    auto place = [this, c](const char* picture, Vec2 offset) {
        auto* sprite = addChild(Sprite::create(assets(), picture));
        sprite->setPosition(c + offset);
        sprite->setScale(2.0f);
        return sprite;
    };
    panelSprite = place("AreYouSure?.png", {0, -450});
    yesButton = place("UI_YesBtn.png", {800, 250});
    moreButton = place("UI_MoreGameBtn.png", {800, 0});
    noButton = place("UI_NoBtn.png", {800, -250});
    return true;
}

// The first matching box wins, so a point inside two boxes counts for the earlier test. A touch
// that hits no button changes nothing but still returns true, and is claimed like the others.
bool LevelBackScreen::onTouchBegan(const Touch& touch) {
    const Vec2 p = touch.location;
    Director& director = engine().director();
    Audio& audio = engine().audio();
    if (yesButton->boundingBox().containsPoint(p)) {
        CustomClass::ShowBannerAd();
        CustomClass::HideNativeBannerAd();
        // Stopping comes before the click; the other way round, the click would be cut off too.
        audio.stopAllEffects();
        playSFX(kClickSound);
        // The whole stack goes: the paused play scene beneath is released along with this confirmation.
        director.replaceSceneStack(MainMenu::create(engine()), 0.5);
    } else if (moreButton->boundingBox().containsPoint(p)) {
        playSFX(kClickSound);
        // The callback captures nothing, so it does not depend on this layer still existing when
        // it runs.
        GrownUpGate::guard(engine(), [] { Pelitor::showMoreApps(); });
    } else if (noButton->boundingBox().containsPoint(p)) {
        CustomClass::ShowBannerAd();
        CustomClass::HideNativeBannerAd();
        audio.resumeAllEffects();
        playSFX(kClickSound);
        director.popScene();
    }
    return true;
}

void LevelBackScreen::onKeyReleased(const KeyEvent& key) {
    if (key.key != Key::Back) return;
    CustomClass::ShowBannerAd();
    CustomClass::HideNativeBannerAd();
    // As No: the effects paused when the confirmation opened sound on.
    engine().audio().resumeAllEffects();
    engine().director().popScene();
}
