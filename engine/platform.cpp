/*
 * Chooses the platform, headless at run time and the others at compile time, and holds the
 * defaults platforms may override: a blocking frame loop and the data folder.
 */
#include "engine/platform.h"

#include "engine/director.h"
#include "engine/engine.h"

#include <utility>

namespace engine {

namespace {

class FixedStepPacing final : public FramePacing {
public:
    void advance(Director& director, const std::function<void()>& afterStep) override {
        // Reads no clock: game time depends only on how many frames have run.
        director.stepFrame();
        if (afterStep) afterStep();
    }
};

} // namespace

std::unique_ptr<Platform> Platform::create(const EngineConfig& cfg) {
    if (cfg.headless) return makeHeadlessPlatform();
#if defined(__EMSCRIPTEN__)
    return makeBrowserPlatform();
#elif defined(__ANDROID__)
    return makeAndroidPlatform();
#else
    return makeDesktopPlatform();
#endif
}

void Platform::driveFrames(std::function<bool()> frame, std::function<void()> finished) {
    // The condition does the work, so frame() runs at least once, even if it returns false
    // straight away.
    while (frame()) {
    }
    if (finished) finished();
}

std::filesystem::path Platform::dataFolder(const EngineConfig& cfg) const {
    // appName matters only when no folder is configured.
    return cfg.dataDir.empty() ? Engine::defaultDataFolder(cfg.appName) : cfg.dataDir;
}

std::unique_ptr<FramePacing> makeFixedStepPacing() { return std::make_unique<FixedStepPacing>(); }

} // namespace engine
