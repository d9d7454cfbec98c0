// Scenery shared by the title, level select, play and quit confirmation scenes, the opening those scenes
// share, the game's font, the listeners of the title and the level select, and those of the dialog layers.
//
//   std::unique_ptr<HelloWorld> HelloWorld::create(engine::Engine& e) { return decor::createInitialised<HelloWorld>(e); }
//   winSize = decor::openScreen(*this, kTitleScreen, "mainBg.png");   // first thing in init()
//   decor::addDoubleBackground(*this, assets(), "mainBg.png", winSize);
//   decor::addDecorationStrips(*this, assets(), winSize);
//   decor::addMenuSceneListeners(*this, [this](const engine::KeyEvent& key) { onKeyReleased(key); });
//   decor::addDialogListeners(*this, [this](const engine::Touch& t) { return onTouchBegan(t); },
//                             [this](const engine::KeyEvent& key) { onKeyReleased(key); });
//
// Double background: the picture is drawn twice at the window centre, the lower copy stretched horizontally to
// width scale 1.2 and the upper one unscaled on top, so that wide screens show no empty sides.
// Decoration strips: two "Yello_LineBG.png" at mid-height, the right one mirrored, starting 160 units outside
// the left and right edges. They come to rest kStripRestOutside units outside each edge, where the strip's
// straight body ends right at the screen's edge and only its whole waves show (kStripWavesReach deep, short
// of the frame buttons): with isBigScreen = 1 at once (a move of duration 0), otherwise in a linear glide of
// 0.5 s. Each strip is scaled vertically (by a few percent at most) so that a whole number of its waves spans
// each half of the screen's height: the waves meet at mid-height and at the top and bottom edges. Each keeps to
// its edge of the screen when the screen changes shape (the vertical scale stays as the scene was laid out).
// Both helpers add their sprites to `parent` at the given z-order, lower copy / left strip first; the sprites
// belong to the scene graph, the returned pointers are non-owning.
#pragma once

#include "engine/geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {
class Assets;
class Engine;
class Node;
class Scene;
class Sprite;
struct KeyEvent;
struct Touch;
} // namespace engine

namespace decor {

inline constexpr const char* kStripPicture = "Yello_LineBG.png";
// Where a strip's centre rests outside its edge, and how far its waves then reach onto the screen (the
// picture is 200 wide: the body fills 140 of it, the waves with their rim 31 more).
inline constexpr float kStripRestOutside = 40;
inline constexpr float kStripWavesReach = 31;
// The whole waves down the strip picture's height (an even number: two meet at its middle).
inline constexpr int kStripWaves = 18;

// The one font of every text the game shows.
inline constexpr const char* kFont = "Comic_Book.ttf";

// A new scene of type S for the engine, set up by its init(args...); null when init fails.
template <class S, class... Args>
std::unique_ptr<S> createInitialised(engine::Engine& engine, Args&&... args) {
    auto scene = std::make_unique<S>(engine);
    if (!scene->init(std::forward<Args>(args)...)) return nullptr;
    return scene;
}

struct BackgroundPair {
    engine::Sprite* stretched = nullptr;  // width scale 1.2, drawn first
    engine::Sprite* plain = nullptr;      // unscaled, on top
};

struct StripPair {
    engine::Sprite* left = nullptr;
    engine::Sprite* right = nullptr;  // mirrored horizontally
};

BackgroundPair addDoubleBackground(engine::Node& parent, engine::Assets& assets, const std::string& picture,
                                   engine::Size winSize, int zOrder = 0);
StripPair addDecorationStrips(engine::Node& parent, engine::Assets& assets, engine::Size winSize, int zOrder = 0);

// The scenery of a screen: the double background of `picture`, then the decoration strips, at z-order 0.
void addScenery(engine::Node& parent, engine::Assets& assets, const std::string& picture, engine::Size winSize);

// The opening of the title, the level select and the play scene: CurScreen = screen, then the scenery of
// `background` at the window size of the scene's director, which it returns.
engine::Size openScreen(engine::Scene& scene, int screen, const std::string& background);

// The listeners of the title and the level select: a touch listener that claims every touch and ignores its
// moves and end, and a key listener that hands each key release to `onKeyReleased`.
void addMenuSceneListeners(engine::Node& scene, std::function<void(const engine::KeyEvent&)> onKeyReleased);

// The listeners of a dialog layer (the quit confirmation, the grown-up's gate): key releases to
// `onKeyReleased`, and a touch listener that swallows the touches `onTouchBegan` claims and ignores their
// moves and end. The key listener is added first.
void addDialogListeners(engine::Node& layer, std::function<bool(const engine::Touch&)> onTouchBegan,
                        std::function<void(const engine::KeyEvent&)> onKeyReleased);

} // namespace decor
