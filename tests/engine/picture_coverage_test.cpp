// Which texels of a picture show and which hide what lies under them, and the node rectangles a draw of it
// leaves out and covers.
#include "engine/picture_coverage.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace engine {
inline std::ostream& operator<<(std::ostream& os, const TexelBox& b) {
    return os << "[" << b.x0 << "," << b.y0 << " - " << b.x1 << "," << b.y1 << ")";
}
} // namespace engine

namespace {

using engine::TexelBox;

struct Fill {
    TexelBox box;
    Uint8 alpha;
};

// A transparent RGBA32 surface with the boxes filled (in order) at the given alpha, each texel a different colour.
SDL_Surface* surfaceWith(int w, int h, const std::vector<Fill>& fills) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0);
    for (const Fill& f : fills)
        for (int y = f.box.y0; y < f.box.y1; ++y)
            for (int x = f.box.x0; x < f.box.x1; ++x) {
                auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x;
                p[0] = static_cast<Uint8>(x * 7);
                p[1] = static_cast<Uint8>(y * 11);
                p[2] = 90;
                p[3] = f.alpha;
            }
    return s;
}

void expectRect(const engine::Rect& r, float x0, float y0, float x1, float y1, const char* what) {
    EXPECT_FLOAT_EQ(r.minX(), x0) << what;
    EXPECT_FLOAT_EQ(r.minY(), y0) << what;
    EXPECT_FLOAT_EQ(r.maxX(), x1) << what;
    EXPECT_FLOAT_EQ(r.maxY(), y1) << what;
}

} // namespace

TEST(PictureCoverage, ShownAndSolidBoxesOfThePixels) {
    struct Case {
        const char* what;
        int w, h;
        std::vector<Fill> fills;
        TexelBox shown, solid;
        bool opaque;
    };
    const Case cases[] = {
        {"wholly transparent", 16, 8, {}, {}, {}, false},
        {"wholly opaque, off the grid", 13, 7, {{{0, 0, 13, 7}, 255}}, {0, 0, 13, 7}, {0, 0, 13, 7}, true},
        {"one faint texel", 16, 16, {{{5, 6, 6, 7}, 1}}, {5, 6, 6, 7}, {}, false},
        // The core's cells on the 4-texel grid: columns 8..28, rows 8..20.
        {"an opaque core in a faint frame", 40, 30, {{{3, 2, 37, 29}, 40}, {{6, 5, 30, 21}, 255}}, {3, 2, 37, 29},
         {8, 8, 28, 20}, false},
        {"the larger of two opaque blocks", 32, 16, {{{0, 0, 8, 8}, 255}, {{12, 0, 32, 16}, 255}}, {0, 0, 32, 16},
         {12, 0, 32, 16}, false},
        {"opaque but for one texel", 16, 16, {{{0, 0, 16, 16}, 255}, {{9, 9, 10, 10}, 254}}, {0, 0, 16, 16},
         {0, 0, 16, 8}, false},
    };
    for (const Case& c : cases) {
        SDL_Surface* s = surfaceWith(c.w, c.h, c.fills);
        const engine::PictureCoverage cov = engine::measureCoverage(s);
        EXPECT_TRUE(cov.known) << c.what;
        EXPECT_EQ(cov.shown, c.shown) << c.what;
        EXPECT_EQ(cov.solid, c.solid) << c.what;
        EXPECT_EQ(cov.opaque(), c.opaque) << c.what;
        for (int y = cov.solid.y0; y < cov.solid.y1; ++y)
            for (int x = cov.solid.x0; x < cov.solid.x1; ++x)
                ASSERT_EQ(static_cast<const Uint8*>(s->pixels)[y * s->pitch + 4 * x + 3], 255) << c.what;
        SDL_FreeSurface(s);
    }
}

TEST(PictureCoverage, PartsOfADrawFollowItsMapping) {
    engine::PictureCoverage cov;
    cov.known = true;
    cov.width = 40;
    cov.height = 30;
    cov.shown = {3, 2, 30, 29};
    cov.solid = {8, 8, 28, 20};
    const engine::Rect whole{{0, 0}, {40, 30}};

    // Widened by a texel for filtering; node y runs up, texel rows down.
    auto parts = engine::partsOf(cov, whole, whole, false);
    ASSERT_TRUE(parts);
    expectRect(parts->shown, 2, 0, 31, 29, "upright");
    ASSERT_TRUE(parts->solid);
    expectRect(*parts->solid, 9, 11, 27, 21, "solid narrowed by a texel");

    parts = engine::partsOf(cov, whole, whole, true);
    ASSERT_TRUE(parts);
    expectRect(parts->shown, 9, 0, 38, 29, "mirrored");
    expectRect(*parts->solid, 13, 11, 31, 21, "mirrored solid");

    parts = engine::partsOf(cov, whole, {{100, 50}, {80, 60}}, false);
    ASSERT_TRUE(parts);
    expectRect(parts->shown, 104, 50, 162, 108, "into a rectangle twice the size");

    // A region of the texels (as a particle draws it) keeps to that region.
    parts = engine::partsOf(cov, {{20, 10}, {20, 10}}, {{0, 0}, {20, 10}}, false);
    ASSERT_TRUE(parts);
    expectRect(parts->shown, 0, 0, 11, 10, "region");
    expectRect(*parts->solid, 0, 1, 7, 10, "region's solid");

    EXPECT_FALSE(engine::partsOf(cov, {{32, 0}, {8, 30}}, {{0, 0}, {8, 30}}, false)) << "a region that shows nothing";

    // A solid box on the picture's own edges is not narrowed there (edges are clamped, not filtered).
    parts = engine::partsOf(engine::opaqueCoverage(40, 30), whole, whole, false);
    ASSERT_TRUE(parts && parts->solid);
    expectRect(parts->shown, 0, 0, 40, 30, "opaque");
    expectRect(*parts->solid, 0, 0, 40, 30, "opaque solid");

    parts = engine::partsOf(engine::PictureCoverage{}, whole, {{5, 5}, {10, 10}}, false);
    ASSERT_TRUE(parts);
    expectRect(parts->shown, 5, 5, 15, 15, "not measured: drawn whole");
    EXPECT_FALSE(parts->solid);

    // The quick question (does it show at all) answers as partsOf does, at the edges of the shown box too.
    engine::PictureCoverage nothing = cov;
    nothing.shown = {};
    const struct {
        const engine::PictureCoverage& coverage;
        engine::Rect src;
    } quick[] = {{cov, whole},
                 {cov, {{32, 0}, {8, 30}}},
                 {cov, {{31, 0}, {8, 30}}},
                 {cov, {{0, 0}, {2, 30}}},
                 {cov, {{0, 0}, {40, 1}}},
                 {cov, {{0, 0}, {0, 30}}},
                 {nothing, whole},
                 {engine::PictureCoverage{}, whole}};
    for (const auto& q : quick)
        EXPECT_EQ(engine::showsAny(q.coverage, q.src), engine::partsOf(q.coverage, q.src, q.src, false).has_value())
            << q.src.minX() << "," << q.src.minY() << " " << q.src.size.width << "x" << q.src.size.height;
}
