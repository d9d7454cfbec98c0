// Autoplay: a bot that plays the game as a child would, through real touches and keys (driver_input), deciding
// only from what the state dump shows (scene classes, boxes, tags, pictures, the play scene's "state").
//
//   Autoplay bot({.wrongPercent = 30, .fromStart = true, .startMain = 1, .startSub = 1});
//   while (!bot.done()) { bot.beforeFrame(); director.stepFrame(); }
//   bot.printSummary(std::cout);     // "1.1 placed 16/16 stars 3 seconds 41" ... "autoplay: 5 sub-levels completed"
//   return bot.exitCode();           // 0 when every planned sub-level was completed
//
// Plan: with fromStart, the sub-levels startSub .. last of main level startMain (the game starts in that play
// scene); otherwise all seventeen, main level 1 to 8, reached from the title's play button and the level select.
// In a play scene it drags the highest-index object that can be picked onto a place where its drop counts: a
// random point inside its target's zone (its shadow in the shadow sub-levels); with wrongPercent P it first
// drops P percent of the objects (drawn from its own generator) at a random point inside another target's zone
// (beside the shadow), and checks that each such drop was turned away: a wrong drop that counted makes the
// exit code non-zero and is named in the summary. On the completion panel it presses Next while Next is
// enabled and the panel's Menu button when it is dimmed. It gives up (done, non-zero exit) when nothing has
// moved forward for kStuckSeconds of game time.
//
// While it plays it never touches a point off the screen or on a button (a drag that would end there ends at
// the nearest point that is neither); a touch that would break this rule is counted, reported in the summary
// and makes the exit status non-zero.
#pragma once

#include "app/driver_input.h"
#include "engine/geometry.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <random>
#include <string>
#include <vector>

struct AutoplayOptions {
    int wrongPercent = 0;
    bool fromStart = false;
    int startMain = 1, startSub = 1;
};

class Autoplay {
public:
    static constexpr double kStuckSeconds = 300;
    static constexpr int kIdleFrames = 5;  // frames between looks while there is nothing to do

    explicit Autoplay(AutoplayOptions options);
    void beforeFrame();            // decides and sends at most one frame's input (via sendTouch/sendKey)
    bool done() const;             // finished or stuck
    int exitCode() const;          // 0 when every planned sub-level completed
    void printSummary(std::ostream& out) const;

private:
    struct Planned {
        int ml, sl;
    };
    struct Result {
        int ml, sl, placed, objects, stars, seconds;
    };
    enum class DragStage { None, Down, Probe, Aimed };
    struct Drag {
        DragStage stage = DragStage::None;
        int index = -1;
        bool wrong = false;
        engine::Vec2 grip;       // where the finger went down
        engine::Vec2 release;    // where it will come up
    };

    void observe(const nlohmann::json& dump);
    void playScene(const nlohmann::json& dump, const nlohmann::json& scene);
    void continueDrag(const nlohmann::json& dump, const nlohmann::json& scene);
    bool startMove(const nlohmann::json& dump, const nlohmann::json& scene);
    void onPanel(const nlohmann::json& dump, const nlohmann::json& panel);
    void tap(engine::Vec2 p);                      // presses a button on purpose
    void touch(TouchPhase phase, engine::Vec2 p);  // a touch of play: counted when not allowed()
    bool allowed(engine::Vec2 p) const;            // on the screen and on no shown button of the play scene
    engine::Vec2 nearestAllowed(engine::Vec2 p) const;
    void progress(double now);
    bool wantsWrongDrop(int index);
    // A random point inside a zone of the target (or, wrong, of another target), where the held picture's
    // centre can go without the finger leaving the window; nothing when no zone of that kind is listed.
    std::optional<engine::Vec2> zonePoint(int ml, int sl, int tag, bool wrong, engine::Vec2 offset, engine::Size win);
    // After a wrong drop: waits until the object has stopped, then notes whether it was sent home.
    void checkWrongDrop(const nlohmann::json& scene);

    AutoplayOptions options_;
    std::vector<Planned> plan_;
    std::vector<Result> results_;
    std::mt19937 rng_{20240611u};

    std::optional<Result> open_;           // the sub-level being played
    std::vector<std::int8_t> wrongDecided_;  // per object index: -1 undecided, 0 right first, 1 wrong first
    std::vector<bool> wrongDone_;
    Drag drag_;
    int checkIndex_ = -1;                  // the object of the last wrong drop, until it has been checked
    int wrongDrops_ = 0;
    std::vector<std::string> wrongCounted_;  // "ML.SL object i" for every wrong drop that counted
    std::optional<engine::Vec2> pendingUp_;  // the second half of a tap
    double now_ = 0;
    double quietUntil_ = 0;                // no new decision before this time
    double lastProgress_ = 0;
    int lastPlaced_ = -1;
    std::string lastScene_;
    int idleFrames_ = 0;
    engine::Size win_;                       // the play scene's window size
    std::vector<engine::Rect> buttons_;      // the play scene's shown buttons
    int forbiddenTouches_ = 0;
    bool sent_ = false;
    bool finished_ = false;
    bool stuck_ = false;
};
