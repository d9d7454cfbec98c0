/*
 * Opens a scene that depends on an asset pack, either at once or through a waiting scene. The next
 * scene travels as a factory and is built only when the pack is reported present, so its
 * construction can rely on the pack's files. While waiting, the fetch callback and the Back key
 * compete to replace the screen, and the callback gives way if the screen is no longer running.
 */
#include "screens/loading_screen.h"

#include "common/sound.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/sprite.h"
#include "screens/main_menu.h"

#include <utility>

using namespace engine;

namespace {
constexpr const char* kFetchKey = "fetch pack";
} // namespace

std::string levelPackName(int mainLevel) { return "level_" + std::to_string(mainLevel); }

void openWhenPackIsHere(Engine& engine, const std::string& pack, SceneFactory next) {
    Director& director = engine.director();
    if (engine.platform().hasAssetPack(pack)) {
        director.replaceScene(next());
        return;
    }
    director.replaceScene(LoadingScreen::create(engine, pack, std::move(next)));
}

void addLoadingPicture(Scene& scene, Size winSize) {
    const Vec2 centre{winSize.width / 2, winSize.height / 2};
    auto* picture = scene.addChild(Sprite::create(scene.assets(), "loading.png"));
    picture->setPosition(centre);
    picture->showOnlyWithin({{0, 0}, winSize});   // larger than the screen: only its middle shows
    auto* spinner = scene.addChild(Sprite::create(scene.assets(), "loading_1.png"));
    spinner->setPosition(centre);
    // The sprite already shows loading_1, so the cycle begins with loading_2 and ends on
    // loading_1.
    spinner->runAction(repeatForever(animate(0.2, {"loading_2.png", "loading_3.png", "loading_1.png"})));
}

std::unique_ptr<LoadingScreen> LoadingScreen::create(Engine& engine, std::string pack, SceneFactory next) {
    auto scene = std::make_unique<LoadingScreen>(engine);
    // Both members are filled before init(), whose scheduled fetch uses them later.
    scene->pack_ = std::move(pack);
    scene->next_ = std::move(next);
    if (!scene->init()) return nullptr;
    return scene;
}

bool LoadingScreen::init() {
    addLoadingPicture(*this, engine().director().winSize());
    addKeyListener({.onReleased = [this](const KeyEvent& key) {
        if (key.key != Key::Back && key.key != Key::Backspace) return;
        playSFX(kClickSound);
        engine().director().replaceScene(MainMenu::create(engine()));
    }});
    // Asked for in the first frame this scene runs, so that a pack that is already here replaces a running
    // scene. The pack may come after this scene has gone (Back): then it only stays for later.
    schedule(
        [this] {
            // An interval of 0 fires each frame; removing the entry first keeps the fetch to a
            // single request.
            unschedule(kFetchKey);
            // The callback holds a ref() instead of this, because the fetch can finish after the
            // scene is destroyed; get() is then null.
            engine().platform().fetchAssetPack(pack_, [self = ref()] {
                auto* scene = static_cast<LoadingScreen*>(self.get());
                if (!scene) return;
                Director& director = scene->engine().director();
                // The scene can still exist without being the running one, and replacing then
                // would throw out whatever took its place.
                if (director.runningScene() != scene) return;
                director.replaceScene(scene->next_());
            });
        },
        0, kFetchKey);
    return true;
}
