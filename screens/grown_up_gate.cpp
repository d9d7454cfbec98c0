/*
 * Puts a three-digit puzzle in front of an action and runs that action once the digits are tapped
 * in order. guard and open lead to createScene, whose overlay scene open then pushes. Each touch
 * is held against the one key expected next: a match moves progress_ on, a miss draws a new code
 * and locks the keypad for a while. Passing, giving up and too many mistakes all end in leave,
 * which pops the scene. The liveGates count keeps open from stacking a second gate.
 */
#include "screens/grown_up_gate.h"

#include "common/decor.h"
#include "common/sound.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/store.h"

#include <chrono>
#include <exception>
#include <utility>

// The build option SORTMATCH_GROWN_UP_GATE (CMake) decides whether the gate is on while the setting is not stored.
#ifndef SORTMATCH_GROWN_UP_GATE
#define SORTMATCH_GROWN_UP_GATE 1
#endif

using namespace engine;

namespace {

// Raised by the constructor and lowered by the destructor, so a gate counts from the moment its
// layer is built until it is destroyed, whether or not it is on screen.
int liveGates = 0;

// Set by seedCodes: the generator the gates' seeds are drawn from; empty: the operating system's source.
std::optional<std::mt19937>& seededCodes() {
    static std::optional<std::mt19937> codes;
    return codes;
}

// With a seeded generator each call moves it one step on, so the n-th gate opened after seedCodes
// gets the same seed on every run.
std::uint32_t nextCodeSeed() {
    if (std::optional<std::mt19937>& codes = seededCodes()) return (*codes)();
    try {
        std::random_device os;
        return os();
    } catch (const std::exception&) {
        // No random source to be had: the clock still differs from launch to launch.
        return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
}
// Indexed by the digit itself; "zero" just fills place 0, as codes are drawn from 1 to 9.
constexpr const char* kDigitWords[10] = {"zero", "one", "two",   "three", "four",
                                         "five", "six", "seven", "eight", "nine"};

// Layout, as offsets from the window centre C (the panel is 1500 x 980, its keypad well on the right half).
constexpr Color4B kVeil{0, 0, 0, 170};
constexpr Vec2 kGrownUpOffset{-380, 150};
constexpr Vec2 kAskOffset{-380, -215};
constexpr Vec2 kCodeOffset{-380, -300};
constexpr float kDotsY = -395;
constexpr float kDotSpacing = 100;
constexpr Vec2 kKeypadCentre{330, -20};
constexpr float kKeySpacing = 210;
constexpr Vec2 kCloseOffset{690, 420};
constexpr std::uint8_t kLockedKeypadOpacity = 120;
constexpr Color4B kAskColour{93, 64, 55, 255};
constexpr Color4B kCodeColour{230, 81, 0, 255};

} // namespace

bool GrownUpGate::isEnabled() { return Engine::get().store().getBool(kSettingKey, enabledByDefault()); }
void GrownUpGate::setEnabled(bool on) { Engine::get().store().setBool(kSettingKey, on); }
bool GrownUpGate::enabledByDefault() { return SORTMATCH_GROWN_UP_GATE != 0; }
bool GrownUpGate::isShowing() { return liveGates > 0; }

void GrownUpGate::seedCodes(std::optional<std::uint32_t> seed) {
    if (seed) {
        // Seeding again restarts the sequence, even with the same number. A gate that already
        // exists keeps its own generator and is not affected.
        seededCodes().emplace(*seed);
    } else {
        seededCodes().reset();
    }
}

void GrownUpGate::guard(Engine& engine, std::function<void()> onPassed) {
    if (!isEnabled()) {
        if (onPassed) onPassed();
        return;
    }
    open(engine, std::move(onPassed));
}

bool GrownUpGate::open(Engine& engine, std::function<void()> onPassed) {
    // Checked before nextCodeSeed is called, so a refused request uses up no seed and the codes of
    // a seeded run stay in step.
    if (isShowing()) return false;
    auto scene = createScene(engine, std::move(onPassed), nextCodeSeed());
    if (!scene) return false;
    engine.director().pushScene(std::move(scene));
    return true;
}

std::unique_ptr<Scene> GrownUpGate::createScene(Engine& engine, std::function<void()> onPassed, std::uint32_t seed) {
    auto scene = std::make_unique<Scene>(engine);
    scene->setOverlay(true);
    auto layer = std::make_unique<GrownUpGate>(*scene, std::move(onPassed), seed);
    // On failure the layer is destroyed here, which lowers liveGates again; a failed set-up
    // therefore does not block later gates.
    if (!layer->init()) return nullptr;
    scene->addChild(std::move(layer));
    return scene;
}

GrownUpGate::GrownUpGate(const Scene& scene, std::function<void()> onPassed, std::uint32_t seed)
    : Layer(scene), onPassed_(std::move(onPassed)), random_(seed) {
    ++liveGates;
}

GrownUpGate::~GrownUpGate() { --liveGates; }

bool GrownUpGate::init() {
    decor::addDialogListeners(*this, [this](const Touch& touch) { return onTouchBegan(touch); },
                              [this](const KeyEvent& key) { onKeyReleased(key); });

    const Size winSize = engine().director().winSize();
    const Vec2 c{winSize.width / 2, winSize.height / 2};

    addChild(ColorLayer::create(madeFor(), kVeil));
    panelSprite = addChild(Sprite::create(assets(), "gate_panel.png"));
    panelSprite->setPosition(c);
    addChild(Sprite::create(assets(), "gate_grownup.png"))->setPosition(c + kGrownUpOffset);

    auto ask = Label::create(assets(), "Grown-ups, tap these numbers:", decor::kFont, 44);
    ask->setTextColor(kAskColour);
    ask->setPosition(c + kAskOffset);
    addChild(std::move(ask));

    auto codeText = Label::create(assets(), "", decor::kFont, 64);
    codeText->setTextColor(kCodeColour);
    codeText->enableBold();
    codeText->setPosition(c + kCodeOffset);
    codeLabel = addChild(std::move(codeText));

    for (int i = 0; i < kDigits; ++i) {
        dots[i] = addChild(Sprite::create(assets(), "gate_dot_off.png"));
        // Centres the row of dots under the code: with three dots, i - 1 gives -1, 0 and 1, so
        // they stand at x offsets -480, -380 and -280.
        dots[i]->setPosition(c + Vec2{kCodeOffset.x + (i - (kDigits - 1) / 2.0f) * kDotSpacing, kDotsY});
    }

    // The keys sit on a container of their own, so the lock-out can shake and dim them together.
    keypad_ = addChild(Node::create());
    keypad_->setCascadeOpacity(true);
    for (int d = 1; d <= 9; ++d) {
        // Rows count from the top, as on a phone. Digit 6 gives row 1, column 2, so it sits 210
        // right of the keypad's centre; digit 1 gives row 0, column 0, so 210 left and 210 up.
        const int row = (d - 1) / 3, column = (d - 1) % 3;
        auto* key = keypad_->addChild(Sprite::create(assets(), "gate_key_" + std::to_string(d) + ".png"));
        key->setPosition(c + kKeypadCentre + Vec2{(column - 1) * kKeySpacing, (1 - row) * kKeySpacing});
        key->setTag(d);
        keys[d - 1] = key;
    }

    closeButton = addChild(Sprite::create(assets(), "gate_close.png"));
    closeButton->setPosition(c + kCloseOffset);
    closeButton->setScale(1.2f);

    // Comes last because it writes to codeLabel and the dots, which must exist by then.
    drawCode();
    return true;
}

// Three different digits of 1 to 9, drawn by a partial shuffle from the gate's own generator.
void GrownUpGate::drawCode() {
    std::array<int, 9> pool{1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < kDigits; ++i) {
        // Picks from the places not yet fixed, i to 8, so no digit can come twice. If the first
        // pick is 6, the 7 moves to the front and the 1 takes its place; the next pick is among
        // places 1 to 8.
        const int pick = i + static_cast<int>(random_() % static_cast<std::uint32_t>(9 - i));
        std::swap(pool[i], pool[pick]);
        code_[i] = pool[i];
    }
    std::string words;
    for (int i = 0; i < kDigits; ++i) words += (i ? ", " : "") + std::string(kDigitWords[code_[i]]);
    codeLabel->setString(words);
    progress_ = 0;
    for (Sprite* dot : dots) dot->setTexture("gate_dot_off.png");
}

// The order of the checks matters: the close button is tested before the lock, so it works during
// the lock-out, while a touch on the keypad is then dropped without counting as a mistake.
bool GrownUpGate::onTouchBegan(const Touch& touch) {
    if (leaving_) return true;
    const Vec2 p = touch.location;
    if (closeButton->worldBoundingBox().containsPoint(p)) {
        playSFX(kClickSound);
        leave(false);
        return true;
    }
    if (locked_) return true;
    // progress_ is below kDigits here: the step that reaches kDigits calls leave at once, and
    // leaving_ then stops further touches above.
    Sprite* expected = keys[code_[progress_] - 1];
    if (expected->worldBoundingBox().containsPoint(p)) {
        pressRightKey(expected);
    } else {
        mistake();
    }
    return true;
}

void GrownUpGate::pressRightKey(Sprite* key) {
    playSFX(kClickSound);
    dots[progress_]->setTexture("gate_dot_on.png");
    ++progress_;
    if (progress_ == kDigits) {
        // leave may destroy this gate, so nothing may touch its members afterwards; the same holds
        // in mistake.
        leave(true);
        return;
    }
    key->stopAllActions();
    key->setScale(1.0f);
    key->runAction(sequence(scaleTo(0.08, 0.9f), scaleTo(0.08, 1.0f)));
}

void GrownUpGate::mistake() {
    // Counts over the gate's whole life; right keys do not reset it. The first two mistakes lock
    // the keypad and the third closes the gate.
    ++mistakes_;
    if (mistakes_ >= kMistakesAllowed) {
        leave(false);
        return;
    }
    drawCode();
    locked_ = true;
    keypad_->setOpacity(kLockedKeypadOpacity);
    // A shake of the keypad, then a still, dimmed wait until the lock-out is over.
    const double shake = 0.06;
    // The container rests at (0, 0), with the keys placed in window coordinates inside it, so
    // these targets act as sideways offsets and the last move restores the layout. Four moves of
    // 0.06 s take 0.24 s and the delay the other 0.76 s, which makes up kLockoutSeconds.
    keypad_->runAction(sequence(moveTo(shake, {-24, 0}), moveTo(shake, {24, 0}), moveTo(shake, {-16, 0}),
                                moveTo(shake, {0, 0}), delay(kLockoutSeconds - 4 * shake), callFunc([this] {
                                    locked_ = false;
                                    keypad_->setOpacity(255);
                                })));
}

void GrownUpGate::leave(bool passed) {
    // A second call, such as Back after the last right key, does nothing, so the scene is popped
    // once and the action runs at most once.
    if (leaving_) return;
    leaving_ = true;
    // Taken out first: outside a frame the pop releases this gate at once.
    std::function<void()> action = passed ? std::move(onPassed_) : nullptr;
    // From here on only the local action is used, since the gate may be gone. Popping first also
    // lets the action make its own scene changes after the gate's pop has been requested.
    engine().director().popScene();
    if (action) action();
}

void GrownUpGate::onKeyReleased(const KeyEvent& key) {
    if (key.key != Key::Back && key.key != Key::Backspace) return;
    leave(false);
}
