/*
 * Turns the latest state dump into at most one touch or key per frame, so play runs as a small
 * state machine spread over frames. The frame hook first finishes a tap or sits out idle frames,
 * then takes a dump, and the class of the last scene in it picks the reaction: a menu tap, a drag
 * or the completion panel. A drag advances one step per frame, because each step reads from a new
 * dump how the game answered the one before. Drag stage, quiet time and results live on between
 * frames; node pointers serve one look only, as they point into its dump.
 */
#include "app/autoplay.h"

#include "app/driver_input.h"
#include "app/game_dump.h"
#include "app/globals.h"
#include "play/drag_and_drop_rules.h"
#include "play/target_zones.h"

#include <cmath>
#include <ostream>
#include <unordered_map>

namespace {

using json = nlohmann::json;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// at() throws on a missing element, so a malformed dump raises an exception instead of yielding a
// made-up point.
Vec2 vec(const json& a) { return {a.at(0).get<float>(), a.at(1).get<float>()}; }
// The box is stored as x, y, width, height: [10, 20, 100, 50] has its centre at (60, 45).
Rect boxOf(const json& node) {
    const json& b = node.at("box");
    return {{b.at(0).get<float>(), b.at(1).get<float>()}, {b.at(2).get<float>(), b.at(3).get<float>()}};
}
Vec2 centreOf(const Rect& r) { return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}; }

// A missing key and a value of another type both give an empty string, so callers can compare
// without first testing what kind of node they hold.
std::string str(const json& node, const char* key) {
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}
// Callers pass -1 as the fallback where 0 could be a real answer, as with tags and ids.
int integer(const json& node, const char* key, int otherwise = 0) {
    auto it = node.find(key);
    return it != node.end() && it->is_number() ? it->get<int>() : otherwise;
}
// The fallback matters: walk() takes a node without "visible" as shown, while the completion panel
// counts as shown only when its dump entry says so.
bool flag(const json& node, const char* key, bool otherwise = false) {
    auto it = node.find(key);
    return it != node.end() && it->is_boolean() ? it->get<bool>() : otherwise;
}

const json& childrenOf(const json& node) {
    // The empty array is static because a reference to it is returned; a local one would be gone
    // before the caller's loop ran.
    static const json none = json::array();
    auto it = node.find("children");
    return it != node.end() && it->is_array() ? *it : none;
}

// The map holds pointers into the dump, so it must not outlive it. Nodes without an id all share
// the key -1, where the last one visited wins.
void indexById(const json& node, std::unordered_map<int, const json*>& byId) {
    byId[integer(node, "id", -1)] = &node;
    for (const json& c : childrenOf(node)) indexById(c, byId);
}

// The class that names a scene: its own, or that of the first layer of ours it holds.
std::string classOf(const json& scene) {
    std::string c = str(scene, "class");
    if (!c.empty()) return c;
    for (const json& child : childrenOf(scene))
        if (!str(child, "class").empty()) return str(child, "class");
    return {};
}

// Depth-first search; `shown` says whether every ancestor and the node itself are visible.
template <class F>
void walk(const json& node, bool shown, const F& visit) {
    // Hidden nodes and their children are still visited, with `shown` false, so a visitor can look
    // for hidden things too.
    const bool me = shown && flag(node, "visible", true);
    visit(node, me);
    for (const json& c : childrenOf(node)) walk(c, me, visit);
}

// Returns the first match in depth-first order. The walk cannot stop early, so the test of `found`
// is what keeps a later match from replacing it.
const json* findButton(const json& root, const std::string& picture, bool mustBeShown = true) {
    const json* found = nullptr;
    walk(root, true, [&](const json& n, bool shown) {
        if (!found && str(n, "type") == "MenuItem" && str(n, "picture") == picture && (shown || !mustBeShown))
            found = &n;
    });
    return found;
}

// The completion panel: the colour layer that holds the Next button.
const json* findPanel(const json& scene) {
    for (const json& child : childrenOf(scene)) {
        if (str(child, "type") != "ColorLayer") continue;
        // Passing false finds the panel even while it is hidden; playScene() tests its "visible"
        // flag separately.
        if (findButton(child, "btnNext.png", false)) return &child;
    }
    return nullptr;
}

// Keeps one unit clear of each edge: in a window 1920 wide, x may run from 1 to 1919.
bool inside(Vec2 p, Size win) { return p.x >= 1 && p.y >= 1 && p.x <= win.width - 1 && p.y <= win.height - 1; }

} // namespace

Autoplay::Autoplay(AutoplayOptions options) : options_(options) {
    // Starting at sub-level 2 of a main level that has 4 plans 2, 3 and 4. The order of the plan
    // matters, since the number of results is later used as the index of the next entry.
    if (options_.fromStart) {
        for (int sl = options_.startSub; sl <= subLevelCount(options_.startMain); ++sl)
            plan_.push_back({options_.startMain, sl});
    } else {
        for (int ml = 1; ml <= 8; ++ml)
            for (int sl = 1; sl <= subLevelCount(ml); ++sl) plan_.push_back({ml, sl});
    }
}

bool Autoplay::done() const { return finished_ || stuck_; }

int Autoplay::exitCode() const {
    const bool clean = wrongCounted_.empty() && forbiddenTouches_ == 0;
    // A bot asked before it has finished also reports 1, not only one that got stuck.
    return finished_ && results_.size() >= plan_.size() && clean ? 0 : 1;
}

void Autoplay::printSummary(std::ostream& out) const {
    for (const Result& r : results_)
        out << r.ml << '.' << r.sl << " placed " << r.placed << '/' << r.objects << " stars " << r.stars
            << " seconds " << r.seconds << '\n';
    out << "autoplay: " << results_.size() << " sub-levels completed\n";
    if (forbiddenTouches_ > 0) out << "autoplay: " << forbiddenTouches_ << " touches off the screen or on a button\n";
    if (wrongDrops_ > 0) {
        if (wrongCounted_.empty()) {
            out << "autoplay: " << wrongDrops_ << " wrong drops, all sent home\n";
        } else {
            out << "autoplay: " << wrongDrops_ << " wrong drops, " << wrongCounted_.size() << " counted:";
            for (const std::string& w : wrongCounted_) out << ' ' << w;
            out << '\n';
        }
    }
    if (stuck_) out << "autoplay: stuck after " << now_ << " s of game time in " << lastScene_ << "\n";
}

void Autoplay::beforeFrame() {
    if (done()) return;
    // The release goes out before a new look is taken, so a tap always spans two calls and no
    // other decision can slip in between its halves.
    if (pendingUp_) {
        sendTouch(TouchPhase::Up, *pendingUp_);
        sent_ = true;
        pendingUp_.reset();
        return;
    }
    // After an idle look the next 5 calls are skipped and the sixth looks again. Drags are exempt,
    // so they advance on every frame.
    if (idleFrames_ > 0) {
        --idleFrames_;
        return;
    }
    // Cleared before the look, so that afterwards it tells whether this look sent anything.
    sent_ = false;
    observe(makeStateDump());
    // Nothing to do now: look again a few frames later (a dump per frame is what costs the time).
    if (!sent_ && drag_.stage == DragStage::None) idleFrames_ = kIdleFrames;
}

void Autoplay::touch(TouchPhase phase, Vec2 p) {
    // A forbidden touch is counted but still sent, so the drag keeps its sequence of down, moves
    // and up.
    if (!allowed(p)) ++forbiddenTouches_;
    sendTouch(phase, p);
    sent_ = true;
}

void Autoplay::tap(Vec2 p) {
    // Does not go through touch(), because the point lies on a button and would be counted as
    // forbidden.
    sendTouch(TouchPhase::Down, p);
    sent_ = true;
    pendingUp_ = p;
}

// Relies on win_ and buttons_, which playScene() refreshes from the current dump before it lets a
// drag or a new move send a touch.
bool Autoplay::allowed(Vec2 p) const {
    if (!inside(p, win_)) return false;
    for (const Rect& r : buttons_)
        if (r.containsPoint(p)) return false;
    return true;
}

Vec2 Autoplay::nearestAllowed(Vec2 p) const {
    if (allowed(p)) return p;
    // Tries rings 10 units apart with 24 points on each, 15 degrees apart, so the result is near
    // the closest allowed point rather than exactly it. For p = (100, 100) the first candidate is
    // (110, 100).
    for (float radius = 10; radius <= 600; radius += 10) {
        for (int k = 0; k < 24; ++k) {
            const float a = static_cast<float>(k) * 6.2831853f / 24;
            const Vec2 q{p.x + radius * std::cos(a), p.y + radius * std::sin(a)};
            if (allowed(q)) return q;
        }
    }
    // With no allowed point within 600 units the original comes back, and touch() will count it.
    return p;
}

void Autoplay::progress(double now) { lastProgress_ = now; }

bool Autoplay::wantsWrongDrop(int index) {
    // An object gets one wrong drop at most; once that is done its next move goes to the right
    // place.
    if (options_.wrongPercent <= 0 || wrongDone_[index]) return false;
    // The draw is made once per object and remembered, so a failed pick-up does not roll again.
    // With 30 percent, draws 0 to 29 mean wrong and 30 to 99 mean right.
    if (wrongDecided_[index] < 0)
        wrongDecided_[index] = std::uniform_int_distribution<int>(0, 99)(rng_) < options_.wrongPercent ? 1 : 0;
    return wrongDecided_[index] == 1;
}

void Autoplay::observe(const json& dump) {
    now_ = dump.value("time", 0.0);
    const json& scenes = dump.at("scenes");
    if (scenes.empty()) return;
    const json& scene = scenes.back();
    const std::string cls = classOf(scene);
    if (cls != lastScene_) {
        lastScene_ = cls;
        // A drag belongs to the scene it began in, so a scene change forgets it and restarts the
        // time allowed without progress.
        drag_ = {};
        progress(now_);
    }
    if (now_ - lastProgress_ > kStuckSeconds) {
        stuck_ = true;
        return;
    }
    // Handled before the quiet-time test, because a drag under way and the check of a wrong drop
    // must go on during quiet time; playScene() applies the pause to new decisions itself.
    if (cls == "GamePlay") {
        playScene(dump, scene);
        return;
    }
    if (now_ < quietUntil_) return;

    if (cls == "HelloWorld") {
        if (const json* play = findButton(scene, "play_button.png"); play && flag(*play, "enabled", true)) {
            tap(centreOf(boxOf(*play)));
            // The pause of one second of game time keeps the bot from tapping again while the
            // scene is still changing.
            quietUntil_ = now_ + 1.0;
        }
    } else if (cls == "MainMenu") {
        // The run ends only here, so after the last result the bot must still get back to the
        // level select before it counts as finished.
        if (results_.size() >= plan_.size()) {
            finished_ = true;
            return;
        }
        const int ml = plan_[results_.size()].ml;
        const json* button = findButton(scene, "level_" + std::to_string(ml) + ".png");
        // A button with running actions may still be moving, and its box would be out of date by
        // the time of the tap.
        if (button && integer(*button, "actions") == 0) {
            tap(centreOf(boxOf(*button)));
            quietUntil_ = now_ + 1.0;
        }
    } else if (cls == "LevelBackScreen") {
        sendKey("back");  // not part of the plan: back to the level
        sent_ = true;
        quietUntil_ = now_ + 1.0;
    }
}

void Autoplay::playScene(const json& dump, const json& scene) {
    const json& state = scene.at("state");
    win_ = {dump.at("winSize").at(0).get<float>(), dump.at("winSize").at(1).get<float>()};
    // Rebuilt on each look, since buttons appear and disappear with the panel. Dimmed buttons are
    // listed too, as only type and visibility are tested.
    buttons_.clear();
    walk(scene, true, [&](const json& n, bool shown) {
        if (shown && str(n, "type") == "MenuItem") buttons_.push_back(boxOf(n));
    });
    const int objects = static_cast<int>(state.at("dragObjects").size());
    const int placed = state.at("placedCount").get<int>();
    const json* panel = findPanel(scene);
    const bool panelShown = panel && flag(*panel, "visible");

    // A sub-level opens only while objects remain and the panel is hidden. A finished one is
    // therefore not opened a second time after onPanel() has stored its result.
    if (!open_ && !panelShown && placed < objects) {
        const json& globals = dump.at("globals");
        open_ = Result{globals.at("MainLevel").get<int>(), globals.at("SubLevel").get<int>(), 0, objects, 0, 0};
        wrongDecided_.assign(objects, -1);
        wrongDone_.assign(objects, false);
        lastPlaced_ = placed;
        drag_ = {};
        progress(now_);
    }
    // Any change in the count restarts the stuck timer; drags that place nothing do not.
    if (placed != lastPlaced_) {
        lastPlaced_ = placed;
        progress(now_);
    }

    if (panelShown) {
        drag_ = {};
        if (now_ >= quietUntil_) onPanel(dump, *panel);
        return;
    }
    // The order matters: a drag is carried through first, then the last wrong drop is checked, and
    // only then may a new move start.
    if (drag_.stage != DragStage::None) {
        continueDrag(dump, scene);
        return;
    }
    if (checkIndex_ >= 0) {
        checkWrongDrop(scene);
        // Still waiting for the object to come to rest; a new move now could disturb what the
        // check is about to read.
        if (checkIndex_ >= 0) return;
    }
    if (state.at("indications").empty() || placed >= objects || now_ < quietUntil_) return;

    const int held = state.at("pickedIndex").get<int>();
    if (held != -1) {
        // Something is still held (a touch was lost): a new touch carries on with it.
        drag_ = {DragStage::Down, held, false, {dump.at("winSize").at(0).get<float>() / 2, 100}, {}};
        // The next look finds pickedIndex equal to the index set here, so continueDrag() goes on
        // as if the bot had picked the object up itself.
        touch(TouchPhase::Down, drag_.grip);
        return;
    }
    startMove(dump, scene);
}

bool Autoplay::startMove(const json& dump, const json& scene) {
    const json& state = scene.at("state");
    const Size win{dump.at("winSize").at(0).get<float>(), dump.at("winSize").at(1).get<float>()};
    std::unordered_map<int, const json*> byId;
    indexById(scene, byId);

    std::vector<Rect> avoid;  // every button on screen: a touch beginning there would press it
    walk(scene, true, [&](const json& n, bool shown) {
        if (shown && str(n, "type") == "MenuItem") avoid.push_back(boxOf(n));
    });

    const json& ids = state.at("dragObjects");
    // Runs from the highest index down, since where objects overlap the higher one answers the
    // touch.
    for (int i = static_cast<int>(ids.size()) - 1; i >= 0; --i) {
        auto it = byId.find(ids[i].get<int>());
        if (it == byId.end()) continue;
        const json& o = *it->second;
        // Leaves out objects with tag -1, a zero scale, running actions or a hidden node;
        // checkWrongDrop() reads the same tag and scale values as signs of a drop that counted.
        const bool eligible = integer(o, "tag", -1) != -1 && o.at("scale").at(0).get<float>() != 0 &&
                              integer(o, "actions") == 0 && flag(o, "visible", true);
        if (!eligible) continue;
        const Rect box = boxOf(o);
        // Fractions of the box, centre first, then further out. A box 100 by 100 at the origin is
        // tried at (50, 50), then (30, 50), then (70, 50).
        static constexpr float kSpots[] = {0.5f, 0.3f, 0.7f, 0.15f, 0.85f};
        for (float fy : kSpots) {
            for (float fx : kSpots) {
                const Vec2 p{box.origin.x + box.size.width * fx, box.origin.y + box.size.height * fy};
                if (!inside(p, win)) continue;
                bool blocked = false;
                for (const Rect& r : avoid) blocked = blocked || r.containsPoint(p);
                if (blocked) continue;
                drag_ = {DragStage::Down, i, wantsWrongDrop(i), p, {}};
                touch(TouchPhase::Down, p);
                return true;
            }
        }
        // No free spot on the highest one: a lower object would lose to it wherever they overlap, so wait.
        avoid.push_back(box);
    }
    return false;
}

void Autoplay::continueDrag(const json& dump, const json& scene) {
    const json& state = scene.at("state");
    switch (drag_.stage) {
    case DragStage::None: return;
    case DragStage::Down: {
        const int held = state.at("pickedIndex").get<int>();
        // The finger is down although nothing is held, so it must be lifted before another move
        // can begin; the short pause lets the game settle.
        if (held == -1) {  // nothing was picked: let the finger go
            touch(TouchPhase::Up, drag_.grip);
            drag_ = {};
            quietUntil_ = now_ + 0.1;
            return;
        }
        if (held != drag_.index) {  // another object answered the touch: carry that one to its own place
            drag_.index = held;
            drag_.wrong = false;
        }
        // A move that goes nowhere: the next dump then shows where the held picture sits for a
        // known finger position.
        touch(TouchPhase::Move, drag_.grip);
        drag_.stage = DragStage::Probe;
        return;
    }
    case DragStage::Probe: {
        std::unordered_map<int, const json*> byId;
        indexById(scene, byId);
        const json& object = *byId.at(state.at("dragObjects").at(drag_.index).get<int>());
        const Rect box = boxOf(object);
        // Example: with the grip at (100, 100) and the picture's centre at (100, 150) the offset
        // is (0, 50), so a goal of (400, 300) needs the finger at (400, 250).
        const Vec2 offset = centreOf(box) - drag_.grip;  // where the held picture floats relative to the finger
        const Size win{dump.at("winSize").at(0).get<float>(), dump.at("winSize").at(1).get<float>()};

        const json& shadows = state.at("shadowSprites");
        // Shadows are matched to objects by index, whereas target positions are looked up by tag,
        // counting from 1.
        const bool onShadow = !shadows.empty();
        Vec2 goal;
        Rect area{};
        if (onShadow) {
            goal = vec(byId.at(shadows.at(drag_.index).get<int>())->at("world"));
        } else {
            const int tag = integer(object, "tag");
            area = drag::dropArea(vec(state.at("targetPositions").at(tag - 1)));
            goal = centreOf(area);
        }

        const json& globals = dump.at("globals");
        const int ml = globals.at("MainLevel").get<int>(), sl = globals.at("SubLevel").get<int>();
        // A listed zone overrides the goal worked out above. Without one, a right drop keeps that
        // goal and a wrong drop searches the grid below.
        if (const auto inZone = onShadow ? std::nullopt
                                         : zonePoint(ml, sl, integer(object, "tag"), drag_.wrong, offset, win)) {
            goal = *inZone;
        } else if (drag_.wrong) {
            std::vector<Vec2> spots;
            // Tests the centres of a 16 by 10 grid: in a window 1600 by 1000 they run from (50,
            // 50) to (1550, 950).
            for (int gx = 0; gx < 16; ++gx) {
                for (int gy = 0; gy < 10; ++gy) {
                    const Vec2 c{win.width * (gx + 0.5f) / 16, win.height * (gy + 0.5f) / 10};
                    const Rect b{{c.x - box.size.width / 2, c.y - box.size.height / 2}, box.size};
                    // The picture's whole box is tested, not just its centre, so a spot whose edge
                    // would reach the target is left out.
                    const bool counts = onShadow ? b.containsPoint(goal) : b.intersectsRect(area);
                    if (!counts && allowed(c - offset)) spots.push_back(c);
                }
            }
            // With no spot free the drop becomes a right one, and the goal set earlier still
            // stands.
            if (!spots.empty())
                goal = spots[std::uniform_int_distribution<std::size_t>(0, spots.size() - 1)(rng_)];
            else
                drag_.wrong = false;
        }
        // Turns the goal for the picture into a point for the finger. Grid spots and zone points
        // have already passed allowed(), so they come through unchanged.
        drag_.release = nearestAllowed(goal - offset);
        touch(TouchPhase::Move, drag_.release);
        drag_.stage = DragStage::Aimed;
        return;
    }
    case DragStage::Aimed:
        touch(TouchPhase::Up, drag_.release);
        // The index is copied to checkIndex_ before drag_ is cleared, as the check happens on
        // later looks.
        if (drag_.wrong && drag_.index < static_cast<int>(wrongDone_.size())) {
            wrongDone_[drag_.index] = true;
            ++wrongDrops_;
            checkIndex_ = drag_.index;
        }
        drag_ = {};
        return;
    }
}

std::optional<Vec2> Autoplay::zonePoint(int ml, int sl, int tag, bool wrong, Vec2 offset, Size win) {
    const zones::SubLevelZones& all = zones::forSubLevel(ml, sl);
    std::vector<const zones::Zone*> candidates;
    for (const zones::Zone& z : all.zones)
        if ((z.target == tag) != wrong) candidates.push_back(&z);
    if (candidates.empty()) return std::nullopt;
    const zones::Zone& zone = *candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(rng_)];
    const Vec2 centre{win.width / 2, win.height / 2};
    const Rect b = zone.bounds();
    std::uniform_real_distribution<float> x(b.minX(), b.maxX()), y(b.minY(), b.maxY());
    // Draws points in the bounding box until one passes, because a zone need not fill its box.
    // Zone coordinates start at the window's centre: in a 1920 by 1080 window, (-100, 50) becomes
    // (860, 590).
    for (int tries = 0; tries < 1000; ++tries) {
        const Vec2 at{x(rng_), y(rng_)};
        const Vec2 p = at + centre;
        // A right drop also keeps the finger out of every other target's zone (it would turn the drop away).
        const int underFinger = all.targetAt(at - offset);
        const bool fingerClear = wrong || underFinger == 0 || underFinger == tag;
        if (zone.contains(at) && fingerClear && inside(p, win) && allowed(p - offset)) return p;
    }
    // After 1000 misses the caller falls back as if no zone were listed.
    return std::nullopt;
}

void Autoplay::checkWrongDrop(const json& scene) {
    const json& state = scene.at("state");
    const json& ids = state.at("dragObjects");
    // An index that no longer fits the list, or an object no longer in the scene, ends the check
    // without a verdict.
    if (checkIndex_ >= static_cast<int>(ids.size())) {
        checkIndex_ = -1;
        return;
    }
    std::unordered_map<int, const json*> byId;
    indexById(scene, byId);
    auto it = byId.find(ids.at(checkIndex_).get<int>());
    if (it == byId.end()) {
        checkIndex_ = -1;
        return;
    }
    const json& o = *it->second;
    // An object with tag -1 is not waited for, since that tag alone settles the verdict.
    if (integer(o, "actions") != 0 && integer(o, "tag", -1) != -1) return;  // still on its way
    const Vec2 home = vec(state.at("startPositions").at(checkIndex_));
    const Vec2 at = vec(o.at("world"));
    // Half a unit of tolerance absorbs rounding: with home at (200, 300), an object at (200.3,
    // 300) is home and one at (201, 300) is not.
    const bool sentHome = integer(o, "tag", -1) != -1 && o.at("scale").at(0).get<float>() != 0 &&
                          std::abs(at.x - home.x) < 0.5f && std::abs(at.y - home.y) < 0.5f;
    if (!sentHome && open_)
        wrongCounted_.push_back(std::to_string(open_->ml) + "." + std::to_string(open_->sl) + " object " +
                                std::to_string(checkIndex_));
    checkIndex_ = -1;
}

void Autoplay::onPanel(const json& dump, const json& panel) {
    // Waits for the panel and then its stars to stop, so that the stars are counted in their final
    // state and the button's box is where the tap will land.
    if (integer(panel, "actions") != 0) return;
    int starsShown = 0;
    bool settled = true;
    walk(panel, true, [&](const json& n, bool shown) {
        if (str(n, "picture").rfind("levelStars_", 0) != 0) return;
        settled = settled && integer(n, "actions") == 0;
        starsShown += shown ? 1 : 0;
    });
    if (!settled) return;

    // open_ is cleared after storing, so seeing the same panel again repeats the tap but not the
    // result.
    if (open_) {
        const json& state = dump.at("scenes").back().at("state");
        open_->placed = state.at("placedCount").get<int>();
        open_->stars = starsShown;
        // The clock is kept in two parts: 2 minutes and 5 seconds are stored as 125.
        open_->seconds = state.at("elapsedMinutes").get<int>() * 60 + state.at("elapsedSeconds").get<int>();
        results_.push_back(*open_);
        open_.reset();
        progress(now_);
    }
    const json* next = findButton(panel, "btnNext.png");
    const json* menu = findButton(panel, "btnMenu.png");
    const bool nextEnabled = next && flag(*next, "enabled", true);
    if (nextEnabled) tap(centreOf(boxOf(*next)));
    else if (menu) tap(centreOf(boxOf(*menu)));
    quietUntil_ = now_ + 1.0;
}
