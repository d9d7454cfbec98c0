// Rectangle tests, transforms and bounding boxes of nodes and layers.
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/scene.h"

#include "headless_engine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Checks rectangle edge rules, then the affine maths, then nodes that use both, with expected
// boxes worked out by hand. Nodes go into the fixture's running scene, and their boxes are read at
// once, without stepping a frame. Boxes are compared through this helper within 0.001, since
// sines, cosines and scaling in floats need not land exactly on the expected numbers.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3f);
    EXPECT_NEAR(r.origin.y, y, 1e-3f);
    EXPECT_NEAR(r.size.width, w, 1e-3f);
    EXPECT_NEAR(r.size.height, h, 1e-3f);
}

} // namespace

TEST(Rect, EdgesCountAsInside) {
    // Spans x 10 to 110 and y 10 to 60, so the points below sit on an edge or a corner, inside, or
    // just past one side.
    const Rect r{{10, 10}, {100, 50}};
    struct Case {
        Vec2 p;
        bool inside;
    };
    for (const Case& c : {Case{{10, 10}, true}, Case{{110, 60}, true}, Case{{110, 10}, true}, Case{{60, 35}, true},
                          Case{{110.01f, 60}, false}, Case{{9.99f, 30}, false}, Case{{50, 60.01f}, false}})
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;

    struct Overlap {
        Rect o;
        bool hit;
    };
    // Touching counts as a hit only if both axes meet: the first box shares x = 110 but ends at y
    // = 5, below 10, while the second reaches y = 10 and meets the corner (110, 10).
    for (const Overlap& c : {Overlap{{{110, 0}, {5, 5}}, false}, Overlap{{{110, 5}, {5, 5}}, true},
                             Overlap{{{-5, 60}, {15, 1}}, true}, Overlap{{{110.5f, 20}, {5, 5}}, false},
                             Overlap{{{20, 20}, {1, 1}}, true}, Overlap{{{0, 0}, {500, 500}}, true}})
        EXPECT_EQ(r.intersectsRect(c.o), c.hit) << c.o.origin.x << "," << c.o.origin.y;
}

TEST(Affine, RectOfARotatedTransformIsItsAxisAlignedBox) {
    const float s = std::sqrt(0.5f);
    const Affine turn45{s, -s, s, s, 0, 0};   // 45 degrees clockwise
    // The corners land on (0, 0), (10s, -10s), (10s, 10s) and (20s, 0), so the box starts at y =
    // -10s and is 20s, about 14.14, on each side.
    expectRect(turn45.applyToRect({{0, 0}, {10, 10}}), 0, -10 * s, 20 * s, 20 * s);
}

TEST_F(HeadlessEngine, BoundingBoxFollowsAnchorScaleAndRotation) {
    struct Case {
        Vec2 anchor;
        float sx, sy, rotation;
        Rect expected;
    };
    // The position places the anchor point, and scale and rotation work about it. With a centred
    // anchor at scale 2, the 100 x 50 node becomes 200 x 100 around (200, 100), hence the origin
    // (100, 50).
    const Case cases[] = {
        {{0, 0}, 1, 1, 0, {{200, 100}, {100, 50}}},
        {{0.5f, 0.5f}, 1, 1, 0, {{150, 75}, {100, 50}}},
        {{0.5f, 0.5f}, 2, 2, 0, {{100, 50}, {200, 100}}},
        {{0.5f, 0.5f}, -1.5f, 1.5f, 0, {{125, 62.5f}, {150, 75}}},   // mirrored by a negative scale
        {{0.5f, 0.5f}, 1, 1, 90, {{175, 50}, {50, 100}}},
        {{0, 0}, 1, 1, 90, {{200, 0}, {50, 100}}},                   // clockwise about the bottom left
        {{0.5f, 0}, 1, 1, 180, {{150, 50}, {100, 50}}},
    };
    for (const Case& c : cases) {
        auto* n = scene->addChild(Node::create());
        n->setContentSize({100, 50});
        n->setPosition({200, 100});
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << " scale " << c.sx << " rot " << c.rotation);
        expectRect(n->boundingBox(), c.expected.origin.x, c.expected.origin.y, c.expected.size.width,
                   c.expected.size.height);
    }
}

TEST_F(HeadlessEngine, WorldBoxAndLayersScaleAboutTheirCentre) {
    auto* layer = scene->addChild(Layer::create(*scene));
    EXPECT_EQ(layer->contentSize(), (Size{1920, 1080}));   // the window
    layer->setScale(0.5f);
    // The centre (960, 540) stays put; scaling about the bottom left would have put the origin at
    // (0, 0).
    expectRect(layer->boundingBox(), 480, 270, 960, 540);

    auto* parent = scene->addChild(Node::create());
    parent->setPosition({100, 100});
    parent->setScale(2);
    auto* child = parent->addChild(Node::create());
    child->setPosition({10, 10});
    child->setContentSize({10, 10});
    // In the parent's coordinates, so the parent's scale and position don't show; the world box
    // applies them: 100 + 2 * 10 = 120, and the side doubles to 20.
    expectRect(child->boundingBox(), 10, 10, 10, 10);
    expectRect(child->worldBoundingBox(), 120, 120, 20, 20);
    const Vec2 back = child->convertToNodeSpace(child->convertToWorldSpace({3, 4}));
    EXPECT_NEAR(back.x, 3, 1e-4f);
    EXPECT_NEAR(back.y, 4, 1e-4f);

    child->setAnchorPoint({0.5f, 0.5f});
    EXPECT_NEAR(child->worldPosition().x, 120, 1e-4f);   // the anchor point in scene coordinates
    EXPECT_NEAR(child->worldPosition().y, 120, 1e-4f);
}
