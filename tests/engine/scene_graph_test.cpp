// Tree ownership, draw and hit order, weak references, deferred destruction and drawing.
#include "engine/actions.h"
#include "engine/renderer.h"
#include "engine/scene.h"

#include "headless_engine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records the order of draw calls and the opacity each node was drawn with.
struct Log {
    // Filled together with opacities, so the same index in both lists is the same draw call.
    std::vector<std::string> draws;
    std::vector<float> opacities;
    // Names in the order the nodes' listeners were asked about a touch that began.
    std::vector<std::string> offered;
};

// Records each draw instead of painting. Probes of one test share a Log by reference, which is
// what makes the order across nodes visible; that Log must be alive whenever a frame is drawn or a
// touch is delivered.
class Probe : public Node {
public:
    Probe(Log& log, std::string name) : log_(log) { setName(std::move(name)); }
    void draw(Renderer&, const Affine&, float opacity) override {
        log_.draws.push_back(name());
        log_.opacities.push_back(opacity);
    }

private:
    Log& log_;
};

// The parent owns the new probe and the returned pointer merely observes it. The listener declines
// each touch, so the touch passes on to the next one and offered ends up with the whole order. It
// copies name, since the argument may be gone when a touch arrives.
Probe* addProbe(Node* parent, Log& log, const std::string& name, int z) {
    auto* p = parent->addChild(std::make_unique<Probe>(log, name), z);
    p->addTouchListener({.onBegan = [&log, name](const Touch&) {
        log.offered.push_back(name);
        return false;
    }});
    return p;
}

// A software renderer on a small surface, enough to run the draw walk.
struct OffscreenRenderer {
    OffscreenRenderer() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<Renderer>(sdl);
    }
    // Tears down in reverse order of creation. The wrapper is reset by hand because members are
    // destroyed after this body, when the SDL renderer it uses would already be gone; the surface
    // goes last as the software renderer draws into it.
    ~OffscreenRenderer() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;
};

std::vector<std::string> names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (Node* n : nodes) out.push_back(n->name());
    return out;
}

} // namespace

TEST_F(HeadlessEngine, EqualZOrdersDrawAndAreHitInTheOrderAdded) {
    Log log;
    auto* a = addProbe(scene, log, "a", 0);
    addProbe(scene, log, "b", 0);
    addProbe(scene, log, "under", -1);
    addProbe(scene, log, "top", 5);
    addProbe(scene, log, "c", 0);
    addProbe(a, log, "a.below", -2);
    addProbe(a, log, "a.child", 0);
    using V = std::vector<std::string>;
    EXPECT_EQ(names(scene->children()), (V{"under", "a", "b", "c", "top"}));

    OffscreenRenderer out;
    director().drawFrame(*out.renderer);
    EXPECT_EQ(log.draws, (V{"under", "a.below", "a", "a.child", "b", "c", "top"}));

    director().touchBegan({10, 10});
    frames(1);
    EXPECT_EQ(log.offered, (V{"top", "c", "b", "a.child", "a", "a.below", "under"}));

    // Moving to another z-order places a node last among its new equals; setting the same z changes nothing.
    a->setLocalZOrder(0);
    // Removing and adding the node again would have put a behind c, so the unchanged order shows
    // that the call did nothing.
    EXPECT_EQ(names(scene->children()), (V{"under", "a", "b", "c", "top"}));
    scene->getChildByName("b")->setLocalZOrder(5);
    EXPECT_EQ(names(scene->children()), (V{"under", "a", "c", "top", "b"}));
}

// The child is never hidden itself; it must drop out because its parent is.
TEST_F(HeadlessEngine, HiddenNodesAreNeitherDrawnNorOfferedTouches) {
    Log log;
    auto* box = addProbe(scene, log, "box", 0);
    addProbe(box, log, "inside", 0);
    addProbe(scene, log, "other", 0);
    box->setVisible(false);
    OffscreenRenderer out;
    director().drawFrame(*out.renderer);
    director().touchBegan({1, 1});
    frames(1);
    EXPECT_EQ(log.draws, std::vector<std::string>{"other"});
    EXPECT_EQ(log.offered, std::vector<std::string>{"other"});
}

// The draws come in the order plain, plain.child, cascading, mid, leaf, which fixes the indexes
// below. plain does not cascade, so its child keeps 200. mid sets no opacity of its own and shows
// the inherited 127, and it is this combined value that it hands on: leaf gets 128 * 127 / 255,
// about 63.7, kept as a fraction.
TEST_F(HeadlessEngine, OpacityCascadesOnlyThroughNodesThatAskForIt) {
    Log log;
    auto* plain = addProbe(scene, log, "plain", 0);
    plain->setOpacity(100);
    addProbe(plain, log, "plain.child", 0)->setOpacity(200);
    auto* cascading = addProbe(scene, log, "cascading", 0);
    cascading->setOpacity(127);
    cascading->setCascadeOpacity(true);
    auto* mid = addProbe(cascading, log, "mid", 0);
    mid->setCascadeOpacity(true);
    addProbe(mid, log, "leaf", 0)->setOpacity(128);
    OffscreenRenderer out;
    director().drawFrame(*out.renderer);
    ASSERT_EQ(log.opacities.size(), 5u);
    EXPECT_FLOAT_EQ(log.opacities[0], 100);
    EXPECT_FLOAT_EQ(log.opacities[1], 200);
    EXPECT_FLOAT_EQ(log.opacities[2], 127);
    EXPECT_FLOAT_EQ(log.opacities[3], 127);
    EXPECT_FLOAT_EQ(log.opacities[4], 128.0f * 127.0f / 255.0f);
}

// The arguments after the node are its z-order and then its tag. A tag that no child has gives
// null.
TEST_F(HeadlessEngine, LookupByTagAndName) {
    auto* n = scene->addChild(Node::create(), 3, 101);
    n->setName("7");
    EXPECT_EQ(scene->getChildByTag(101), n);
    EXPECT_EQ(scene->getChildByName("7"), n);
    EXPECT_EQ(scene->getChildByTag(5), nullptr);
    EXPECT_EQ(n->localZOrder(), 3);
    EXPECT_EQ(n->scene(), scene);
    EXPECT_EQ(n->parent(), scene);
}

TEST_F(HeadlessEngine, RemovedNodesLiveUntilTheFrameEndsThenRefsReadNull) {
    auto* parent = scene->addChild(Node::create());
    auto* child = parent->addChild(Node::create());
    // These refs do not keep the nodes alive; they turn false once their node is destroyed, which
    // lets the test ask about a node without touching a dangling pointer.
    NodeRef parentRef = parent->ref(), childRef = child->ref();

    // Between frames a removal frees at once.
    auto* loose = scene->addChild(Node::create());
    NodeRef looseRef = loose->ref();
    loose->removeFromParent();
    EXPECT_FALSE(looseRef);

    // During a frame the node stays usable by the call-back that removed it.
    bool stillUsable = false;
    // The removal has to happen inside a frame, so an action does it. stillUsable starts false, so
    // the test also fails if the call-back never runs.
    scene->runAction(sequence(delay(1.0 / 60), callFunc([&] {
                                  parent->removeFromParent();
                                  // Detaching takes effect at once, though destruction waits: the
                                  // scene has no children already, while the removed subtree stays
                                  // whole, with child still under parent.
                                  stillUsable = parentRef && childRef && child->parent() == parent &&
                                                parent->parent() == nullptr && scene->children().empty();
                              })));
    frames(1);
    EXPECT_TRUE(stillUsable);
    EXPECT_FALSE(parentRef);
    // The child was never removed itself; it goes with the parent that owns it.
    EXPECT_FALSE(childRef);

    // removeAllChildren, and a NodeRef to nothing.
    scene->addChild(Node::create());
    scene->addChild(Node::create());
    scene->removeAllChildren();
    EXPECT_TRUE(scene->children().empty());
    EXPECT_FALSE(NodeRef());
}
