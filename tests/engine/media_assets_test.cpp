// Pictures: decoded once and shared; missing or unreadable ones give a placeholder and one warning.
#include "media_fixture.h"

#include "engine/assets.h"
#include "engine/sprite.h"
#include "engine/state_dump.h"

TEST_F(MediaEngine, PicturesAreSharedAndSized) {
    start();
    writePicture("a.png", 30, 12, {255, 0, 0, 255}, {0, 0, 255, 255});
    writePicture("b.png", 8, 8, {255, 0, 0, 255}, {0, 0, 255, 255});
    auto* one = scene->addChild(engine::Sprite::create("a.png"));
    auto* two = scene->addChild(engine::Sprite::create("a.png"));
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
        auto* missing = scene->addChild(engine::Sprite::create("nothere.png"));
        scene->addChild(engine::Sprite::create("nothere.png"));
        auto* garbage = scene->addChild(engine::Sprite::create("garbage.png"));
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
        {"area.png", 8000, 8001, "8000 x 8001 pixels, more than 64 million in all"},
        {"huge.png", 65535, 65535, "65535 x 65535 pixels, more than 8192 a side"},
    };
    for (const Case& c : cases) claim(c.name, c.w, c.h);
    writeFile("short.png", "\x89PNG\r\n\x1a\n");

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(eng->assets().picture("edge.png")->placeholder);
    EXPECT_EQ(eng->assets().picture("edge.png")->width, engine::kMaxPictureSide);
    for (const Case& c : cases) EXPECT_TRUE(eng->assets().picture(c.name)->placeholder) << c.name;
    EXPECT_TRUE(eng->assets().picture("short.png")->placeholder);
    const std::string err = ::testing::internal::GetCapturedStderr();
    for (const Case& c : cases)
        EXPECT_NE(err.find(std::string("\"") + c.name + "\" could not be loaded (" + c.why + ")"), std::string::npos)
            << err;
    EXPECT_NE(err.find("\"short.png\" could not be loaded (not a PNG picture)"), std::string::npos) << err;
    EXPECT_EQ(eng->assets().missing().size(), 5u);
}
