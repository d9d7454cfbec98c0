/*
 * Turns the builders' centre-offset tables into scene points and sprites, and gives objects their
 * hidden and shown states. The lists in PlayField are tied together by index alone, so the order
 * of appending decides which home and slot an object gets.
 */
#include "levels/level_builder_util.h"

#include "engine/actions.h"
#include "engine/sprite.h"

namespace levels {

engine::Vec2 at(const PlayField& scene, Offset offset) {
    // In a 2000 x 1200 window, {-400, 400} becomes (600, 1000).
    return {scene.winSize.width / 2 + offset.dx, scene.winSize.height / 2 + offset.dy};
}

void appendPoints(const PlayField& scene, std::vector<engine::Vec2>& list, std::span<const Offset> offsets) {
    for (Offset o : offsets) list.push_back(at(scene, o));
}

void appendObjectRows(PlayField& scene, std::span<const ObjectRow> rows) {
    for (const ObjectRow& r : rows) {
        scene.startPositions.push_back(at(scene, r.start));
        // Sets count from 1, the lists from 0; a set of 0 would index out of range.
        scene.slotPositions[r.set - 1].push_back(at(scene, r.restingPoint));
        scene.slotScales[r.set - 1].push_back(r.restingScale);
    }
}

engine::Sprite* addDragObject(PlayField& scene, const std::string& picture, int z, int tag, int n) {
    auto* object = scene.addChild(engine::Sprite::create(scene.assets(), picture), z);
    // Read before the push_back, so it is the new object's own index.
    const std::size_t index = scene.dragObjects.size();
    scene.dragObjects.push_back(object);
    // An object with no home listed yet is left unplaced.
    if (index < scene.startPositions.size()) object->setPosition(scene.startPositions[index]);
    object->setTag(tag);
    object->setName(std::to_string(n));
    return object;
}

engine::Sprite* addDecor(PlayField& scene, const std::string& picture, Offset offset, int z) {
    auto* decor = scene.addChild(engine::Sprite::create(scene.assets(), picture), z);
    decor->setPosition(at(scene, offset));
    return decor;
}

void markAllWaiting(PlayField& scene) {
    for (engine::Sprite* object : scene.dragObjects) {
        // 254 looks almost opaque; the zero scale does the hiding.
        object->setOpacity(kWaitingOpacity);
        object->setScale(0);
    }
}

void growIn(engine::Node* node, double delaySeconds, float scale) {
    node->runAction(engine::sequence(engine::delay(delaySeconds), engine::scaleTo(0.2, scale)));
}

void popIn(engine::Sprite* object, double delaySeconds, float scale) {
    // Takes effect at once, so the waiting mark is gone before the delay ends.
    object->setOpacity(255);
    growIn(object, delaySeconds, scale);
}

} // namespace levels
