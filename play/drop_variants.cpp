/*
 * Turns a row's snap and after-effect data into engine actions on the objects in dragObjects, and
 * picks which hidden object is shown next. buildSnap reads the object's tag and name number at
 * once, and runAfterEffect may then overwrite that tag with -1, so the snap has to be built first.
 * Single slot entries are looked up through slotEntry, whose null for a missing entry makes the
 * callers fall back to a default. A placement is counted by the snap's last step, so placedCount
 * still lacks the current drop when the after-effect runs.
 */
#include "play/drop_variants.h"

#include "engine/sprite.h"
#include "play/game_play.h"

#include <algorithm>
#include <charconv>

namespace drop {

namespace {

bool validIndex(const GamePlay& scene, int i) { return i >= 0 && i < static_cast<int>(scene.dragObjects.size()); }

// slot list [t-1][n] when it exists.
template <class T>
const T* slotEntry(const std::array<std::vector<T>, 5>& lists, int t, int n) {
    // Tags count from 1 and the lists from 0: t = 2, n = 0 reads lists[1][0]. The tag -1 of a
    // placed object fails the first test and gives null.
    if (t < 1 || t > 5 || n < 0 || n >= static_cast<int>(lists[t - 1].size())) return nullptr;
    return &lists[t - 1][n];
}

// What a snap of one object needs to know, gathered when the drop happens.
struct SnapTarget {
    GamePlay* scene;
    engine::Sprite* object;
    int t, n;
};

// What value means depends on the motion: a scale, degrees, a jump height, seconds or a z-order.
// Slot points and z-orders are looked up here, while the snap is being built, so changes made to
// the lists while it runs do not affect it.
engine::ActionPtr actionFor(Motion m, float value, const SnapTarget& s) {
    using namespace engine;
    auto slotPoint = [&] {
        const Vec2* p = slotEntry(s.scene->slotPositions, s.t, s.n);
        return p ? *p : s.object->position();
    };
    switch (m) {
    case Motion::None: return nullptr;
    case Motion::PopTo: return scaleTo(kSnapStepSeconds, value);
    case Motion::SettleTo: return easeBackIn(scaleTo(kSnapStepSeconds, value));
    case Motion::SpinBy: return rotateBy(kSnapStepSeconds, value);
    case Motion::MoveToSlot: return moveTo(kSnapStepSeconds, slotPoint());
    case Motion::JumpToSlot: return jumpTo(kSnapStepSeconds, slotPoint(), value, 1);
    case Motion::JumpToFreeSlot: return jumpTo(kSnapStepSeconds, firstFreeSlot(*s.scene, s.t, s.n), value, 1);
    case Motion::Wait: return delay(value);
    case Motion::ToFarAway: return moveTo(0, kFarAway);
    case Motion::ZToSlot: {
        const int* z = slotEntry(s.scene->slotZOrders, s.t, s.n);
        const int slotZ = z ? *z : s.object->localZOrder();
        return callFunc([scene = s.scene, object = s.object, slotZ] { scene->changeZOrder(object, slotZ); });
    }
    case Motion::ZTo: {
        const int z = static_cast<int>(value);
        return callFunc([scene = s.scene, object = s.object, z] { scene->changeZOrder(object, z); });
    }
    }
    return nullptr;
}

} // namespace

// --- Snap animations ----------------------------------------------------------------------------------------

engine::ActionPtr buildSnap(GamePlay& scene, int p, const SnapAnimation& snap) {
    engine::Sprite* object = scene.dragObjects[p];
    const SnapTarget target{&scene, object, object->tag(), nameNumber(scene, p)};
    std::vector<engine::ActionPtr> steps;
    // Beats run one after another, the two motions of one beat together: PopTo with MoveToSlot,
    // then SettleTo, takes 0.3 + 0.3 s before addScore is called. A beat whose own motion is None
    // is dropped along with its partner motion.
    for (const Beat& beat : snap.beats) {
        if (beat.motion == Motion::None) continue;
        engine::ActionPtr first = actionFor(beat.motion, beat.value, target);
        if (beat.with == Motion::None) {
            steps.push_back(std::move(first));
        } else {
            steps.push_back(engine::spawn(std::move(first), actionFor(beat.with, beat.withValue, target)));
        }
    }
    steps.push_back(engine::callFunc([s = &scene] { s->addScore(); }));
    return engine::sequence(std::move(steps));
}

engine::Vec2 firstFreeSlot(const GamePlay& scene, int t, int n) {
    if (t >= 1 && t <= 5) {
        const auto& slots = scene.slotPositions[t - 1];
        // At most five slots are tried, fewer when the list is shorter: with 3 entries k runs from
        // 0 to 2.
        const std::size_t count = std::min<std::size_t>(5, slots.size());
        for (std::size_t k = 0; k < count; ++k) {
            // The comparison is exact: a slot is taken only while some object has precisely its
            // coordinates.
            const bool taken = std::any_of(scene.dragObjects.begin(), scene.dragObjects.end(),
                                           [&](const engine::Sprite* o) { return o->position() == slots[k]; });
            if (!taken) return slots[k];
        }
    }
    const engine::Vec2* own = slotEntry(scene.slotPositions, t, n);
    return own ? *own : engine::Vec2{};
}

// --- After-effects ------------------------------------------------------------------------------------------

void runAfterEffect(GamePlay& scene, int p, const AfterEffect& effect) {
    engine::Sprite* object = scene.dragObjects[p];
    // Kept before markPlaced overwrites it, because the Partner case compares against the original
    // tag.
    const int tag = object->tag();
    if (effect.markPlaced) object->setTag(-1);
    if (effect.fadeShadowFirst && p < static_cast<int>(scene.shadowSprites.size()))
        scene.shadowSprites[p]->runAction(engine::sequence(engine::delay(0.5), engine::fadeTo(0.1, 0)));

    const RevealRule& rule = effect.reveal;
    // kRestingScale is a marker that asks for a lookup by the shown object's own tag and name, so
    // it is not applied as a scale itself.
    auto scaleOf = [&](int i) { return rule.scale == kRestingScale ? restingScaleOf(scene, i) : rule.scale; };
    switch (rule.kind) {
    case Reveal::None: break;
    case Reveal::Partner: {
        const int i = p + rule.partnerOffset;
        // The tags must match, so an offset that lands on an object of another tag, or on one
        // already marked -1, shows nothing.
        if (validIndex(scene, i) && scene.dragObjects[i]->tag() == tag)
            scene.dragObjects[i]->runAction(engine::scaleTo(0.2, scaleOf(i)));
        break;
    }
    case Reveal::Fixed:
        for (const ShownAfter& s : rule.shown) {
            if (s.placed != p) continue;
            if (validIndex(scene, s.shown))
                scene.dragObjects[s.shown]->runAction(engine::scaleTo(0.2, scaleOf(s.shown)));
            // The first row for p decides, even when its shown index is out of range and nothing
            // appears.
            break;
        }
        break;
    case Reveal::Random: {
        const int i = chooseRandomReveal(scene, rule.upper, rule.stop);
        if (i >= 0) revealInto(scene, i, p, rule.scale);
        break;
    }
    }
}

int chooseRandomReveal(GamePlay& scene, int upper, int stop, const Draw& draw) {
    auto isCandidate = [&](int i) {
        return validIndex(scene, i) && scene.dragObjects[i]->tag() != -1 && scene.dragObjects[i]->opacity() != 255;
    };
    auto anyCandidateLeft = [&] {
        for (int i = 1; i <= upper; ++i)
            if (isCandidate(i)) return true;
        return false;
    };
    // The stop limit is tested only after a miss, so a hit is returned even when placedCount has
    // reached it. With upper = 5 and object 3 the sole candidate, draws of 1 and 4 miss and the
    // loop goes on until 3 comes up. Without the anyCandidateLeft test it would spin forever once
    // no candidate remained and placedCount was below stop.
    for (;;) {
        const int i = draw ? draw(1, upper) : scene.getRandom(1, upper);
        if (isCandidate(i)) return i;
        if (scene.placedCount >= stop || !anyCandidateLeft()) return -1;
    }
}

void revealInto(GamePlay& scene, int i, int p, float scale) {
    engine::Sprite* object = scene.dragObjects[i];
    const engine::Vec2 home = scene.startPositions[p];
    // Full opacity also takes the object out of the candidates, so a later random reveal cannot
    // choose it again.
    object->setOpacity(255);
    object->setPosition(home);
    scene.startPositions[i] = home;
    const float to = scale == kRestingScale ? restingScaleOf(scene, i) : scale;
    object->runAction(engine::easeBackOut(engine::scaleTo(0.2, to)));
}

int nameNumber(const GamePlay& scene, int index) {
    const std::string& name = scene.dragObjects[index]->name();
    int n = 0;
    // Reading stops at the first character that does not fit: "3b" gives 3, while "b3" and a
    // number too large for int give 0.
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    (void)end;
    return ec == std::errc{} ? n : 0;
}

float restingScaleOf(const GamePlay& scene, int index) {
    // An object already marked -1 finds no entry here and gets 1.0.
    const float* s = slotEntry(scene.slotScales, scene.dragObjects[index]->tag(), nameNumber(scene, index));
    return s ? *s : 1.0f;
}

// --- Wrong drops --------------------------------------------------------------------------------------------

void restoreScaleAfterWrongDrop(GamePlay& scene, int p, float scale) {
    engine::Sprite* object = scene.dragObjects[p];
    if (scale == kRestingScale) {
        object->runAction(engine::scaleTo(0, restingScaleOf(scene, p)));
    } else {
        object->setScale(scale);
    }
}

} // namespace drop
