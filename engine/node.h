// Node: the element of the scene graph. A parent owns its children; everyone else holds plain non-owning
// pointers (or a NodeRef where the pointer may outlive the node).
//
//   auto* hand = scene->addChild(Sprite::create(scene->assets(), "hand.png"), 150);
//   hand->setPosition({100, 200});
//   hand->runAction(sequence(fadeTo(0.2, 255), moveTo(1.0, {400, 200})));
//   hand->removeFromParent();   // detached now, freed between frames: pointers stay valid this frame
//
// Transform: position is where the anchor point sits in the parent's space; scale and rotation (degrees,
// positive clockwise) pivot about the anchor. Layers and scenes ignore the anchor for positioning (their
// position is their bottom-left corner) but still scale and rotate about it.
//
// Draw and hit order: children sort by local z-order; equal z-orders keep the order they were added in.
// Moving a child to another z-order puts it last among the children of that z-order (as if added then).
// Negative z-orders draw before the parent, the rest after. Touch and key events are offered topmost first.
//
// Actions, timers and listeners belong to the node and die with it. They advance only while the node is part
// of the running scene; a scene under a pushed scene stands still. Removing a node stops the actions and
// timers of it and its descendants at once, even in the middle of a sequence (the rest is not run).
#pragma once

#include "engine/geometry.h"
#include "engine/input.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Scene;
class Node;
struct DumpContext;

inline constexpr int kNoTag = -1;

// The screen edges a node keeps to (see Node::keepToScreenEdges); combine with |.
enum class ScreenEdge : std::uint8_t { None = 0, Left = 1, Right = 2, Bottom = 4, Top = 8 };
constexpr ScreenEdge operator|(ScreenEdge a, ScreenEdge b) {
    return static_cast<ScreenEdge>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool hasEdge(ScreenEdge set, ScreenEdge edge) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(edge)) != 0;
}

// While a FrameScope is open (the director opens one around each frame; runAction and button activation open
// one around the call-backs they run), removed nodes are kept alive and scene changes wait. When the outermost
// scope closes, the waiting scene changes apply and the removed nodes are freed.
class FrameScope {
public:
    FrameScope();
    ~FrameScope();
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
    static bool active();
    // What runs first when the outermost scope closes: the engine, while it lives, applies its director's waiting
    // scene changes there (Director::applyWaitingSceneChanges). Empty: nothing.
    static void setOutermostCloseHook(std::function<void()> hook);
};

// A weak reference to a node: reads null once the node is destroyed.
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(Node* node);
    Node* get() const { return cell_ ? *cell_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::shared_ptr<Node*> cell_;
};

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create() { return std::make_unique<Node>(); }

    // --- Tree -------------------------------------------------------------------------------------------
    // Adds child with the given local z-order; returns the child, now owned by this node.
    template <class T>
    T* addChild(std::unique_ptr<T> child, int zOrder = 0) {
        T* raw = child.get();
        addChildNode(std::unique_ptr<Node>(std::move(child)), zOrder);
        return raw;
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child, int zOrder, int tag) {
        T* raw = addChild(std::move(child), zOrder);
        raw->setTag(tag);
        return raw;
    }
    // Detaches this node from its parent. It stops receiving updates and events at once and is destroyed
    // between frames (at once when no frame is in progress and it is not the running scene).
    void removeFromParent();
    void removeAllChildren();
    Node* parent() const { return parent_; }
    // Children in draw order (z-order, then order of adding).
    const std::vector<Node*>& children() const {
        if (orderDirty_) sortChildren();
        return ordered_;
    }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // The scene at the root of this node's tree, or null.
    Scene* scene() const;

    // --- Properties ---------------------------------------------------------------------------------------
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 position() const { return position_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 anchorPoint() const { return anchor_; }
    void setContentSize(Size s) { contentSize_ = s; }
    Size contentSize() const { return contentSize_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float scale() const { return scaleX_; }  // the uniform scale; reads the x scale
    void setRotation(float degrees) { rotation_ = degrees; }
    float rotation() const { return rotation_; }
    void setOpacity(std::uint8_t o) { opacity_ = o; }
    std::uint8_t opacity() const { return opacity_; }
    // When on, this node's opacity multiplies into its children's (off by default; menus and buttons turn it on).
    void setCascadeOpacity(bool on) { cascadeOpacity_ = on; }
    bool cascadeOpacity() const { return cascadeOpacity_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setLocalZOrder(int z);
    int localZOrder() const { return zOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& name() const { return name_; }
    void setIgnoreAnchorPointForPosition(bool on) { ignoreAnchorForPosition_ = on; }
    bool ignoresAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    // --- Screen edges -------------------------------------------------------------------------------------
    // When the screen changes shape after the scene was laid out (a window resized, a device turned), the
    // scene stays centred on the screen (Scene::screenOffset) and a node keeps its distance to the edges
    // named here: ScreenEdge::Left moves it with the left edge, Top with the top edge, Left | Top with the
    // top-left corner (Left wins over Right, Bottom over Top). The move is added to the position when the
    // node is placed (nodeToParentTransform, so drawing, picking and the state dump's world and box see it);
    // position() stays the laid-out place, so actions move the node as before. None by default.
    void keepToScreenEdges(ScreenEdge edges) { screenEdges_ = edges; }
    ScreenEdge screenEdges() const { return screenEdges_; }
    // That move now, in the parent's space (zero for a node in no scene or one laid out for this screen).
    Vec2 screenEdgeShift() const;

    // --- Geometry -----------------------------------------------------------------------------------------
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;  // to the scene's space (design units)
    // Axis-aligned box of the transformed content rectangle, in the parent's space.
    Rect boundingBox() const;
    // The same box in scene coordinates.
    Rect worldBoundingBox() const;
    Vec2 convertToNodeSpace(Vec2 scenePoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The anchor point in scene coordinates.
    Vec2 worldPosition() const;

    // --- Actions ------------------------------------------------------------------------------------------
    // Starts the action on this node at once: its zero-length leading steps complete now; the rest advances
    // with the frames in which this node is part of the running scene (an action started during a frame
    // first advances in the next one). Returns the running action, or null when it finished at once.
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    int numberOfRunningActions() const;

    // --- Timers -------------------------------------------------------------------------------------------
    // Calls fn every `interval` seconds of engine time until unscheduled; `key` names the timer (scheduling
    // an existing key replaces it). Time counts only while the node is part of the running scene; an interval
    // of 0 calls fn once a frame.
    void schedule(std::function<void()> fn, double interval, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;

    // --- Input --------------------------------------------------------------------------------------------
    void addTouchListener(TouchListener listener);
    void addKeyListener(KeyListener listener);
    const std::vector<TouchListener>& touchListeners() const { return touchListeners_; }
    const std::vector<KeyListener>& keyListeners() const { return keyListeners_; }

    // --- Frame hooks (used by the director) ------------------------------------------------------------------
    // Advances timers, actions and frameUpdate of this node by dt seconds. Children are walked by the director.
    // Called outside a frame (a test stepping one node by hand) it advances everything the node has.
    void advance(double dt);
    // Nodes that need a per-frame callback of their own (particles) override this and call wantFrameUpdates().
    virtual void frameUpdate(double dt);
    // Draws this node only (not its children) with its world transform and effective opacity 0..255.
    virtual void draw(Renderer& renderer, const Affine& world, float opacity);
    // Gets this node's pictures ready to draw before its scene comes in: true when they are decoded and (with
    // mayUpload) uploaded; false while a decode still runs or an upload was not allowed. Nodes without
    // pictures are always ready.
    virtual bool prepareMedia(Renderer& renderer, bool mayUpload);

    // --- State dump ---------------------------------------------------------------------------------------
    virtual const char* typeName() const { return "Node"; }
    // The system's class name for scenes of the game ("GamePlay", ...); empty for plain engine nodes.
    virtual std::string className() const { return {}; }
    // Adds the fields of this node kind (picture, text, enabled, state ...) to its dump object.
    virtual void describe(nlohmann::json& out, const DumpContext& ctx) const;

    NodeRef ref() { return NodeRef(this); }

protected:
    void wantFrameUpdates() { wantsFrameUpdate_ = true; }

private:
    friend class NodeRef;
    friend class Director;
    void addChildNode(std::unique_ptr<Node> child, int zOrder);
    void sortChildren() const;
    void haltSubtree();        // stops the actions and timers of this node and its descendants
    void compactLists();       // drops finished actions and cancelled timers when nothing iterates them
    // Frames get increasing stamps; between frames the stamp is 0. Work stamped with the current frame's
    // stamp (added or started during it) waits for the next frame.
    static void beginFrameStamp();
    static void endFrameStamp();
    static std::uint64_t frameStamp() { return frameStamp_; }
    static bool startedThisFrame(std::uint64_t stamp) { return stamp != 0 && stamp == frameStamp_; }
    static inline std::uint64_t frameStamp_ = 0;   // 0 between frames

    Node* parent_ = nullptr;
    mutable std::vector<std::unique_ptr<Node>> owned_;
    mutable std::vector<Node*> ordered_;
    mutable bool orderDirty_ = false;
    std::uint64_t arrival_ = 0;
    std::uint64_t addedStamp_ = 0;  // stamp of the frame in which this node was added to its parent
    int iterating_ = 0;             // > 0 while this node's actions or timers are being run

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    std::uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    bool visible_ = true;
    bool ignoreAnchorForPosition_ = false;
    bool wantsFrameUpdate_ = false;
    ScreenEdge screenEdges_ = ScreenEdge::None;
    int zOrder_ = 0;
    int tag_ = kNoTag;
    std::string name_;

    struct RunningAction;
    std::vector<std::unique_ptr<RunningAction>> actions_;
    struct Timer;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<TouchListener> touchListeners_;
    std::vector<KeyListener> keyListeners_;

    std::shared_ptr<Node*> selfCell_;
};

} // namespace engine
