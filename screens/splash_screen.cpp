#include "screens/splash_screen.h"

#include "common/decor.h"
#include "common/sound.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "screens/hello_world.h"
#include "screens/loading_screen.h"

using namespace engine;

std::unique_ptr<SplashScreen> SplashScreen::create(Engine& engine) {
    return decor::createInitialised<SplashScreen>(engine);
}

bool SplashScreen::init() {
    winSize = engine().director().winSize();
    addLoadingPicture(*this, winSize);
    runAction(sequence(delay(4.0), callFunc([this] { nextScene(); })));

    // Write back what is stored (the default true on a first run), so both keys exist from now on.
    KeyValueStore& store = engine().store();
    store.setBool(kVoiceKey, isVoiceOn());
    store.setBool(kMusicKey, isMusicOn());
    return true;
}

void SplashScreen::nextScene() {
    startMusicIfAllowed();
    engine().director().replaceScene(HelloWorld::create(engine()));
}
