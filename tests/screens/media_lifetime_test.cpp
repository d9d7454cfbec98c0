// Pictures and sounds live only as long as a scene uses them, and the game's wide frames draw the same on the
// software renderer as on the accelerated one.
#include "screen_fixture.h"
#include "support/renderer_choice.h"

#include "common/globals.h"
#include "engine/assets.h"
#include "engine/renderer.h"
#include "engine/view.h"
#include "play/game_play.h"
#include "screens/level_back_screen.h"
#include "screens/main_menu.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

namespace {

engine::Assets& assets() { return engine::Engine::get().assets(); }

std::unique_ptr<GamePlay> playScene(int mainLevel, int subLevel) {
    MainLevel = mainLevel;
    SubLevel = subLevel;
    return GamePlay::create(engine::Engine::get(), {mainLevel, subLevel});
}

} // namespace

class MediaLifetimeTest : public ScreenFixture {};

TEST_F(MediaLifetimeTest, BackAtTheLevelSelectOnlyItsPicturesStay) {
    MainLevel = 4;  // the level select shows the preview of the level last chosen
    run(LevelBackScreen::createScene(engine::Engine::get()));
    frames(2);
    const std::vector<std::string> levelSelect = assets().cachedPictures();
    ASSERT_FALSE(levelSelect.empty());

    director().replaceScene(playScene(4, 1));
    frames(2);
    EXPECT_GT(assets().cachedPictures().size(), levelSelect.size());

    director().replaceScene(LevelBackScreen::createScene(engine::Engine::get()));
    frames(2);
    EXPECT_EQ(assets().cachedPictures(), levelSelect);
}

TEST_F(MediaLifetimeTest, TwoHundredSceneChangesHoldNoMoreThanTheFirstRound) {
    std::size_t firstPictures = 0, firstSounds = 0;
    for (int round = 0; round < 100; ++round) {
        director().replaceScene(playScene(1 + round % 8, 1));
        frames(3);
        director().replaceScene(LevelBackScreen::createScene(engine::Engine::get()));
        frames(3);
        if (round == 7) {  // every main level once
            firstPictures = assets().cachedPictures().size();
            firstSounds = audio().decodedEffects();
        }
    }
    EXPECT_EQ(assets().cachedPictures().size(), firstPictures);
    EXPECT_LE(audio().decodedEffects(), firstSounds);
}

namespace {

// The frame after a second of the scene, on the chosen renderer, as RGBA32 (caller frees).
SDL_Surface* sceneShot(const char* renderer, int width, int height, bool title) {
    RendererChoice choice(renderer);
    GameTestEngine test{{.folderPrefix = "screens_tests_wide_", .assetRoot = SORTMATCH_TEST_ASSETS}};
    test.start(width, height);
    isBigScreen = width > 1.78f * static_cast<float>(height) ? 1 : 0;
    engine::Director& director = engine::Engine::get().director();
    if (title) director.runWithScene(MainMenu::create(engine::Engine::get()));
    else director.runWithScene(playScene(6, 1));
    for (int i = 0; i < 60; ++i) director.stepFrame();
    director.drawFrame(director.view()->renderer());
    SDL_Surface* shot = director.view()->renderer().readPixels();
    test.stop();
    return shot;
}

} // namespace

TEST(WideFrames, TitleAndPlaySceneDrawOnSoftwareAsOnAccelerated) {
    for (const auto& [w, h] : {std::pair{2160, 1080}, {2170, 1080}, {2400, 1080}, {2520, 1080}}) {
        for (bool title : {true, false}) {
            SDL_Surface* soft = sceneShot("software", w, h, title);
            ASSERT_NE(soft, nullptr);
            if (RendererChoice::softwareOnly()) {  // the sanitizer pass loads no OpenGL driver: the frames must only draw
                SDL_FreeSurface(soft);
                continue;
            }
            SDL_Surface* accel = sceneShot("accelerated", w, h, title);
            ASSERT_TRUE(accel);
            ASSERT_EQ(soft->w, w);
            ASSERT_EQ(accel->w, w);
            // Filtering (linear against nearest) changes edges and fine detail; averaged over blocks of 8 x 8
            // pixels it goes, while a missing, misplaced or wrongly mirrored picture stays.
            constexpr int kBlock = 8;
            long blocks = 0, differing = 0;
            for (int by = 0; by + kBlock <= h; by += kBlock)
                for (int bx = 0; bx + kBlock <= w; bx += kBlock) {
                    long sum[2][3] = {};
                    for (int k = 0; k < 2; ++k) {
                        const SDL_Surface* s = k ? accel : soft;
                        for (int y = by; y < by + kBlock; ++y) {
                            const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
                            for (int x = bx; x < bx + kBlock; ++x)
                                for (int c = 0; c < 3; ++c) sum[k][c] += row[4 * x + c];
                        }
                    }
                    ++blocks;
                    for (int c = 0; c < 3; ++c)
                        if (std::abs(sum[0][c] - sum[1][c]) > 24 * kBlock * kBlock) {
                            ++differing;
                            break;
                        }
                }
            // The title's turning rays at opacity 100 blend more strongly over the sun on SDL's software
            // triangles than on OpenGL (as before rectangle copies): about 4 % of the blocks.
            EXPECT_LT(differing, title ? blocks / 20 : blocks / 200)
                << (title ? "title" : "6.1") << " at " << w << "x" << h << ": " << differing << " of " << blocks
                << " blocks differ";
            SDL_FreeSurface(soft);
            SDL_FreeSurface(accel);
        }
    }
}
