#include "common/decor.h"
#include "engine/sprite.h"
#include "play/game_play.h"
#include "screen_fixture.h"
#include "screens/hello_world.h"
#include "screens/level_back_screen.h"
#include "screens/main_menu.h"

#include <algorithm>
#include <functional>

namespace {

class DecorTest : public ScreenFixture {};

// The strips rest just outside the edges, their waves whole and short of the frame buttons' boxes (which
// begin 37.5 units inside the left edge): at once on wide screens, after a glide otherwise.
TEST_F(DecorTest, StripsRestWithWholeWavesAtOnceOnWideScreensAndAfterAGlideOtherwise) {
    struct Case {
        int bigScreen;
        float leftAtStart, rightInsetAtStart;  // x of the left strip, W - x of the right strip
        float leftAtEnd, rightInsetAtEnd;
    };
    const Case cases[] = {{1, -40, -40, -40, -40}, {0, -160, -160, -40, -40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bigScreen);
        isBigScreen = c.bigScreen;
        auto* scene = run(std::make_unique<engine::Scene>(engine()));
        const float w = winSize().width, midY = winSize().height / 2;
        decor::StripPair strips = decor::addDecorationStrips(*scene, scene->assets(), winSize());
        EXPECT_EQ(strips.left->picture(), "Yello_LineBG.png");
        EXPECT_FALSE(strips.left->isFlippedX());
        EXPECT_TRUE(strips.right->isFlippedX());
        EXPECT_EQ(strips.left->position(), (engine::Vec2{c.leftAtStart, midY}));
        EXPECT_EQ(strips.right->position(), (engine::Vec2{w - c.rightInsetAtStart, midY}));
        seconds(0.25);
        if (c.bigScreen == 0) {  // halfway through a linear glide
            EXPECT_NEAR(strips.left->position().x, -100, 0.5);
            EXPECT_NEAR(strips.right->position().x, w + 100, 0.5);
        }
        seconds(0.25);
        EXPECT_NEAR(strips.left->position().x, c.leftAtEnd, 1e-3);
        EXPECT_NEAR(strips.right->position().x, w - c.rightInsetAtEnd, 1e-3);
        EXPECT_EQ(strips.left->numberOfRunningActions(), 0);
        director().reset();
    }
}

TEST_F(DecorTest, DoubleBackgroundStretchesTheLowerCopyOnly) {
    auto* scene = run(std::make_unique<engine::Scene>(engine()));
    decor::BackgroundPair bg = decor::addDoubleBackground(*scene, scene->assets(), "mainBg.png", winSize());
    ASSERT_EQ(scene->children().size(), 2u);
    EXPECT_EQ(scene->children()[0], bg.stretched);  // drawn first
    EXPECT_EQ(bg.stretched->position(), centre());
    EXPECT_EQ(bg.plain->position(), centre());
    EXPECT_FLOAT_EQ(bg.stretched->scaleX(), 1.2f);
    EXPECT_FLOAT_EQ(bg.stretched->scaleY(), 1.0f);
    EXPECT_FLOAT_EQ(bg.plain->scaleX(), 1.0f);
}

// The children of parent in the order they are drawn: by z-order, then in the order they were added.
std::vector<engine::Node*> drawOrder(const engine::Node& parent) {
    std::vector<engine::Node*> order(parent.children().begin(), parent.children().end());
    // The sort must be stable, since nodes with equal z-order are drawn in the order they were
    // added. With z-orders 0, 1, 0 the result is first, third, second; a plain std::sort could
    // swap the two zeros.
    std::stable_sort(order.begin(), order.end(),
                     [](const engine::Node* a, const engine::Node* b) { return a->localZOrder() < b->localZOrder(); });
    return order;
}

std::string pictureOf(const engine::Node* node) {
    // A node that is no sprite yields its type name in parentheses, which keeps it from matching a
    // picture name and still identifies it in a failure message.
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite ? sprite->picture() : std::string("(") + node->typeName() + ")";
}

// In every front-end scene the double background comes first and the strips right above it, beneath everything
// else the scene shows.
TEST_F(DecorTest, EveryFrontEndSceneDrawsBackgroundThenStripsBeneathTheRest) {
    struct Case {
        const char* scene;
        std::function<engine::Node*()> open;   // runs the scene; returns the node that holds the decoration
        const char* background;
    };
    const Case cases[] = {
        {"title", [this] { return run(HelloWorld::create(engine())); }, "mainBg.png"},
        {"level select", [this] { return run(MainMenu::create(engine())); }, "level_bg.png"},
        {"play", [this] { return run(GamePlay::create(engine(), {MainLevel, SubLevel})); }, "level_2_sub_1.png"},
        {"quit confirmation",
         [this]() -> engine::Node* {
             auto* scene = run(LevelBackScreen::createScene(engine()));
             return scene->children().front();
         },
         "level_2_sub_1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        MainLevel = 2;
        SubLevel = 1;
        engine::Node* holder = c.open();
        seconds(1.0);
        const std::vector<engine::Node*> order = drawOrder(*holder);
        ASSERT_GT(order.size(), 4u);
        const std::string expected[] = {c.background, c.background, "Yello_LineBG.png", "Yello_LineBG.png"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(pictureOf(order[i]), expected[i]) << "drawn " << i;
            EXPECT_EQ(order[i]->localZOrder(), 0) << "drawn " << i;
        }
        EXPECT_FALSE(dynamic_cast<engine::Sprite*>(order[2])->isFlippedX());
        EXPECT_TRUE(dynamic_cast<engine::Sprite*>(order[3])->isFlippedX());
        for (std::size_t i = 4; i < order.size(); ++i) EXPECT_NE(pictureOf(order[i]), "Yello_LineBG.png");
        director().reset();
    }
}

// The title's scenery once its entrances are over: where each piece stands, and the rays faded in and turning.
TEST_F(DecorTest, TitleSceneryStandsWhereItBelongs) {
    HelloWorld* title = run(HelloWorld::create(engine()));
    const float w = winSize().width, h = winSize().height;
    auto find = [&](const std::string& picture) -> engine::Sprite* {
        for (engine::Node* n : title->children())
            if (pictureOf(n) == picture) return dynamic_cast<engine::Sprite*>(n);
        return nullptr;
    };
    engine::Sprite* rays = find("sunrise.png");
    ASSERT_NE(rays, nullptr);
    EXPECT_EQ(rays->opacity(), 0);
    seconds(2.0);
    struct Piece {
        const char* picture;
        engine::Vec2 at;
        float scale;
        engine::Vec2 anchor;
    } const pieces[] = {
        {"sunrise_2.png", centre() + engine::Vec2{0, 100}, 1.0f, {0.5f, 0.5f}},
        {"title.png", centre() + engine::Vec2{0, 300}, 1.5f, {0.5f, 0.5f}},
        // 700 below the centre would cut its feet off at 16:9: it stands on the bottom edge. Breathing: 1 to 1.02.
        {"panda.png", {w / 2 + 620, std::max(h / 2 - 700, 0.0f)}, -1, {0.5f, 0}},
        {"sunrise.png", centre() + engine::Vec2{0, -230}, 1.0f, {0.5f, 0.5f}},
    };
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.picture);
        engine::Sprite* s = find(p.picture);
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(s->position().x, p.at.x, 1e-3);
        EXPECT_NEAR(s->position().y, p.at.y, 1e-3);
        if (p.scale > 0) EXPECT_FLOAT_EQ(s->scale(), p.scale);
        else EXPECT_TRUE(s->scale() >= 1.0f && s->scale() <= 1.02f) << s->scale();
        EXPECT_EQ(s->anchorPoint(), p.anchor);
    }
    EXPECT_EQ(rays->opacity(), 100);
    // The rays turn anticlockwise at 75 degrees a second.
    const float before = rays->rotation();
    seconds(0.4);
    EXPECT_NEAR(std::remainder(rays->rotation() - before, 360.0f), -30.0f, 0.5f);
}

TEST(LevelBackgroundPicture, MainLevelOneReusesSubLevelsTwoAndFour) {
    struct Case {
        int ml, sl;
        const char* picture;
    };
    const Case cases[] = {{1, 1, "level_1_sub_1.png"}, {1, 2, "level_1_sub_2.png"}, {1, 3, "level_1_sub_2.png"},
                          {1, 4, "level_1_sub_4.png"}, {1, 5, "level_1_sub_4.png"}, {2, 3, "level_2_sub_3.png"},
                          {7, 2, "level_7_sub_2.png"}, {3, 2, "level_3_sub_2.png"}};
    for (const Case& c : cases) EXPECT_EQ(levels::backgroundPicture({c.ml, c.sl}), c.picture) << c.ml << "." << c.sl;
}

} // namespace
