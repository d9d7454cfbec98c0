// The draw order of a frame's quads: it may group or move quads only where that cannot change a pixel.
#include "engine/draw_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using Goal = engine::DrawOrder::Goal;
using Box = engine::DrawOrder::Box;

struct Quad {
    Box box;
    int texture;  // 0..3, as the address of a texture
};

const int kTextures[4] = {};

bool overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

std::vector<std::uint32_t> orderOf(const std::vector<Quad>& quads, Goal goal) {
    engine::DrawOrder order;
    order.begin(goal, 1920, 1080);
    for (const Quad& q : quads) order.add(q.box, &kTextures[q.texture], 0);
    return order.order();
}

// Calls a renderer would make: one per run of one texture.
int runs(const std::vector<Quad>& quads, const std::vector<std::uint32_t>& order) {
    int n = 0;
    for (std::size_t k = 0; k < order.size(); ++k)
        if (k == 0 || quads[order[k]].texture != quads[order[k - 1]].texture) ++n;
    return n;
}

Box at(float x, float y, float side = 8) { return {x, y, x + side, y + side}; }

} // namespace

// Random frames of small and large quads, some off the edges: every quad is drawn once, and every quad comes
// after each earlier one it overlaps.
TEST(DrawOrder, OverlappingQuadsKeepTheirOrder) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ux(-50, 1950), uy(-50, 1100), side(1, 120);
    for (Goal goal : {Goal::FewestRuns, Goal::RowByRow}) {
        for (int frame = 0; frame < 20; ++frame) {
            std::vector<Quad> quads;
            for (int i = 0; i < 400; ++i) {
                const float s = frame % 2 ? side(rng) : 8;
                quads.push_back({at(ux(rng), uy(rng), s), static_cast<int>(rng() % 4)});
            }
            const auto order = orderOf(quads, goal);
            ASSERT_EQ(order.size(), quads.size());
            std::vector<std::size_t> position(quads.size(), quads.size());
            for (std::size_t k = 0; k < order.size(); ++k) {
                ASSERT_LT(order[k], quads.size());
                ASSERT_EQ(position[order[k]], quads.size()) << "quad " << order[k] << " twice";
                position[order[k]] = k;
            }
            for (std::size_t i = 0; i < quads.size(); ++i)
                for (std::size_t j = i + 1; j < quads.size(); ++j) {
                    if (!overlap(quads[i].box, quads[j].box)) continue;
                    ASSERT_LT(position[i], position[j])
                        << "goal " << static_cast<int>(goal) << ", frame " << frame << ": quads " << i << " and " << j;
                }
        }
    }
}

TEST(DrawOrder, FewestRunsGroupsTexturesWhereNothingBetweenOverlaps) {
    struct Case {
        const char* what;
        std::vector<Quad> quads;
        int runs;
    };
    const Case cases[] = {
        {"alternating, apart", {{at(0, 0), 0}, {at(100, 0), 1}, {at(200, 0), 0}, {at(300, 0), 1}}, 2},
        {"each on the one before", {{at(0, 0), 0}, {at(4, 0), 1}, {at(8, 0), 0}, {at(12, 0), 1}}, 4},
        // Overlapping quads of one texture (particles) stay one run around a quad elsewhere.
        {"a pile of one texture", {{at(0, 0), 0}, {at(2, 2), 0}, {at(500, 500), 1}, {at(4, 4), 0}}, 2},
        // A quad on top of the pile keeps the pile's later quads from joining its first run.
        {"a pile with a lid", {{at(0, 0), 0}, {at(2, 2), 1}, {at(4, 4), 0}, {at(900, 0), 1}}, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(runs(c.quads, orderOf(c.quads, Goal::FewestRuns)), c.runs) << c.what;
}

TEST(DrawOrder, RowByRowGoesDownTheFrame) {
    // Four quads apart, added bottom to top, and a fifth added last on top of the lowest one.
    const std::vector<Quad> quads{{at(0, 900), 0}, {at(600, 600), 0}, {at(0, 300), 0}, {at(600, 0), 0},
                                  {at(4, 904), 1}};
    EXPECT_EQ(orderOf(quads, Goal::RowByRow), (std::vector<std::uint32_t>{3, 2, 1, 0, 4}));
}
