// Pictures: decoded once and shared while in use, ahead on loader threads in a window, kept as a texture only;
// missing or unreadable ones give a placeholder and one warning.
#include "media_fixture.h"

#include "engine/actions.h"
#include "engine/assets.h"
#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/state_dump.h"
#include "support/renderer_choice.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {
// This process's resident memory, in MB.
double residentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
// A QOI file of a w x h picture, left half one colour and right half another, each pixel a whole RGBA chunk.
std::string qoiPicture(std::uint32_t w, std::uint32_t h, engine::Color4B left, engine::Color4B right) {
    auto bigEndian = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    std::string file = "qoif" + bigEndian(w) + bigEndian(h) + "\x04" + std::string(1, '\0');   // RGBA, sRGB
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const engine::Color4B c = x < w / 2 ? left : right;
            file += {'\xff', static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b), static_cast<char>(c.a)};
        }
    return file + std::string(7, '\0') + '\1';
}
} // namespace

TEST_F(MediaEngine, PicturesAreSharedAndSized) {
    start();
    writePicture("a.png", 30, 12, {255, 0, 0, 255}, {0, 0, 255, 255});
    writePicture("b.png", 8, 8, {255, 0, 0, 255}, {0, 0, 255, 255});
    auto* one = scene->addChild(engine::Sprite::create(eng->assets(), "a.png"));
    auto* two = scene->addChild(engine::Sprite::create(eng->assets(), "a.png"));
    EXPECT_EQ(eng->assets().picture("a.png").get(), eng->assets().picture("a.png").get());
    EXPECT_EQ(one->contentSize(), (engine::Size{30, 12}));
    EXPECT_EQ(one->anchorPoint(), (engine::Vec2{0.5f, 0.5f}));
    two->setTexture("b.png");
    two->setFlippedX(true);
    EXPECT_EQ(two->contentSize(), (engine::Size{8, 8}));
    const nlohmann::json d = engine::dumpNode(*two, engine::DumpContext{});
    EXPECT_EQ(d["picture"], "b.png");
    EXPECT_EQ(d["flipX"], true);
    EXPECT_TRUE(eng->assets().missing().empty());
}

// Missing and undecodable pictures, in normal and strict mode.
TEST_F(MediaEngine, MissingPictureGivesPlaceholderAndOneWarning) {
    for (bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict" : "normal");
        eng.reset();
        start(1920, 1080, strict);
        writeFile("garbage.png", "this is not a picture");
        ::testing::internal::CaptureStderr();
        auto* missing = scene->addChild(engine::Sprite::create(eng->assets(), "nothere.png"));
        scene->addChild(engine::Sprite::create(eng->assets(), "nothere.png"));
        auto* garbage = scene->addChild(engine::Sprite::create(eng->assets(), "garbage.png"));
        missing->setPosition({500, 500});
        frames(1);
        const std::string err = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(missing->contentSize(), (engine::Size{100, 100}));
        EXPECT_EQ(garbage->contentSize(), (engine::Size{100, 100}));
        EXPECT_TRUE(eng->assets().picture("nothere.png")->placeholder);
        EXPECT_EQ(eng->assets().missing(), (std::vector<std::string>{"nothere.png", "garbage.png"}));
        EXPECT_EQ(eng->assets().hasErrors(), strict);
        const std::string level = strict ? "error" : "warning";
        std::size_t first = err.find(level + ": asset \"nothere.png\"");
        EXPECT_NE(first, std::string::npos) << err;
        EXPECT_EQ(err.find("nothere.png", first + 20), std::string::npos) << "warned twice: " << err;
        EXPECT_NE(err.find("garbage.png"), std::string::npos) << err;

        // The placeholder is visible: magenta where the sprite stands.
        SDL_Surface* shot = screenshot();
        bool magenta = false;
        for (float x = 455; x <= 545 && !magenta; x += 3)
            magenta = sameColor(designPixel(shot, {x, 545}), {255, 0, 255, 255});
        EXPECT_TRUE(magenta);
    }
}

// The size in a PNG header is checked before anything is decoded: a picture over the limits is refused with its
// size named and shows the placeholder; one at the limit loads.
TEST_F(MediaEngine, OversizedPicturesAreRefusedBeforeDecoding) {
    start();
    writePicture("edge.png", engine::kMaxPictureSide, 2, {255, 0, 0, 255}, {0, 0, 255, 255});
    // A header claims the size; the rest of the file is a tiny picture's (never read).
    auto claim = [&](const std::string& name, std::uint32_t w, std::uint32_t h) {
        writePicture(name, 4, 4, {255, 0, 0, 255}, {0, 0, 255, 255});
        std::fstream f(dir / "assets" / name, std::ios::binary | std::ios::in | std::ios::out);
        const unsigned char size[8] = {static_cast<unsigned char>(w >> 24), static_cast<unsigned char>(w >> 16),
                                       static_cast<unsigned char>(w >> 8),  static_cast<unsigned char>(w),
                                       static_cast<unsigned char>(h >> 24), static_cast<unsigned char>(h >> 16),
                                       static_cast<unsigned char>(h >> 8),  static_cast<unsigned char>(h)};
        f.seekp(16);
        f.write(reinterpret_cast<const char*>(size), 8);
    };
    struct Case {
        const char* name;
        std::uint32_t w, h;
        const char* why;
    } const cases[] = {
        {"wide.png", engine::kMaxPictureSide + 1, 1, "8193 x 1 pixels, more than 8192 a side"},
        {"tall.png", 1, engine::kMaxPictureSide + 1, "1 x 8193 pixels, more than 8192 a side"},
        {"area.png", 4097, 4096, "4097 x 4096 pixels, more than 16777216 in all"},
        {"huge.png", 65535, 65535, "65535 x 65535 pixels, more than 8192 a side"},
    };
    for (const Case& c : cases) claim(c.name, c.w, c.h);
    writeFile("wideq.qoi", qoiPicture(engine::kMaxPictureSide + 1, 1, {255, 0, 0, 255}, {0, 0, 255, 255}));
    writeFile("short.png", "\x89PNG\r\n\x1a\n");

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(eng->assets().picture("edge.png")->placeholder);
    EXPECT_EQ(eng->assets().picture("edge.png")->width, engine::kMaxPictureSide);
    for (const Case& c : cases) EXPECT_TRUE(eng->assets().picture(c.name)->placeholder) << c.name;
    EXPECT_TRUE(eng->assets().picture("short.png")->placeholder);
    EXPECT_TRUE(eng->assets().picture("wideq.png")->placeholder) << "a QOI header is checked the same way";
    const std::string err = ::testing::internal::GetCapturedStderr();
    for (const Case& c : cases)
        EXPECT_NE(err.find(std::string("\"") + c.name + "\" could not be loaded (" + c.why + ")"), std::string::npos)
            << err;
    EXPECT_NE(err.find("\"short.png\" could not be loaded (not a PNG or QOI picture)"), std::string::npos) << err;
    EXPECT_NE(err.find("\"wideq.png\" could not be loaded (8193 x 1 pixels, more than 8192 a side)"), std::string::npos)
        << err;
    EXPECT_EQ(eng->assets().missing().size(), 6u);
}

// A QOI file is decoded only when its chunks make exactly its width x height pixels and the end marker follows
// them; otherwise it is refused with a warning that names it, and shows the placeholder.
TEST_F(MediaEngine, BrokenQoiPicturesAreRefusedWithANamedWarning) {
    start();
    const std::string whole = qoiPicture(8, 4, {255, 0, 0, 255}, {0, 0, 255, 255});   // 32 RGBA chunks of 5 bytes
    const std::string marker = whole.substr(whole.size() - 8), chunks = whole.substr(14, whole.size() - 22);
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    } const cases[] = {
        {"short.png", whole.substr(0, 14 + 5 * 20), "fewer pixels than its 8 x 4"},
        {"nomarker.png", whole.substr(0, whole.size() - 8), "no end marker after its 8 x 4 pixels"},
        {"cutmarker.png", whole.substr(0, whole.size() - 1), "no end marker"},
        {"extra.png", whole.substr(0, whole.size() - 8) + "\xc1" + marker, "no end marker"},   // a run of two more
        {"longrun.png", whole.substr(0, 14) + chunks.substr(0, 5 * 31) + "\xc3" + marker, "more pixels than its 8 x 4"},
        {"channels.png", whole.substr(0, 12) + "\x07" + whole.substr(13), "no valid channels"},
    };
    for (const Case& c : cases) writeFile(std::string(c.name).replace(std::string(c.name).size() - 4, 4, ".qoi"), c.bytes);
    writeFile("whole.qoi", whole);
    ::testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        auto picture = eng->assets().picture(c.name);
        picture->ensurePixels();
        EXPECT_TRUE(picture->placeholder) << c.name;
    }
    auto intact = eng->assets().picture("whole.png");
    intact->ensurePixels();
    EXPECT_FALSE(intact->placeholder);
    const std::string err = ::testing::internal::GetCapturedStderr();
    for (const Case& c : cases)
        EXPECT_NE(err.find(std::string("\"") + c.name + "\" could not be loaded ("), std::string::npos) << err;
    for (const Case& c : cases) EXPECT_NE(err.find(c.why), std::string::npos) << c.name << ": " << err;
    EXPECT_EQ(eng->assets().missing().size(), std::size(cases));
}

// A picture is asked for by its PNG name and read from the QOI file of that name when there is one (the pack's
// form), else from the PNG file; a QOI picture shows its pixels, see-through ones too, with its opacity known.
TEST_F(MediaEngine, APictureIsReadFromItsQoiFileWhenThereIsOne) {
    start();
    writePicture("both.png", 64, 32, {255, 0, 0, 255}, {0, 0, 255, 255});
    writeFile("both.qoi", qoiPicture(64, 32, {0, 255, 0, 255}, {255, 255, 0, 128}));
    writePicture("png.png", 64, 32, {255, 0, 0, 255}, {0, 0, 255, 255});
    writeFile("qoi.qoi", qoiPicture(40, 20, {0, 255, 0, 255}, {0, 255, 0, 255}));
    EXPECT_EQ(eng->assets().pathOf("both.png").filename(), "both.qoi");
    EXPECT_EQ(eng->assets().pathOf("png.png").filename(), "png.png");
    EXPECT_TRUE(eng->assets().exists("qoi.png"));

    auto* both = scene->addChild(engine::Sprite::create(eng->assets(), "both.png"));
    both->setPosition({500, 500});
    both->setScale(4);
    auto* png = scene->addChild(engine::Sprite::create(eng->assets(), "png.png"));
    png->setPosition({500, 800});
    png->setScale(4);
    auto* qoi = scene->addChild(engine::Sprite::create(eng->assets(), "qoi.png"));
    qoi->setPosition({1200, 500});
    EXPECT_EQ(qoi->contentSize(), (engine::Size{40, 20})) << "the size comes from the QOI header";
    frames(1);
    SDL_Surface* shot = screenshot();
    EXPECT_TRUE(sameColor(designPixel(shot, {420, 500}), {0, 255, 0, 255}));
    EXPECT_TRUE(sameColor(designPixel(shot, {580, 500}), {128, 128, 0, 255})) << "half see-through yellow on black";
    EXPECT_TRUE(sameColor(designPixel(shot, {420, 800}), {255, 0, 0, 255}));
    EXPECT_TRUE(sameColor(designPixel(shot, {1200, 500}), {0, 255, 0, 255}));
    EXPECT_FALSE(eng->assets().picture("both.png")->opaque);
    EXPECT_TRUE(eng->assets().picture("qoi.png")->opaque);
    EXPECT_EQ(engine::dumpNode(*both, engine::DumpContext{})["picture"], "both.png");
    EXPECT_TRUE(eng->assets().missing().empty());
}

// Decoded ahead or on first draw, a picture shows the same pixels and keeps no decoded copy once it has a
// texture; pictures dropped before their decode ran (or while it runs) are freed; a lost texture comes back.
TEST_F(MediaEngine, DecodedAheadOrOnFirstDrawTheSamePixelsAndNoCopyKept) {
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoded ahead" : "decoded on first draw");
        start();
        eng->assets().setDecodeAhead(ahead);
        const std::string names[] = {"p0.png", "p1.png", "p2.png", "p3.png", "p4.png", "p5.png"};
        for (const std::string& name : names) writePicture(name, 64, 32, {255, 0, 0, 255}, {0, 0, 255, 255});
        for (int round = 0; round < 20; ++round)   // asked for and dropped at once
            for (const std::string& name : names) eng->assets().picture(name);
        eng->assets().releaseUnused();
        EXPECT_TRUE(eng->assets().cachedPictures().empty());

        auto* s = scene->addChild(engine::Sprite::create(eng->assets(), "p3.png"));
        s->setPosition({500, 500});
        s->setScale(4);
        EXPECT_EQ(s->contentSize(), (engine::Size{64, 32})) << "the size comes from the header";
        frames(1);
        SDL_Surface* shot = screenshot();
        EXPECT_TRUE(sameColor(designPixel(shot, {420, 500}), {255, 0, 0, 255}));
        EXPECT_TRUE(sameColor(designPixel(shot, {580, 500}), {0, 0, 255, 255}));
        const auto pic = eng->assets().picture("p3.png");
        EXPECT_NE(pic->texture, nullptr);
        EXPECT_EQ(pic->surface, nullptr);
        EXPECT_TRUE(pic->opaque) << "every pixel of it is opaque";
        // The view's renderer goes (a resize of the offscreen frame): the picture decodes its file again.
        SDL_Event resize{};
        resize.type = SDL_WINDOWEVENT;
        resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        resize.window.data1 = 1920;
        resize.window.data2 = 1080;
        view().handleWindowEvent(resize);
        EXPECT_EQ(pic->texture, nullptr);
        SDL_Surface* again = screenshot();
        EXPECT_TRUE(sameColor(designPixel(again, {420, 500}), {255, 0, 0, 255}));
        scene->removeAllChildren();
        eng.reset();
    }
}

// The memory of a large picture that a scene change releases goes back to the system at that change, also what
// the GPU driver keeps of a texture it has drawn with, before the next scene uploads its own pictures.
TEST_F(MediaEngine, AReleasedPictureGivesItsMemoryBackAtTheSceneChange) {
    if (RendererChoice::softwareOnly()) GTEST_SKIP() << "needs the accelerated renderer";
    RendererChoice chosen("accelerated");
    start();
    writePicture("big.png", 4096, 4096, {255, 0, 0, 255}, {0, 0, 255, 255});  // a 64 MB texture
    auto* big = scene->addChild(engine::Sprite::create(eng->assets(), "big.png"));
    big->setPosition({960, 610});
    big->setScale(0.25f);
    for (int i = 0; i < 2; ++i) screenshot();
    ASSERT_NE(eng->assets().picture("big.png")->texture, nullptr);
    const double shown = residentMb();
    director().replaceScene(std::make_unique<engine::Scene>(*eng));
    frames(1);
    EXPECT_LT(residentMb(), shown - 48) << "before the next frame is drawn";
    EXPECT_TRUE(eng->assets().cachedPictures().empty());
}

// In a window a scene change waits for the incoming scene's textures; they exist before its first draw.
TEST_F(MediaEngine, SceneChangeWaitingForMediaBringsTheSceneInWithItsTextures) {
    start();
    writePicture("bg.png", 64, 32, {255, 0, 0, 255}, {0, 0, 255, 255});
    director().setWaitsForMedia(true);
    auto next = std::make_unique<engine::Scene>(*eng);
    engine::Scene* raw = next.get();
    raw->addChild(engine::Sprite::create(eng->assets(), "bg.png"));
    view().renderer();  // the view's renderer exists, as in a window
    scene->runAction(engine::callFunc([&] { director().replaceScene(std::move(next)); }));
    const auto pic = eng->assets().picture("bg.png");
    int frame = 0;
    while (director().runningScene() != raw && frame < 120) {
        director().stepFrame();
        ++frame;
    }
    EXPECT_LT(frame, 120) << "came in before the wait ran out";
    EXPECT_NE(pic->texture, nullptr) << "uploaded before the first draw";
}

// A picture decodes to the same RGBA pixels whether its file has an alpha channel, none or a palette; whether it
// is opaque is known either way.
TEST_F(MediaEngine, PicturesWithAndWithoutAnAlphaChannelDecodeToTheSameRgba) {
    start();
    const std::uint8_t colours[6][4] = {{255, 0, 0, 255}, {0, 255, 0, 255},   {0, 0, 255, 255},
                                        {9, 99, 199, 255}, {250, 250, 5, 255}, {0, 0, 0, 255}};
    struct Case {
        const char* name;
        Uint32 format;
        std::uint8_t lastAlpha;
    };
    const Case cases[] = {{"rgba.png", SDL_PIXELFORMAT_RGBA32, 255},
                          {"see-through.png", SDL_PIXELFORMAT_RGBA32, 40},
                          {"rgb.png", SDL_PIXELFORMAT_RGB24, 255},
                          {"palette.png", SDL_PIXELFORMAT_INDEX8, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(rgba, nullptr);
        for (int i = 0; i < 6; ++i) {
            auto* px = static_cast<std::uint8_t*>(rgba->pixels) + (i / 3) * rgba->pitch + 4 * (i % 3);
            std::copy(colours[i], colours[i] + 4, px);
        }
        static_cast<std::uint8_t*>(rgba->pixels)[rgba->pitch + 11] = c.lastAlpha;
        SDL_Surface* file = rgba;
        if (c.format == SDL_PIXELFORMAT_INDEX8) {
            file = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 8, SDL_PIXELFORMAT_INDEX8);
            SDL_Color palette[6];
            for (int i = 0; i < 6; ++i) palette[i] = {colours[i][0], colours[i][1], colours[i][2], 255};
            SDL_SetPaletteColors(file->format->palette, palette, 0, 6);
            for (int i = 0; i < 6; ++i) static_cast<std::uint8_t*>(file->pixels)[(i / 3) * file->pitch + i % 3] = static_cast<std::uint8_t>(i);
        } else if (c.format != SDL_PIXELFORMAT_RGBA32) {
            file = SDL_ConvertSurfaceFormat(rgba, c.format, 0);
        }
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(IMG_SavePNG(file, (dir / "assets" / c.name).c_str()), 0) << IMG_GetError();
        if (file != rgba) SDL_FreeSurface(file);

        auto pic = eng->assets().picture(c.name);
        ASSERT_TRUE(pic->ensurePixels());
        ASSERT_EQ(pic->surface->format->format, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ(std::memcmp(static_cast<std::uint8_t*>(pic->surface->pixels) + y * pic->surface->pitch,
                                  static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch, 12),
                      0)
                << "row " << y;
        EXPECT_EQ(pic->opaque, c.lastAlpha == 255);
        SDL_FreeSurface(rgba);
    }
}
