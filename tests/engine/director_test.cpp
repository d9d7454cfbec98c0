// Scene changes from call-backs, the paused scene under a push, the fade, and touch and key dispatch.
#include "engine/actions.h"
#include "engine/menu.h"
#include "engine/scene.h"

#include "headless_engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A scene that counts what reaches it: timer ticks, touch phases and keys.
class CountingScene : public Scene {
public:
    // The timer fires once per running second and the mover covers 120 units in 2 s, one unit per
    // 1/60 s frame, so ticks and the mover's x tell how long the scene has been running. Returning
    // true from onBegan claims the touch, so that the scene gets its later phases too.
    explicit CountingScene(Engine& engine) : Scene(engine) {
        schedule([this] { ++ticks; }, 1.0, "tick");
        addTouchListener({.onBegan = [this](const Touch&) { return ++began, true; },
                          .onMoved = [this](const Touch&) { ++moved; },
                          .onEnded = [this](const Touch&) { ++ended; }});
        addKeyListener({.onReleased = [this](const KeyEvent& k) { keys.push_back(k.name); }});
        mover = addChild(Node::create());
        mover->runAction(moveTo(2.0, {120, 0}));
    }
    int ticks = 0, began = 0, moved = 0, ended = 0;
    std::vector<std::string> keys;
    Node* mover = nullptr;
};

template <class T = CountingScene>
std::unique_ptr<T> make(Engine& engine) {
    return std::make_unique<T>(engine);
}

} // namespace

TEST_F(HeadlessEngine, CallBackReplacingTheSceneTakesEffectBetweenFrames) {
    auto next = make(*eng);
    CountingScene* nextRaw = next.get();
    NodeRef oldScene = scene->ref();
    auto* victim = scene->addChild(Node::create());
    NodeRef victimRef = victim->ref();
    int victimSteps = 0;
    bool sawOldSceneRunning = false;
    auto* trigger = scene->addChild(Node::create(), -1);   // walked before the victim
    // A lambda that holds a unique_ptr can't be copied. Wrapping it in a shared_ptr keeps the
    // call-back copyable while still letting it move the scene out when it runs.
    auto held = std::make_shared<std::unique_ptr<CountingScene>>(std::move(next));
    // Runs in frame 30. The replacement is only noted here, so the old scene is still the running
    // one two lines later; the swap and the freeing of the old nodes come once the frame's walk is
    // over. The victim's removal, in contrast, already keeps it from being stepped in this frame.
    trigger->runAction(sequence(delay(0.5), callFunc([&, held] {
                                    director().replaceScene(std::move(*held));
                                    victim->removeFromParent();
                                    sawOldSceneRunning = director().runningScene() == scene;
                                })));
    victim->runAction(repeatForever(sequence(delay(1.0 / 60), callFunc([&] { ++victimSteps; }))));
    frames(29);
    const int stepsBefore = victimSteps;
    frames(1);
    EXPECT_TRUE(sawOldSceneRunning);
    EXPECT_EQ(victimSteps, stepsBefore);   // removed earlier in the same frame: not stepped
    EXPECT_EQ(director().runningScene(), nextRaw);
    EXPECT_FALSE(oldScene);
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(director().sceneStack().size(), 1u);
    frames(60);
    EXPECT_EQ(nextRaw->ticks, 1);
}

TEST_F(HeadlessEngine, PushedOverSceneStandsStillUntilPopped) {
    director().replaceScene(make(*eng));
    auto* below = static_cast<CountingScene*>(director().runningScene());
    frames(30);
    const float x = below->mover->position().x;
    director().pushScene(make(*eng));
    auto* top = static_cast<CountingScene*>(director().runningScene());
    ASSERT_NE(top, below);
    frames(120);
    // Input is queued and delivered by the next frame, which is why one more frame follows before
    // the counts are read. The top scene has then run 121 frames, enough for two ticks.
    director().touchBegan({5, 5});
    director().touchEnded({5, 5});
    director().keyReleased({Key::Back, "back"});
    frames(1);
    EXPECT_EQ(below->ticks, 0);
    EXPECT_EQ(below->mover->position().x, x);
    EXPECT_EQ(below->began + below->ended, 0);
    EXPECT_TRUE(below->keys.empty());
    EXPECT_EQ(top->ticks, 2);
    EXPECT_EQ(top->began, 1);
    EXPECT_EQ(top->ended, 1);
    EXPECT_EQ(top->keys, std::vector<std::string>{"back"});

    director().popScene();
    EXPECT_EQ(director().runningScene(), below);
    // 30 frames before the push and 30 after the pop make up the 60 that the timer needs; the 29th
    // is one short.
    frames(29);
    EXPECT_EQ(below->ticks, 0);
    frames(1);
    EXPECT_EQ(below->ticks, 1);   // one second of running time, however long it was paused
    director().keyReleased({Key::Backspace, "backspace"});
    frames(1);
    EXPECT_EQ(below->keys, std::vector<std::string>{"backspace"});
}

TEST_F(HeadlessEngine, ReplaceSceneStackLeavesOneSceneAndPopOfTheLastEnds) {
    director().pushScene(make(*eng));
    director().pushScene(make(*eng));
    EXPECT_EQ(director().sceneStack().size(), 3u);
    auto fresh = make(*eng);
    Scene* freshRaw = fresh.get();
    director().replaceSceneStack(std::move(fresh));
    EXPECT_EQ(director().sceneStack(), std::vector<Scene*>{freshRaw});
    EXPECT_FALSE(director().isEnding());
    // With a single scene left there is nothing to go back to, so popping it ends the run.
    director().popScene();
    EXPECT_TRUE(director().isEnding());
}

TEST_F(HeadlessEngine, FadeTakesHalfASecondAndHoldsInputBack) {
    auto next = make(*eng);
    CountingScene* nextRaw = next.get();
    // The 30 frames split in halves: 15 darken the old scene, then comes the swap, and 15 bring in
    // the new one.
    director().replaceSceneWithFade(std::move(next), 0.5);
    EXPECT_TRUE(director().isInTransition());
    frames(14);
    EXPECT_EQ(director().runningScene(), scene);   // darkening over the old scene
    frames(1);
    EXPECT_EQ(director().runningScene(), nextRaw);
    EXPECT_EQ(director().sceneStack().size(), 1u);
    // Sent during the second half. The touch is dropped, not kept for later: began is still 0
    // after the fade has finished.
    director().touchBegan({5, 5});
    director().touchEnded({5, 5});
    frames(14);
    EXPECT_TRUE(director().isInTransition());
    frames(1);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(nextRaw->began, 0);
    // The incoming scene ran during the second half only: 15 of its 120 frames.
    EXPECT_NEAR(nextRaw->mover->position().x, 15, 1e-3f);

    director().replaceSceneStack(make(*eng), 0.5);
    frames(30);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(director().sceneStack().size(), 1u);
}

TEST_F(HeadlessEngine, StoppedLoopKeepsTimeButUpdatesNothing) {
    auto* n = scene->addChild(Node::create());
    // One unit a frame. The 60 stopped frames add a second to the director's clock but nothing to
    // the move, which then starts from 0 and reaches 30 in 30 frames instead of jumping ahead.
    n->runAction(moveTo(1.0, {60, 0}));
    director().stopAnimation();
    const double t0 = director().time();
    frames(60);
    EXPECT_NEAR(director().time() - t0, 1.0, 1e-9);
    EXPECT_EQ(n->position().x, 0);
    director().startAnimation();
    frames(30);
    EXPECT_NEAR(n->position().x, 30, 1e-3f);
}

TEST_F(HeadlessEngine, MenuSwallowsTouchesOnItsButtonsOnly) {
    director().replaceScene(make(*eng));
    auto* s = static_cast<CountingScene*>(director().runningScene());
    int fired = 0;
    auto menu = Menu::create(*s);
    auto* button = menu->addChild(MenuItemImage::create(eng->assets(), "next.png", "next.png", [&](Node*) { ++fired; }));
    button->setPosition({500, 500});   // a 100 x 100 placeholder: 450..550
    s->addChild(std::move(menu), 101);

    director().touchBegan({520, 540});
    director().touchEnded({520, 540});
    frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(s->began, 0);   // swallowed

    // The touch begins beside the button, so the scene keeps it to the end, even though it is
    // lifted on the button; the menu doesn't take over halfway.
    director().touchBegan({700, 540});
    director().touchEnded({520, 540});
    frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(s->began, 1);
    EXPECT_EQ(s->ended, 1);

    // Non-swallowing listeners above let the touch through, and both keep it.
    int upperEnded = 0;
    // Sits above the menu's 101 and claims the touch without swallowing it. (10, 10) misses the
    // button, so the scene's listener gets it as well and its ended goes from 1 to 2.
    s->addChild(Node::create(), 200)->addTouchListener(
        {.onBegan = [](const Touch&) { return true; }, .onEnded = [&](const Touch&) { ++upperEnded; }});
    director().touchBegan({10, 10});
    director().touchEnded({10, 10});
    frames(1);
    EXPECT_EQ(upperEnded, 1);
    EXPECT_EQ(s->ended, 2);
}

TEST_F(HeadlessEngine, ButtonFiresOnlyWhenTheTouchBeginsAndEndsOnIt) {
    struct Case {
        const char* name;
        std::vector<std::pair<char, Vec2>> touch;   // 'b'egin, 'm'ove, 'e'nd, 'c'ancel
        bool fires;
    };
    // The button is 100 x 100 around (500, 500), so edge is its corner at (550, 450), which counts
    // as on it.
    const Vec2 on{500, 500}, edge{550, 450}, off{700, 500};
    const Case cases[] = {
        {"on and on", {{'b', on}, {'e', on}}, true},
        {"on the edge", {{'b', edge}, {'e', edge}}, true},
        {"on then off", {{'b', on}, {'e', off}}, false},
        {"off then on", {{'b', off}, {'m', on}, {'e', on}}, false},
        {"away and back", {{'b', on}, {'m', off}, {'m', on}, {'e', on}}, true},
        {"cancelled", {{'b', on}, {'c', on}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        auto menu = Menu::create(*scene);
        auto* button = menu->addChild(MenuItemImage::create(eng->assets(), "next.png", "", [&](Node*) { ++fired; }));
        button->setPosition(on);
        Menu* m = scene->addChild(std::move(menu));
        bool beganOn = false;
        for (auto [phase, p] : c.touch) {
            // Set only when a touch begins and kept through its moves. "Away and back" is
            // therefore expected to be selected again on the way back, while "off then on" is
            // expected to stay unselected.
            if (phase == 'b') beganOn = p == on || p == edge;
            if (phase == 'b') director().touchBegan(p);
            if (phase == 'm') director().touchMoved(p);
            if (phase == 'e') director().touchEnded(p);
            if (phase == 'c') director().touchCancelled(p);
            frames(1);
            if (phase == 'b' || phase == 'm') {
                EXPECT_EQ(button->isSelected(), beganOn && (p == on || p == edge));
            }
        }
        EXPECT_EQ(fired, c.fires ? 1 : 0);
        EXPECT_FALSE(button->isSelected());
        // Otherwise this case's button would still lie under the next one's touches, with a
        // handler that refers to a fired that no longer exists.
        m->removeFromParent();
    }
}

TEST_F(HeadlessEngine, DisabledButtonsAndHiddenMenusIgnoreTouches) {
    int fired = 0;
    auto menu = Menu::create(*scene);
    auto* button = menu->addChild(MenuItemImage::create(eng->assets(), "next.png", "next.png", [&](Node*) { ++fired; }));
    button->setPosition({500, 500});
    Menu* m = scene->addChild(std::move(menu));
    auto tap = [&] {
        director().touchBegan({500, 500});
        director().touchEnded({500, 500});
        frames(1);
    };
    // The taps meet one obstacle at a time: first a disabled button in a visible menu, then an
    // enabled button in a hidden one. The last tap meets neither and fires, which proves that the
    // position was right.
    button->setEnabled(false);
    tap();
    button->setEnabled(true);
    m->setVisible(false);
    tap();
    EXPECT_EQ(fired, 0);
    m->setVisible(true);
    tap();
    EXPECT_EQ(fired, 1);
}

TEST_F(HeadlessEngine, ButtonHandlerMayReplaceTheSceneAndRemoveItsMenu) {
    Menu* menu = scene->addChild(Menu::create(*scene));
    NodeRef menuRef = menu->ref();
    // The handler takes its own menu, and with it the button being called, out of the tree. Both
    // must stay alive until the handler returns; menuRef is expected to read false once the frame
    // is over.
    auto* button = menu->addChild(MenuItemImage::create(eng->assets(), "next.png", "next.png", [&](Node* sender) {
        sender->parent()->removeFromParent();
        director().replaceScene(make(*eng));
    }));
    button->setPosition({500, 500});
    director().touchBegan({500, 500});
    director().touchEnded({500, 500});
    director().touchBegan({500, 500});   // waits for the new scene
    frames(1);
    EXPECT_FALSE(menuRef);
    auto* s = static_cast<CountingScene*>(director().runningScene());
    // The frame that swaps the scenes doesn't give the waiting touch to the new one; the next
    // frame does.
    EXPECT_EQ(s->began, 0);
    frames(1);
    EXPECT_EQ(s->began, 1);
}

TEST_F(HeadlessEngine, ChangesRequestedOutsideFramesApplyOnceTheCallBackReturns) {
    Menu* menu = scene->addChild(Menu::create(*scene));
    auto* button = menu->addChild(MenuItemImage::create(eng->assets(), "next.png", "next.png", [&](Node* sender) {
        director().replaceScene(make(*eng));
        EXPECT_EQ(sender->scene(), scene);   // still whole inside the handler
    }));
    NodeRef buttonRef = button->ref();
    // No frame is running, so the replacement is applied by the time activate returns, and the old
    // scene is gone together with this button. That is why the next line asks the ref and not the
    // pointer.
    button->activate();
    EXPECT_FALSE(buttonRef);
    EXPECT_NE(dynamic_cast<CountingScene*>(director().runningScene()), nullptr);

    // The same from a leading call-back of runAction.
    Scene* current = director().runningScene();
    current->runAction(callFunc([&] { director().pushScene(make(*eng)); }));
    EXPECT_EQ(director().sceneStack().size(), 2u);

    // And in the next engine: the changes are its own director's.
    start();
    // director() now means the new engine's own director, which needs a first scene before
    // anything can be pushed. A count of 2 shows that the push reached this director.
    director().runWithScene(make(*eng));
    director().runningScene()->runAction(callFunc([&] { director().pushScene(make(*eng)); }));
    EXPECT_EQ(director().sceneStack().size(), 2u);
}
