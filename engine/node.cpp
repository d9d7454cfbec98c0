// Scene-graph node: ownership, draw order, transforms, actions, timers, listeners and deferred destruction.
#include "engine/node.h"

#include "engine/actions.h"
#include "engine/engine_time.h"
#include "engine/scene.h"
#include "engine/state_dump.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

int g_scopeDepth = 0;
std::function<void()> g_outermostClose;   // set by the engine (FrameScope::setOutermostCloseHook)
// Incremented before use, so the first frame is 1 and 0 stays free to mean outside a frame.
std::uint64_t g_frameCounter = 0;
std::uint64_t g_nextArrival = 1;
// Nodes removed while a FrameScope is open; freed when the outermost scope closes.
std::vector<std::unique_ptr<Node>>& graveyard() {
    static std::vector<std::unique_ptr<Node>> nodes;
    return nodes;
}

} // namespace

// Held by pointer and only marked finished while the list is in use, so an entry keeps its address
// when call-backs start or stop actions; compactLists() erases it later.
struct Node::RunningAction {
    std::unique_ptr<Action> action;
    std::uint64_t stamp = 0;   // frame stamp at which it started
    bool finished = false;     // done or stopped: never stepped again
};

struct Node::Timer {
    std::string key;
    std::function<void()> fn;
    double interval = 0;
    double elapsed = 0;
    std::uint64_t stamp = 0;
    bool cancelled = false;
};

// --- FrameScope ---------------------------------------------------------------------------------------------

FrameScope::FrameScope() { ++g_scopeDepth; }

void FrameScope::setOutermostCloseHook(std::function<void()> hook) { g_outermostClose = std::move(hook); }

FrameScope::~FrameScope() {
    if (g_scopeDepth == 1) {
        // The hook runs while the depth is still 1: scopes opened inside it nest instead of
        // closing as outermost again, and nodes it removes are freed by the loop below.
        if (g_outermostClose) g_outermostClose();
        // Freeing a node may run destructors that remove further nodes: keep the scope open while freeing.
        while (!graveyard().empty()) {
            std::vector<std::unique_ptr<Node>> dead;
            // The batch is moved out first because destructors may push to the graveyard, which
            // must not change while it is being cleared; the loop then takes the new arrivals.
            dead.swap(graveyard());
            dead.clear();
        }
    }
    --g_scopeDepth;
}

bool FrameScope::active() { return g_scopeDepth > 0; }

// While a stamp is set, actions, timers and children record it as they are added, which lets the
// frame tell newcomers from those already there.
void Node::beginFrameStamp() { frameStamp_ = ++g_frameCounter; }
void Node::endFrameStamp() { frameStamp_ = 0; }

// --- NodeRef ------------------------------------------------------------------------------------------------

NodeRef::NodeRef(Node* node) {
    if (!node) return;
    // Refs to a node share one cell, made on first demand. ~Node() writes null into it, so they
    // see the node's end without the node keeping a list of them.
    if (!node->selfCell_) node->selfCell_ = std::make_shared<Node*>(node);
    cell_ = node->selfCell_;
}

// --- Node ---------------------------------------------------------------------------------------------------

Node::Node() = default;

Node::~Node() {
    if (selfCell_) *selfCell_ = nullptr;
    // Children go first, while this node is still whole; they never call back into it.
    ordered_.clear();
    owned_.clear();
}

void Node::addChildNode(std::unique_ptr<Node> child, int zOrder) {
    if (!child) return;
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->arrival_ = g_nextArrival++;
    child->addedStamp_ = frameStamp_;
    // ordered_ holds plain pointers for draw order and owned_ the ownership; both must list the
    // same children. The pointer is taken before the move empties child.
    ordered_.push_back(child.get());
    owned_.push_back(std::move(child));
    orderDirty_ = true;
}

void Node::removeFromParent() {
    Node* parent = parent_;
    if (!parent) return;
    auto it = std::find_if(parent->owned_.begin(), parent->owned_.end(),
                           [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
    if (it == parent->owned_.end()) return;
    // Ownership moves to a local so that erasing the slot does not destroy this node in the middle
    // of its own method. Outside a FrameScope the node dies when self goes out of scope, after the
    // last use of a member.
    std::unique_ptr<Node> self = std::move(*it);
    parent->owned_.erase(it);
    parent->ordered_.erase(std::find(parent->ordered_.begin(), parent->ordered_.end(), this));
    parent_ = nullptr;
    haltSubtree();
    if (FrameScope::active()) graveyard().push_back(std::move(self));
    // Otherwise `self` frees the node here.
}

void Node::removeAllChildren() {
    while (!owned_.empty()) owned_.back()->removeFromParent();
}

// Entries are marked, not simply erased, since this may run from a call-back of one of these very
// actions or timers. A node that is added again later starts with none of them.
void Node::haltSubtree() {
    for (auto& a : actions_) {
        if (!a->finished) a->action->stop();
        a->finished = true;
    }
    for (auto& t : timers_) t->cancelled = true;
    compactLists();
    for (auto& c : owned_) c->haltSubtree();
}

void Node::compactLists() {
    // A loop or runAction() further up the stack still holds pointers or indexes into the lists.
    // Marked entries stay until that caller brings iterating_ back to 0 and compacts.
    if (iterating_ > 0) return;
    std::erase_if(actions_, [](const std::unique_ptr<RunningAction>& a) { return a->finished; });
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->cancelled; });
}

void Node::sortChildren() const {
    if (!orderDirty_) return;
    std::stable_sort(ordered_.begin(), ordered_.end(), [](const Node* a, const Node* b) {
        if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
        return a->arrival_ < b->arrival_;
    });
    orderDirty_ = false;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children())
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children())
        if (c->name_ == name) return c;
    return nullptr;
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost node is not a Scene, as in a subtree not yet attached.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setLocalZOrder(int z) {
    if (z == zOrder_) return;
    zOrder_ = z;
    if (parent_) {
        // A fresh arrival number puts the node after siblings already at that z: if B is at 5 and
        // A moves from 0 to 5, A is drawn after B. Setting the same z returns above and keeps the
        // node's place.
        arrival_ = g_nextArrival++;
        parent_->orderDirty_ = true;
    }
}

// --- Geometry -----------------------------------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    const Vec2 anchorPts{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    Vec2 pos = position_;
    if (screenEdges_ != ScreenEdge::None) pos = pos + screenEdgeShift();
    // Puts the unscaled, unturned node's bottom left corner at position_, while scale and rotation
    // still pivot about the anchor.
    if (ignoreAnchorForPosition_) pos = pos + anchorPts;
    Affine t;
    if (rotation_ == 0) {
        t = {scaleX_, 0, 0, scaleY_, 0, 0};
    } else {
        // Positive degrees turn clockwise, with y pointing up.
        const double rad = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
        // At 90 degrees c = 0 and s = 1, so with scale 1 the x axis (1, 0) maps to (0, -1), from
        // right to down.
        const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
        t = {c * scaleX_, -s * scaleX_, s * scaleY_, c * scaleY_, 0, 0};
    }
    // Chooses the translation that lands the anchor on pos. Size 100 x 50, anchor (0.5, 0.5),
    // scale 2 and position (200, 100) give tx = 200 - 2 * 50 = 100 and ty = 100 - 2 * 25 = 50, so
    // the node covers x 100..300 and y 50..150.
    t.tx = pos.x - (t.a * anchorPts.x + t.c * anchorPts.y);
    t.ty = pos.y - (t.b * anchorPts.x + t.d * anchorPts.y);
    return t;
}

Vec2 Node::screenEdgeShift() const {
    const Scene* root = scene();
    if (screenEdges_ == ScreenEdge::None || !root || root == this) return {};
    const Vec2 offset = root->screenOffset();
    const Vec2 inScene{hasEdge(screenEdges_, ScreenEdge::Left)    ? -offset.x
                       : hasEdge(screenEdges_, ScreenEdge::Right) ? offset.x
                                                                  : 0.0f,
                       hasEdge(screenEdges_, ScreenEdge::Bottom) ? -offset.y
                       : hasEdge(screenEdges_, ScreenEdge::Top)  ? offset.y
                                                                 : 0.0f};
    if (parent_ == root || (inScene.x == 0 && inScene.y == 0)) return inScene;
    // A move in the scene's space, seen from the parent's (scaled or turned ancestors scale or turn it).
    const Affine toParent = parent_->nodeToWorldTransform().inverse();
    // The translation is left out because this is a displacement, not a point: under a parent
    // scaled by 2, a shift of -40 becomes -20.
    return {toParent.a * inScene.x + toParent.c * inScene.y, toParent.b * inScene.x + toParent.d * inScene.y};
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each parent is multiplied on the left, so a point passes through the node's own transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const { return nodeToParentTransform().applyToRect({{0, 0}, contentSize_}); }

Rect Node::worldBoundingBox() const { return nodeToWorldTransform().applyToRect({{0, 0}, contentSize_}); }

Vec2 Node::convertToNodeSpace(Vec2 scenePoint) const { return nodeToWorldTransform().inverse().apply(scenePoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Vec2 Node::worldPosition() const {
    return convertToWorldSpace({anchor_.x * contentSize_.width, anchor_.y * contentSize_.height});
}

// --- Actions ------------------------------------------------------------------------------------------------

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    FrameScope scope;   // call-backs of leading instant steps must not free anything under us
    auto entry = std::make_unique<RunningAction>();
    entry->action = std::move(action);
    entry->stamp = frameStamp_;
    RunningAction* ra = entry.get();
    actions_.push_back(std::move(entry));
    // Keeps compactLists() from erasing the entry if start() or step() ends up stopping actions on
    // this node.
    ++iterating_;
    ra->action->start(this);
    // A result of 0 or more from step() means the action is done. The zero step lets one with no
    // duration finish at once, and the caller then gets null. The finished test covers an action
    // stopped during its own start().
    const bool done = !ra->finished && ra->action->step(0) >= 0;
    --iterating_;
    if (done) ra->finished = true;
    // Read before compactLists(), which may free the entry.
    Action* result = ra->finished ? nullptr : ra->action.get();
    compactLists();
    return result;
}

void Node::stopAllActions() {
    for (auto& a : actions_) {
        if (!a->finished) a->action->stop();
        a->finished = true;
    }
    compactLists();
}

void Node::stopAction(Action* action) {
    for (auto& a : actions_) {
        if (a->action.get() == action && !a->finished) {
            a->action->stop();
            a->finished = true;
        }
    }
    compactLists();
}

int Node::numberOfRunningActions() const {
    return static_cast<int>(std::count_if(actions_.begin(), actions_.end(),
                                          [](const std::unique_ptr<RunningAction>& a) { return !a->finished; }));
}

// --- Timers -------------------------------------------------------------------------------------------------

void Node::schedule(std::function<void()> fn, double interval, const std::string& key) {
    // One live timer per key: an older one with the same key is cancelled and its elapsed time is
    // lost.
    for (auto& t : timers_)
        if (t->key == key) t->cancelled = true;
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->fn = std::move(fn);
    timer->interval = std::max(0.0, interval);
    timer->stamp = frameStamp_;
    timers_.push_back(std::move(timer));
    compactLists();
}

void Node::unschedule(const std::string& key) {
    for (auto& t : timers_)
        if (t->key == key) t->cancelled = true;
    compactLists();
}

bool Node::isScheduled(const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const std::unique_ptr<Timer>& t) { return !t->cancelled && t->key == key; });
}

// --- Input --------------------------------------------------------------------------------------------------

void Node::addTouchListener(TouchListener listener) { touchListeners_.push_back(std::move(listener)); }

void Node::addKeyListener(KeyListener listener) { keyListeners_.push_back(std::move(listener)); }

// --- Frame hooks --------------------------------------------------------------------------------------------

void Node::advance(double dt) {
    if (timers_.empty() && actions_.empty() && !wantsFrameUpdate_) return;
    FrameScope scope;
    ++iterating_;
    // Index loops: call-backs may append timers and actions; those started this frame wait for the next.
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer* t = timers_[i].get();
        if (t->cancelled || startedThisFrame(t->stamp)) continue;
        t->elapsed += dt;
        // A long frame fires a short timer more than once: from elapsed 0, an interval of 0.1 and
        // dt = 0.25 run fn twice and carry 0.05 over. The cancelled flag is checked each round
        // because fn may unschedule its own timer.
        while (!t->cancelled && t->elapsed >= t->interval - kTimeEpsilon) {
            t->elapsed = t->interval > 0 ? std::max(0.0, t->elapsed - t->interval) : 0;
            std::function<void()> fn = t->fn;
            fn();
            // An interval of 0 means once per frame; without the break the loop would not end.
            if (t->interval <= 0) break;
        }
    }
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        RunningAction* a = actions_[i].get();
        if (a->finished || startedThisFrame(a->stamp)) continue;
        if (a->action->step(dt) >= 0) a->finished = true;
    }
    // A timer or action above may have removed this node, and a node without a parent gets no
    // update.
    if (wantsFrameUpdate_ && parent_) frameUpdate(dt);
    --iterating_;
    compactLists();
}

void Node::frameUpdate(double) {}

void Node::draw(Renderer&, const Affine&, float) {}

bool Node::prepareMedia(Renderer&, bool) { return true; }

void Node::describe(nlohmann::json&, const DumpContext&) const {}

} // namespace engine
