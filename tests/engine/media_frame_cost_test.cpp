// What a frame sends to SDL: quads off screen or under a later opaque picture are left out, runs of one
// texture go in one call, and the software renderer's rectangle copies show what the triangles show.
#include "media_fixture.h"
#include "support/renderer_choice.h"

#include "engine/renderer.h"
#include "engine/sprite.h"

#include <cstdlib>
#include <string>

namespace {
constexpr engine::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
constexpr engine::Color4B kSeeThrough{255, 255, 0, 128};

} // namespace

TEST_F(MediaEngine, QuadsOffScreenOrUnderALaterOpaquePictureAreLeftOut) {
    start();
    writePicture("opaque.png", 40, 20, kRed, kGreen);
    writePicture("glassy.png", 40, 20, kRed, kSeeThrough);
    scene->addChild(engine::ColorLayer::create(kBlue), -1);  // only partly covered: drawn
    auto add = [&](const char* picture, engine::Vec2 at, float scale) {
        auto* s = scene->addChild(engine::Sprite::create(picture));
        s->setPosition(at);
        s->setScale(scale);
        return s;
    };
    add("opaque.png", {300, 600}, 2);              // under the wall: left out
    add("opaque.png", {950, 600}, 4);              // across the wall's edge: drawn
    add("opaque.png", {-400, 600}, 2);             // off screen: left out
    add("glassy.png", {300, 700}, 2);              // under the wall: left out
    add("opaque.png", {500, 610}, 25);             // the wall: 1000 x 500 around (500, 610)
    add("glassy.png", {500, 610}, 2);              // on the wall: drawn
    add("opaque.png", {1700, 600}, 1);             // under a translucent one: drawn
    auto* faded = add("opaque.png", {1700, 600}, 10);
    faded->setOpacity(200);
    frames(1);

    engine::Renderer& r = view().renderer();
    director().drawFrame(r);
    EXPECT_EQ(r.quadsThisFrame(), 6);
    EXPECT_EQ(r.culledThisFrame(), 3);
    SDL_Surface* shot = screenshot();
    EXPECT_TRUE(sameColor(designPixel(shot, {1020, 600}), kGreen)) << "the part beside the wall";
    EXPECT_TRUE(sameColor(designPixel(shot, {100, 1000}), kBlue)) << "the layer outside the wall";
}

// A stretched picture behind an opaque one that covers its middle across its whole height (a background twice,
// stretched behind its unscaled twin): only the strips beside the cover are drawn, and they show what they did.
TEST_F(MediaEngine, AnUprightQuadCutAcrossByALaterOpaqueOneKeepsOnlyItsStrips) {
    start();
    writePicture("halves.png", 40, 20, kRed, kGreen);
    writePicture("wall.png", 40, 20, kBlue, kBlue);
    auto* stretched = scene->addChild(engine::Sprite::create("halves.png"));
    stretched->setPosition({1000, 610});
    stretched->setScale(50, 61);   // 2000 x 1220 around the middle
    auto* wall = scene->addChild(engine::Sprite::create("wall.png"));
    wall->setPosition({1000, 610});
    wall->setScale(40, 70);        // 1600 wide, taller than the screen
    frames(1);
    engine::Renderer& r = view().renderer();
    director().drawFrame(r);
    EXPECT_EQ(r.quadsThisFrame(), 3) << "two strips and the wall";
    const double scale = 1080.0 / 1220.0;
    EXPECT_NEAR(static_cast<double>(r.pixelsThisFrame()), (1600 + 400) * scale * 1080, 3000);
    SDL_Surface* shot = screenshot();
    EXPECT_TRUE(sameColor(designPixel(shot, {100, 600}), kRed)) << "left strip";
    EXPECT_TRUE(sameColor(designPixel(shot, {1900, 600}), kGreen)) << "right strip";
    EXPECT_TRUE(sameColor(designPixel(shot, {1000, 600}), kBlue)) << "the wall";
    EXPECT_TRUE(sameColor(designPixel(shot, {2100, 600}), {0, 0, 0, 255})) << "beyond the picture";
}

TEST_F(MediaEngine, PixelsPerFrameCountTheDrawnBoxesOnScreen) {
    start();
    scene->addChild(engine::ColorLayer::create(kBlue), -1);
    writePicture("opaque.png", 40, 20, kRed, kGreen);
    auto* s = scene->addChild(engine::Sprite::create("opaque.png"));
    s->setPosition({0, 0});  // a quarter of it on screen
    frames(1);
    engine::Renderer& r = view().renderer();
    director().drawFrame(r);
    const double scale = 1080.0 / 1220.0;
    EXPECT_NEAR(static_cast<double>(r.pixelsThisFrame()), 1920.0 * 1080.0 + 20 * 10 * scale * scale, 40);
}

// Quads of one texture go in one call, also with others between them, unless one between overlaps them: then
// the drawn order is kept and the later sprite shows on top.
TEST_F(MediaEngine, RunsOfOneTextureGoToSdlInOneCall) {
    start();
    writePicture("a.png", 16, 16, kRed, kRed);
    writePicture("b.png", 16, 16, kBlue, kBlue);
    struct Case {
        bool alternate;
        float rotation;
        float spacing;   // 50: apart; 10: each overlaps the next
        int calls;       // on OpenGL
    };
    for (const Case c : {Case{false, 30, 50, 1}, Case{true, 30, 50, 2}, Case{false, 0, 50, 1}, Case{true, 0, 50, 2},
                         Case{true, 0, 10, 20}, Case{true, 30, 10, 20}}) {
        scene->removeAllChildren();
        for (int i = 0; i < 20; ++i) {
            auto* s = scene->addChild(engine::Sprite::create(c.alternate && i % 2 ? "b.png" : "a.png"));
            s->setPosition({100.0f + c.spacing * static_cast<float>(i), 500});
            s->setRotation(c.rotation);
        }
        frames(1);
        engine::Renderer& r = view().renderer();
        director().drawFrame(r);
        EXPECT_EQ(r.quadsThisFrame(), 20);
        // Pictures are single rectangle copies on the software renderer.
        const bool copies = r.isSoftware();
        EXPECT_EQ(r.callsThisFrame(), copies ? 20 : c.calls)
            << "alternate " << c.alternate << ", rotation " << c.rotation << ", spacing " << c.spacing;
        if (c.spacing >= 16) continue;
        SDL_Surface* shot = screenshot();
        for (int i = 1; i < 19; ++i) {
            // Where sprite i - 1 and sprite i overlap, i shows.
            const engine::Vec2 between{100.0f + c.spacing * (static_cast<float>(i) - 0.5f), 500};
            EXPECT_TRUE(sameColor(designPixel(shot, between), i % 2 ? kBlue : kRed))
                << "sprite " << i << ", rotation " << c.rotation;
        }
    }
}

// Plain, mirrored (two ways), scaled, quarter-turned and translucent sprites: the software renderer's frame
// matches the accelerated one (which falls back to software where there is no OpenGL) within filtering.
TEST_F(MediaEngine, SoftwareFrameMatchesTheAcceleratedOne) {
    if (RendererChoice::softwareOnly())
        GTEST_SKIP() << "every view is kept on the software renderer here";
    SDL_Surface* shots[2] = {};
    const char* choices[2] = {"software", "accelerated"};
    for (int k = 0; k < 2; ++k) {
        RendererChoice choice(choices[k]);
        start(2400, 1080);
        writePicture("halves.png", 40, 20, kRed, kGreen);
        scene->addChild(engine::ColorLayer::create(kBlue), -1);
        struct Pose {
            engine::Vec2 at;
            float sx, sy, rotation;
            bool flip;
            std::uint8_t opacity;
        };
        const Pose poses[] = {{{300, 300}, 4, 4, 0, false, 255},   {{800, 300}, 4, 4, 0, true, 255},
                              {{1300, 300}, -4, 4, 0, false, 255}, {{1800, 300}, 4, -4, 0, false, 255},
                              {{300, 800}, 7.5f, 3, 0, false, 160}, {{800, 800}, 4, 4, 90, false, 255},
                              {{1300, 800}, 4, 4, 270, true, 255},  {{2650, 800}, 10, 10, 0, false, 255}};
        for (const Pose& p : poses) {
            auto* s = scene->addChild(engine::Sprite::create("halves.png"));
            s->setPosition(p.at);
            s->setScale(p.sx, p.sy);
            s->setRotation(p.rotation);
            s->setFlippedX(p.flip);
            s->setOpacity(p.opacity);
        }
        frames(1);
        shots[k] = SDL_ConvertSurfaceFormat(screenshot(), SDL_PIXELFORMAT_RGBA32, 0);
        for (SDL_Surface* s : this->shots) SDL_FreeSurface(s);
        this->shots.clear();
        eng.reset();
    }
    ASSERT_TRUE(shots[0] && shots[1]);
    ASSERT_EQ(shots[0]->w, shots[1]->w);
    // Edges and the colour seams may differ by filtering (linear against nearest); everything else must agree.
    long differing = 0;
    for (int y = 0; y < shots[0]->h; ++y)
        for (int x = 0; x < shots[0]->w; ++x)
            if (!sameColor(pixelAt(shots[0], {float(x), float(y)}), pixelAt(shots[1], {float(x), float(y)}), 24))
                ++differing;
    EXPECT_LT(differing, shots[0]->w * shots[0]->h / 200) << differing << " pixels differ";
    SDL_FreeSurface(shots[0]);
    SDL_FreeSurface(shots[1]);
}
