#include "screens/splash_screen.h"

#include "app/sound.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "screens/hello_world.h"
#include "screens/loading_screen.h"

using namespace engine;

std::unique_ptr<SplashScreen> SplashScreen::create() {
    auto scene = std::make_unique<SplashScreen>();
    if (!scene->init()) return nullptr;
    return scene;
}

bool SplashScreen::init() {
    winSize = Engine::get().director().winSize();
    addLoadingPicture(*this, winSize);
    runAction(sequence(delay(4.0), callFunc([this] { nextScene(); })));

    // Write back what is stored (the default true on a first run), so both keys exist from now on.
    KeyValueStore& store = Engine::get().store();
    store.setBool(kVoiceKey, store.getBool(kVoiceKey, true));
    store.setBool(kMusicKey, store.getBool(kMusicKey, true));
    return true;
}

void SplashScreen::nextScene() {
    startMusicIfAllowed();
    Engine::get().director().replaceScene(HelloWorld::create());
}
