// Counting placements: addScore runs as the last step of every snap animation. It runs the row's screen swap
// and pair reveals at their counts, and ends the sub-level once every object has been counted.
#include "play/game_play.h"

#include "engine/actions.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "play/play_timer.h"

namespace {

void leave(engine::Node* node) { node->runAction(engine::sequence(engine::delay(0.2), engine::scaleTo(0.2, 0.0f))); }
void arrive(engine::Node* node) { node->runAction(engine::sequence(engine::delay(0.5), engine::scaleTo(0.2, 1.0f))); }

void show(engine::Sprite* object) {
    object->setOpacity(255);
    object->runAction(engine::easeBackOut(engine::scaleTo(0.2, 1.0f)));
}

} // namespace

void GamePlay::addScore() {
    const int c = ++placedCount;

    if (c == spec->screenSwap.atCount) {
        for (const drop::ScreenSwapRow& row : spec->screenSwap.rows) {
            leave(dragObjects[row.leaving]);
            leave(shadowSprites[row.leaving]);
            arrive(dragObjects[row.arriving]);
            arrive(shadowSprites[row.arriving]);
        }
    }

    const int total = static_cast<int>(dragObjects.size());
    if (c == total) {
        unschedule(kPlayTimerKey);
        reportProgress({mainLevel, subLevel + 1});  // the next sub-level, for Next and the level select

        schedule(
            [this] {
                unschedule(kCompletionPanelKey);
                changeScene();
            },
            kCompletionPanelDelaySeconds, kCompletionPanelKey);

        playSFX("Level_Completed.mp3");

        auto* stars = addChild(engine::ParticleSystem::create(assets(), "levelCompleteStar.plist"), 100);
        stars->setPosition({winSize.width / 2, winSize.height + 100});
        stars->keepToScreenEdges(engine::ScreenEdge::Top);   // falls from just above the screen
        return;
    }

    if (c < total) {
        for (const drop::PairReveal& row : spec->pairReveals) {
            if (row.count != c) continue;
            show(dragObjects[row.first]);
            show(dragObjects[row.second]);
        }
    }
}
