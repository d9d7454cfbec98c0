// One frame (update and draw, offscreen software renderer, 1920 x 1080) for N sprites with running actions:
// the engine (scene graph, actions, renderer) beside a plain SDL_Renderer loop drawing the same textures with
// the same transforms through SDL_RenderGeometry. Two motions: every sprite turning forever (rotated quads
// go through SDL's triangle rasteriser) and every sprite gliding to and fro upright (upright quads become
// rectangle copies, so the engine's own share shows more).
//
//   build/bench/frame_bench                         # all, for 100, 1,000 and 10,000 sprites
//   build/bench/frame_bench --benchmark_filter=/1000
#include "engine/actions.h"
#include "engine/assets.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/view.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int kFrameW = 1920, kFrameH = 1080;
constexpr float kDesignH = 1220;
constexpr int kPictures = 4;
constexpr int kPictureSize = 64;
constexpr double kTurnSeconds = 2.0;  // one full turn
constexpr double kGlideSeconds = 1.0; // one way
constexpr float kGlide = 200;         // design units

enum Motion : int { Turn = 0, Glide = 1 };

std::filesystem::path assetDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("sortmatch-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        // Round, soft-edged dots in four colours: alpha blending matters, as with the game's pictures.
        const SDL_Color colors[kPictures] = {{230, 60, 60, 255}, {60, 200, 90, 255}, {70, 110, 240, 255},
                                             {240, 200, 50, 255}};
        for (int i = 0; i < kPictures; ++i) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kPictureSize, kPictureSize, 32, SDL_PIXELFORMAT_RGBA32);
            for (int y = 0; y < kPictureSize; ++y)
                for (int x = 0; x < kPictureSize; ++x) {
                    const float dx = x - kPictureSize / 2.0f + 0.5f, dy = y - kPictureSize / 2.0f + 0.5f;
                    const float edge = kPictureSize / 2.0f - std::sqrt(dx * dx + dy * dy);
                    const auto a = static_cast<Uint8>(std::clamp(edge * 64.0f, 0.0f, 255.0f));
                    auto* px = static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x;
                    px[0] = colors[i].r;
                    px[1] = colors[i].g;
                    px[2] = colors[i].b;
                    px[3] = (x / 8 + y / 8) % 2 ? a : a / 2;  // a pattern, so a wrong rotation would show
                }
            IMG_SavePNG(s, (d / ("dot" + std::to_string(i) + ".png")).c_str());
            SDL_FreeSurface(s);
        }
        return d;
    }();
    return dir;
}

// The same layout for both loops: position, start angle and picture of each sprite.
struct Layout {
    float x, y, angle;
    int picture;
};

std::vector<Layout> layout(int n, float visibleWidth) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> ux(0, visibleWidth), uy(0, kDesignH), ua(0, 360);
    std::vector<Layout> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out[i] = {ux(rng), uy(rng), ua(rng), i % kPictures};
    return out;
}

void BM_EngineFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto motion = static_cast<Motion>(state.range(1));
    const bool drawing = state.range(2) != 0;
    // Argument 3, when given: a real window (SDL's offscreen video driver unless one is set) with the
    // accelerated (1) or the software (0) renderer, presented every frame.
    const bool windowed = state.range(3) >= 0;
    if (windowed) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SORTMATCH_RENDERER", state.range(3) ? "accelerated" : "software", 1);
    }
    engine::EngineConfig cfg;
    cfg.headless = !windowed;
    cfg.frameWidth = kFrameW;
    cfg.frameHeight = kFrameH;
    cfg.assetRoot = assetDir();
    cfg.dataDir = assetDir() / "data";
    engine::Engine eng(cfg);
    engine::Director& director = eng.director();
    director.setView(engine::View::create("Bench"));
    if (!director.view()) {
        state.SkipWithError("no window");
        return;
    }
    if (windowed) state.SetLabel(director.view()->rendererName());
    director.view()->setDesignResolutionSize(1920, kDesignH, engine::ResolutionPolicy::ShowField16x9);
    auto scene = std::make_unique<engine::Scene>();
    for (const Layout& l : layout(n, director.winSize().width)) {
        auto* s = scene->addChild(engine::Sprite::create("dot" + std::to_string(l.picture) + ".png"));
        s->setPosition({l.x, l.y});
        if (motion == Turn) {
            s->setRotation(l.angle);
            s->runAction(engine::repeatForever(engine::rotateBy(kTurnSeconds, 360)));
        } else {
            s->runAction(engine::repeatForever(engine::sequence(engine::moveTo(kGlideSeconds, {l.x + kGlide, l.y}),
                                                                engine::moveTo(kGlideSeconds, {l.x, l.y}))));
        }
    }
    director.runWithScene(std::move(scene));
    engine::Renderer& renderer = director.view()->renderer();
    for (auto _ : state) {
        director.stepFrame();
        if (!drawing) continue;
        director.drawFrame(renderer);
        director.view()->present();
    }
    state.counters["quads"] = renderer.quadsThisFrame();
    if (!eng.assets().missing().empty()) state.SetLabel("MISSING ASSETS");
}

void BM_PlainFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto motion = static_cast<Motion>(state.range(1));
    // The same frame format as the engine's offscreen view.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_Texture* textures[kPictures];
    for (int i = 0; i < kPictures; ++i) {
        SDL_Surface* raw = IMG_Load((assetDir() / ("dot" + std::to_string(i) + ".png")).c_str());
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        textures[i] = SDL_CreateTextureFromSurface(sdl, rgba);
        SDL_SetTextureBlendMode(textures[i], SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(raw);
    }
    const float scale = kFrameH / kDesignH;
    const float visibleWidth = std::ceil(kFrameW / scale);
    std::vector<Layout> sprites = layout(n, visibleWidth);
    const float offsetX = (kFrameW - kFrameW / scale * scale) / 2;
    const double dt = 1.0 / 60.0;
    const float degreesPerFrame = static_cast<float>(360.0 / kTurnSeconds * dt);
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    const SDL_Color white{255, 255, 255, 255};
    const float half = kPictureSize / 2.0f;
    const float glidePerFrame = static_cast<float>(kGlide / kGlideSeconds * dt);
    std::vector<float> home(sprites.size()), dir(sprites.size(), 1.0f);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        home[i] = sprites[i].x;
        if (motion == Glide) sprites[i].angle = 0;
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            Layout& s = sprites[i];
            if (motion == Turn) {
                s.angle += degreesPerFrame;
                if (s.angle >= 360) s.angle -= 360;
            } else {
                s.x += dir[i] * glidePerFrame;
                if (s.x >= home[i] + kGlide) dir[i] = -1;
                if (s.x <= home[i]) dir[i] = 1;
            }
            // Clockwise in design space (y up) is clockwise on screen (y down) after the flip.
            const float rad = s.angle * static_cast<float>(std::numbers::pi / 180.0);
            const float c = std::cos(rad) * scale, sn = std::sin(rad) * scale;
            const float cx = s.x * scale + offsetX, cy = kFrameH - s.y * scale;
            auto corner = [&](float x, float y, float u, float v) {
                return SDL_Vertex{{cx + c * x - sn * y, cy + sn * x + c * y}, white, {u, v}};
            };
            const SDL_Vertex quad[4] = {corner(-half, half, 0, 1), corner(half, half, 1, 1),
                                        corner(half, -half, 1, 0), corner(-half, -half, 0, 0)};
            SDL_RenderGeometry(sdl, textures[s.picture], quad, 4, indices, 6);
        }
        SDL_RenderPresent(sdl);
    }
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

} // namespace

// Arguments: sprites, motion (0 turn, 1 glide) [, draw (0: the engine's update alone)].
BENCHMARK(BM_PlainFrame)->ArgsProduct({{100, 1000, 10000}, {Turn, Glide}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFrame)->ArgsProduct({{100, 1000, 10000}, {Turn, Glide}, {1}, {-1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFrame)->ArgsProduct({{1000, 10000}, {Turn}, {0}, {-1}})->Unit(benchmark::kMillisecond);
// In a window: software against accelerated renderer (last argument 0 / 1).
BENCHMARK(BM_EngineFrame)->ArgsProduct({{1000}, {Turn, Glide}, {1}, {0, 1}})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(assetDir());
    return 0;
}
