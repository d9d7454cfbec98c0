// The game's random draw over rand().
#include "common/game_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

namespace {

// Checks that getRandom includes both ends of its range, stays inside it and spreads its draws
// evenly, with fixed seeds so that a run can be repeated.
TEST(GetRandomTest, SingleValueRangeAlwaysReturnsIt) {
    std::srand(7);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(GameController::getRandom(3, 3), 3);
}

TEST(GetRandomTest, CoinIsBalancedAndSmallRangesStayInside) {
    std::srand(12345);
    const int draws = 100000;
    int ones = 0;
    for (int i = 0; i < draws; ++i) {
        const int r = GameController::getRandom(0, 1);
        ASSERT_TRUE(r == 0 || r == 1);
        ones += r;
    }
    // Five standard deviations of a fair coin over 100000 draws (sd = 158).
    EXPECT_LT(std::abs(ones - draws / 2), 5 * 158);

    std::map<int, int> seen;
    for (int i = 0; i < 6000; ++i) ++seen[GameController::getRandom(-2, 3)];
    // Six distinct values with -2 lowest and 3 highest can only be the whole range.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.begin()->first, -2);
    EXPECT_EQ(seen.rbegin()->first, 3);
    // An even spread gives about 1000 draws per value with a deviation near 29, so 800 leaves
    // ample room.
    for (const auto& [value, count] : seen) EXPECT_GT(count, 800) << value;
}

} // namespace
