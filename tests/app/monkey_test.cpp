// A seeded monkey: random input through the real input path (touches weighted toward what is on screen, drags,
// Back, background and foreground, cancels, touches during transitions) across every scene of the game, with the
// game's invariants checked after every event and every burst: at most two scenes on the stack (three with the
// grown-up's gate on top), no object held
// once a finger has let go, never more placements than objects, the play timer still while paused, no asset
// missing. When Back on the title ends the app, it is
// launched again.
//
//   SORTMATCH_MONKEY_EVENTS=200000 SORTMATCH_MONKEY_SEED=7 app_tests --gtest_filter='Monkey.*'   # a longer run
#include "app_fixture.h"

#include "app/driver_input.h"
#include "engine/assets.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "play/game_play.h"

#include <cstdlib>
#include <map>
#include <random>
#include <set>

namespace {

constexpr int kDefaultEvents = 20000;
constexpr unsigned kDefaultSeed = 20261224;
constexpr int kBurst = 50;

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

class Monkey : public AppFixture {
protected:
    std::mt19937 rng;
    bool fingerDown = false;
    engine::Vec2 finger{};
    std::map<std::string, int> eventsIn;   // events sent while each scene class ran
    std::vector<std::string> recent;       // the last inputs, shown when an invariant fails
    void note(const std::string& what) {
        recent.push_back(what + (director().isAnimating() ? "" : " (away)"));
        if (recent.size() > 12) recent.erase(recent.begin());
    }
    std::string lastInputs() const {
        std::string text;
        for (const std::string& r : recent) text += "\n  " + r;
        return text;
    }
    int launches = 0;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    engine::Size win() { return director().winSize(); }
    engine::Vec2 anywhere() { return {uniform(0, win().width), uniform(0, win().height)}; }

    void relaunch() {
        stopEngine();
        resetGlobals();
        startEngine();
        launch();
        fingerDown = false;
        ++launches;
    }

    void frame() { director().stepFrame(); }

    // Visible nodes of the running scene with a box worth touching.
    void collect(engine::Node& node, std::vector<engine::Node*>& out) {
        if (!node.isVisible() || node.opacity() == 0) return;
        const engine::Rect box = node.worldBoundingBox();
        const engine::Rect screen{{0, 0}, win()};
        if (box.size.width > 4 && box.size.height > 4 && box.size.width < win().width && box.intersectsRect(screen))
            out.push_back(&node);
        for (engine::Node* child : node.children()) collect(*child, out);
    }
    engine::Vec2 onSomethingVisible() {
        std::vector<engine::Node*> nodes;
        if (engine::Scene* s = director().runningScene()) collect(*s, nodes);
        if (nodes.empty()) return anywhere();
        const engine::Rect box = nodes[static_cast<std::size_t>(pick(static_cast<int>(nodes.size())))]->worldBoundingBox();
        return {box.origin.x + uniform(0.1f, 0.9f) * box.size.width, box.origin.y + uniform(0.1f, 0.9f) * box.size.height};
    }
    GamePlay* runningPlay() { return dynamic_cast<GamePlay*>(director().runningScene()); }

    static std::string at(engine::Vec2 p) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f,%.0f", static_cast<double>(p.x), static_cast<double>(p.y));
        return text;
    }
    // Whether p lies on a button of the scene, whose menu then takes the touch instead of the scene.
    static bool onAButton(engine::Node& node, engine::Vec2 p) {
        if (!node.isVisible()) return false;
        if (dynamic_cast<engine::MenuItemImage*>(&node) && node.worldBoundingBox().containsPoint(p)) return true;
        for (engine::Node* child : node.children())
            if (onAButton(*child, p)) return true;
        return false;
    }
    void down(engine::Vec2 p) {
        note("down " + at(p));
        sendTouch(TouchPhase::Down, p);
        fingerDown = true;
        finger = p;
        frame();
    }
    void moveTo(engine::Vec2 p, int steps) {
        const engine::Vec2 from = finger;
        note("move to " + at(p) + " in " + std::to_string(steps));
        for (int i = 1; i <= steps; ++i) {
            finger = from + (p - from) * (static_cast<float>(i) / static_cast<float>(steps));
            sendTouch(TouchPhase::Move, finger);
            frame();
        }
    }
    void up(TouchPhase phase = TouchPhase::Up) {
        note(phase == TouchPhase::Up ? "up" : "cancel");
        sendTouch(phase, finger);
        fingerDown = false;
        frame();
    }

    // One random event; each takes at least one frame.
    void event() {
        const int roll = pick(100);
        note("event roll " + std::to_string(roll) + (fingerDown ? " finger down" : ""));
        if (fingerDown && roll < 60) {   // a held finger mostly moves on and lets go
            moveTo(roll < 30 ? onSomethingVisible() : anywhere(), 1 + pick(8));
            if (roll % 3 != 0) up(roll % 7 == 0 ? TouchPhase::Cancel : TouchPhase::Up);
            return;
        }
        if (fingerDown) up();
        if (roll < 30) {   // a tap on something on screen
            down(onSomethingVisible());
            up();
        } else if (roll < 45) {   // a drag from something on screen, let go anywhere, or held on
            down(onSomethingVisible());
            moveTo(pick(2) ? onSomethingVisible() : anywhere(), 1 + pick(15));
            if (pick(4) != 0) up(pick(8) == 0 ? TouchPhase::Cancel : TouchPhase::Up);
        } else if (roll < 55) {   // an object dragged to where it belongs, as a child who knows would
            GamePlay* g = runningPlay();
            if (!g || g->dragObjects.empty()) return frame();
            const auto i = static_cast<std::size_t>(pick(static_cast<int>(g->dragObjects.size())));
            engine::Sprite* o = g->dragObjects[i];
            if (o->tag() < 1 || static_cast<std::size_t>(o->tag()) > g->targetPositions.size()) return frame();
            const engine::Vec2 to = i < g->shadowSprites.size() ? g->shadowSprites[i]->position()
                                                               : g->targetPositions[static_cast<std::size_t>(o->tag() - 1)];
            down(o->worldPosition());
            moveTo(to, 2 + pick(10));
            up();
        } else if (roll < 62) {
            down(anywhere());
            up();
        } else if (roll < 66) {
            note("key back");
            sendKey("back");
            frame();
        } else if (roll < 68) {
            sendKey(pick(2) ? "backspace" : "Return");
            frame();
        } else if (roll < 71) {
            note("background");
            sendBackground();
            frame();
            if (pick(3) != 0) {   // usually back soon; sometimes events arrive while away
                for (int f = pick(30); f > 0; --f) frame();
                note("foreground");
                sendForeground();
            }
            frame();
        } else if (roll < 73) {
            note("foreground");
            sendForeground();
            frame();
        } else if (roll < 77) {
            down(onSomethingVisible());
            up(TouchPhase::Cancel);
        } else {   // time passes: intros, entrances, snaps and fades run on
            for (int f = 1 + pick(roll < 95 ? 40 : 240); f > 0; --f) frame();
        }
    }

    // The invariants that hold between any two events.
    void checkAlways(const std::string& when) {
        const auto stack = director().sceneStack();
        // The grown-up's gate may stand over any scene, the quit confirmation included.
        const bool gateOnTop = runningSceneClass() == "GrownUpGate";
        ASSERT_LE(stack.size(), gateOnTop ? 3u : 2u) << when;
        for (engine::Scene* s : stack) {
            auto* g = dynamic_cast<GamePlay*>(s);
            if (!g) continue;
            ASSERT_LE(g->placedCount, static_cast<int>(g->dragObjects.size())) << when;
            ASSERT_GE(g->placedCount, 0) << when;
            if (!fingerDown) {
                ASSERT_EQ(g->pickedIndex, -1) << "an object is held with no finger down; " << when << lastInputs();
            }
        }
    }
};

TEST_F(Monkey, RandomInputAcrossEveryScene) {
    const auto seed = static_cast<unsigned>(envNumber("SORTMATCH_MONKEY_SEED", kDefaultSeed));
    const long events = envNumber("SORTMATCH_MONKEY_EVENTS", kDefaultEvents);
    rng.seed(seed);
    std::srand(seed);
    const bool realArt = engine::Assets(SORTMATCH_TEST_ASSETS, false).exists("LV_1_Sub_1_S_1_1.png");
    relaunch();
    for (long n = 0; n < events; ++n) {
        const std::string cls = runningSceneClass();
        ++eventsIn[cls];
        const std::string when = "event " + std::to_string(n) + " (seed " + std::to_string(seed) + ") in " + cls;

        // Paused play: beneath the confirmation, or with the app in the background, its timer stands still.
        const auto stack = director().sceneStack();
        GamePlay* beneath = stack.size() >= 2 ? dynamic_cast<GamePlay*>(stack[0]) : nullptr;
        GamePlay* playing = director().isAnimating() ? nullptr : runningPlay();
        GamePlay* paused = beneath ? beneath : playing;
        const int timerBefore = paused ? paused->elapsedMinutes * 60 + paused->elapsedSeconds : 0;
        const bool wasAway = !director().isAnimating();

        event();
        if (director().isEnding()) {
            relaunch();
            continue;
        }
        const auto after = director().sceneStack();
        const bool stillBeneath = beneath && after.size() >= 2 && after[0] == beneath;
        const bool stillAway = wasAway && !director().isAnimating() && runningPlay() == playing;
        if (paused && ((beneath && stillBeneath) || (!beneath && stillAway))) {
            ASSERT_EQ(paused->elapsedMinutes * 60 + paused->elapsedSeconds, timerBefore)
                << "timer ran while paused; " << when;
        }
        checkAlways(when);
        if (HasFatalFailure()) break;

        if (n % kBurst == kBurst - 1 && realArt) {
            const auto& missing = engine::Engine::get().assets().missing();
            ASSERT_TRUE(missing.empty()) << "missing asset " << missing.front() << "; " << when;
        }
    }
    std::string visited;
    for (const auto& [cls, count] : eventsIn) visited += " " + (cls.empty() ? "(none)" : cls) + "=" + std::to_string(count);
    std::printf("monkey: %ld events, seed %u, %d launches; events per scene:%s\n", events, seed, launches, visited.c_str());
    if (events >= kDefaultEvents) {
        for (const char* cls : {"SplashScreen", "HelloWorld", "MainMenu", "GamePlay", "LevelBackScreen"})
            EXPECT_GT(eventsIn[cls], 0) << cls << " never ran;" << visited;
    }
}

} // namespace
