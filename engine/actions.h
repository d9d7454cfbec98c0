// Timed actions that change a node over engine time.
//
//   node->runAction(sequence(delay(0.8), show(), delay(6.0),
//                            easeBackIn(scaleTo(0.3, 0.3f)), hide(), callFunc([this] { next(); })));
//   node->runAction(repeatForever(sequence(scaleTo(0.2, 0.6f), scaleTo(0.2, 0.8f))));
//
// Timing rules:
// - An action captures its start values when it starts (runAction, or when a sequence reaches it).
// - step(dt) hands back the time it did not use, so a chain stepped as 5 x 0.1 s ends exactly where
//   1 x 0.5 s does, and a call-back at the end of a sequence runs in the frame in which the time before it
//   has passed. A zero-length action completes in the frame it starts.
// - A node's actions advance only while the node is part of the running scene.
#pragma once

#include "engine/geometry.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Action {
public:
    virtual ~Action() = default;
    // Begins (or begins again) on target, capturing the target's start values.
    virtual void start(Node* target);
    // Advances by dt seconds. Returns the unused time (>= 0) once finished, or a negative value while running.
    virtual double step(double dt) = 0;
    // Ends the action where it stands (the node stops it, or the node was removed): a composition stops its
    // current steps and starts no further ones, even inside the step that is running now.
    virtual void stop() { done_ = true; }
    virtual double duration() const = 0;
    bool isDone() const { return done_; }
    Node* target() const { return target_; }

protected:
    Node* target_ = nullptr;
    bool done_ = false;
};

// An action with a fixed duration whose effect is a function of normalised time t in [0, 1]
// (eased curves may pass values outside that range).
class Tween : public Action {
public:
    explicit Tween(double duration) : duration_(duration) {}
    void start(Node* target) override;
    double step(double dt) override;
    double duration() const override { return duration_; }
    virtual void update(float t) = 0;

private:
    double duration_;
    double elapsed_ = 0;
};

using ActionPtr = std::unique_ptr<Action>;
using TweenPtr = std::unique_ptr<Tween>;

// Tweens.
TweenPtr moveTo(double seconds, Vec2 to);
TweenPtr jumpTo(double seconds, Vec2 to, float height, int jumps);
TweenPtr scaleTo(double seconds, float scale);
TweenPtr scaleTo(double seconds, float scaleX, float scaleY);
TweenPtr rotateTo(double seconds, float degrees);   // turns the short way round
TweenPtr rotateBy(double seconds, float degrees);
TweenPtr fadeTo(double seconds, std::uint8_t opacity);
TweenPtr delay(double seconds);
// Frame animation for a sprite: shows pictures[i] from time i * frameSeconds on.
TweenPtr animate(double frameSeconds, std::vector<std::string> pictures);

// Instant actions.
ActionPtr show();
ActionPtr hide();
ActionPtr callFunc(std::function<void()> fn);

// Easing with the standard back curves (overshoot 1.70158).
TweenPtr easeBackIn(TweenPtr inner);
TweenPtr easeBackOut(TweenPtr inner);
float easeBackInCurve(float t);
float easeBackOutCurve(float t);

// Composition.
ActionPtr sequence(std::vector<ActionPtr> steps);
ActionPtr spawn(std::vector<ActionPtr> parallel);  // runs all at once; done when the longest is done
ActionPtr repeat(ActionPtr inner, int times);
ActionPtr repeatForever(ActionPtr inner);

template <class... A>
ActionPtr sequence(A&&... steps) {
    std::vector<ActionPtr> v;
    (v.push_back(ActionPtr(std::forward<A>(steps))), ...);
    return sequence(std::move(v));
}
template <class... A>
ActionPtr spawn(A&&... parallel) {
    std::vector<ActionPtr> v;
    (v.push_back(ActionPtr(std::forward<A>(parallel))), ...);
    return spawn(std::move(v));
}

} // namespace engine
