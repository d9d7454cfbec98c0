// Action timing and composition, stepped frame by frame at 1/60 s through the director.
#include "engine/actions.h"
#include "engine/sprite.h"

#include "headless_engine.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

struct Timing {
    const char* name;
    std::function<ActionPtr()> make;
};

} // namespace

// Half a second is 30 frames. The move has to be alive after 29 of them (29/60 is about 0.483 s)
// and gone after the 30th, with no extra frame lost to rounding in the summed steps.
TEST_F(HeadlessEngine, TweenFinishesExactlyOnItsLastFrame) {
    auto* n = scene->addChild(Node::create());
    n->runAction(moveTo(0.5, {100, 40}));
    frames(15);
    EXPECT_NEAR(n->position().x, 50, 1e-3f);
    frames(14);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    frames(1);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
    EXPECT_EQ(n->position(), (Vec2{100, 40}));   // exactly, not nearly
}

// Every chain below lasts 0.5 s and ends in a call-back, which must run on frame 30 whatever the split.
TEST_F(HeadlessEngine, CallBackAtTheEndRunsInTheFrameItsTimePasses) {
    // The parts of a sequence add up, while a spawn lasts as long as its longest part: 0.3 +
    // max(0.2, 0.1) is 0.5 s. The zero-length move and show add nothing to 0.2 + 0.3.
    const Timing cases[] = {
        {"1 x 0.5", [] { return delay(0.5); }},
        {"5 x 0.1", [] { return sequence(delay(0.1), delay(0.1), delay(0.1), delay(0.1), delay(0.1)); }},
        {"repeat 5 x 0.1", [] { return repeat(delay(0.1), 5); }},
        {"spawn of 0.2 and 0.5", [] { return spawn(delay(0.2), delay(0.5)); }},
        {"0.3 then spawn of 0.2", [] { return sequence(delay(0.3), spawn(delay(0.2), delay(0.1))); }},
        {"eased 0.25 + 0.25", [] { return sequence(easeBackIn(delay(0.25)), easeBackOut(moveTo(0.25, {1, 1}))); }},
        {"with zero-length steps", [] { return sequence(delay(0.2), moveTo(0, {5, 5}), delay(0.3), show()); }},
    };
    for (const Timing& c : cases) {
        SCOPED_TRACE(c.name);
        auto* n = scene->addChild(Node::create());
        // Stays 0 until the call-back stores the frame number counted from the start. For that
        // number to be 30, the director's counter must already include the frame in progress when
        // call-backs run.
        std::uint64_t firedAt = 0;
        const std::uint64_t start = director().frames();
        n->runAction(sequence(c.make(), callFunc([&] { firedAt = director().frames() - start; })));
        frames(29);
        EXPECT_EQ(firedAt, 0u);
        frames(1);
        EXPECT_EQ(firedAt, 30u);
        EXPECT_EQ(n->numberOfRunningActions(), 0);
        n->removeFromParent();
    }
}

TEST_F(HeadlessEngine, ZeroLengthStepsCompleteWhenStarted) {
    auto* n = scene->addChild(Node::create());
    n->setVisible(false);
    int calls = 0;
    // All four steps finish inside runAction, in order, so no running action is left to return and
    // the result is null. A caller that keeps the pointer has to expect this.
    Action* running = n->runAction(
        sequence(moveTo(0, {80, 1010}), scaleTo(0, 2.0f, 0.5f), show(), callFunc([&] { ++calls; })));
    EXPECT_EQ(running, nullptr);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
    EXPECT_EQ(n->position(), (Vec2{80, 1010}));
    EXPECT_EQ(n->scaleX(), 2.0f);
    EXPECT_EQ(n->scaleY(), 0.5f);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(calls, 1);

    // Leading zero-length steps run now; the rest waits for frames.
    n->runAction(sequence(hide(), delay(0.1), callFunc([&] { ++calls; })));
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    frames(6);
    EXPECT_EQ(calls, 2);
}

TEST_F(HeadlessEngine, SpawnRepeatAndForever) {
    auto* n = scene->addChild(Node::create());
    // The move ends after 18 frames and the scale after 30, so the spawn counts as one running
    // action until the longer part is done. At frame 18 the scale is about 1.6 on its way from 1
    // to 2.
    n->runAction(spawn(moveTo(0.3, {30, 0}), scaleTo(0.5, 2.0f)));
    frames(18);
    EXPECT_EQ(n->position(), (Vec2{30, 0}));
    EXPECT_LT(n->scale(), 2.0f);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    frames(12);
    EXPECT_EQ(n->scale(), 2.0f);
    EXPECT_EQ(n->numberOfRunningActions(), 0);

    int rounds = 0;
    // The first round's call-back runs inside runAction. Each later one runs in the frame that
    // ends the delay before it: round 2 at frame 6, round 3 at frame 12. Frame 18 ends the third
    // delay and the repeat, without a fourth call.
    n->runAction(repeat(sequence(callFunc([&] { ++rounds; }), delay(0.1)), 3));
    EXPECT_EQ(rounds, 1);
    frames(6);
    EXPECT_EQ(rounds, 2);
    frames(12);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(n->numberOfRunningActions(), 0);

    // The indication pulse: 0.6 and 0.8 on the dot, round after round.
    n->setScale(1);
    n->runAction(repeatForever(sequence(scaleTo(0.2, 0.6f), scaleTo(0.2, 0.8f))));
    frames(12);
    EXPECT_EQ(n->scale(), 0.6f);
    frames(12);
    EXPECT_EQ(n->scale(), 0.8f);
    // One round is 24 frames, so 612 frames are 25 full rounds plus the first half of another,
    // which ends on 0.6. Landing there exactly means that timing error does not build up over the
    // rounds.
    frames(600 + 12);
    EXPECT_EQ(n->scale(), 0.6f);
    EXPECT_EQ(n->numberOfRunningActions(), 1);

    // A forever of an instant runs once a frame instead of hanging.
    int ticks = 0;
    n->stopAllActions();
    n->runAction(repeatForever(callFunc([&] { ++ticks; })));
    frames(3);
    // One call when the action starts and one in each of the 3 frames.
    EXPECT_EQ(ticks, 4);
}

TEST(Easing, BackCurvesEndExactlyAndOvershoot) {
    EXPECT_EQ(easeBackInCurve(0), 0.0f);
    EXPECT_EQ(easeBackInCurve(1), 1.0f);
    EXPECT_EQ(easeBackOutCurve(0), 0.0f);
    EXPECT_EQ(easeBackOutCurve(1), 1.0f);
    float lowest = 1, highest = 0;
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        lowest = std::min(lowest, easeBackInCurve(t));
        highest = std::max(highest, easeBackOutCurve(t));
    }
    // The standard overshoot of 1.70158 dips about 10% below the start and rises 10% past the end.
    EXPECT_NEAR(lowest, -0.1002f, 1e-3f);
    EXPECT_NEAR(highest, 1.1002f, 1e-3f);
    // Worked out with the same overshoot: 1 + 2.70158 x (-0.5)^3 + 1.70158 x (-0.5)^2 = 1 - 0.3377
    // + 0.4254.
    EXPECT_NEAR(easeBackOutCurve(0.5f), 1.0877f, 1e-3f);
}

TEST_F(HeadlessEngine, EasedTweensOvershootAndLand) {
    auto* n = scene->addChild(Node::create());
    n->runAction(easeBackOut(moveTo(0.5, {100, 0})));
    float furthest = 0;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        furthest = std::max(furthest, n->position().x);
    }
    EXPECT_GT(furthest, 105);
    EXPECT_EQ(n->position().x, 100);

    n->runAction(easeBackIn(scaleTo(0.3, 0.3f)));
    // 5 of 18 frames put the eased progress at about -0.07, so a scale going from 1 to 0.3 first
    // rises to about 1.05.
    frames(5);
    EXPECT_GT(n->scale(), 1.0f);   // winds up before it shrinks
    frames(13);
    EXPECT_EQ(n->scale(), 0.3f);
}

TEST_F(HeadlessEngine, RotationJumpAndFade) {
    auto* n = scene->addChild(Node::create());
    n->setRotation(350);
    n->runAction(rotateTo(0.2, 10));   // the short way: through 360, not back through 180
    frames(6);
    EXPECT_NEAR(n->rotation(), 360, 1e-3f);
    frames(6);
    EXPECT_EQ(n->rotation(), 10);

    // A relative turn keeps its full turns: 10 + 720 gives 730, neither shortened nor wrapped.
    n->runAction(rotateBy(0.3, 720));
    frames(18);
    EXPECT_NEAR(n->rotation(), 730, 1e-3f);

    n->setPosition({0, 100});
    n->runAction(jumpTo(0.3, {300, 100}, 250, 1));
    frames(9);
    EXPECT_NEAR(n->position().x, 150, 1e-3f);
    EXPECT_NEAR(n->position().y, 350, 1e-3f);   // the top of the one jump
    frames(9);
    EXPECT_EQ(n->position(), (Vec2{300, 100}));

    n->setOpacity(0);
    n->runAction(sequence(fadeTo(0.2, 255), delay(0.2), fadeTo(0.2, 0)));
    frames(6);
    // Half of 255 is 127.5, so the tolerance of 1 accepts either rounding.
    EXPECT_NEAR(n->opacity(), 128, 1);
    frames(6);
    EXPECT_EQ(n->opacity(), 255);
    frames(24);
    EXPECT_EQ(n->opacity(), 0);
}

TEST_F(HeadlessEngine, FrameAnimationShowsEachPictureInTurn) {
    auto* s = scene->addChild(Sprite::create(eng->assets(), "walk_1.png"));
    // Three pictures of 6 frames each. The picture changes at frames 6 and 12; frame 18 ends the
    // action and leaves the last picture in place.
    s->runAction(animate(0.1, {"walk_1.png", "walk_2.png", "walk_3.png"}));
    EXPECT_EQ(s->picture(), "walk_1.png");
    frames(6);
    EXPECT_EQ(s->picture(), "walk_2.png");
    frames(6);
    EXPECT_EQ(s->picture(), "walk_3.png");
    frames(6);
    EXPECT_EQ(s->picture(), "walk_3.png");
    EXPECT_EQ(s->numberOfRunningActions(), 0);
}

TEST_F(HeadlessEngine, StoppingOrRemovingMidSequenceRunsNothingMore) {
    auto* a = scene->addChild(Node::create());
    bool after = false;
    // The middle step stops the very sequence that is running it. The sequence has to notice this
    // when the call-back returns, or it would go on to the third step in the same frame.
    a->runAction(sequence(delay(0.1), callFunc([&] { a->stopAllActions(); }), callFunc([&] { after = true; })));
    frames(6);
    EXPECT_FALSE(after);
    EXPECT_EQ(a->numberOfRunningActions(), 0);

    // A node that removes itself: the rest of its sequence and its other actions never run again.
    auto* b = scene->addChild(Node::create());
    auto* child = b->addChild(Node::create());
    int childSteps = 0;
    child->runAction(repeatForever(sequence(delay(1.0 / 60), callFunc([&] { ++childSteps; }))));
    // The plain pointer b can't be used once the node is freed; the ref can still be tested then
    // and reads false.
    NodeRef ref = b->ref();
    b->runAction(sequence(delay(0.1), callFunc([&] { b->removeFromParent(); }), callFunc([&] { after = true; })));
    frames(6);
    EXPECT_FALSE(after);
    EXPECT_FALSE(ref);   // freed once the frame ended
    const int stepsAtRemoval = childSteps;
    frames(10);
    EXPECT_EQ(childSteps, stepsAtRemoval);
}

TEST_F(HeadlessEngine, WorkStartedDuringAFrameWaitsForTheNext) {
    auto* a = scene->addChild(Node::create());
    Node* b = nullptr;
    Node* added = nullptr;
    // The call-back runs in frame 1 and starts three two-frame moves, one on the node being
    // stepped and two on nodes just added. None may move in this frame; the next takes them to 50
    // and the third to 100.
    a->runAction(sequence(delay(1.0 / 60), callFunc([&] {
                              b = scene->addChild(Node::create());
                              b->runAction(moveTo(2.0 / 60, {100, 0}));
                              a->runAction(moveTo(2.0 / 60, {100, 0}));
                              added = scene->addChild(Node::create());
                              added->runAction(moveTo(2.0 / 60, {100, 0}));
                          })));
    frames(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->position().x, 0);
    EXPECT_EQ(b->position().x, 0);
    frames(1);
    EXPECT_NEAR(a->position().x, 50, 1e-3f);
    EXPECT_NEAR(b->position().x, 50, 1e-3f);
    frames(1);
    EXPECT_EQ(added->position().x, 100);
}

TEST_F(HeadlessEngine, TimersFireOnTheirIntervalUntilUnscheduled) {
    auto* n = scene->addChild(Node::create());
    int seconds = 0, everyFrame = 0;
    n->schedule([&] { ++seconds; }, 1.0, "clock");
    n->schedule([&] { ++everyFrame; }, 0, "tick");
    EXPECT_TRUE(n->isScheduled("clock"));
    frames(59);
    EXPECT_EQ(seconds, 0);
    frames(1);
    EXPECT_EQ(seconds, 1);
    frames(600);
    EXPECT_EQ(seconds, 11);   // no drift from summing 1/60
    EXPECT_EQ(everyFrame, 660);
    n->unschedule("clock");
    EXPECT_FALSE(n->isScheduled("clock"));
    frames(120);
    EXPECT_EQ(seconds, 11);

    // A timer may cancel itself from its own call-back.
    int once = 0;
    // Without the cancel, 120 frames at 30 apiece would fire 4 times. The call-back removes its
    // own timer while it is being called, so the timer's function must outlive that call.
    n->schedule([&] { ++once; n->unschedule("once"); }, 0.5, "once");
    frames(120);
    EXPECT_EQ(once, 1);
}
