// Android (built by the NDK only): the desktop's platform, as SDL gives the activity one window that it opens
// as it opens a desktop window, with the WindowOptions the app gives it (full screen, landscape, not resizable:
// app/start_target.h), real-time frames, the audio device and pictures decoded ahead; the app's internal storage
// is the data folder when none is configured.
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
        return storage != nullptr ? std::filesystem::path(storage) : Engine::defaultDataFolder();
    }
};

} // namespace

std::unique_ptr<Platform> makeAndroidPlatform() { return std::make_unique<AndroidPlatform>(); }

} // namespace engine
