// PlayField: what the level builders (levels/builders.h) lay out in a play scene, and the sub-level row it
// is laid out for. GamePlay (play/) is a PlayField with the play on it: drag and drop, scoring, the panel, the voice and the hand; the builders
// know nothing of those.
//
//   spec->build(*this);   // GamePlay's set-up: the row's builder (levels/builders.h) lays out the field
//
// Drag-object conventions shared by the play code and the level builders:
// - Object index: the position of a sprite in dragObjects; startPositions[i] is its home and, in the shadow
//   sub-levels (the rows with shadows), shadowSprites[i] is its shadow.
// - Tag t >= 1: the object's category and target, targetPositions[t-1] and the slot lists [t-1]. Tag -1 marks
//   a placed object (main levels 2 to 8); main level 1 hides placed objects instead.
// - Name: in main levels 2 to 8 the decimal text of n, the object's index within its category; read back as
//   an integer (text that is not a number reads as 0) to index the slot lists.
// - Hidden: scale 0. Waiting in the random-reveal sub-levels: opacity 254; shown: opacity 255.
//
// Members are public so that the level builders, the driver's state dump and the tests read them by the
// names the whole team uses; only the scene's own member functions write them during play.
#pragma once

#include "engine/geometry.h"
#include "engine/scene.h"
#include "levels/sub_levels.h"

#include <array>
#include <vector>

namespace engine {
class Sprite;
}

class PlayField : public engine::Scene {
public:
    using engine::Scene::Scene;

    // --- State (in declaration order; GamePlay's own follows) --------------------------------------------
    // The scene's own sub-level, as it was created for.
    int mainLevel = 0;
    int subLevel = 0;
    engine::Size winSize;
    std::vector<engine::Sprite*> indications;
    std::vector<engine::Sprite*> dragObjects;
    std::vector<engine::Sprite*> shadowSprites;
    std::vector<engine::Vec2> startPositions;
    std::vector<engine::Vec2> targetPositions;
    std::array<std::vector<engine::Vec2>, 5> slotPositions;
    std::array<std::vector<int>, 5> slotZOrders;
    std::array<std::vector<float>, 5> slotScales;
    std::array<std::vector<float>, 5> slotRotations;

    // The scene's sub-level row (levels/sub_levels.h); never null.
    const levels::SubLevelSpec* spec = nullptr;

    // Each object goes onto its own shadow; no markers are shown.
    bool isShadowSubLevel() const { return spec->shadows; }

protected:
    engine::Vec2 centre() const { return {winSize.width / 2, winSize.height / 2}; }
};
