// Actions: tweens, instant steps, easing and composition, all stepped in double-precision engine time.
#include "engine/actions.h"

#include "engine/engine_time.h"
#include "engine/node.h"
#include "engine/sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Moves, scales, turns, fades and animates nodes over time, and combines such actions in order,
// side by side or in rounds. An action is started on a node before it is stepped; step(dt) returns
// a negative number while the action still runs, and otherwise the part of dt it did not use. The
// composites pass that remainder on, so a long frame loses no time between actions. A tween turns
// elapsed time into a fraction and hands it to update, and an easing curve may push that fraction
// below 0 or above 1 on the way.
constexpr float kBackOvershoot = 1.70158f;

// Linear blend that lands exactly on `to` at the end (callers compare end positions for equality).
float blend(float from, float to, float t) { return t == 1.0f ? to : from + (to - from) * t; }
Vec2 blend(Vec2 from, Vec2 to, float t) { return {blend(from.x, to.x, t), blend(from.y, to.y, t)}; }

// The start position is read in start, not in the constructor, so a move built in advance begins
// wherever the node is when its turn comes.
class MoveTo : public Tween {
public:
    MoveTo(double seconds, Vec2 to) : Tween(seconds), to_(to) {}
    void start(Node* target) override {
        Tween::start(target);
        from_ = target->position();
    }
    void update(float t) override { target_->setPosition(blend(from_, to_, t)); }

private:
    Vec2 from_, to_;
};

class JumpTo : public Tween {
public:
    JumpTo(double seconds, Vec2 to, float height, int jumps)
        : Tween(seconds), to_(to), height_(height), jumps_(std::max(0, jumps)) {}
    void start(Node* target) override {
        Tween::start(target);
        from_ = target->position();
    }
    void update(float t) override {
        if (t == 1.0f) {
            target_->setPosition(to_);
            return;
        }
        // Each jump is a parabola over an equal share of the time, on top of the straight path.
        const float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        // The factor 4 makes the peak equal height_, since 0.5 * 0.5 * 4 = 1.
        const float lift = height_ * 4.0f * frac * (1.0f - frac);
        target_->setPosition(blend(from_.x, to_.x, t), blend(from_.y, to_.y, t) + lift);
    }

private:
    Vec2 from_, to_;
    float height_;
    int jumps_;
};

class ScaleTo : public Tween {
public:
    ScaleTo(double seconds, float sx, float sy) : Tween(seconds), toX_(sx), toY_(sy) {}
    void start(Node* target) override {
        Tween::start(target);
        fromX_ = target->scaleX();
        fromY_ = target->scaleY();
    }
    void update(float t) override { target_->setScale(blend(fromX_, toX_, t), blend(fromY_, toY_, t)); }

private:
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class RotateTo : public Tween {
public:
    RotateTo(double seconds, float degrees) : Tween(seconds), to_(degrees) {}
    void start(Node* target) override {
        Tween::start(target);
        from_ = target->rotation();
        // The short way round: a turn of at most half a circle either way.
        turn_ = static_cast<float>(std::remainder(static_cast<double>(to_) - from_, 360.0));
    }
    // The end sets to_ itself, as from_ + turn_ can be a whole circle off: 350 + 20 is 370, not
    // 10.
    void update(float t) override { target_->setRotation(t == 1.0f ? to_ : from_ + turn_ * t); }

private:
    float from_ = 0, to_, turn_ = 0;
};

// Unlike RotateTo, the angle is not shortened, so 720 makes two full turns. Each restart reads the
// rotation again, so repeated rounds add up.
class RotateBy : public Tween {
public:
    RotateBy(double seconds, float degrees) : Tween(seconds), by_(degrees) {}
    void start(Node* target) override {
        Tween::start(target);
        from_ = target->rotation();
    }
    void update(float t) override { target_->setRotation(from_ + by_ * t); }

private:
    float from_ = 0, by_;
};

class FadeTo : public Tween {
public:
    FadeTo(double seconds, std::uint8_t to) : Tween(seconds), to_(to) {}
    void start(Node* target) override {
        Tween::start(target);
        from_ = target->opacity();
    }
    void update(float t) override {
        const float v = blend(static_cast<float>(from_), static_cast<float>(to_), t);
        // An overshooting curve can leave the byte range: fading 255 to 0 at t = -0.0877 gives
        // about 277, which would wrap to 21 without the clamp.
        target_->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
    }

private:
    std::uint8_t from_ = 255, to_;
};

class Delay : public Tween {
public:
    using Tween::Tween;
    void update(float) override {}
};

class Animate : public Tween {
public:
    // The base class is initialised first, so size() is read before pictures is moved from. Four
    // pictures at 0.1 s last 0.4 s.
    Animate(double frameSeconds, std::vector<std::string> pictures)
        : Tween(frameSeconds * static_cast<double>(pictures.size())), pictures_(std::move(pictures)) {}
    void start(Node* target) override {
        Tween::start(target);
        // Forgets the last index, so that a new round sets the first picture again.
        shown_ = -1;
    }
    void update(float t) override {
        auto* sprite = dynamic_cast<Sprite*>(target_);
        if (!sprite || pictures_.empty()) return;
        const int n = static_cast<int>(pictures_.size());
        // The small addend keeps a product that rounds to just under a whole number from showing
        // the previous picture for another frame. The clamp holds t = 1, which gives n, on the
        // last picture, and a negative t on the first.
        const int i = std::clamp(static_cast<int>(std::floor(t * static_cast<float>(n) + 1e-4f)), 0, n - 1);
        if (i == shown_) return;
        shown_ = i;
        sprite->setTexture(pictures_[static_cast<std::size_t>(i)]);
    }

private:
    std::vector<std::string> pictures_;
    int shown_ = -1;
};

// Drives the inner tween through update alone; the inner step is never called, so this object
// keeps the time. Curves must return exactly 1 at 1 for the inner tween to land on its end value.
class Ease : public Tween {
public:
    // The inner tween must not be null. Its duration is read in the base initialiser, before the
    // pointer is moved into inner_.
    Ease(TweenPtr inner, float (*curve)(float)) : Tween(inner->duration()), inner_(std::move(inner)), curve_(curve) {}
    void start(Node* target) override {
        Tween::start(target);
        inner_->start(target);
    }
    void update(float t) override { inner_->update(curve_(t)); }

private:
    TweenPtr inner_;
    float (*curve_)(float);
};

// An action that does its work once, in the step in which it starts, and uses none of the time.
class Instant : public Action {
public:
    double duration() const override { return 0; }
    double step(double dt) override {
        if (!done_) {
            // Set before fire, so a call-back that leads back into this step does not fire twice.
            done_ = true;
            fire();
        }
        return dt;
    }

protected:
    virtual void fire() = 0;
};

class Show : public Instant {
    void fire() override { target_->setVisible(true); }
};

class Hide : public Instant {
    void fire() override { target_->setVisible(false); }
};

class CallFunc : public Instant {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}

private:
    void fire() override {
        // Calling an empty std::function would throw, so an empty one counts as a step that does
        // nothing.
        if (fn_) fn_();
    }
    std::function<void()> fn_;
};

// Runs its steps one after another. Each is started only when the one before has ended, so it
// reads its start values from the node as that step left it.
class Sequence : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {
        std::erase(steps_, nullptr);
    }
    void start(Node* target) override {
        Action::start(target);
        index_ = 0;
        if (!steps_.empty()) steps_[0]->start(target);
    }
    double step(double dt) override {
        if (done_) return dt;
        while (index_ < steps_.size()) {
            const double left = steps_[index_]->step(dt);
            if (done_) return 0;  // stopped by a call-back of the step
            if (left < 0) return -1;
            // The next step gets the unused time in the same frame: a 0.1 s delay stepped by 0.15
            // leaves 0.05 for what follows.
            dt = left;
            if (++index_ < steps_.size()) steps_[index_]->start(target_);
        }
        done_ = true;
        return dt;
    }
    void stop() override {
        done_ = true;
        if (index_ < steps_.size()) steps_[index_]->stop();
    }
    double duration() const override {
        double d = 0;
        for (const auto& s : steps_) d += s->duration();
        return d;
    }

private:
    std::vector<ActionPtr> steps_;
    std::size_t index_ = 0;
};

// Runs all parts at once and ends with the last of them. When several end in one step the smallest
// remainder counts: leftovers of 0.05 and 0.02 give 0.02.
class Spawn : public Action {
public:
    explicit Spawn(std::vector<ActionPtr> parallel) : parts_(std::move(parallel)) { std::erase(parts_, nullptr); }
    void start(Node* target) override {
        Action::start(target);
        for (auto& p : parts_) p->start(target);
    }
    double step(double dt) override {
        if (done_) return dt;
        bool all = true;
        double left = dt;  // parts that ended earlier used none of this step
        for (auto& p : parts_) {
            if (p->isDone()) continue;
            const double r = p->step(dt);
            // A call-back in a part may have stopped the whole group, so the parts after it must
            // not be stepped.
            if (done_) return 0;
            if (r < 0)
                all = false;
            else
                left = std::min(left, r);
        }
        if (!all) return -1;
        done_ = true;
        return left;
    }
    void stop() override {
        done_ = true;
        for (auto& p : parts_)
            if (!p->isDone()) p->stop();
    }
    double duration() const override {
        double d = 0;
        for (const auto& p : parts_) d = std::max(d, p->duration());
        return d;
    }

private:
    std::vector<ActionPtr> parts_;
};

class Repeat : public Action {
public:
    Repeat(ActionPtr inner, int times) : inner_(std::move(inner)), times_(times) {}
    void start(Node* target) override {
        Action::start(target);
        count_ = 0;
        if (inner_) inner_->start(target);
    }
    double step(double dt) override {
        if (done_) return dt;
        // With nothing to repeat, the action ends at once and hands back the full dt.
        if (!inner_ || times_ <= 0) {
            done_ = true;
            return dt;
        }
        for (;;) {
            const double left = inner_->step(dt);
            if (done_) return 0;
            if (left < 0) return -1;
            if (++count_ >= times_) {
                done_ = true;
                return left;
            }
            // Starting again clears the inner action's done flag and rereads its start values.
            // With a 0.3 s action, three rounds and dt = 0.7, two rounds end here, leaving 0.4 and
            // then 0.1, and the third begins with that 0.1.
            inner_->start(target_);
            dt = left;
        }
    }
    void stop() override {
        done_ = true;
        if (inner_) inner_->stop();
    }
    double duration() const override { return inner_ ? inner_->duration() * std::max(0, times_) : 0; }

private:
    ActionPtr inner_;
    int times_;
    int count_ = 0;
};

// Never reports an end of its own, so steps placed after it in a sequence are not reached.
class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
    void start(Node* target) override {
        Action::start(target);
        if (inner_) inner_->start(target);
    }
    double step(double dt) override {
        if (done_ || !inner_) return -1;
        for (;;) {
            const double left = inner_->step(dt);
            if (done_) return 0;
            if (left < 0) return -1;
            inner_->start(target_);
            // A round that takes no time runs once a frame rather than without end.
            if (inner_->duration() <= kTimeEpsilon) return -1;
            dt = left;
        }
    }
    void stop() override {
        done_ = true;
        if (inner_) inner_->stop();
    }
    double duration() const override { return std::numeric_limits<double>::infinity(); }

private:
    ActionPtr inner_;
};

} // namespace

void Action::start(Node* target) {
    target_ = target;
    // Clearing the flag is what lets the repeats run the same object again.
    done_ = false;
}

void Tween::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

double Tween::step(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    // The tolerance ends the tween in this frame when summed steps fall a rounding error short of
    // the duration. A tween of zero length also ends here, before the division below.
    if (elapsed_ >= duration_ - kTimeEpsilon) {
        done_ = true;
        update(1.0f);
        // Within the tolerance the difference can be slightly negative, which a caller would take
        // for "still running"; hence the floor at 0. With a duration of 0.5 and 0.53 elapsed, 0.03
        // is left over.
        return std::max(0.0, elapsed_ - duration_);
    }
    update(static_cast<float>(elapsed_ / duration_));
    return -1;
}

TweenPtr moveTo(double seconds, Vec2 to) { return std::make_unique<MoveTo>(seconds, to); }
TweenPtr jumpTo(double seconds, Vec2 to, float height, int jumps) {
    return std::make_unique<JumpTo>(seconds, to, height, jumps);
}
TweenPtr scaleTo(double seconds, float scale) { return std::make_unique<ScaleTo>(seconds, scale, scale); }
TweenPtr scaleTo(double seconds, float scaleX, float scaleY) {
    return std::make_unique<ScaleTo>(seconds, scaleX, scaleY);
}
TweenPtr rotateTo(double seconds, float degrees) { return std::make_unique<RotateTo>(seconds, degrees); }
TweenPtr rotateBy(double seconds, float degrees) { return std::make_unique<RotateBy>(seconds, degrees); }
TweenPtr fadeTo(double seconds, std::uint8_t opacity) { return std::make_unique<FadeTo>(seconds, opacity); }
TweenPtr delay(double seconds) { return std::make_unique<Delay>(seconds); }
TweenPtr animate(double frameSeconds, std::vector<std::string> pictures) {
    return std::make_unique<Animate>(frameSeconds, std::move(pictures));
}

ActionPtr show() { return std::make_unique<Show>(); }
ActionPtr hide() { return std::make_unique<Hide>(); }
ActionPtr callFunc(std::function<void()> fn) { return std::make_unique<CallFunc>(std::move(fn)); }

// Backs away before going forward: it dips to about -0.1 near t = 0.42 and is about -0.088 at 0.5.
float easeBackInCurve(float t) {
    // The ends are returned as they are, because the tweens test for exactly 1.0f and the formula
    // could round to a neighbouring value.
    if (t == 0.0f || t == 1.0f) return t;
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}

// The mirror image of easeBackInCurve: it passes the goal, reaching about 1.1 near t = 0.58, and
// then settles back to 1.
float easeBackOutCurve(float t) {
    if (t == 0.0f || t == 1.0f) return t;
    t -= 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}

TweenPtr easeBackIn(TweenPtr inner) { return std::make_unique<Ease>(std::move(inner), &easeBackInCurve); }
TweenPtr easeBackOut(TweenPtr inner) { return std::make_unique<Ease>(std::move(inner), &easeBackOutCurve); }

ActionPtr sequence(std::vector<ActionPtr> steps) { return std::make_unique<Sequence>(std::move(steps)); }
ActionPtr spawn(std::vector<ActionPtr> parallel) { return std::make_unique<Spawn>(std::move(parallel)); }
ActionPtr repeat(ActionPtr inner, int times) { return std::make_unique<Repeat>(std::move(inner), times); }
ActionPtr repeatForever(ActionPtr inner) { return std::make_unique<RepeatForever>(std::move(inner)); }

} // namespace engine
