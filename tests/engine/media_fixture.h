// Test fixture for the media side of the engine: a headless engine on a temporary asset folder that the test
// fills with tiny files it writes itself (pictures, a font copied from the system, sounds).
//
//   TEST_F(MediaEngine, Something) {
//       writePicture("two.png", 40, 20, {255, 0, 0, 255}, {0, 255, 0, 255});   // left half, right half
//       auto* s = scene->addChild(engine::Sprite::create(eng->assets(), "two.png"));
//       SDL_Surface* shot = screenshot();   // the frame as the view shows it; freed by the fixture
//   }
#pragma once

#include "engine/director.h"
#include "support/renderer_choice.h"
#include "engine/engine.h"
#include "engine/geometry.h"
#include "engine/scene.h"
#include "engine/view.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>
#include <unistd.h>

class MediaEngine : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() / ("sortmatch-media-" + std::string(info->test_suite_name()) +
                                                        "-" + info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "assets");
    }
    void TearDown() override {
        for (SDL_Surface* s : shots) SDL_FreeSurface(s);
        eng.reset();
        std::filesystem::remove_all(dir);
    }

    // Starts the engine with a view whose design resolution is 1920 x 1220, fixed height.
    void start(int frameW = 1920, int frameH = 1080, bool strict = false) {
        engine::EngineConfig cfg;
        cfg.renderer = RendererChoice::kind();
        cfg.headless = true;
        cfg.frameWidth = frameW;
        cfg.frameHeight = frameH;
        cfg.assetRoot = dir / "assets";
        cfg.dataDir = dir / "data";
        cfg.strictAssets = strict;
        eng = std::make_unique<engine::Engine>(cfg);
        director().setView(engine::View::create(*eng, "Demo"));
        view().setDesignResolutionSize(1920, 1220, engine::ResolutionPolicy::FixedHeight);
        auto s = std::make_unique<engine::Scene>(*eng);
        scene = s.get();
        director().runWithScene(std::move(s));
    }

    engine::Director& director() { return eng->director(); }
    engine::View& view() { return *director().view(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) director().stepFrame();
    }

    // A picture whose left half is one colour and right half another.
    void writePicture(const std::string& name, int w, int h, engine::Color4B left, engine::Color4B right) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_Rect l{0, 0, w / 2, h}, r{w / 2, 0, w - w / 2, h};
        SDL_FillRect(s, &l, SDL_MapRGBA(s->format, left.r, left.g, left.b, left.a));
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, right.r, right.g, right.b, right.a));
        ASSERT_EQ(IMG_SavePNG(s, (dir / "assets" / name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / "assets" / name, std::ios::binary) << bytes;
    }
    // The system's DejaVu Sans, under the name the test chooses.
    void installFont(const std::string& name) {
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir / "assets" / name);
    }

    // Draws the current frame, writes it through the view's screenshot path and reads the PNG back (RGBA32).
    SDL_Surface* screenshot() {
        const auto file = dir / "shot.png";
        director().drawFrame(view().renderer());
        EXPECT_TRUE(view().saveScreenshot(file));
        SDL_Surface* raw = IMG_Load(file.c_str());
        EXPECT_NE(raw, nullptr);
        if (!raw) return nullptr;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        shots.push_back(s);
        return s;
    }
    // The colour at a design point of the scene (through the view's mapping).
    static engine::Color4B pixelAt(SDL_Surface* s, engine::Vec2 screen) {
        const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
        if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {0, 0, 0, 0};
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
        return {p[0], p[1], p[2], p[3]};
    }
    engine::Color4B designPixel(SDL_Surface* s, engine::Vec2 design) { return pixelAt(s, view().designToScreen(design)); }

    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> eng;
    engine::Scene* scene = nullptr;
    std::vector<SDL_Surface*> shots;
};

// Readable colour comparisons in failures.
inline bool sameColor(engine::Color4B a, engine::Color4B b, int tolerance = 8) {
    auto near = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
}
namespace engine {
inline std::ostream& operator<<(std::ostream& os, Color4B c) {
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
} // namespace engine
