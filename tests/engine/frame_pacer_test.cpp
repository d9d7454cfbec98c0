// Real-time pacing of a window's loop on a fake clock, beside the fixed steps of a headless run.
#include "engine/actions.h"
#include "engine/frame_pacer.h"
#include "engine/scene.h"

#include "headless_engine.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

TEST_F(HeadlessEngine, PacedDirectorTimeFollowsTheClockInStepsOfAtMostATenth) {
    double clock = 100.0;
    std::vector<double> sleeps;
    FramePacer pacer(1.0 / 60.0, false, [&clock] { return clock; }, [&](double s) { sleeps.push_back(s); });
    auto* mover = scene->addChild(Node::create());
    mover->runAction(moveTo(0.5, {100, 0}));

    std::vector<double> steps;
    auto frame = [&] {
        pacer.advance([&](double dt) {
            steps.push_back(dt);
            director().stepFrame(dt);
        });
        pacer.waitForNextFrame();
    };
    frame();  // the first frame counts one interval
    const double start = director().time();
    const double startClock = clock;
    for (double ms : {5.0, 16.7, 40.0, 250.0, 16.7, 5.0, 250.0, 40.0}) {
        clock += ms / 1000.0;
        steps.clear();
        frame();
        EXPECT_NEAR(director().time() - start, clock - startClock, 1e-9) << "after a frame of " << ms << " ms";
        for (double dt : steps) EXPECT_LE(dt, Director::kMaxStepSeconds + 1e-12);
        EXPECT_EQ(steps.size(), ms > 100 ? 3u : 1u);
    }
    // The tween ran on real time: it has ended, exactly at its end point.
    EXPECT_EQ(mover->position().x, 100);

    // A frame that took 5 ms of a 16.7 ms interval sleeps the rest; a late one does not sleep.
    sleeps.clear();
    clock += 0.005;
    pacer.advance([&](double dt) { director().stepFrame(dt); });
    pacer.waitForNextFrame();
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_NEAR(sleeps[0], 1.0 / 60.0, 1e-9);
    clock += 0.030;
    pacer.advance([&](double dt) { director().stepFrame(dt); });
    clock += 0.020;
    sleeps.clear();
    pacer.waitForNextFrame();
    EXPECT_TRUE(sleeps.empty());

    // A gap of minutes (a debugger) is not caught up: one interval instead.
    const double before = director().time();
    clock += 300;
    pacer.advance([&](double dt) { director().stepFrame(dt); });
    EXPECT_NEAR(director().time() - before, 1.0 / 60.0, 1e-9);
}

TEST_F(HeadlessEngine, FixedStepsEndAHalfSecondTweenOnFrameThirty) {
    auto* mover = scene->addChild(Node::create());
    mover->runAction(moveTo(0.5, {60, 0}));
    int frame = 0;
    while (mover->position().x < 60 && frame < 100) {
        director().stepFrame();
        ++frame;
    }
    EXPECT_EQ(frame, 30);
    EXPECT_EQ(director().time(), 0.5);
}

TEST(FramePacer, PresentsThatDoNotWaitForVsyncAreNotCountedOn) {
    double clock = 0;
    std::vector<double> sleeps;
    FramePacer pacer(1.0 / 60.0, true, [&clock] { return clock; }, [&](double s) {
        sleeps.push_back(s);
        clock += s;
    });
    // Each frame works 5 ms; present returns at once. At first the pacer leaves the vsync margin unslept.
    for (int i = 0; i < 60; ++i) {
        pacer.advance([](double) {});
        clock += 0.005;
        pacer.waitForNextFrame();
    }
    EXPECT_NEAR(sleeps.front(), 1.0 / 60.0 - 0.005 - FramePacer::kVsyncMarginSeconds, 1e-9);
    EXPECT_NEAR(sleeps.back(), 1.0 / 60.0 - 0.005, 1e-9);
}
