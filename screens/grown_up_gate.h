// GrownUpGate: the grown-up's gate in front of every way out of the app (the more-games buttons; the window's
// close in kiosk mode). It is a layer alone in an overlay scene of its own, pushed over the scene that asks.
//
//   playSFX(kClickSound);
//   GrownUpGate::guard(engine, [] { Pelitor::showMoreApps(); });   // behind the gate when it is on, else at once
//   GrownUpGate::open(engine, [] { director.end(); });             // behind the gate whatever the switch says
//
// Contract
// - guard(onPassed): with the gate on (see isEnabled), opens the gate and returns at
//   once; onPassed runs once, when the gate is passed, and never when the gate is left any other way. With
//   the gate off it runs onPassed at once, so the caller behaves exactly as it would without a gate.
// - open(onPassed): the gate whatever the switch says. When a gate is already showing (or about to) it does
//   nothing and returns false; onPassed is dropped.
// - While it shows, the scene beneath stays in view behind a dark veil and stands still: its actions, timers
//   and listeners wait, as under the quit confirmation, and it receives no touch or key. The gate itself makes
//   no ad call and leaves the audio as it is (it plays only its own clicks, by the voice setting).
// - The task: the panel names three different digits in words ("seven, two, nine") over a keypad of 1 to 9.
//   A right key lights the next of three dots; the third one passes: the gate closes, then onPassed runs.
//   Any other touch on the gate (a wrong key, the panel, the veil) is a mistake: the dots clear, three new
//   digits are named, and the keypad shakes and ignores touches for kLockoutSeconds (engine time). The
//   kMistakesAllowed-th mistake closes the gate with nothing done. A child who only taps the keys passes one
//   try in 729; taps anywhere on the screen pass one try in millions.
// - The close button, Back and Backspace close the gate with nothing done (the close button also during the
//   lock-out). Keys act when a touch begins on them, like the quit confirmation's buttons.
// - Each gate draws its digits from a generator of its own, seeded from the operating system's random source,
//   so the code differs from gate to gate and from launch to launch. seedCodes(N) (the --seed option) makes
//   the gates of a run ask the same codes, in the same order, on every run: for tests. The game's rand()
//   draws and the effects' generator are never touched.
#pragma once

#include "engine/scene.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace engine {
class Engine;
class Label;
class Sprite;
struct Touch;
struct KeyEvent;
} // namespace engine

class GrownUpGate : public engine::Layer {
public:
    static constexpr int kDigits = 3;
    static constexpr int kMistakesAllowed = 3;
    static constexpr double kLockoutSeconds = 1.0;

    // The switch for guard(): the persisted setting "isGrownUpGateOn", read at every call; while it is not
    // stored, the build's default holds (SORTMATCH_GROWN_UP_GATE: on unless built off). A driver script turns
    // the gate off with `setting isGrownUpGateOn false`. setEnabled stores the setting.
    static constexpr const char* kSettingKey = "isGrownUpGateOn";
    static bool isEnabled();
    static void setEnabled(bool on);
    static bool enabledByDefault();

    // The gate's scene is pushed on the engine's director.
    static void guard(engine::Engine& engine, std::function<void()> onPassed);
    static bool open(engine::Engine& engine, std::function<void()> onPassed);
    // Whether a gate exists: showing, or pushed and about to show.
    static bool isShowing();
    // Where the gates' codes come from: with a seed, a sequence that every run repeats; without one (the
    // start state), the operating system's random source.
    static void seedCodes(std::optional<std::uint32_t> seed);

    // An overlay scene holding one gate layer, ready to push; its digits come from a generator seeded with
    // `seed`. Null when set-up fails.
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine, std::function<void()> onPassed,
                                                      std::uint32_t seed);

    // A gate layer for `scene`, which it will be added to.
    GrownUpGate(const engine::Scene& scene, std::function<void()> onPassed, std::uint32_t seed);
    ~GrownUpGate() override;
    bool init();

    bool onTouchBegan(const engine::Touch& touch);
    void onKeyReleased(const engine::KeyEvent& key);

    std::string className() const override { return "GrownUpGate"; }

    // The digits to tap, in order, and how far the grown-up has come.
    const std::array<int, kDigits>& code() const { return code_; }
    int progress() const { return progress_; }
    int mistakes() const { return mistakes_; }
    bool isLockedOut() const { return locked_; }

    engine::Sprite* panelSprite = nullptr;
    engine::Sprite* closeButton = nullptr;
    std::array<engine::Sprite*, 9> keys{};  // keys[d - 1] shows the digit d
    std::array<engine::Sprite*, kDigits> dots{};
    engine::Label* codeLabel = nullptr;

private:
    void drawCode();
    void pressRightKey(engine::Sprite* key);
    void mistake();
    void leave(bool passed);

    std::function<void()> onPassed_;
    std::mt19937 random_;  // the gate's own generator
    std::array<int, kDigits> code_{};
    int progress_ = 0;
    int mistakes_ = 0;
    bool locked_ = false;
    bool leaving_ = false;
    engine::Node* keypad_ = nullptr;
};
