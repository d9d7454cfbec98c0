// Input from the driver (scripts and the autoplay bot), through the same path as real input: design units
// become window pixels (Director::sceneToWindow) and arrive at the AppShell's Application::handleEvent as the SDL
// mouse or key events a real finger or key would produce. The director delivers them at the next frame.
//
//   sendTouch(TouchPhase::Down, {960, 610});   // the left button goes down at that scene point
//   sendTouch(TouchPhase::Move, {1000, 610});
//   sendTouch(TouchPhase::Up, {1000, 610});
//   sendKey("back");                           // the device's Back key released; also "backspace", "Return", ...
//
// Needs a live engine with a view and an AppShell from the entry hook; does nothing without them.
#pragma once

#include "engine/geometry.h"

#include <string>

enum class TouchPhase { Down, Move, Up, Cancel };

void sendTouch(TouchPhase phase, engine::Vec2 designPoint);

// "back" (the device's Back key), "backspace", or any key name SDL knows ("Return", "A", "F1" ...).
void sendKey(const std::string& name);

// Whether sendKey understands the name.
bool isKnownKeyName(const std::string& name);

// The two lifecycle moments as the platform reports them.
void sendBackground();
void sendForeground();
