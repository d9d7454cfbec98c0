// GamePlay: the scene in which every sub-level is played. A fresh scene is built for every sub-level (level
// select, Next, Retry); it reads MainLevel and SubLevel once while it is set up, into mainLevel and subLevel,
// and every rule of the scene reads that copy. At completion it raises the global SubLevel to the next
// sub-level for the panel's Next and the level select; Retry sets it back to the scene's own.
//
//   director.replaceScene(GamePlay::create());
//
// Drag-object conventions shared by the play code and the level builders:
// - Object index: the position of a sprite in dragObjects; startPositions[i] is its home and, in the shadow
//   sub-levels (main levels 3 and 4, sub-level 2), shadowSprites[i] is its shadow.
// - Tag t >= 1: the object's category and target, targetPositions[t-1] and the slot lists [t-1]. Tag -1 marks
//   a placed object (main levels 2 to 8); main level 1 hides placed objects instead.
// - Name: in main levels 2 to 8 the decimal text of n, the object's index within its category; read back as
//   an integer (text that is not a number reads as 0) to index the slot lists.
// - Hidden: scale 0. Waiting in the random-reveal sub-levels: opacity 254; shown: opacity 255.
//
// Members are public so that the level builders, the driver's state dump and the tests read them by the
// names the whole team uses; only the scene's own member functions write them during play.
#pragma once

#include "engine/geometry.h"
#include "engine/scene.h"

#include <array>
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

class GamePlay : public engine::Scene {
public:
    // Builds the scene for the current MainLevel and SubLevel; null when set-up fails.
    static std::unique_ptr<GamePlay> create();

    // --- State (in declaration order) -------------------------------------------------------------------
    // The scene's own level: MainLevel and SubLevel as init() found them.
    int mainLevel = 0;
    int subLevel = 0;
    engine::Size winSize;
    std::vector<engine::Sprite*> indications;
    std::vector<engine::Sprite*> dragObjects;
    std::vector<engine::Sprite*> shadowSprites;
    std::vector<engine::Vec2> startPositions;
    std::vector<engine::Vec2> targetPositions;
    std::array<std::vector<engine::Vec2>, 5> slotPositions;
    std::array<std::vector<int>, 5> slotZOrders;
    std::array<std::vector<float>, 5> slotScales;
    std::array<std::vector<float>, 5> slotRotations;
    std::array<std::vector<std::string>, 10> instructionTexts;
    int pickedIndex = -1;
    int placedCount = 0;
    engine::ColorLayer* dimLayer = nullptr;
    engine::ColorLayer* levelCompleteLayer = nullptr;
    engine::Sprite* handSprite = nullptr;
    engine::Sprite* starShadow = nullptr;
    std::array<engine::Sprite*, 3> stars{};
    engine::MenuItemImage* nextButton = nullptr;
    int elapsedMinutes = 0;
    int elapsedSeconds = 0;

    // Main levels 3 and 4, sub-level 2: each object goes onto its own shadow; no markers are shown.
    bool isShadowSubLevel() const { return (mainLevel == 3 || mainLevel == 4) && subLevel == 2; }

    // --- Set-up ------------------------------------------------------------------------------------------
    bool init();
    void createLevel(int level);
    void createAllListener();
    // More-games button: ignored during the intro and while the panel shows; otherwise click and the more-apps
    // page, behind the grown-up's gate when it is on.
    void moreBtnCallback(engine::Node* sender);

    // --- Level builders (levels/main_level_N.cpp) --------------------------------------------------------
    void createMainLevel1();
    void createMainLevel2();
    void createMainLevel3();
    void createMainLevel4();
    void createMainLevel5();
    void createMainLevel6();
    void createMainLevel7();
    void createMainLevel8();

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
    // From the count of the last placement until the completion panel shows: Back does nothing then.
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
    engine::Vec2 centre() const { return {winSize.width / 2, winSize.height / 2}; }
    // The return of object p after a wrong drop or a lost touch: 0.2 s home, then z-order 1, and the
    // level's scale.
    void sendHome(int p);
};
