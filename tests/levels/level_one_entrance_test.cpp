// Main level 1's entrance: every object, hidden ones too, starts at the window centre and flies to its home in a
// linear 0.3 s move after 0.2 s, all together.
#include "level_fixture.h"

namespace {

class LevelOneEntranceTest : public LevelFixture {};

TEST_F(LevelOneEntranceTest, EveryObjectFliesFromTheCentreToItsHomeTogether) {
    for (int sl = 1; sl <= 5; ++sl) {
        SCOPED_TRACE("sub-level 1." + std::to_string(sl));
        GamePlay& g = start(1, sl);
        ASSERT_GT(count(), 0);
        ASSERT_EQ(g.startPositions.size(), static_cast<std::size_t>(count()));
        const engine::Vec2 centre = at({0, 0});
        // Fraction of the way home after t seconds of scene time.
        const struct {
            int frame;
            float share;
        } steps[] = {{0, 0.0f}, {12, 0.0f}, {21, 0.5f}, {30, 1.0f}};
        int done = 0;
        for (const auto& step : steps) {
            frames(step.frame - done);
            done = step.frame;
            for (int i = 0; i < count(); ++i) {
                const engine::Vec2 home = g.startPositions[static_cast<std::size_t>(i)];
                const engine::Vec2 want = centre + (home - centre) * step.share;
                EXPECT_NEAR(object(i)->position().x, want.x, 0.5f) << "object " << i << " at frame " << step.frame;
                EXPECT_NEAR(object(i)->position().y, want.y, 0.5f) << "object " << i << " at frame " << step.frame;
            }
        }
        for (int i = 0; i < count(); ++i) EXPECT_EQ(object(i)->numberOfRunningActions(), 0) << "object " << i;
        director().reset();
    }
}

} // namespace
