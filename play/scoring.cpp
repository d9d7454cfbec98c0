// Counting placements: addScore runs as the last step of every snap animation. It swaps the screens of the
// two-screen shadow sub-level, shows the next pair in the pair levels, and ends the sub-level once every
// object has been counted.
#include "play/game_play.h"

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "play/play_timer.h"

namespace {

// The second screen of main level 3, sub-level 2, after the ninth placement: each row's leaving object and
// its shadow shrink away, its arriving object and shadow grow in 0.3 s later. Rows run in this order.
struct ScreenSwapRow {
    int leaving;
    int arriving;
};
constexpr int kSwapMainLevel = 3, kSwapSubLevel = 2, kSwapAtCount = 9;
constexpr ScreenSwapRow kScreenSwap[] = {
    {0, 13}, {1, 14}, {2, 15}, {3, 16}, {4, 17},  // i = 0..4: i leaves, i + 13 arrives
    {9, 5},  {10, 6}, {11, 7}, {12, 8},           // j = 0..3: j + 9 leaves, j + 5 arrives
};

// The pair levels: at count c the two objects are shown, the left one first.
struct PairRevealRow {
    int ml;
    int count;
    int first;
    int second;
};
constexpr PairRevealRow kPairReveals[] = {
    // ML  c   objects shown
    {5, 2, 1, 9},   {5, 4, 2, 10},  {5, 6, 3, 11},  {5, 8, 4, 12},
    {5, 10, 5, 13}, {5, 12, 6, 14}, {5, 14, 7, 15},
    {8, 2, 1, 6},   {8, 4, 2, 7},   {8, 6, 3, 8},   {8, 8, 4, 9},
};

void leave(engine::Node* node) { node->runAction(engine::sequence(engine::delay(0.2), engine::scaleTo(0.2, 0.0f))); }
void arrive(engine::Node* node) { node->runAction(engine::sequence(engine::delay(0.5), engine::scaleTo(0.2, 1.0f))); }

void show(engine::Sprite* object) {
    object->setOpacity(255);
    object->runAction(engine::easeBackOut(engine::scaleTo(0.2, 1.0f)));
}

} // namespace

void GamePlay::addScore() {
    const int c = ++placedCount;

    if (c == kSwapAtCount && mainLevel == kSwapMainLevel && subLevel == kSwapSubLevel) {
        for (const ScreenSwapRow& row : kScreenSwap) {
            leave(dragObjects[row.leaving]);
            leave(shadowSprites[row.leaving]);
            arrive(dragObjects[row.arriving]);
            arrive(shadowSprites[row.arriving]);
        }
    }

    const int total = static_cast<int>(dragObjects.size());
    if (c == total) {
        unschedule(kPlayTimerKey);
        SubLevel = subLevel + 1;  // the next sub-level, for Next and the level select

        schedule(
            [this] {
                unschedule(kCompletionPanelKey);
                changeScene();
            },
            kCompletionPanelDelaySeconds, kCompletionPanelKey);

        playSFX("Level_Completed.mp3");

        auto* stars = addChild(engine::ParticleSystem::create("levelCompleteStar.plist"), 100);
        stars->setPosition({winSize.width / 2, winSize.height + 100});
        stars->keepToScreenEdges(engine::ScreenEdge::Top);   // falls from just above the screen
        return;
    }

    if (c < total) {
        for (const PairRevealRow& row : kPairReveals) {
            if (row.ml != mainLevel || row.count != c) continue;
            show(dragObjects[row.first]);
            show(dragObjects[row.second]);
        }
    }
}
