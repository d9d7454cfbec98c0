// GamePlay: the scene in which every sub-level is played. A fresh scene is built for every sub-level (level
// select, Next, Retry), created for the sub-level's id; every rule of the scene reads that sub-level's row
// (levels/sub_levels.h). The scene writes no global: at completion it reports the next sub-level as the one
// reached, and Retry its own, to the progress listener (linkLevelSelect makes that the process-wide
// MainLevel and SubLevel, which the level select and the state dump read).
//
//   director.replaceScene(GamePlay::create(engine, {2, 3}));
//
// The state the level builders lay out, the drag-object conventions and the builders are PlayField's
// (levels/play_field.h); GamePlay's own state follows it in declaration order.
#pragma once

#include "engine/geometry.h"
#include "levels/play_field.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ColorLayer;
class MenuItemImage;
class Sprite;
struct Touch;
struct KeyEvent;
} // namespace engine

class GamePlay : public PlayField {
public:
    // Builds the scene for sub-level `id`; null when set-up fails. An id without a row builds a scene with
    // no content (background, intro and panel only).
    static std::unique_ptr<GamePlay> create(engine::Engine& engine, levels::SubLevelId id);
    using PlayField::PlayField;
    // Lets the level select's buttons build play scenes (the level select cannot name this scene), and has
    // the sub-level a scene reports as reached written to MainLevel and SubLevel.
    static void linkLevelSelect();
    // Where a play scene reports the sub-level reached (none: nobody is told).
    using ProgressListener = std::function<void(levels::SubLevelId reached)>;
    static void setProgressListener(ProgressListener listener);

    // --- State (in declaration order, after PlayField's) ----------------------------------------------------
    int pickedIndex = -1;
    int placedCount = 0;
    // Correct drops released so far; placedCount catches up as their snap animations end.
    int correctDrops = 0;
    engine::ColorLayer* dimLayer = nullptr;
    engine::ColorLayer* levelCompleteLayer = nullptr;
    engine::Sprite* handSprite = nullptr;
    engine::Sprite* starShadow = nullptr;
    std::array<engine::Sprite*, 3> stars{};
    engine::MenuItemImage* nextButton = nullptr;
    int elapsedMinutes = 0;
    int elapsedSeconds = 0;

    // --- Set-up ------------------------------------------------------------------------------------------
    bool init(levels::SubLevelId id);
    void createAllListener();
    // More-games button: ignored during the intro and while the panel shows; otherwise click and the more-apps
    // page, behind the grown-up's gate when it is on.
    void moreBtnCallback(engine::Node* sender);

    // --- Drag and drop -----------------------------------------------------------------------------------
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    void onTouchCancelled(const engine::Touch& touch);
    // A touch whose end will not come (cancelled, the quit confirmation pushed, the app sent to the
    // background): the held object goes home as after a wrong drop, without the try-again cue; the markers
    // hide and pickedIndex is -1. Nothing when nothing is held.
    void releaseHeldObject();
    void changeZOrder(engine::Node* sprite, int z);

    // --- Scoring and completion --------------------------------------------------------------------------
    void addScore();
    void updateTime();
    // From the release of the drop that completes the sub-level (its snap still running) until the
    // completion panel shows: Back, Backspace and the frame's back button do nothing then.
    bool isFinishing() const;

    // --- Completion panel and progression ----------------------------------------------------------------
    void createLevelComplete();
    void changeScene();
    void btnMenuCallBack(engine::Node* sender);
    void btnPanelMenuCallBack(engine::Node* sender);  // the panel's Menu button: leaves to the level select
    void btnRetryCallBack(engine::Node* sender);
    void btnNextCallBack(engine::Node* sender);
    void onKeyReleased(const engine::KeyEvent& key);

    // --- Voice prompts -----------------------------------------------------------------------------------
    void playVocal(int tag);
    void playInstruction();

    // --- Tutorial hand and indications -------------------------------------------------------------------
    void handAction();
    void showIndication();
    void hideIndication();
    // After a wrong drop: the marker of target t shows and pulses twice, then hides (not in the shadow
    // sub-levels, which show no markers).
    void pulseIndication(int t);

    // --- Shared helpers ----------------------------------------------------------------------------------
    int getRandom(int a, int b);
    void playSFX(const std::string& name);

    std::string className() const override { return "GamePlay"; }
    void describe(nlohmann::json& out, const engine::DumpContext& ctx) const override;

private:
    // Tells the progress listener, if any, that `reached` is the sub-level reached.
    static void reportProgress(levels::SubLevelId reached);
    // The return of object p after a wrong drop or a lost touch: 0.2 s home, then z-order 1, and the
    // level's scale.
    void sendHome(int p);
};
