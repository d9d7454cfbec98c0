// Headless rendering: what the offscreen frame shows, checked by pixel colours at design points.
#include "media_fixture.h"

#include <array>

#include "engine/assets.h"
#include "engine/label.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "support/renderer_choice.h"

namespace {
constexpr engine::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
constexpr engine::Color4B kBlack{0, 0, 0, 255};
} // namespace

// A colour layer, a plain, a mirrored and a rotated sprite, and a label, in one frame.
TEST_F(MediaEngine, ScreenshotShowsLayerSpritesAndLabel) {
    start();
    writePicture("halves.png", 40, 20, kRed, kGreen);
    installFont("font.ttf");
    scene->addChild(engine::ColorLayer::create(*scene, kBlue), -1);

    auto* plain = scene->addChild(engine::Sprite::create(eng->assets(), "halves.png"));
    plain->setPosition({300, 300});
    plain->setScale(4);
    auto* mirrored = scene->addChild(engine::Sprite::create(eng->assets(), "halves.png"));
    mirrored->setPosition({800, 300});
    mirrored->setScale(4);
    mirrored->setFlippedX(true);
    auto* rotated = scene->addChild(engine::Sprite::create(eng->assets(), "halves.png"));
    rotated->setPosition({1300, 300});
    rotated->setScale(4);
    rotated->setRotation(90);  // clockwise: the left (red) half ends up on top
    auto* label = scene->addChild(engine::Label::create(eng->assets(), "HH", "font.ttf", 200));
    label->setPosition({1200, 900});
    label->setTextColor({255, 255, 255, 255});
    frames(1);

    SDL_Surface* shot = screenshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1920);
    EXPECT_EQ(shot->h, 1080);
    struct Probe {
        engine::Vec2 at;
        engine::Color4B want;
        const char* what;
    };
    const Probe probes[] = {
        {{50, 1150}, kBlue, "colour layer"},     {{260, 300}, kRed, "sprite left half"},
        {{340, 300}, kGreen, "sprite right half"}, {{760, 300}, kGreen, "mirrored left"},
        {{840, 300}, kRed, "mirrored right"},      {{1300, 340}, kRed, "rotated top"},
        {{1300, 260}, kGreen, "rotated bottom"},   {{1300, 400}, kBlue, "beyond the rotated sprite"},
        {{2160, 10}, kBlue, "right edge of the visible width"},
    };
    for (const Probe& p : probes) {
        engine::Color4B got = designPixel(shot, p.at);
        EXPECT_TRUE(sameColor(got, p.want)) << p.what << ": " << got;
    }

    // The label's box holds white pixels where the glyphs are, and blue around them.
    const engine::Rect box = label->boundingBox();
    EXPECT_GT(box.size.width, 100);
    EXPECT_GT(box.size.height, 100);
    int white = 0;
    for (float x = box.minX(); x <= box.maxX(); x += 2)
        for (float y = box.minY(); y <= box.maxY(); y += 2)
            if (sameColor(designPixel(shot, {x, y}), {255, 255, 255, 255}, 30)) ++white;
    EXPECT_GT(white, 50);
    EXPECT_TRUE(sameColor(designPixel(shot, {box.minX() - 20, box.minY() - 20}), kBlue));
}

// Opacity, tint and additive blending reach the pixels.
TEST_F(MediaEngine, OpacityTintAndBlend) {
    start();
    writePicture("white.png", 20, 20, {255, 255, 255, 255}, {255, 255, 255, 255});
    scene->addChild(engine::ColorLayer::create(*scene, {100, 0, 0, 255}), -1);
    auto* faded = scene->addChild(engine::Sprite::create(eng->assets(), "white.png"));
    faded->setPosition({200, 200});
    faded->setScale(5);
    faded->setOpacity(0);
    auto* tinted = scene->addChild(engine::Sprite::create(eng->assets(), "white.png"));
    tinted->setPosition({500, 200});
    tinted->setScale(5);
    tinted->setColor({0, 255, 0});
    auto* half = scene->addChild(engine::Sprite::create(eng->assets(), "white.png"));
    half->setPosition({800, 200});
    half->setScale(5);
    half->setOpacity(128);
    frames(1);
    SDL_Surface* shot = screenshot();
    EXPECT_TRUE(sameColor(designPixel(shot, {200, 200}), {100, 0, 0, 255}));
    EXPECT_TRUE(sameColor(designPixel(shot, {500, 200}), {0, 255, 0, 255}));
    EXPECT_TRUE(sameColor(designPixel(shot, {800, 200}), {178, 128, 128, 255}));
}

// A pushed scene hides the scenes beneath it unless it is an overlay; a run of overlays shows everything down
// to the first plain scene. Each overlay here is a half-transparent green veil over the blue base.
TEST_F(MediaEngine, OverlayScenesDrawOverTheScenesBeneath) {
    start();
    scene->addChild(engine::ColorLayer::create(*scene, kBlue), -1);
    auto push = [this](bool overlay) {
        auto s = std::make_unique<engine::Scene>(*eng);
        s->setOverlay(overlay);
        s->addChild(engine::ColorLayer::create(*s, {0, 255, 0, 128}));
        director().pushScene(std::move(s));
        frames(1);
        return designPixel(screenshot(), {500, 500});
    };
    EXPECT_TRUE(sameColor(push(true), {0, 128, 127, 255})) << "one overlay over the base";
    EXPECT_TRUE(sameColor(push(true), {0, 191, 63, 255})) << "two overlays over the base";
    EXPECT_TRUE(sameColor(push(false), {0, 128, 0, 255})) << "a plain scene hides everything beneath";
    EXPECT_TRUE(sameColor(push(true), {0, 191, 0, 255})) << "an overlay over the plain scene shows it only";
}

// After a resize the view rule applies again: no bars, the scene centred on the new shape, a full-window layer
// over all of it, and what keeps to an edge at that edge.
TEST_F(MediaEngine, ResizedFrameAppliesTheViewRuleAgain) {
    start();
    scene->addChild(engine::ColorLayer::create(*scene, kBlue), -1);
    auto square = [this](engine::Color4B colour, engine::Vec2 at) {
        auto* s = scene->addChild(engine::ColorLayer::create(*scene, colour));
        s->setContentSize({100, 100});
        s->setPosition(at);
        return s;
    };
    square(kRed, {2169 / 2.0f - 50, 560});                                               // the centre
    auto* left = square(kGreen, {50, 560});
    left->keepToScreenEdges(engine::ScreenEdge::Left);                                   // 50 from the left
    square({255, 255, 0, 255}, {2169 - 150, 1070})->keepToScreenEdges(engine::ScreenEdge::Right | engine::ScreenEdge::Top);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 1000;
    e.window.data2 = 1000;
    EXPECT_TRUE(view().handleWindowEvent(e));
    EXPECT_EQ(view().frameSize(), (engine::Size{1000, 1000}));
    EXPECT_EQ(view().visibleSize(), (engine::Size{1220, 1220}));
    EXPECT_EQ(director().winSize(), (engine::Size{1220, 1220}));
    EXPECT_EQ(scene->screenOffset(), (engine::Vec2{(1220 - 2169) / 2.0f, 0}));
    frames(1);
    SDL_Surface* shot = screenshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1000);
    const float s = 1000 / 1220.0f;
    for (engine::Vec2 corner : {engine::Vec2{2, 2}, engine::Vec2{997, 2}, engine::Vec2{2, 997}, engine::Vec2{997, 997}})
        EXPECT_TRUE(sameColor(pixelAt(shot, corner), kBlue)) << "no bars: " << corner.x << ", " << corner.y;
    EXPECT_TRUE(sameColor(pixelAt(shot, {500, 500}), kRed)) << "the laid-out centre is the screen's centre";
    EXPECT_TRUE(sameColor(pixelAt(shot, {100 * s, 500}), kGreen)) << "50 units from the new left edge";
    EXPECT_TRUE(sameColor(pixelAt(shot, {1000 - 100 * s, 100 * s}), {255, 255, 0, 255})) << "the top-right corner";
    // Touches reach the scene where it is drawn: on the square's box in scene coordinates.
    const engine::Vec2 touch = director().windowToScene({100 * s, 500});
    const engine::Rect box = left->worldBoundingBox();
    EXPECT_NEAR(touch.x, box.origin.x + 50, 0.5);
    EXPECT_NEAR(touch.y, box.origin.y + 50, 0.5);
}

// Labels: the content size is the text extent, or the box when there is one; the text wraps inside the box.
TEST_F(MediaEngine, LabelSizes) {
    start();
    installFont("font.ttf");
    auto* free = scene->addChild(engine::Label::create(eng->assets(), "Level", "font.ttf", 60));
    const engine::Size one = free->contentSize();
    EXPECT_GT(one.width, 60);
    EXPECT_GT(one.height, 40);
    free->setString("Level Level");
    EXPECT_GT(free->contentSize().width, one.width * 1.8f);
    free->enableOutline({0, 0, 0, 255}, 6);
    EXPECT_NEAR(free->contentSize().height, one.height + 12, 1);
    free->enableBold();
    EXPECT_EQ(free->string(), "Level Level");

    auto* boxed = scene->addChild(engine::Label::create(eng->assets(), "one two three four five six seven", "font.ttf", 40,
                                                        {300, 400}, engine::HAlign::Left, engine::VAlign::Top));
    EXPECT_EQ(boxed->contentSize(), (engine::Size{300, 400}));
    boxed->setPosition({400, 600});
    boxed->setTextColor({255, 255, 255, 255});
    frames(1);
    // Wrapped onto three lines at the top left of the box: lit from near its top to well below one line,
    // nothing in its lower part.
    SDL_Surface* shot = screenshot();
    float top = 0, bottom = 2000, left = 2000;
    for (float y = 800; y >= 400; y -= 2)
        for (float x = 250; x <= 550; x += 2)
            if (designPixel(shot, {x, y}).r > 128) {
                top = std::max(top, y);
                bottom = std::min(bottom, y);
                left = std::min(left, x);
            }
    EXPECT_GT(top, 770);
    EXPECT_LT(bottom, 800 - 2 * 40);
    EXPECT_GT(bottom, 600);
    EXPECT_LT(left, 262);

}

// A missing or broken font is reported once, and its labels draw in the built-in font: the text still shows.
TEST_F(MediaEngine, LabelsWithoutTheirFontUseTheBuiltInOne) {
    start();
    writeFile("broken.ttf", "not a font");
    scene->addChild(engine::ColorLayer::create(*scene, {0, 0, 0, 255}), -1);
    ::testing::internal::CaptureStderr();
    struct Case {
        const char* font;
        engine::Vec2 at;
    } const cases[] = {{"nofont.ttf", {500, 600}}, {"broken.ttf", {1400, 600}}};
    std::vector<engine::Label*> labels;
    for (const Case& c : cases) {
        auto* label = scene->addChild(engine::Label::create(eng->assets(), "Level", c.font, 80));
        label->setPosition(c.at);
        label->setTextColor({255, 255, 255, 255});
        labels.push_back(label);
        auto* boxed = scene->addChild(engine::Label::create(eng->assets(), "x", c.font, 40, {50, 50}));
        EXPECT_EQ(boxed->contentSize(), (engine::Size{50, 50}));
    }
    labels[0]->setString("Level 2");   // laid out again: no second warning
    frames(1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(eng->assets().missing(), (std::vector<std::string>{"nofont.ttf", "broken.ttf"}));
    for (const Case& c : cases) {
        const std::string line = std::string("\"") + c.font + "\" could not be loaded";
        EXPECT_NE(err.find(line), std::string::npos) << err;
        EXPECT_EQ(err.find(line, err.find(line) + 1), std::string::npos) << "twice: " << err;
    }
    EXPECT_NE(err.find("labels use the built-in font"), std::string::npos) << err;
    SDL_Surface* shot = screenshot();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(cases[i].font);
        EXPECT_GT(labels[i]->contentSize().width, 120);
        EXPECT_GT(labels[i]->contentSize().height, 40);
        int lit = 0;
        for (float x = cases[i].at.x - 150; x <= cases[i].at.x + 150; x += 3)
            for (float y = cases[i].at.y - 40; y <= cases[i].at.y + 40; y += 3) lit += designPixel(shot, {x, y}).r > 128;
        EXPECT_GT(lit, 20);
    }
}

// The frame statistics overlay draws in the bottom-left corner only while it is switched on.
TEST_F(MediaEngine, FrameStatisticsShowOnlyWhenSwitchedOn) {
    start();
    installFont("font.ttf");
    scene->addChild(engine::ColorLayer::create(*scene, kBlue), -1);
    director().setStatsFont("font.ttf");
    // The box of everything not blue in the frame's bottom-left corner (640 x 120 pixels): {left, bottom gap, right, top} in pixels
    // from the left and bottom edges; left > right when there is nothing.
    const auto textBox = [&] {
        SDL_Surface* shot = screenshot();  // freed by the fixture
        int left = shot->w, right = -1, bottom = shot->h, top = -1;
        for (int y = shot->h - 120; y < shot->h; ++y)
            for (int x = 0; x < 640; ++x)
                if (!sameColor(pixelAt(shot, {static_cast<float>(x), static_cast<float>(y)}), kBlue)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    bottom = std::min(bottom, shot->h - 1 - y);
                    top = std::max(top, shot->h - 1 - y);
                }
        return std::array<int, 4>{left, bottom, right, top};
    };
    frames(2);
    EXPECT_GT(textBox()[0], textBox()[2]) << "nothing drawn while switched off";
    director().setDisplayStats(true);
    frames(2);
    const std::array<int, 4> box = textBox();
    // 12 pixels in from the left and bottom edges; the outline and the glyphs' side bearings take a few.
    EXPECT_GE(box[0], 9);
    EXPECT_LE(box[0], 14);
    EXPECT_GE(box[1], 9);
    EXPECT_LE(box[1], 16);
    EXPECT_GT(box[2] - box[0], 150) << "a line of text";
    EXPECT_LT(box[3] - box[1], 60) << "one line of text";
}

// A picture larger than the screen whose sprite shows only what lies on screen draws the same frame as the whole
// picture (within rounding), also off centre and mirrored; with textures on the GPU its texture holds only that
// part.
TEST_F(MediaEngine, APictureLimitedToWhatShowsDrawsTheSameFrame) {
    start();
    // Fine detail everywhere, so any shift or stretch of the texels shows; each sprite gets a copy of its own.
    const auto detailed = dir / "assets" / "detailed.png";
    {
        const int w = 1300, h = 760;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y) {
            auto* px = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) {
                px[4 * x] = static_cast<std::uint8_t>(x * 7 + y * 3);
                px[4 * x + 1] = static_cast<std::uint8_t>((x ^ y) * 5);
                px[4 * x + 2] = static_cast<std::uint8_t>(y * 11);
                px[4 * x + 3] = 255;
            }
        }
        ASSERT_EQ(IMG_SavePNG(s, detailed.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    struct Case {
        const char* name;
        engine::Vec2 position;
        bool flipX;
    };
    const engine::Size win = director().winSize();
    const Case cases[] = {{"centred", {win.width / 2, win.height / 2}, false},
                          {"near its edge", {win.width / 2 + 300, win.height / 2 - 150}, false},
                          {"mirrored near its edge", {win.width / 2 + 300, win.height / 2 - 150}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string whole = std::string("whole-") + c.name + ".png", part = std::string("part-") + c.name + ".png";
        std::filesystem::copy_file(detailed, dir / "assets" / whole);
        std::filesystem::copy_file(detailed, dir / "assets" / part);
        std::array<SDL_Surface*, 2> shot{};
        for (int limited = 0; limited < 2; ++limited) {
            auto* s = scene->addChild(engine::Sprite::create(eng->assets(), limited ? part : whole));
            s->setPosition(c.position);
            s->setFlippedX(c.flipX);
            s->setScale(2);   // 2600 x 1520 in the scene, larger than the screen
            if (limited) s->showOnlyWithin({{0, 0}, win});
            frames(1);
            shot[limited] = screenshot();
            ASSERT_NE(shot[limited], nullptr);
            s->removeFromParent();
        }
        int worst = 0;
        for (int y = 0; y < shot[0]->h; ++y) {
            const auto* a = static_cast<const std::uint8_t*>(shot[0]->pixels) + y * shot[0]->pitch;
            const auto* b = static_cast<const std::uint8_t*>(shot[1]->pixels) + y * shot[1]->pitch;
            for (int i = 0; i < 4 * shot[0]->w; ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
        }
        EXPECT_LE(worst, 3) << "largest difference of a colour value";

        auto picture = eng->assets().picture(part);
        ASSERT_NE(picture->texture, nullptr);
        int texW = 0, texH = 0;
        SDL_QueryTexture(picture->texture, nullptr, nullptr, &texW, &texH);
        if (view().renderer().isSoftware()) {
            EXPECT_EQ(texW, 1300) << "the software renderer keeps whole textures";
        } else {
            EXPECT_LE(texW, static_cast<int>(win.width) / 2 + 6);
            EXPECT_LE(texH, static_cast<int>(win.height) / 2 + 6);
        }
    }
}

namespace {

// Red rises from left to right and blue from top to bottom, by less than a step a texel: where a part of it
// shows, any shift or stretch of more than a texel shows as a wrong colour (the software renderer copies a
// trimmed part on a grid of its own, so the pixels themselves may differ by a texel).
void writeGradientPicture(const std::filesystem::path& file, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y) {
        auto* px = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            px[4 * x] = static_cast<std::uint8_t>(x * 255 / (w - 1));
            px[4 * x + 1] = 0;
            px[4 * x + 2] = static_cast<std::uint8_t>(y * 255 / (h - 1));
            px[4 * x + 3] = 255;
        }
    }
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// The largest difference of a colour value between two frames, inside (or outside) a rectangle of pixels.
int worstDifference(SDL_Surface* a, SDL_Surface* b, const SDL_Rect& area, bool inside) {
    int worst = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* pa = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch;
        const auto* pb = static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w; ++x) {
            const bool in = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
            if (in != inside) continue;
            for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(pa[4 * x + i] - pb[4 * x + i]));
        }
    }
    return worst;
}

} // namespace

// The software renderer draws only the parts of an upright picture that a later opaque picture leaves showing:
// around a band that crosses it from edge to edge, each part it keeps shows what the whole picture drawn alone
// shows there, and the opaque picture shows where it lies.
TEST_F(MediaEngine, TheSoftwareRendererTrimsAPicturePartlyCoveredByALaterOpaqueOne) {
    const RendererChoice software("software");
    start();
    writeGradientPicture(dir / "assets" / "gradient.png", 600, 300);
    writePicture("cover.png", 8, 8, kGreen, kGreen);
    const engine::Vec2 centre{director().winSize().width / 2, director().winSize().height / 2};
    struct Case {
        const char* name;
        engine::Vec2 offset;   // of the cover from the picture's centre
        engine::Vec2 size;     // of the cover, design units
    } const cases[] = {
        {"a band across its height", {-60, 0}, {80, 500}},
        {"a band across its width", {0, 40}, {900, 60}},
        {"its right end", {260, 0}, {200, 500}},
        {"its top and left", {-200, 120}, {400, 200}},
    };
    auto* picture = scene->addChild(engine::Sprite::create(eng->assets(), "gradient.png"));
    picture->setPosition(centre);
    frames(1);
    SDL_Surface* alone = screenshot();
    ASSERT_NE(alone, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* cover = scene->addChild(engine::Sprite::create(eng->assets(), "cover.png"));
        cover->setPosition(centre + c.offset);
        cover->setScale(c.size.x / 8, c.size.y / 8);
        frames(1);
        SDL_Surface* covered = screenshot();
        ASSERT_NE(covered, nullptr);
        // The cover's pixels, less a pixel of filtered edge all round.
        const engine::Vec2 a = view().designToScreen(centre + c.offset - c.size * 0.5f);
        const engine::Vec2 b = view().designToScreen(centre + c.offset + c.size * 0.5f);
        const SDL_Rect outer{static_cast<int>(a.x) - 2, static_cast<int>(b.y) - 2, static_cast<int>(b.x - a.x) + 4,
                             static_cast<int>(a.y - b.y) + 4};
        const SDL_Rect inner{outer.x + 4, outer.y + 4, outer.w - 8, outer.h - 8};
        EXPECT_LE(worstDifference(alone, covered, outer, false), 3) << "the picture's parts around the cover";
        EXPECT_TRUE(sameColor(designPixel(covered, centre + c.offset), kGreen)) << designPixel(covered, centre + c.offset);
        int notGreen = 0;
        for (int y = inner.y; y < inner.y + inner.h; ++y)
            for (int x = inner.x; x < inner.x + inner.w; ++x)
                notGreen += !sameColor(pixelAt(covered, {static_cast<float>(x), static_cast<float>(y)}), kGreen);
        EXPECT_EQ(notGreen, 0) << "pixels inside the cover that show something else";
        cover->removeFromParent();
    }
}

// On the software renderer a rotated colour layer waits in a run of triangles; an upright picture drawn after it
// is copied straight to the frame, so the run must be drawn first, beneath it.
TEST_F(MediaEngine, ARotatedLayerDrawnBeforeAnUprightPictureLiesBeneathIt) {
    const RendererChoice software("software");
    start();
    writePicture("blue.png", 8, 8, kBlue, kBlue);
    const engine::Vec2 centre{director().winSize().width / 2, director().winSize().height / 2};
    auto* turned = scene->addChild(engine::ColorLayer::create(*scene, kRed));
    turned->setContentSize({320, 320});
    turned->setAnchorPoint({0.5f, 0.5f});
    turned->setIgnoreAnchorPointForPosition(false);
    turned->setPosition(centre);
    turned->setRotation(20);
    auto* upright = scene->addChild(engine::Sprite::create(eng->assets(), "blue.png"));
    upright->setPosition(centre + engine::Vec2{100, 0});
    upright->setScale(40);
    frames(1);
    SDL_Surface* shot = screenshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(sameColor(designPixel(shot, centre + engine::Vec2{60, 0}), kBlue)) << "the overlap shows the later one";
    EXPECT_TRUE(sameColor(designPixel(shot, centre + engine::Vec2{-120, 0}), kRed)) << "the layer shows beside it";
}
