// Drag and drop: picking a picture up under the finger, carrying it 120 units above the finger, and deciding on
// release whether it landed on its target: the finger or the held picture's centre in its target's zone (the
// outline the child sees), or the picture in the drop area of the target point, and neither the finger nor the
// centre in another target's zone. A wrong drop goes home with a soft "try again" and a pulse of the right
// target's marker; a touch that is lost (cancelled, the quit confirmation pushed, the app sent to the
// background) puts the object home quietly. The per-level differences are the row's (levels/sub_levels.h),
// run by drop_variants.
#include "play/game_play.h"

#include "engine/actions.h"
#include "engine/input.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "play/drag_and_drop_rules.h"
#include "play/drop_variants.h"
#include "play/target_zones.h"

namespace drag {

engine::Rect dropArea(engine::Vec2 target) {
    return {{target.x - kDropAreaLeft, target.y - kDropAreaBelow}, {kDropAreaWidth, kDropAreaHeight}};
}

bool dropCounts(int fingerZone, int centreZone, int tag, bool inDropArea) {
    const auto another = [tag](int zone) { return zone != 0 && zone != tag; };
    if (another(fingerZone) || another(centreZone)) return false;
    return fingerZone == tag || centreZone == tag || inDropArea;
}

} // namespace drag

bool GamePlay::onTouchBegan(const engine::Touch& touch) {
    if (pickedIndex != -1) return true;

    int found = -1;
    for (int i = static_cast<int>(dragObjects.size()) - 1; i >= 0; --i) {
        const engine::Sprite* object = dragObjects[i];
        if (object->worldBoundingBox().containsPoint(touch.location) && object->numberOfRunningActions() == 0 &&
            object->scale() != 0 && object->tag() != -1) {
            found = i;
            break;
        }
    }
    if (found < 0) return true;

    if (handSprite) handSprite->setVisible(false);
    showIndication();
    playSFX("ObjectPick.mp3");
    pickedIndex = found;
    engine::Sprite* object = dragObjects[found];
    object->setScale(spec->heldScale);
    object->setLocalZOrder(drag::kHeldZOrder);
    return true;
}

void GamePlay::onTouchMoved(const engine::Touch& touch) {
    if (pickedIndex == -1) return;
    dragObjects[pickedIndex]->setPosition({touch.location.x, touch.location.y + drag::kHeldAboveFinger});
}

void GamePlay::onTouchEnded(const engine::Touch& touch) {
    if (pickedIndex == -1) return;
    hideIndication();

    const int p = pickedIndex;
    engine::Sprite* object = dragObjects[p];
    const int t = object->tag();
    const engine::Vec2 target = targetPositions[t - 1];
    const engine::Rect area = drag::dropArea(target);
    const engine::Rect box = object->worldBoundingBox();
    const bool idle = object->numberOfRunningActions() == 0;

    const bool shadow = isShadowSubLevel();
    const engine::Vec2 heldCentre{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    const zones::SubLevelZones& subLevelZones = zones::forSubLevel(mainLevel, subLevel);
    const int centreZone = subLevelZones.targetAt(heldCentre - centre());
    const int fingerZone = subLevelZones.targetAt(touch.location - centre());
    const bool correct = shadow ? idle && box.containsPoint(shadowSprites[p]->position())
                                : idle && drag::dropCounts(fingerZone, centreZone, t, box.intersectsRect(area));

    if (correct) {
        ++correctDrops;
        const engine::Vec2 landing = shadow ? shadowSprites[p]->position() : target;
        object->setPosition(landing);
        auto* sparkle = addChild(engine::ParticleSystem::create(assets(), "eventComplete.plist"), drag::kSparkleZOrder);
        sparkle->setPosition(landing);
        playVocal(t);

        const drop::SnapAnimation& snap = spec->snap;
        if (snap.zAtOnce != drop::kKeepZ) object->setLocalZOrder(snap.zAtOnce);
        object->runAction(drop::buildSnap(*this, p, snap));
        drop::runAfterEffect(*this, p, spec->after);
    } else {
        sendHome(p);
        playSFX(drag::kTryAgainSound);
        pulseIndication(t);
    }
    pickedIndex = -1;
}

void GamePlay::onTouchCancelled(const engine::Touch&) { releaseHeldObject(); }

void GamePlay::releaseHeldObject() {
    if (pickedIndex == -1) return;
    hideIndication();
    sendHome(pickedIndex);
    pickedIndex = -1;
}

void GamePlay::sendHome(int p) {
    engine::Sprite* object = dragObjects[p];
    object->runAction(engine::sequence(engine::moveTo(drag::kReturnSeconds, startPositions[p]),
                                       engine::callFunc([this, object] {
                                           changeZOrder(object, drag::kZOrderAfterWrongDrop);
                                       })));
    drop::restoreScaleAfterWrongDrop(*this, p, spec->wrongDropScale);
}

void GamePlay::changeZOrder(engine::Node* sprite, int z) { sprite->setLocalZOrder(z); }
