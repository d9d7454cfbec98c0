// What a frame sends to SDL: quads off screen or under a later opaque picture are left out, runs of one
// texture go in one call, and the software renderer's rectangle copies show what the triangles show.
#include "media_fixture.h"
#include "support/renderer_choice.h"

#include "engine/renderer.h"
#include "engine/sprite.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>

namespace {
constexpr engine::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
constexpr engine::Color4B kSeeThrough{255, 255, 0, 128};

// A picture with a wide transparent margin, a half-transparent ring and an opaque middle, every texel its own
// colour (so filtering shows where a draw samples).
void writeFramedPicture(const std::filesystem::path& file) {
    constexpr int kW = 64, kH = 48, kMargin = 10, kRing = 4;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0);
    for (int y = kMargin; y < kH - kMargin; ++y)
        for (int x = kMargin; x < kW - kMargin; ++x) {
            const bool ring = x < kMargin + kRing || y < kMargin + kRing || x >= kW - kMargin - kRing ||
                              y >= kH - kMargin - kRing;
            auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
            p[0] = static_cast<std::uint8_t>(x * 9);
            p[1] = static_cast<std::uint8_t>(y * 13);
            p[2] = static_cast<std::uint8_t>((x + y) * 5);
            p[3] = ring ? 128 : 255;
        }
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

} // namespace

// Framed pictures over a stretched background and a layer, over each other, upright, mirrored, oddly scaled,
// turned and translucent, under a dimming layer with one more on top that moves: leaving out what cannot be seen
// (the margins, what lies under the opaque middles, and once the part under the dimming layer holds still,
// everything but one copy of it) draws fewer pixels and the very same frames as drawing every quad whole.
TEST_F(MediaEngine, LeavingOutTheUnseenKeepsEveryPixel) {
    std::vector<std::string> choices{"software"};
    if (!RendererChoice::softwareOnly()) choices.push_back("accelerated");
    for (const std::string& choice : choices) {
        RendererChoice chosen(choice.c_str());
        start();
        writeFramedPicture(dir / "assets" / "framed.png");
        writePicture("halves.png", 40, 20, kRed, kGreen);
        scene->addChild(engine::ColorLayer::create(*scene, kBlue), -2);
        auto* back = scene->addChild(engine::Sprite::create(eng->assets(), "halves.png"), -1);
        back->setPosition({900, 640});
        back->setScale(37.3f, 41.7f);
        struct Pose {
            engine::Vec2 at;
            float scale, rotation;
            bool flip;
            std::uint8_t opacity;
        };
        const Pose poses[] = {{{400, 400}, 5.3f, 0, false, 255},  {{610, 470}, 7.1f, 0, true, 255},
                              {{1200, 500}, 6.2f, 30, false, 255}, {{1500, 800}, 4.7f, 0, false, 200},
                              {{1590, 840}, 3.3f, 0, true, 255},   {{60, 1180}, 5.9f, 0, false, 255}};
        for (const Pose& p : poses) {
            auto* s = scene->addChild(engine::Sprite::create(eng->assets(), "framed.png"));
            s->setPosition(p.at);
            s->setScale(p.scale);
            s->setRotation(p.rotation);
            s->setFlippedX(p.flip);
            s->setOpacity(p.opacity);
        }
        scene->addChild(engine::ColorLayer::create(*scene, {0, 0, 0, 180}));
        auto* top = scene->addChild(engine::Sprite::create(eng->assets(), "framed.png"));
        top->setScale(4.1f);
        frames(1);
        engine::Renderer& r = view().renderer();
        struct Shot {
            SDL_Surface* frame;
            std::int64_t pixels;
        };
        auto shoot = [&](engine::Vec2 topAt) {
            top->setPosition(topAt);
            SDL_Surface* frame = screenshot();
            return Shot{frame, r.pixelsThisFrame()};
        };
        const engine::Vec2 at[3] = {{900, 300}, {1300, 700}, {1250, 650}};
        const Shot first = shoot(at[0]), again = shoot(at[0]), moved = shoot(at[1]), movedOn = shoot(at[2]);
        r.setLeavesOutUnseen(false);
        const Shot whole[3] = {shoot(at[0]), shoot(at[1]), shoot(at[2])};
        for (auto [a, b, what] : {std::tuple{first, whole[0], "first frame"}, std::tuple{again, whole[0], "the same again"},
                                  std::tuple{moved, whole[1], "the top picture moved"},
                                  std::tuple{movedOn, whole[2], "and moved on"}}) {
            ASSERT_TRUE(a.frame && b.frame);
            long differing = 0;
            for (int y = 0; y < b.frame->h; ++y)
                for (int x = 0; x < b.frame->w; ++x) {
                    const engine::Vec2 at{static_cast<float>(x), static_cast<float>(y)};
                    if (!sameColor(pixelAt(a.frame, at), pixelAt(b.frame, at), 0)) ++differing;
                }
            EXPECT_EQ(differing, 0) << choice << ", " << what;
        }
        // The part under the dimming layer comes as one copy once it has held still for a frame.
        EXPECT_LT(static_cast<double>(movedOn.pixels), 0.7 * static_cast<double>(whole[2].pixels)) << choice;
        if (!r.isSoftware()) {
            EXPECT_LT(static_cast<double>(first.pixels), 0.95 * static_cast<double>(whole[0].pixels)) << choice;
        }
        eng.reset();
    }
}

// A stretched background under a dimming layer: the part that holds still is drawn once into a texture.
class StillPart : public MediaEngine {
protected:
    engine::Sprite* startUnderADimmingLayer() {
        start();
        writePicture("halves.png", 40, 20, kRed, kGreen);
        auto* back = scene->addChild(engine::Sprite::create(eng->assets(), "halves.png"));
        back->setPosition({960, 610});
        back->setScale(50, 62);
        scene->addChild(engine::ColorLayer::create(*scene, {0, 0, 0, 180}));
        frames(1);
        return back;
    }
    static bool sameFrame(const SDL_Surface* a, const SDL_Surface* b) {
        return a && b && std::memcmp(a->pixels, b->pixels, static_cast<std::size_t>(a->pitch) * a->h) == 0;
    }
};

// When the renderer loses what its target textures hold, the still part is drawn into its texture again.
TEST_F(StillPart, IsDrawnAgainAfterTheTargetsAreLost) {
    startUnderADimmingLayer();
    engine::Renderer& r = view().renderer();
    screenshot();
    screenshot();  // draws the still part into its texture
    SDL_Surface* cached = screenshot();
    const std::int64_t copied = r.pixelsThisFrame();
    SDL_Event lost{};
    lost.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&lost);
    SDL_Surface* again = screenshot();
    EXPECT_GT(static_cast<double>(r.pixelsThisFrame()), 1.5 * static_cast<double>(copied)) << "drawn again";
    EXPECT_TRUE(sameFrame(cached, again));
}

// The still part's texture stays for the scene: once the part has changed and holds still again, the texture
// is drawn anew, not copied as it was.
TEST_F(StillPart, ThatFormsAgainShowsWhatHoldsStillNow) {
    engine::Sprite* back = startUnderADimmingLayer();
    engine::Renderer& r = view().renderer();
    for (int i = 0; i < 3; ++i) screenshot();  // cached
    back->setPosition({700, 500});
    screenshot();                               // moved: nothing holds still
    for (int i = 0; i < 2; ++i) screenshot();  // holding still again
    SDL_Surface* again = screenshot();
    const std::int64_t copied = r.pixelsThisFrame();
    r.setLeavesOutUnseen(false);
    SDL_Surface* whole = screenshot();
    r.setLeavesOutUnseen(true);
    EXPECT_LT(static_cast<double>(copied), 0.7 * static_cast<double>(r.pixelsThisFrame())) << "copied again";
    EXPECT_TRUE(sameFrame(again, whole));
}

TEST_F(MediaEngine, QuadsOffScreenOrUnderALaterOpaquePictureAreLeftOut) {
    start();
    writePicture("opaque.png", 40, 20, kRed, kGreen);
    writePicture("glassy.png", 40, 20, kRed, kSeeThrough);
    scene->addChild(engine::ColorLayer::create(*scene, kBlue), -1);  // only partly covered: drawn
    auto add = [&](const char* picture, engine::Vec2 at, float scale) {
        auto* s = scene->addChild(engine::Sprite::create(eng->assets(), picture));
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
    // On accelerated renderers the layer is drawn in three pieces around the wall (above, below, right of it).
    EXPECT_EQ(r.quadsThisFrame(), r.isSoftware() ? 6 : 8);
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
    auto* stretched = scene->addChild(engine::Sprite::create(eng->assets(), "halves.png"));
    stretched->setPosition({1000, 610});
    stretched->setScale(50, 61);   // 2000 x 1220 around the middle
    auto* wall = scene->addChild(engine::Sprite::create(eng->assets(), "wall.png"));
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
    scene->addChild(engine::ColorLayer::create(*scene, kBlue), -1);
    writePicture("opaque.png", 40, 20, kRed, kGreen);
    auto* s = scene->addChild(engine::Sprite::create(eng->assets(), "opaque.png"));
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
            auto* s = scene->addChild(engine::Sprite::create(eng->assets(), c.alternate && i % 2 ? "b.png" : "a.png"));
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
        scene->addChild(engine::ColorLayer::create(*scene, kBlue), -1);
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
            auto* s = scene->addChild(engine::Sprite::create(eng->assets(), "halves.png"));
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
