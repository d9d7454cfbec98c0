// Director: scene stack with deferred changes, the fade transition, input dispatch, the update walk and drawing.
#include "engine/director.h"

#include "engine/engine_time.h"
#include "engine/label.h"

#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/view.h"

#include <chrono>
#include <cstdio>
#include <deque>

namespace engine {

// What the director owns. A scene moves from pending, perhaps by way of held or fade.incoming,
// into stack, and from there into dying; one unique_ptr owns it at each stage.
struct Director::Impl {
    enum class OpKind { Replace, Push, Pop, Fade };
    struct Op {
        OpKind kind;
        std::unique_ptr<Scene> scene;
        double seconds = 0;
        bool wholeStack = false;
        bool mediaReady = false;   // held until its scene's pictures were ready (or the wait ran out)
    };
    enum class EventKind { Began, Moved, Ended, Cancelled, Key };
    struct Event {
        EventKind kind;
        Vec2 point;
        KeyEvent key;
    };
    // A listener that accepted the start of the touch; the moves and the end that follow go to
    // claimed listeners only. The number is an index into the node's touchListeners().
    struct Claim {
        NodeRef node;
        std::size_t listener = 0;
    };
    // elapsed runs from 0 to total, and half way the incoming scene moves to the stack and swapped
    // turns true. With a total of 1.0 s the screen darkens until 0.5 and clears again until 1.0.
    struct Fade {
        bool active = false;
        bool swapped = false;
        bool wholeStack = false;
        double elapsed = 0;
        double total = 0;
        std::unique_ptr<Scene> incoming;
    };

    std::vector<std::unique_ptr<Scene>> stack;
    std::vector<Op> pending;
    std::deque<Event> input;
    std::vector<Claim> claims;
    Vec2 touchStart;
    Fade fade;
    std::vector<std::unique_ptr<Scene>> dying;   // replaced scenes, destroyed at the end of the frame
    bool releaseDue = false;                       // a scene died: release what nothing holds any more
    std::vector<Op> held;                          // changes waiting for the incoming scene's pictures
    double heldSince = 0;
    // Scratch lists, cleared and refilled at each walk, so that their storage is reused from frame
    // to frame.
    std::vector<Node*> updateWalk;
    std::vector<Node*> inputWalk;

    // Frame statistics overlay (wall-clock time between drawn frames; display only, never game logic).
    std::unique_ptr<Label> statsLabel;
    // The zero time point means that no frame has been measured yet.
    std::chrono::steady_clock::time_point lastDraw{};
    double smoothedMs = 0;
};

namespace {

// Climbs to the topmost ancestor and compares that with root, so root must itself have no parent.
// A node whose branch was taken off the scene ends at another top and fails.
bool isUnder(const Node* node, const Node* root) {
    const Node* n = node;
    while (n->parent()) n = n->parent();
    return n == root;
}

// The same climb, but one hidden node on the way is enough to fail; the loop stops short of the
// top, so root's own visibility is tested last.
bool isShownUnder(const Node* node, const Node* root) {
    const Node* n = node;
    for (; n->parent(); n = n->parent())
        if (!n->isVisible()) return false;
    return n == root && n->isVisible();
}

// Nodes in draw order: children below zero, the node, the other children.
void collectDrawOrder(Node* node, std::vector<Node*>& out, bool skipHidden) {
    if (skipHidden && !node->isVisible()) return;
    const auto& kids = node->children();
    std::size_t i = 0;
    // Relies on children being sorted by z order, as the loop stops at the first one not below
    // zero. Children at -1, 0 and 2 give the first child, the node, then the other two.
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) collectDrawOrder(kids[i], out, skipHidden);
    out.push_back(node);
    for (; i < kids.size(); ++i) collectDrawOrder(kids[i], out, skipHidden);
}

// Draws a subtree in the order collectDrawOrder lists it. Opacity runs from 0 to 255 and is
// multiplied down only where the parent cascades: a node at 128 under a cascading parent at 128 is
// drawn at about 64, and under a parent that does not cascade at 128.
void drawTree(Renderer& renderer, Node& node, const Affine& parentWorld, float parentOpacity, bool parentCascades) {
    if (!node.isVisible()) return;
    const Affine world = parentWorld * node.nodeToParentTransform();
    float opacity = static_cast<float>(node.opacity());
    if (parentCascades) opacity *= parentOpacity / 255.0f;
    const auto& kids = node.children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i)
        drawTree(renderer, *kids[i], world, opacity, node.cascadeOpacity());
    node.draw(renderer, world, opacity);
    for (; i < kids.size(); ++i) drawTree(renderer, *kids[i], world, opacity, node.cascadeOpacity());
}

} // namespace

Director::Director(Assets& assets) : assets_(&assets), impl_(std::make_unique<Impl>()) {}

// Frees the scenes inside reset's frame scope while the director is still whole, instead of
// leaving them to member destruction.
Director::~Director() { reset(); }

void Director::applyWaitingSceneChanges() {
    if (!impl_->pending.empty()) applySceneChanges();
}

void Director::setView(std::unique_ptr<View> view) { view_ = std::move(view); }

// An empty visible size falls back to the view's frame size, and without a view a stored size
// stands in.
Size Director::winSize() const {
    if (view_) {
        const Size visible = view_->visibleSize();
        if (visible.width > 0 && visible.height > 0) return visible;
        return view_->frameSize();
    }
    return frameSizeWithoutView_;
}

// Undoes the view's mapping first and the scene's offset second, the reverse of sceneToWindow.
// With an offset of 50, design x 150 is scene x 100, which matches the shift drawFrame applies.
Vec2 Director::windowToScene(Vec2 windowPoint) const {
    const Vec2 design = view_ ? view_->screenToDesign(windowPoint) : windowPoint;
    const Scene* running = runningScene();
    return running ? design - running->screenOffset() : design;
}

Vec2 Director::sceneToWindow(Vec2 scenePoint) const {
    const Scene* running = runningScene();
    const Vec2 design = running ? scenePoint + running->screenOffset() : scenePoint;
    return view_ ? view_->designToScreen(design) : design;
}

// --- Scene stack --------------------------------------------------------------------------------------------

void Director::runWithScene(std::unique_ptr<Scene> scene) { replaceScene(std::move(scene)); }

// Takes ownership; null is ignored. Inside a frame the change waits in pending, so the scene whose
// call-back asked for it outlives that call-back. Outside a frame it is applied at once, though it
// may still be held for its pictures.
void Director::replaceScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    impl_->pending.push_back({Impl::OpKind::Replace, std::move(scene)});
    if (!FrameScope::active()) applySceneChanges();
}

void Director::replaceSceneWithFade(std::unique_ptr<Scene> scene, double seconds) {
    if (!scene) return;
    impl_->pending.push_back({Impl::OpKind::Fade, std::move(scene), seconds, false});
    if (!FrameScope::active()) applySceneChanges();
}

// The same fade as replaceSceneWithFade, but wholeStack makes every stacked scene leave when the
// new one comes in, not just the running one.
void Director::replaceSceneStack(std::unique_ptr<Scene> scene, double fadeSeconds) {
    if (!scene) return;
    impl_->pending.push_back({Impl::OpKind::Fade, std::move(scene), fadeSeconds, true});
    if (!FrameScope::active()) applySceneChanges();
}

void Director::pushScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    impl_->pending.push_back({Impl::OpKind::Push, std::move(scene)});
    if (!FrameScope::active()) applySceneChanges();
}

// The last scene is not popped: it stays on the stack and ending_ is set instead.
void Director::popScene() {
    impl_->pending.push_back({Impl::OpKind::Pop, nullptr});
    if (!FrameScope::active()) applySceneChanges();
}

Scene* Director::runningScene() const { return impl_->stack.empty() ? nullptr : impl_->stack.back().get(); }

// Lowest scene first, the running one last. The pointers are borrowed and hold only until the
// stack changes.
std::vector<Scene*> Director::sceneStack() const {
    std::vector<Scene*> out;
    for (auto& s : impl_->stack) out.push_back(s.get());
    return out;
}

bool Director::isInTransition() const { return impl_->fade.active; }

// Outgoing scenes go to dying and are not destroyed here, so a later applySceneOps has to clear
// them. In a frame, the applySceneChanges call after advanceFade does that.
void Director::swapInScene(std::unique_ptr<Scene> scene, bool wholeStack) {
    Impl& m = *impl_;
    if (wholeStack) {
        while (!m.stack.empty()) {
            m.dying.push_back(std::move(m.stack.back()));
            m.stack.pop_back();
        }
    } else if (!m.stack.empty()) {
        m.dying.push_back(std::move(m.stack.back()));
        m.stack.pop_back();
    }
    m.stack.push_back(std::move(scene));
}

void Director::applySceneChanges() {
    {
        FrameScope scope;   // destructors of replaced scenes may remove nodes
        applySceneOps();
    }
    // The inner block has closed its own scope, so active() now tells whether a caller has one
    // open. Within runFrame it has, and the release waits until that scope ends.
    if (!FrameScope::active()) releaseUnusedMedia();
}

// Asks every node, hidden ones too, and does not stop at the first that is not ready, so one call
// moves as many on as the time allows. Once kUploadBudgetSeconds have passed, the remaining nodes
// are still asked, but with no upload permitted. Without a view there is nothing to wait for.
bool Director::sceneMediaReady(Scene& scene, bool mayUpload) {
    if (!view_) return true;
    Renderer& renderer = view_->renderer();
    const auto start = std::chrono::steady_clock::now();
    bool ready = true;
    std::vector<Node*> nodes;
    collectDrawOrder(&scene, nodes, false);
    for (Node* n : nodes) {
        const bool budgetLeft =
            mayUpload && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
                             kUploadBudgetSeconds;
        if (!n->prepareMedia(renderer, budgetLeft)) ready = false;
    }
    return ready;
}

// Tests only the front change, as the others merely queue behind it. The front is a Replace or a
// Push, the two kinds that start a wait, so its scene is not null.
void Director::releaseHeldChanges() {
    Impl& m = *impl_;
    if (m.held.empty()) return;
    Impl::Op& first = m.held.front();
    const bool timedOut = time_ - m.heldSince >= kMaxMediaWaitSeconds;
    if (!timedOut && !sceneMediaReady(*first.scene, true)) return;
    // Lets the change through applySceneOps without another test, which matters when the wait ran
    // out and the pictures are still not ready.
    first.mediaReady = true;
    std::vector<Impl::Op> ops;
    ops.swap(m.held);
    // Held changes go before newer ones to keep the order of requests: held A, B and pending C
    // become A, B, C. B may then be held again for its own pictures, with a new start time.
    for (auto& op : m.pending) ops.push_back(std::move(op));
    m.pending.swap(ops);
}

void Director::releaseMediaNotInUse() {
    impl_->releaseDue = true;
    releaseUnusedMedia();
}

void Director::releaseUnusedMedia() {
    if (!impl_->releaseDue || !mediaReleaseHook_) return;
    // Cleared before the hook runs, so a release requested from within the hook is not lost.
    // Without a hook the flag stays set until there is one.
    impl_->releaseDue = false;
    mediaReleaseHook_();
}

void Director::applySceneOps() {
    Impl& m = *impl_;
    while (!m.pending.empty()) {
        // Working on a batch taken out of pending keeps the iteration valid if a call adds another
        // change; the outer loop picks that one up.
        std::vector<Impl::Op> ops;
        ops.swap(m.pending);
        for (auto& op : ops) {
            // Replace and Push wait for pictures. A fade or a pop is held only when it comes
            // behind a change that is already waiting.
            const bool incoming = op.kind == Impl::OpKind::Replace || op.kind == Impl::OpKind::Push;
            if (!m.held.empty() ||
                (waitsForMedia_ && incoming && !op.mediaReady && !sceneMediaReady(*op.scene, false))) {
                if (m.held.empty()) m.heldSince = time_;
                m.held.push_back(std::move(op));   // later changes keep their order behind it
                continue;
            }
            switch (op.kind) {
            case Impl::OpKind::Replace:
                swapInScene(std::move(op.scene), false);
                break;
            case Impl::OpKind::Push:
                m.stack.push_back(std::move(op.scene));
                break;
            case Impl::OpKind::Pop:
                if (m.stack.size() > 1) {
                    m.dying.push_back(std::move(m.stack.back()));
                    m.stack.pop_back();
                } else {
                    ending_ = true;   // nothing left to show
                }
                break;
            case Impl::OpKind::Fade:
                // A fade too short to show swaps at once and leaves the fade state alone.
                if (op.seconds <= kTimeEpsilon) {
                    swapInScene(std::move(op.scene), op.wholeStack);
                    break;
                }
                // A new fade supersedes one whose scene has not come in yet.
                if (m.fade.incoming) m.dying.push_back(std::move(m.fade.incoming));
                m.fade = Impl::Fade{true, false, op.wholeStack, 0, op.seconds, std::move(op.scene)};
                break;
            }
        }
    }
    // Destroying the scenes waits until the whole batch is done. The flag outlives them and makes
    // releaseUnusedMedia act once no frame scope is open.
    if (!m.dying.empty()) m.releaseDue = true;
    m.dying.clear();
}

// --- Frame --------------------------------------------------------------------------------------------------

void Director::stepFrame() {
    ++frames_;
    // Counting from a base instead of adding interval_ each time keeps rounding errors from piling
    // up: base 2.0 and 30 frames of 1/60 s give 2.5.
    time_ = timeBase_ + static_cast<double>(frames_ - frameBase_) * interval_;
    runFrame(interval_);
}

void Director::stepFrame(double seconds) {
    // A negative step counts as zero, and a long stall moves the game on by kMaxStepSeconds at
    // most.
    const double dt = seconds < 0 ? 0 : seconds > kMaxStepSeconds ? kMaxStepSeconds : seconds;
    ++frames_;
    time_ += dt;
    // Fixed steps that follow count on from here.
    timeBase_ = time_;
    frameBase_ = frames_;
    runFrame(dt);
}

void Director::runFrame(double dt) {
    Impl& m = *impl_;
    if (!animating_) {
        // Input that arrives while stopped is dropped, so old touches do not fire on resuming.
        // Pending and held scene changes stay queued.
        m.input.clear();
        if (frameEndHook_) frameEndHook_();
        return;
    }
    {
        // The order matters: waiting scene changes come in first, so input and update meet the new
        // scene; what those two request, and what the fade swaps out, is settled by the second
        // applySceneChanges in the same frame.
        FrameScope scope;
        Node::beginFrameStamp();
        releaseHeldChanges();
        applySceneChanges();   // anything requested from a call-back between frames
        deliverInput();
        advanceRunningScene(dt);
        advanceFade(dt);
        applySceneChanges();
        Node::endFrameStamp();
    }
    // The calls inside the scope skipped the release because the scope was active; this one makes
    // up for them.
    releaseUnusedMedia();
    if (frameEndHook_) frameEndHook_();
}

void Director::advanceFade(double dt) {
    Impl& m = *impl_;
    if (m.fade.active) {
        m.fade.elapsed += dt;
        // kTimeEpsilon keeps rounding from delaying the swap by a frame. A step that covers the
        // whole fade still swaps here first and only then resets the state below, which would
        // otherwise destroy the incoming scene.
        if (!m.fade.swapped && m.fade.elapsed >= m.fade.total / 2 - kTimeEpsilon) {
            m.fade.swapped = true;
            swapInScene(std::move(m.fade.incoming), m.fade.wholeStack);
        }
        if (m.fade.elapsed >= m.fade.total - kTimeEpsilon) m.fade = Impl::Fade{};
    }
}

void Director::advanceRunningScene(double dt) {
    Impl& m = *impl_;
    Scene* running = runningScene();
    if (!running) return;
    if (m.fade.active && !m.fade.swapped) return;   // the outgoing scene stands still
    // Snapshot first: nodes added during this frame first advance in the next one, and removed nodes
    // (kept alive until the frame ends) are skipped because they are no longer under the scene.
    m.updateWalk.clear();
    collectUpdateOrder(running, m.updateWalk);
    for (Node* n : m.updateWalk)
        if (isUnder(n, running)) n->advance(dt);
}

// A node added in this frame is left out with its whole branch. Hidden nodes are included, so they
// go on advancing.
void Director::collectUpdateOrder(Node* node, std::vector<Node*>& out) {
    if (Node::startedThisFrame(node->addedStamp_)) return;
    const auto& kids = node->children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->zOrder_ < 0; ++i) collectUpdateOrder(kids[i], out);
    out.push_back(node);
    for (; i < kids.size(); ++i) collectUpdateOrder(kids[i], out);
}

void Director::deliverInput() {
    Impl& m = *impl_;
    if (m.fade.active) {   // no input while a transition runs
        m.input.clear();
        return;
    }
    while (!m.input.empty()) {
        if (!m.pending.empty() || !m.held.empty()) return;   // the rest goes to the scene that comes next
        Impl::Event ev = std::move(m.input.front());
        m.input.pop_front();
        Scene* running = runningScene();
        if (!running) continue;
        switch (ev.kind) {
        case Impl::EventKind::Began: {
            // One touch is tracked at a time: a new one drops the claims of the last.
            m.claims.clear();
            m.touchStart = ev.point;
            const Touch touch{ev.point, ev.point};
            m.inputWalk.clear();
            collectDrawOrder(running, m.inputWalk, true);
            // Reversed draw order asks the topmost node first. The copy is needed because a
            // listener may call cancelTouch, which enters deliverInput again and can refill
            // inputWalk.
            const std::vector<Node*> order(m.inputWalk.rbegin(), m.inputWalk.rend());
            bool swallowed = false;
            for (Node* n : order) {
                if (swallowed) break;
                for (std::size_t i = 0; i < n->touchListeners().size(); ++i) {
                    if (!isShownUnder(n, running)) break;   // hidden or removed by an earlier listener
                    // Copied, because the call-back may change the node's listeners, and with them
                    // the function that is running.
                    const TouchListener listener = n->touchListeners()[i];
                    // Without onBegan, or when it returns false, there is no claim, so the
                    // listener gets no move or end either.
                    if (!listener.onBegan || !listener.onBegan(touch)) continue;
                    m.claims.push_back({NodeRef(n), i});
                    if (listener.swallow) {
                        swallowed = true;
                        break;
                    }
                }
            }
            break;
        }
        case Impl::EventKind::Moved:
        case Impl::EventKind::Ended:
        case Impl::EventKind::Cancelled: {
            const Touch touch{ev.point, m.touchStart};
            // Claims are copied and, for an end or a cancel, cleared before the call-backs run, so
            // a nested cancelTouch does not end the same touch twice.
            const std::vector<Impl::Claim> claims = m.claims;
            if (ev.kind != Impl::EventKind::Moved) m.claims.clear();
            for (const auto& claim : claims) {
                Node* n = claim.node.get();
                // Unlike the start of a touch, this does not ask for visibility: a node hidden in
                // mid-touch still learns of the end.
                if (!n || !isUnder(n, running)) continue;
                const TouchListener listener = n->touchListeners()[claim.listener];
                const auto& fn = ev.kind == Impl::EventKind::Moved   ? listener.onMoved
                                 : ev.kind == Impl::EventKind::Ended ? listener.onEnded
                                                                      : listener.onCancelled;
                if (fn) fn(touch);
            }
            break;
        }
        case Impl::EventKind::Key: {
            m.inputWalk.clear();
            // Keys reach hidden nodes as well, and no listener can swallow them.
            collectDrawOrder(running, m.inputWalk, false);
            const std::vector<Node*> order(m.inputWalk.rbegin(), m.inputWalk.rend());
            for (Node* n : order) {
                for (std::size_t i = 0; i < n->keyListeners().size(); ++i) {
                    if (!isUnder(n, running)) break;
                    const KeyListener listener = n->keyListeners()[i];
                    if (listener.onReleased) listener.onReleased(ev.key);
                }
            }
            break;
        }
        }
    }
}

void Director::drawFrame(Renderer& renderer) {
    renderer.beginFrame();
    // From the lowest scene an unbroken run of overlays leaves in view, up to the running scene.
    const auto& stack = impl_->stack;
    // With a menu, a game and an overlay on the stack, first goes from 3 to 2, passes the overlay
    // and stops at 1: the game is drawn, then the overlay. If all are overlays it reaches 0, and
    // an empty stack draws none.
    std::size_t first = stack.size();
    while (first > 0) {
        --first;
        if (!stack[first]->isOverlay()) break;
    }
    for (std::size_t i = first; i < stack.size(); ++i) {
        const Vec2 offset = stack[i]->screenOffset();   // a scene laid out for another screen shape: centred
        drawTree(renderer, *stack[i], Affine{1, 0, 0, 1, offset.x, offset.y}, 255.0f, false);
    }
    const Impl::Fade& f = impl_->fade;
    if (f.active && f.total > 0) {
        const double half = f.total / 2;
        // The black cover's strength, rising to 1 at the swap and falling after it. With a total
        // of 1.0 s, both 0.25 and 0.75 give 0.5, an alpha of 128. The clamp catches steps that
        // land past either end.
        double level = f.swapped ? 1.0 - (f.elapsed - half) / half : f.elapsed / half;
        level = level < 0 ? 0 : level > 1 ? 1 : level;
        const Size win = winSize();
        renderer.fillRect(Affine{}, win, {0, 0, 0, static_cast<std::uint8_t>(level * 255.0 + 0.5)});
    }
    if (displayStats_ && !statsFont_.empty()) drawStats(renderer);
    renderer.endFrame();
}

void Director::drawStats(Renderer& renderer) {
    Impl& m = *impl_;
    const auto now = std::chrono::steady_clock::now();
    if (m.lastDraw != std::chrono::steady_clock::time_point{}) {
        const double ms = std::chrono::duration<double, std::milli>(now - m.lastDraw).count();
        // A running mean in which the newest frame weighs a tenth: 16 ms followed by 26 ms shows
        // 17. The first measurement is taken as it is.
        m.smoothedMs = m.smoothedMs == 0 ? ms : m.smoothedMs * 0.9 + ms * 0.1;
    }
    m.lastDraw = now;
    char text[96];
    std::snprintf(text, sizeof text, "%.1f fps  %.1f ms  %d quads", m.smoothedMs > 0 ? 1000.0 / m.smoothedMs : 0.0,
                  m.smoothedMs, renderer.quadsThisFrame());
    // Made once and then reused. The label belongs to no scene, so it is drawn by hand below with
    // its own transform.
    if (!m.statsLabel) {
        m.statsLabel = Label::create(*assets_, text, statsFont_, 28, {}, HAlign::Left, VAlign::Bottom);
        m.statsLabel->setAnchorPoint({0, 0});
        m.statsLabel->setPosition({12, 12});
        m.statsLabel->enableOutline({0, 0, 0, 255}, 2);
    } else {
        m.statsLabel->setString(text);
    }
    m.statsLabel->draw(renderer, m.statsLabel->nodeToParentTransform(), 255.0f);
}

// --- Input --------------------------------------------------------------------------------------------------

void Director::touchBegan(Vec2 p) { impl_->input.push_back({Impl::EventKind::Began, p, {}}); }
void Director::touchMoved(Vec2 p) { impl_->input.push_back({Impl::EventKind::Moved, p, {}}); }
void Director::touchEnded(Vec2 p) { impl_->input.push_back({Impl::EventKind::Ended, p, {}}); }
void Director::touchCancelled(Vec2 p) { impl_->input.push_back({Impl::EventKind::Cancelled, p, {}}); }

void Director::cancelTouch() {
    if (!animating_) return;  // stopped frames deliver no input, and none is claimed any more
    // Delivery happens right here and not in the next frame, and the scope makes scene changes
    // requested by listeners wait in pending. Events queued earlier go first; if a scene change is
    // waiting, the cancel stays in the queue behind it.
    FrameScope scope;
    impl_->input.push_back({Impl::EventKind::Cancelled, impl_->touchStart, {}});
    deliverInput();
}
void Director::keyReleased(const KeyEvent& key) { impl_->input.push_back({Impl::EventKind::Key, {}, key}); }

void Director::reset() {
    // Keeps a frame scope open while the scenes are destroyed, top of the stack first. Time and
    // frame counts are left as they are, and clearing ending_ lets the director run scenes again.
    FrameScope scope;
    Impl& m = *impl_;
    m.input.clear();
    m.claims.clear();
    m.pending.clear();
    m.held.clear();
    m.fade = Impl::Fade{};
    while (!m.stack.empty()) m.stack.pop_back();
    m.dying.clear();
    ending_ = false;
}

} // namespace engine
