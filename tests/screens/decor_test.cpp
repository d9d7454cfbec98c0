#include "app/decor.h"
#include "engine/sprite.h"
#include "screen_fixture.h"

namespace {

class DecorTest : public ScreenFixture {};

TEST_F(DecorTest, StripsStandInsideOnWideScreensAndGlideInOtherwise) {
    struct Case {
        int bigScreen;
        float leftAtStart, rightInsetAtStart;  // x of the left strip, W - x of the right strip
        float leftAtEnd, rightInsetAtEnd;
    };
    const Case cases[] = {{1, 80, 80, 80, 80}, {0, -160, -160, -60, -60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bigScreen);
        isBigScreen = c.bigScreen;
        auto* scene = run(std::make_unique<engine::Scene>());
        const float w = winSize().width, midY = winSize().height / 2;
        decor::StripPair strips = decor::addDecorationStrips(*scene, winSize());
        EXPECT_EQ(strips.left->picture(), "Yello_LineBG.png");
        EXPECT_FALSE(strips.left->isFlippedX());
        EXPECT_TRUE(strips.right->isFlippedX());
        EXPECT_EQ(strips.left->position(), (engine::Vec2{c.leftAtStart, midY}));
        EXPECT_EQ(strips.right->position(), (engine::Vec2{w - c.rightInsetAtStart, midY}));
        seconds(0.25);
        if (c.bigScreen == 0) {  // halfway through a linear glide
            EXPECT_NEAR(strips.left->position().x, -110, 0.5);
            EXPECT_NEAR(strips.right->position().x, w + 110, 0.5);
        }
        seconds(0.25);
        EXPECT_NEAR(strips.left->position().x, c.leftAtEnd, 1e-3);
        EXPECT_NEAR(strips.right->position().x, w - c.rightInsetAtEnd, 1e-3);
        EXPECT_EQ(strips.left->numberOfRunningActions(), 0);
        director().reset();
    }
}

TEST_F(DecorTest, DoubleBackgroundStretchesTheLowerCopyOnly) {
    auto* scene = run(std::make_unique<engine::Scene>());
    decor::BackgroundPair bg = decor::addDoubleBackground(*scene, "mainBg.png", winSize());
    ASSERT_EQ(scene->children().size(), 2u);
    EXPECT_EQ(scene->children()[0], bg.stretched);  // drawn first
    EXPECT_EQ(bg.stretched->position(), centre());
    EXPECT_EQ(bg.plain->position(), centre());
    EXPECT_FLOAT_EQ(bg.stretched->scaleX(), 1.2f);
    EXPECT_FLOAT_EQ(bg.stretched->scaleY(), 1.0f);
    EXPECT_FLOAT_EQ(bg.plain->scaleX(), 1.0f);
}

TEST(LevelBackgroundPicture, MainLevelOneReusesSubLevelsTwoAndFour) {
    struct Case {
        int ml, sl;
        const char* picture;
    };
    const Case cases[] = {{1, 1, "level_1_sub_1.png"}, {1, 2, "level_1_sub_2.png"}, {1, 3, "level_1_sub_2.png"},
                          {1, 4, "level_1_sub_4.png"}, {1, 5, "level_1_sub_4.png"}, {2, 3, "level_2_sub_3.png"},
                          {7, 2, "level_7_sub_2.png"}, {3, 2, "level_3_sub_2.png"}};
    for (const Case& c : cases) EXPECT_EQ(decor::levelBackgroundPicture(c.ml, c.sl), c.picture) << c.ml << "." << c.sl;
}

} // namespace
