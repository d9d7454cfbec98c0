// The tutorial hand, the pulsing target markers and the once-per-second play timer, all started by handAction
// at the end of the intro.
#include "play/game_play.h"

#include "engine/actions.h"
#include "engine/sprite.h"
#include "play/play_timer.h"

namespace {

constexpr float kHandBelowPoint = 80;
constexpr int kIndicationZOrder = 99;

// Markers pulse between these scales while they show; the try-again pulse grows a marker further.
constexpr float kMarkerSmall = 0.6f, kMarkerLarge = 0.8f, kMarkerTryAgain = 1.05f;
constexpr double kMarkerPulseSeconds = 0.2;
constexpr int kTryAgainPulses = 2;

void startMarkerPulse(engine::Sprite* marker) {
    using namespace engine;
    marker->runAction(repeatForever(
        sequence(scaleTo(kMarkerPulseSeconds, kMarkerSmall), scaleTo(kMarkerPulseSeconds, kMarkerLarge))));
}

} // namespace

void GamePlay::handAction() {
    using namespace engine;
    // The hand demonstrates the first object's move; a scene without objects or targets has nothing to show.
    if (!dragObjects.empty() && !targetPositions.empty()) {
        Vec2 d = targetPositions[0];
        if (spec->hand == levels::HandTarget::FirstSlot && !slotPositions[0].empty()) d = slotPositions[0][0];
        else if (spec->hand == levels::HandTarget::SecondTarget && targetPositions.size() > 1) d = targetPositions[1];

        const Vec2 s = dragObjects[0]->position();
        const Vec2 from{s.x, s.y - kHandBelowPoint};
        const Vec2 to{d.x, d.y - kHandBelowPoint};
        handSprite->setPosition(from);
        handSprite->runAction(repeatForever(sequence(fadeTo(0.2, 255), delay(0.2), moveTo(1.0, to), delay(0.3),
                                                     fadeTo(0.2, 0), moveTo(0.7, from))));
    }

    for (const Vec2& target : targetPositions) {
        auto* marker = addChild(Sprite::create(assets(), "indicater.png"), kIndicationZOrder);
        marker->setPosition(target);
        indications.push_back(marker);
        marker->setVisible(false);
        startMarkerPulse(marker);
    }

    schedule([this] { updateTime(); }, kPlayTimerSeconds, kPlayTimerKey);
}

void GamePlay::showIndication() {
    if (isShadowSubLevel()) return;
    for (engine::Sprite* marker : indications) {
        // A marker that still shows is in its try-again pulse: back to the ordinary pulse.
        if (marker->isVisible()) {
            marker->stopAllActions();
            startMarkerPulse(marker);
        }
        marker->setVisible(true);
    }
}

void GamePlay::pulseIndication(int t) {
    using namespace engine;
    if (isShadowSubLevel() || t < 1 || t > static_cast<int>(indications.size())) return;
    Sprite* marker = indications[t - 1];
    marker->stopAllActions();
    marker->setScale(kMarkerSmall);
    marker->setVisible(true);
    marker->runAction(sequence(
        repeat(sequence(scaleTo(kMarkerPulseSeconds, kMarkerTryAgain), scaleTo(kMarkerPulseSeconds, kMarkerSmall)),
               kTryAgainPulses),
        hide(), callFunc([marker] { startMarkerPulse(marker); })));
}

void GamePlay::hideIndication() {
    for (engine::Sprite* marker : indications) marker->setVisible(false);
}

void GamePlay::updateTime() {
    elapsedSeconds += 1;
    if (elapsedSeconds == 60) {
        elapsedSeconds = 0;
        elapsedMinutes += 1;
    }
}
