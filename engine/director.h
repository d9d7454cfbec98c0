// Director: the scene stack, the frame clock and input dispatch.
//
//   Director& d = engine.director();
//   d.setView(View::create(engine, "Demo"));
//   d.view()->setDesignResolutionSize(1920, 1220, ResolutionPolicy::ShowField16x9);
//   d.runWithScene(SplashScreen::create(engine));
//   d.replaceScene(HelloWorld::create(engine));      // takes effect between frames
//   d.replaceSceneWithFade(MainMenu::create(engine), 0.5); // fade to black and back over 0.5 s
//   d.pushScene(confirm); d.popScene();
//   d.stepFrame();                                   // one frame of animationInterval(): input, update, changes
//
// Scene changes requested during a frame (from an action call-back, a timer or a touch handler) take effect
// after the frame's updates; the replaced scene is destroyed then, never under a running call-back. Requested
// between frames they take effect at once (from inside runAction or a button's activate(), as soon as that
// returns). Only the top scene updates and receives input: a scene pushed under another stands still. A fade
// of S seconds darkens the outgoing scene (standing still) over S/2, swaps the scenes and lightens the
// incoming one (running) over S/2; input that arrives meanwhile is dropped. Popping the only scene ends the app.
//
// One frame (stepFrame): queued input goes to the running scene (touch listeners topmost first, see input.h;
// once a scene change is pending the rest of the queue waits for the next scene), then every node of the
// running scene advances its timers, actions and frameUpdate in draw order (nodes added and actions started
// during the frame wait for the next one), then the scene changes apply and removed nodes are freed.
// drawFrame begins the renderer's frame, then draws the running scene (over the scenes beneath it when it is an
// overlay, see scene.h) and the fade overlay, and ends it.
// Once a replaced or popped scene has been destroyed (after the frame, with the nodes removed in it), the
// pictures and decoded sounds that nothing holds any more are released.
#pragma once

#include "engine/geometry.h"
#include "engine/input.h"
#include "engine/node.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Assets;
class Scene;
class View;
class Renderer;

class Director {
public:
    // The assets are those of its engine; the frame statistics' font is one of them.
    explicit Director(Assets& assets);
    ~Director();

    View* view() const { return view_.get(); }
    void setView(std::unique_ptr<View> view);
    // Visible window size in design units (after the design resolution is set); the frame size before. It
    // follows the window: a resize or a turn of the device applies the view rule again (engine/view.h).
    Size winSize() const;
    // Window coordinates (pixels from the top left, as events give them) to the running scene's coordinates
    // and back: the view's mapping and the scene's place on today's screen (Scene::screenOffset).
    Vec2 windowToScene(Vec2 windowPoint) const;
    Vec2 sceneToWindow(Vec2 scenePoint) const;

    // Frame statistics (frame rate, frame time, quads drawn) in the bottom-left corner, off by default;
    // F3 toggles them in a window. The label uses statsFont (a TrueType asset name).
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool displayStats() const { return displayStats_; }
    void setStatsFont(std::string font) { statsFont_ = std::move(font); }
    void setAnimationInterval(double seconds) {
        timeBase_ = time_;
        frameBase_ = frames_;
        interval_ = seconds;
    }
    double animationInterval() const { return interval_; }

    // Scene stack.
    void runWithScene(std::unique_ptr<Scene> scene);
    void replaceScene(std::unique_ptr<Scene> scene);
    void replaceSceneWithFade(std::unique_ptr<Scene> scene, double seconds);
    // Replaces the whole stack by one scene (optionally with a fade): the scenes beneath are released too.
    void replaceSceneStack(std::unique_ptr<Scene> scene, double fadeSeconds = 0);
    void pushScene(std::unique_ptr<Scene> scene);
    void popScene();
    Scene* runningScene() const;
    std::vector<Scene*> sceneStack() const;  // bottom first
    bool isInTransition() const;

    // In a window: a scene change waits (the current scene running on) until the incoming scene's pictures are
    // decoded and uploaded, a few milliseconds of uploads a frame, for at most kMaxMediaWaitSeconds; fades are
    // not held. Off by default (headless runs change scenes on the exact frame).
    void setWaitsForMedia(bool on) { waitsForMedia_ = on; }
    static constexpr double kMaxMediaWaitSeconds = 1.0;
    static constexpr double kUploadBudgetSeconds = 0.006;

    // Ends the app after the current frame.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

    // Frame loop. A stopped loop's stepFrame advances the clock but updates nothing and drops queued input.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // One frame: deliver queued input, advance the running scene by animationInterval(), apply scene changes,
    // then call the frame-end hook (the engine moves the music's ducking on there), also while stopped.
    void stepFrame();
    // The same with a step of real time (a window's frame pacing): seconds, clamped to 0 .. kMaxStepSeconds.
    void stepFrame(double seconds);
    static constexpr double kMaxStepSeconds = 0.1;
    void setFrameEndHook(std::function<void()> hook) { frameEndHook_ = std::move(hook); }
    // What a scene change lets go of (the engine frees unused pictures, textures and sounds there); run after
    // the change has been applied. Unset: nothing.
    void setMediaReleaseHook(std::function<void()> hook) { mediaReleaseHook_ = std::move(hook); }
    // The window size reported while there is no view (the engine's frame size).
    void setFrameSizeWithoutView(Size size) { frameSizeWithoutView_ = size; }
    // Draws the current frame into the view's renderer (no present).
    void drawFrame(Renderer& renderer);
    double time() const { return time_; }        // simulated seconds since launch
    std::uint64_t frames() const { return frames_; }

    // Input in design units, scene coordinates. Queued and delivered at the start of the next stepFrame.
    void touchBegan(Vec2 p);
    void touchMoved(Vec2 p);
    void touchEnded(Vec2 p);
    void touchCancelled(Vec2 p);
    // The platform takes the touch in progress away (the app goes to the background): the input queued so
    // far, then a cancel of that touch, are delivered at once, not with the next frame. Nothing when no
    // touch is claimed.
    void cancelTouch();
    void keyReleased(const KeyEvent& key);

    // Destroys all scenes now (used at shutdown and between tests).
    void reset();
    // The system runs short of memory (a phone may end the app next): frees at once what a scene change frees,
    // the pictures, textures and decoded sounds that no scene holds.
    void releaseMediaNotInUse();
    // Applies the scene changes that waited while call-backs ran (the engine calls it as the outermost
    // FrameScope closes, engine/node.h).
    void applyWaitingSceneChanges();

private:
    void applySceneChanges();
    void applySceneOps();
    void runFrame(double dt);
    void advanceFade(double dt);
    void releaseUnusedMedia();
    void releaseHeldChanges();
    bool sceneMediaReady(Scene& scene, bool mayUpload);
    void swapInScene(std::unique_ptr<Scene> scene, bool wholeStack);
    void advanceRunningScene(double dt);
    static void collectUpdateOrder(Node* node, std::vector<Node*>& out);
    void deliverInput();

    Assets* assets_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<View> view_;
    void drawStats(Renderer& renderer);
    bool displayStats_ = false;
    bool waitsForMedia_ = false;
    std::function<void()> frameEndHook_;
    std::function<void()> mediaReleaseHook_;
    Size frameSizeWithoutView_{};
    std::string statsFont_;
    double interval_ = 1.0 / 60.0;
    bool ending_ = false;
    bool animating_ = true;
    double time_ = 0;
    std::uint64_t frames_ = 0;
    // Time is counted as whole frames since the last interval change, so it does not drift: 480 frames
    // of 1/60 s read 8.0, not 7.99999999999998.
    double timeBase_ = 0;
    std::uint64_t frameBase_ = 0;
};

} // namespace engine
