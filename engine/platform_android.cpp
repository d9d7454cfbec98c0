// Android (built by the NDK only): the desktop's platform, as SDL gives the activity one window that it opens
// full screen as it opens a desktop window (real-time frames, the audio device, pictures decoded ahead), with the
// app's internal storage as the data folder when none is configured.
#include "engine/engine.h"
#include "engine/platform.h"

#include <SDL.h>

namespace engine {

namespace {

class AndroidPlatform final : public DesktopPlatform {
public:
    std::filesystem::path dataFolder(const EngineConfig& cfg) const override {
        if (!cfg.dataDir.empty()) return cfg.dataDir;
        const char* storage = SDL_AndroidGetInternalStoragePath();
        return storage != nullptr ? std::filesystem::path(storage) : Engine::defaultDataFolder(cfg.appName);
    }
};

} // namespace

std::unique_ptr<Platform> makeAndroidPlatform() { return std::make_unique<AndroidPlatform>(); }

} // namespace engine
