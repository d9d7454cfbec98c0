// One frame of N sprites with running actions: the engine (scene graph, actions, renderer) beside a plain SDL
// loop that draws the same textures at the same places one call each, on the same renderer in the same run,
// software and OpenGL (a hidden window on SDL's offscreen video driver), for 1,000 and 10,000 sprites at
// 64 x 64 and 8 x 8 pixels, turning (rotated quads) or gliding upright. Every frame of both reads one pixel back
// before present, so the renderer's work is inside the time. Within a cell the two take turns of a few frames.
// At the end a table gives each cell's median frame and the ratio engine / plain, and how many 8 x 8 sprites
// each side draws in a 16.7 ms median frame.
//
//   build/bench/frame_bench                                  # everything (about a minute)
//   build/bench/frame_bench --benchmark_filter=/1000/        # a part; the table shows what ran
//   build/bench/frame_bench --no-budget                      # without the sprites-per-frame search
#include "engine/actions.h"
#include "engine/assets.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/view.h"
#include "read_back.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>
#include <malloc.h>
#include <unistd.h>

std::string pictureName(int i, int size);

namespace {

constexpr int kFrameW = 1920, kFrameH = 1080;
constexpr float kDesignH = 1220;
constexpr int kPictures = 4;
constexpr double kTurnSeconds = 2.0;  // one full turn
constexpr double kGlideSeconds = 1.0; // one way
constexpr float kGlide = 200;         // design units
constexpr double kBudgetMs = 1000.0 / 60.0;

enum Motion : int { Turn = 0, Glide = 1 };
enum Kind : int { Software = 0, OpenGL = 1 };
const char* kindName(int k) { return k == OpenGL ? "opengl" : "software"; }
const char* motionName(int m) { return m == Turn ? "turn" : "glide"; }

std::filesystem::path assetDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("sortmatch-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        // Round, soft-edged dots in four colours: alpha blending matters, as with the game's pictures.
        const SDL_Color colors[kPictures] = {{230, 60, 60, 255}, {60, 200, 90, 255}, {70, 110, 240, 255},
                                             {240, 200, 50, 255}};
        for (int size : {64, 8})
            for (int i = 0; i < kPictures; ++i) {
                SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x) {
                        const float dx = x - size / 2.0f + 0.5f, dy = y - size / 2.0f + 0.5f;
                        const float edge = size / 2.0f - std::sqrt(dx * dx + dy * dy);
                        const auto a = static_cast<Uint8>(std::clamp(edge * 64.0f, 0.0f, 255.0f));
                        auto* px = static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x;
                        px[0] = colors[i].r;
                        px[1] = colors[i].g;
                        px[2] = colors[i].b;
                        px[3] = (x / 8 + y / 8) % 2 ? a : a / 2;  // a pattern, so a wrong rotation would show
                    }
                IMG_SavePNG(s, (d / pictureName(i, size)).c_str());
                SDL_FreeSurface(s);
            }
        return d;
    }();
    return dir;
}

// Sets an environment variable for one benchmark and puts the old value back.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~EnvScope() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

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

double medianMs(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Median frame times by (side, renderer, sprites, size, motion), for the table at the end.
using CellKey = std::tuple<int, int, int, int>;  // renderer, sprites, size, motion
std::map<CellKey, double> gEngineMs, gPlainMs;
std::map<CellKey, std::string> gRendererNames;

void readBack(SDL_Renderer* sdl) { benchmark::DoNotOptimize(readOnePixel(sdl)); }

// --- The engine side ------------------------------------------------------------------------------------------

class EngineFrames {
public:
    EngineFrames(int kind, int n, int size, int motion)
        : renderer_("SORTMATCH_RENDERER", kind == OpenGL ? "accelerated" : "software"),
          video_("SDL_VIDEODRIVER", "offscreen") {
        engine::EngineConfig cfg;
        cfg.renderer = kind == OpenGL ? engine::RendererKind::Accelerated : engine::RendererKind::Software;
        cfg.headless = true;
        cfg.frameWidth = kFrameW;
        cfg.frameHeight = kFrameH;
        cfg.assetRoot = assetDir();
        cfg.dataDir = assetDir() / "data";
        eng_ = std::make_unique<engine::Engine>(cfg);
        engine::Director& director = eng_->director();
        director.setView(engine::View::create(engine::Engine::get(), "Bench"));
        director.view()->setDesignResolutionSize(1920, kDesignH, engine::ResolutionPolicy::FixedHeight);
        auto scene = std::make_unique<engine::Scene>(engine::Engine::get());
        for (const Layout& l : layout(n, director.winSize().width)) {
            auto* s = scene->addChild(engine::Sprite::create(engine::Engine::get().assets(), pictureName(l.picture, size)));
            s->setPosition({l.x, l.y});
            if (motion == Turn) {
                s->setRotation(l.angle);
                s->runAction(engine::repeatForever(engine::rotateBy(kTurnSeconds, 360)));
            } else {
                s->runAction(engine::repeatForever(engine::sequence(
                    engine::moveTo(kGlideSeconds, {l.x + kGlide, l.y}), engine::moveTo(kGlideSeconds, {l.x, l.y}))));
            }
        }
        director.runWithScene(std::move(scene));
    }
    std::string rendererName() { return eng_->director().view()->rendererName(); }
    void frame() {
        engine::Director& director = eng_->director();
        engine::Renderer& r = director.view()->renderer();
        director.stepFrame();
        director.drawFrame(r);
        readBack(r.sdl());
        director.view()->present();
    }
    engine::Renderer& renderer() { return eng_->director().view()->renderer(); }
    bool missingAssets() const { return !eng_->assets().missing().empty(); }

private:
    EnvScope renderer_, video_;
    std::unique_ptr<engine::Engine> eng_;
};

// --- The plain side: SDL alone, on the renderer the engine's headless view makes ------------------------------

class PlainFrames {
public:
    PlainFrames(int kind, int n, int size, int motion) : motion_(motion), size_(size) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (kind == OpenGL && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            videoStarted_ = true;
            window_ = SDL_CreateWindow("Plain", 0, 0, kFrameW, kFrameH, SDL_WINDOW_HIDDEN);
            if (window_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        }
        if (!sdl_) {
            // The frame format of the engine's software view.
            target_ = SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_ARGB8888);
            sdl_ = SDL_CreateSoftwareRenderer(target_);
        }
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(sdl_, &info);
        name_ = info.name ? info.name : "";
        const bool linear = (info.flags & SDL_RENDERER_SOFTWARE) == 0;
        for (int i = 0; i < kPictures; ++i) {
            SDL_Surface* raw = IMG_Load((assetDir() / pictureName(i, size)).c_str());
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            textures_[i] = SDL_CreateTextureFromSurface(sdl_, rgba);
            SDL_SetTextureBlendMode(textures_[i], SDL_BLENDMODE_BLEND);
            if (linear) SDL_SetTextureScaleMode(textures_[i], SDL_ScaleModeLinear);
            SDL_FreeSurface(rgba);
            SDL_FreeSurface(raw);
        }
        scale_ = kFrameH / kDesignH;
        sprites_ = layout(n, std::ceil(kFrameW / scale_));
        home_.resize(sprites_.size());
        dir_.assign(sprites_.size(), 1.0f);
        for (std::size_t i = 0; i < sprites_.size(); ++i) {
            home_[i] = sprites_[i].x;
            if (motion == Glide) sprites_[i].angle = 0;
        }
    }
    ~PlainFrames() {
        for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        if (target_) SDL_FreeSurface(target_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    const std::string& rendererName() const { return name_; }
    void frame() {
        const double dt = 1.0 / 60.0;
        const float degreesPerFrame = static_cast<float>(360.0 / kTurnSeconds * dt);
        const float glidePerFrame = static_cast<float>(kGlide / kGlideSeconds * dt);
        const float side = static_cast<float>(size_) * scale_;
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        for (std::size_t i = 0; i < sprites_.size(); ++i) {
            Layout& s = sprites_[i];
            if (motion_ == Turn) {
                s.angle += degreesPerFrame;
                if (s.angle >= 360) s.angle -= 360;
            } else {
                s.x += dir_[i] * glidePerFrame;
                if (s.x >= home_[i] + kGlide) dir_[i] = -1;
                if (s.x <= home_[i]) dir_[i] = 1;
            }
            const SDL_FRect dst{s.x * scale_ - side / 2, kFrameH - s.y * scale_ - side / 2, side, side};
            if (motion_ == Turn) {
                SDL_RenderCopyExF(sdl_, textures_[s.picture], nullptr, &dst, s.angle, nullptr, SDL_FLIP_NONE);
            } else {
                SDL_RenderCopyF(sdl_, textures_[s.picture], nullptr, &dst);
            }
        }
        readBack(sdl_);
        SDL_RenderPresent(sdl_);
    }

private:
    int motion_, size_;
    float scale_ = 1;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::string name_;
    SDL_Texture* textures_[kPictures] = {};
    std::vector<Layout> sprites_;
    std::vector<float> home_, dir_;
};

// One cell: the plain loop and the engine side by side, in turns of kTurnFrames frames each (the first frame of
// a turn warms the caches after the other side and is not counted), so a change in the machine's load or clock
// touches both alike. One benchmark iteration is one turn of each.
constexpr int kTurnFrames = 6;
constexpr std::size_t kMinFrames = 30;  // counted frames of each side at least

void BM_Cell(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    const int motion = static_cast<int>(state.range(2));
    const int kind = static_cast<int>(state.range(3));
    // The engine first, so the plain loop's textures go before the engine shuts its video down.
    EngineFrames engine(kind, n, size, motion);
    PlainFrames plain(kind, n, size, motion);
    state.SetLabel(engine.rendererName());
    std::vector<double> plainMs, engineMs;
    auto turn = [](auto& frames, std::vector<double>& times) {
        frames.frame();
        for (int i = 1; i < kTurnFrames; ++i) {
            const auto t0 = Clock::now();
            frames.frame();
            times.push_back(msSince(t0));
        }
    };
    for (auto _ : state) {
        turn(plain, plainMs);
        turn(engine, engineMs);
    }
    // Slow cells get more turns than the benchmark's time asks for, so one slow moment cannot decide them.
    while (plainMs.size() < kMinFrames) {
        turn(plain, plainMs);
        turn(engine, engineMs);
    }
    const CellKey key{kind, n, size, motion};
    gPlainMs[key] = medianMs(plainMs);
    gEngineMs[key] = medianMs(engineMs);
    gRendererNames[key] = engine.rendererName();
    state.counters["plain_ms"] = gPlainMs[key];
    state.counters["engine_ms"] = gEngineMs[key];
    state.counters["ratio"] = gPlainMs[key] > 0 ? gEngineMs[key] / gPlainMs[key] : 0.0;
}

// The most sprites whose median frame stays within the budget (8 x 8, gliding, on OpenGL).
template <class Frames>
int spritesWithinBudget(int kind) {
    auto medianAt = [kind](int n) {
        Frames frames(kind, n, 8, Glide);
        for (int i = 0; i < 5; ++i) frames.frame();
        std::vector<double> times;
        for (int i = 0; i < 30; ++i) {
            const auto t0 = Clock::now();
            frames.frame();
            times.push_back(msSince(t0));
        }
        return medianMs(times);
    };
    int lo = 0, hi = 1000;
    while (medianAt(hi) <= kBudgetMs && hi < 2'000'000) {
        lo = hi;
        hi *= 2;
    }
    while (hi - lo > std::max(lo / 50, 50)) {
        const int mid = (lo + hi) / 2;
        (medianAt(mid) <= kBudgetMs ? lo : hi) = mid;
    }
    return lo;
}

void printTable(bool budget) {
    std::printf("\n%-9s %-8s %7s %5s %6s %11s %11s %7s\n", "renderer", "(sdl)", "sprites", "size", "motion",
                "engine ms", "plain ms", "ratio");
    for (const auto& [key, engineMs] : gEngineMs) {
        const auto plain = gPlainMs.find(key);
        if (plain == gPlainMs.end()) continue;
        const auto [kind, n, size, motion] = key;
        std::printf("%-9s %-8s %7d %5d %6s %11.2f %11.2f %7.2f\n", kindName(kind), gRendererNames[key].c_str(), n,
                    size, motionName(motion), engineMs, plain->second, engineMs / plain->second);
    }
    if (!budget) return;
    const int engineN = spritesWithinBudget<EngineFrames>(OpenGL);
    const int plainN = spritesWithinBudget<PlainFrames>(OpenGL);
    std::printf("\n8x8 sprites within a %.1f ms median frame (opengl): engine %d, plain %d, ratio %.2f\n", kBudgetMs,
                engineN, plainN, plainN > 0 ? static_cast<double>(engineN) / plainN : 0.0);
}

} // namespace

std::string pictureName(int i, int size) { return "dot" + std::to_string(i) + "-" + std::to_string(size) + ".png"; }

// Arguments: sprites, picture size, motion (0 turn, 1 glide), renderer (0 software, 1 OpenGL).
void registerCells() {
    for (int kind : {Software, OpenGL})
        for (int n : {1000, 10000})
            for (int size : {64, 8})
                for (int motion : {Turn, Glide})
                    benchmark::RegisterBenchmark("BM_Cell", BM_Cell)
                        ->Args({n, size, motion, kind})
                        ->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv) {
    bool budget = true;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-budget") == 0) budget = false;
        else args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    registerCells();
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    SDL_Init(0);  // keeps SDL's core up between the benchmarks' engines
    // The allocator the same for every cell, plain or engine, first or not: the engine starts threads (its
    // audio), and from the first thread on the C library's allocator takes its locks for good, so one thread
    // here puts every cell on that path; and the large buffers the GL driver takes and frees each frame stay
    // in the heap (by default they go back to the kernel and fault in again on the next frame, or not,
    // depending on what the heap held before: a factor of three on the plain loop's OpenGL frames).
    std::thread([] {}).join();
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    benchmark::RunSpecifiedBenchmarks();
    printTable(budget);
    benchmark::Shutdown();
    SDL_Quit();
    std::filesystem::remove_all(assetDir());
    return 0;
}
