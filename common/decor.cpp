/*
 * Builds the scenery out of sprites and wires up the input listeners that scenes and dialogs have
 * in common. Opening a screen records its number, then adds the background pair and after it the
 * strips, so at equal z-order the strips lie over the pictures. The sprites belong to the parent
 * node; the only shared state is in the globals, and isBigScreen has to be settled before the
 * strips are added.
 */
#include "common/decor.h"

#include "common/globals.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace decor {

BackgroundPair addDoubleBackground(engine::Node& parent, engine::Assets& assets, const std::string& picture,
                                   engine::Size winSize, int zOrder) {
    const engine::Vec2 centre{winSize.width / 2, winSize.height / 2};
    BackgroundPair pair;
    pair.stretched = parent.addChild(engine::Sprite::create(assets, picture), zOrder);
    pair.stretched->setPosition(centre);
    pair.stretched->setScaleX(1.2f);
    pair.plain = parent.addChild(engine::Sprite::create(assets, picture), zOrder);
    pair.plain->setPosition(centre);
    return pair;
}

StripPair addDecorationStrips(engine::Node& parent, engine::Assets& assets, engine::Size winSize, int zOrder) {
    const float w = winSize.width;
    const float midY = winSize.height / 2;
    StripPair strips;
    strips.left = parent.addChild(engine::Sprite::create(assets, kStripPicture), zOrder);
    strips.left->setPosition({-160, midY});
    strips.left->keepToScreenEdges(engine::ScreenEdge::Left);
    strips.right = parent.addChild(engine::Sprite::create(assets, kStripPicture), zOrder);
    strips.right->setFlippedX(true);
    strips.right->setPosition({w + 160, midY});
    strips.right->keepToScreenEdges(engine::ScreenEdge::Right);
    // Whole waves from the middle to each edge: as many as fit best, at most the picture's half.
    const float wave = strips.left->contentSize().height / kStripWaves;
    // A picture without height would make the wave zero and the division below meaningless; the
    // strips then keep their own scale.
    if (wave > 0) {
        // With a half height of 360 and waves 50 high, 7.2 rounds to 7 waves, and the scale
        // becomes 360 / 350, about 1.03. The lower bound of 1 keeps the divisor above zero on a
        // very low window.
        const long perHalf = std::clamp(std::lround(midY / wave), 1L, static_cast<long>(kStripWaves / 2));
        const float scaleY = midY / (static_cast<float>(perHalf) * wave);
        strips.left->setScaleY(scaleY);
        strips.right->setScaleY(scaleY);
    }
    // The left strip's centre travels from -160 to -40, the right one's mirrors it; a duration of
    // 0 puts both in place without a visible glide.
    const double glide = isBigScreen == 1 ? 0 : 0.5;
    strips.left->runAction(engine::moveTo(glide, {-kStripRestOutside, midY}));
    strips.right->runAction(engine::moveTo(glide, {w + kStripRestOutside, midY}));
    return strips;
}

void addScenery(engine::Node& parent, engine::Assets& assets, const std::string& picture, engine::Size winSize) {
    addDoubleBackground(parent, assets, picture, winSize);
    addDecorationStrips(parent, assets, winSize);
}

engine::Size openScreen(engine::Scene& scene, int screen, const std::string& background) {
    CurScreen = screen;
    const engine::Size winSize = scene.engine().director().winSize();
    addScenery(scene, scene.assets(), background, winSize);
    return winSize;
}

void addMenuSceneListeners(engine::Node& scene, std::function<void(const engine::KeyEvent&)> onKeyReleased) {
    engine::TouchListener touches;
    touches.onBegan = [](const engine::Touch&) { return true; };
    touches.onMoved = [](const engine::Touch&) {};
    touches.onEnded = [](const engine::Touch&) {};
    scene.addTouchListener(std::move(touches));
    scene.addKeyListener({.onReleased = std::move(onKeyReleased)});
}

// Both callbacks are moved into the listeners, so whatever they capture must stay valid for as
// long as the layer can still receive input.
void addDialogListeners(engine::Node& layer, std::function<bool(const engine::Touch&)> onTouchBegan,
                        std::function<void(const engine::KeyEvent&)> onKeyReleased) {
    layer.addKeyListener({.onReleased = std::move(onKeyReleased)});
    engine::TouchListener touches;
    touches.onBegan = std::move(onTouchBegan);
    touches.onMoved = [](const engine::Touch&) {};
    touches.onEnded = [](const engine::Touch&) {};
    touches.swallow = true;
    layer.addTouchListener(std::move(touches));
}

} // namespace decor
