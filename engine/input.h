// Input events as the scenes see them: one finger (touch) and key releases.
// Locations are in design units in scene coordinates (origin bottom left, y up).
//
//   scene->addTouchListener({.onBegan = [](const Touch& t) { return true; },  // claim the touch
//                            .onEnded = [](const Touch& t) { ... }});
//   scene->addKeyListener({.onReleased = [](const KeyEvent& k) { if (k.key == Key::Back) ... }});
//
// Dispatch: a touch's begin is offered to listeners topmost first (reverse draw order) in the running scene,
// skipping nodes that are hidden or have a hidden ancestor. A listener that returns true from onBegan claims
// the touch and receives its moves, end or cancel; if it swallows, listeners below are not offered the begin.
// Key releases go to every key listener of the running scene, topmost first.
#pragma once

#include <functional>
#include <string>

#include "engine/geometry.h"

namespace engine {

struct Touch {
    Vec2 location;          // where the finger is now
    Vec2 startLocation;     // where it went down
};

struct TouchListener {
    std::function<bool(const Touch&)> onBegan{};
    std::function<void(const Touch&)> onMoved{};
    std::function<void(const Touch&)> onEnded{};
    std::function<void(const Touch&)> onCancelled{};
    bool swallow = false;
};

enum class Key { Back, Backspace, Other };

struct KeyEvent {
    Key key = Key::Other;
    std::string name{};   // "back", "backspace", or the SDL key name of any other key
};

struct KeyListener {
    std::function<void(const KeyEvent&)> onReleased{};
};

} // namespace engine
