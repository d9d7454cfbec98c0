#include "screens/splash_screen.h"

#include "common/decor.h"
#include "common/sound.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "screens/hello_world.h"

using namespace engine;

std::unique_ptr<SplashScreen> SplashScreen::create() { return decor::createInitialised<SplashScreen>(); }

bool SplashScreen::init() {
    winSize = Engine::get().director().winSize();
    const Vec2 centre{winSize.width / 2, winSize.height / 2};

    auto* picture = addChild(Sprite::create("loading.png"));
    picture->setPosition(centre);
    picture->showOnlyWithin({{0, 0}, winSize});   // larger than the screen: only its middle shows

    runAction(sequence(delay(4.0), callFunc([this] { nextScene(); })));

    auto* spinner = addChild(Sprite::create("loading_1.png"));
    spinner->setPosition(centre);
    spinner->runAction(repeatForever(animate(0.2, {"loading_2.png", "loading_3.png", "loading_1.png"})));

    // Write back what is stored (the default true on a first run), so both keys exist from now on.
    KeyValueStore& store = Engine::get().store();
    store.setBool(kVoiceKey, isVoiceOn());
    store.setBool(kMusicKey, isMusicOn());
    return true;
}

void SplashScreen::nextScene() {
    startMusicIfAllowed();
    Engine::get().director().replaceScene(HelloWorld::create());
}
