// Android (built by the NDK only): the activity's one window, which SDL opens full screen as it opens a desktop
// window, real-time frames, the audio device, pictures decoded ahead, and the app's internal storage as the data
// folder when none is configured.
#include "engine/engine.h"
#include "engine/platform.h"

#include <SDL.h>

namespace engine {

namespace {

class AndroidPlatform final : public Platform {
public:
    std::unique_ptr<Surface> openSurface(const std::string& title, const EngineConfig& cfg) override {
        return openSdlWindow(title, cfg);
    }
    std::unique_ptr<FramePacing> framePacing(Director& director, View* view) override {
        return makeRealTimePacing(director, view);
    }
    bool drawsFrames() const override { return true; }
    bool pollEvent(SDL_Event& e) override { return SDL_PollEvent(&e) != 0; }
    bool hasAudioDevice() const override { return true; }
    bool decodesAhead() const override { return true; }
    std::filesystem::path dataFolder(const EngineConfig& cfg) const override {
        if (!cfg.dataDir.empty()) return cfg.dataDir;
        const char* storage = SDL_AndroidGetInternalStoragePath();
        return storage != nullptr ? std::filesystem::path(storage) : Engine::defaultDataFolder();
    }
};

} // namespace

std::unique_ptr<Platform> makeAndroidPlatform() { return std::make_unique<AndroidPlatform>(); }

} // namespace engine
