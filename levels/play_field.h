// PlayField: what the level builders lay out in a play scene, and the builders themselves. GamePlay (play/)
// is a PlayField with the play on it: drag and drop, scoring, the panel, the voice and the hand; the builders
// know nothing of those.
//
//   void PlayField::createMainLevel6() { if (subLevel == 1) buildVehicles(*this); }   // levels/main_level_6.cpp
//   createLevel(mainLevel);                                                           // GamePlay's set-up
//
// Drag-object conventions shared by the play code and the level builders:
// - Object index: the position of a sprite in dragObjects; startPositions[i] is its home and, in the shadow
//   sub-levels (main levels 3 and 4, sub-level 2), shadowSprites[i] is its shadow.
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

#include <array>
#include <vector>

namespace engine {
class Sprite;
}

class PlayField : public engine::Scene {
public:
    // --- State (in declaration order; GamePlay's own follows) --------------------------------------------
    // The scene's own level: MainLevel and SubLevel as the set-up found them.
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

    // Main levels 3 and 4, sub-level 2: each object goes onto its own shadow; no markers are shown.
    bool isShadowSubLevel() const { return (mainLevel == 3 || mainLevel == 4) && subLevel == 2; }

    // --- Level builders (levels/main_level_N.cpp) --------------------------------------------------------
    // Builds main level `level`'s content for subLevel (nothing for a level or sub-level out of range).
    void createLevel(int level);
    void createMainLevel1();
    void createMainLevel2();
    void createMainLevel3();
    void createMainLevel4();
    void createMainLevel5();
    void createMainLevel6();
    void createMainLevel7();
    void createMainLevel8();

protected:
    engine::Vec2 centre() const { return {winSize.width / 2, winSize.height / 2}; }
};
