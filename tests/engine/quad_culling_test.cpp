// Leaving out covered quads, on quad lists made by hand: no renderer, no SDL call. An opaque upright quad
// hides what lies wholly under it, cuts an upright quad it partly covers into the pieces around it (clip
// rectangles on accelerated renderers, trimmed pictures on the software one), and hides nothing when it is
// translucent, too small or drawn first.
#include "engine/quad_culling.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::PixelRect;
using engine::Quad;

const PixelRect kFrame{0, 0, 1920, 1080};

// An upright textured quad over the box, texture coordinates 0..1 left to right and top to bottom.
Quad picture(PixelRect b, bool opaque) {
    Quad q{};
    q.texture = nullptr;
    q.mode = SDL_BLENDMODE_BLEND;
    const SDL_Color c{255, 255, 255, 255};
    q.v[0] = {{b.x0, b.y1}, c, {0, 1}};
    q.v[1] = {{b.x1, b.y1}, c, {1, 1}};
    q.v[2] = {{b.x1, b.y0}, c, {1, 0}};
    q.v[3] = {{b.x0, b.y0}, c, {0, 0}};
    q.box = q.area = b;
    q.texW = q.texH = 100;
    q.upright = q.rightAngled = true;
    q.opaque = opaque;
    if (opaque) q.solid = b;
    return q;
}

std::vector<PixelRect> areasOf(const std::vector<Quad>& quads) {
    std::vector<PixelRect> out;
    for (const Quad& q : quads)
        if (!q.culled) out.push_back(q.area);
    return out;
}

bool same(const PixelRect& a, const PixelRect& b) { return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1; }

TEST(QuadCulling, ALaterOpaqueQuadHidesWhatLiesWhollyUnderIt) {
    for (bool software : {false, true}) {
        SCOPED_TRACE(software ? "software" : "accelerated");
        std::vector<Quad> quads = {picture({100, 100, 300, 300}, false), picture({0, 0, 1920, 1080}, true)};
        engine::cullCovered(quads, kFrame, software);
        EXPECT_TRUE(quads[0].culled);
        EXPECT_FALSE(quads[1].culled);
        EXPECT_FLOAT_EQ(engine::drawnPixels(quads, kFrame, software), 1920.0f * 1080.0f);
    }
}

TEST(QuadCulling, NothingIsHiddenByATranslucentASmallOrAnEarlierQuad) {
    const struct {
        const char* what;
        std::vector<Quad> quads;
    } cases[] = {
        {"translucent cover", {picture({100, 100, 300, 300}, false), picture({0, 0, 1920, 1080}, false)}},
        {"cover under 1024 pixels", {picture({10, 10, 20, 20}, false), picture({0, 0, 30, 30}, true)}},
        {"cover drawn first", {picture({0, 0, 1920, 1080}, true), picture({100, 100, 300, 300}, false)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Quad> quads = c.quads;
        engine::cullCovered(quads, kFrame, false);
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_FALSE(quads[0].culled);
        EXPECT_FALSE(quads[1].culled);
        EXPECT_FALSE(quads[0].clipped);
    }
}

TEST(QuadCulling, AcceleratedCutsAPartlyCoveredQuadIntoClippedPiecesAroundTheCover) {
    // The cover takes the middle of the quad's rows 200..400 (the quad spans 0..1000 x 0..600).
    std::vector<Quad> quads = {picture({0, 0, 1000, 600}, false), picture({300, 200, 700, 400}, true)};
    engine::cullCovered(quads, kFrame, false);
    const std::vector<PixelRect> expected = {
        {0, 0, 1000, 200},    // above
        {0, 400, 1000, 600},  // below
        {0, 200, 300, 400},   // left
        {700, 200, 1000, 400},  // right
        {300, 200, 700, 400},   // the cover itself
    };
    const std::vector<PixelRect> areas = areasOf(quads);
    ASSERT_EQ(areas.size(), expected.size());
    for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_TRUE(same(areas[i], expected[i])) << "piece " << i;
    for (std::size_t i = 0; i + 1 < quads.size(); ++i) {
        EXPECT_TRUE(quads[i].clipped) << "piece " << i;
        EXPECT_TRUE(same(quads[i].box, {0, 0, 1000, 600})) << "a piece is the whole quad through a clip";
    }
    // The pieces and the cover draw the quad's pixels once each.
    EXPECT_FLOAT_EQ(engine::drawnPixels(quads, kFrame, false), 1000.0f * 600.0f);
}

TEST(QuadCulling, SoftwareTrimsThePictureOnlyWhereTheCoverCrossesTheWholeQuad) {
    // A band across the quad's whole width: the quad keeps its top and bottom, each with its own part of the
    // picture. A cover in the middle only: nothing is cut.
    std::vector<Quad> band = {picture({0, 0, 1000, 600}, false), picture({0, 200, 1000, 400}, true)};
    engine::cullCovered(band, kFrame, true);
    ASSERT_EQ(band.size(), 3u);
    EXPECT_TRUE(same(band[0].box, {0, 0, 1000, 200}));
    EXPECT_TRUE(same(band[1].box, {0, 400, 1000, 600}));
    EXPECT_FALSE(band[0].clipped);
    EXPECT_FLOAT_EQ(band[0].v[3].tex_coord.y, 0.0f);  // top edge: the picture's top
    EXPECT_NEAR(band[0].v[0].tex_coord.y, 1.0f / 3, 1e-6);
    EXPECT_NEAR(band[1].v[3].tex_coord.y, 2.0f / 3, 1e-6);
    EXPECT_FLOAT_EQ(band[1].v[0].tex_coord.y, 1.0f);

    std::vector<Quad> middle = {picture({0, 0, 1000, 600}, false), picture({300, 200, 700, 400}, true)};
    engine::cullCovered(middle, kFrame, true);
    ASSERT_EQ(middle.size(), 2u);
    EXPECT_TRUE(same(middle[0].box, {0, 0, 1000, 600}));
}

} // namespace
