// Engine: builds and tears down the one context object in a fixed order.
#include "engine/engine.h"

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/platform.h"
#include "engine/renderer.h"
#include "engine/store.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace engine {

namespace {

// Keeps one engine per process and wires its services together. The constructor registers the
// instance, creates the platform, then the services, and last hangs lambdas on the director and
// FrameScope, through which frames and scene changes reach audio and assets. Those lambdas capture
// the engine, so the destructor detaches and destroys in an order that keeps what they use alive.
Engine* g_instance = nullptr;

} // namespace

RendererKind rendererKindNamed(const char* name) {
    // Null is tested before strcmp, which must not receive it; the match is case-sensitive, so
    // "Software" gives Any.
    if (name && std::strcmp(name, "software") == 0) return RendererKind::Software;
    if (name && std::strcmp(name, "accelerated") == 0) return RendererKind::Accelerated;
    return RendererKind::Any;
}

std::filesystem::path Engine::defaultDataFolder(const std::string& appName) {
    // A variable that is set but empty counts as unset. With only HOME=/home/u, "demo" gives
    // /home/u/.local/share/demo; with neither, .demo in the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / appName;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / appName;
    return std::filesystem::path("." + appName);
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    if (g_instance) throw std::logic_error("engine::Engine: only one engine may exist at a time");
    g_instance = this;

    // The core and the PNG decoder here; the view starts video, Audio the audio device and SDL_mixer, and
    // labels SDL_ttf, each as it needs them.
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG);

    platform_ = Platform::create(config_);
    dataFolder_ = platform_->dataFolder(config_);
    const std::filesystem::path& dataDir = dataFolder_;
    std::error_code ec;
    // The error_code overload reports failure without throwing, so an uncreatable folder only
    // costs a warning and start-up goes on.
    std::filesystem::create_directories(dataDir, ec);
    if (ec) std::cerr << "warning: cannot create the data folder " << dataDir.string() << ": " << ec.message() << "\n";

    assets_ = std::make_unique<Assets>(config_.assetRoot, config_.strictAssets);
    assets_->setDecodeAhead(platform_->decodesAhead() && config_.decodeAhead);
    store_ = std::make_unique<KeyValueStore>(dataDir / "settings.json");
    director_ = std::make_unique<Director>(*assets_);
    // The clock reads 0 without a director, because audio outlives it during shutdown.
    audio_ = std::make_unique<Audio>(*assets_, platform_->hasAudioDevice(),
                                     [this] { return director_ ? director_->time() : 0.0; });
    director_->setFrameEndHook([this] { audio_->update(); });
    director_->setFrameSizeWithoutView(
        {static_cast<float>(config_.frameWidth), static_cast<float>(config_.frameHeight)});
    // Memory is handed back last, after the three releases before it.
    director_->setMediaReleaseHook([this] {
        assets_->releaseUnused();
        Renderer::freeIdleTextures();
        audio_->releaseUnusedEffects();
        assets_->returnFreedMemory();
    });
    FrameScope::setOutermostCloseHook([this] { director_->applyWaitingSceneChanges(); });
}

Engine::~Engine() {
    // Scenes first (they hold pictures and call nothing once gone), then the view and its renderer, then audio.
    director_->reset();
    // The hook dereferences director_, so it is cleared before the director goes.
    FrameScope::setOutermostCloseHook({});
    // Explicit resets, since members left to themselves would be destroyed after this body, and so
    // after SDL_Quit.
    director_.reset();
    audio_.reset();
    store_.reset();
    assets_.reset();
    platform_.reset();
    IMG_Quit();
    SDL_Quit();
    g_instance = nullptr;
}

Engine& Engine::get() {
    if (!g_instance) throw std::logic_error("engine::Engine::get: no engine exists");
    return *g_instance;
}

bool Engine::exists() { return g_instance != nullptr; }

} // namespace engine
