#include "engine/platform.h"

#include "engine/engine.h"

namespace engine {

std::unique_ptr<Platform> Platform::create(const EngineConfig& cfg) {
    return cfg.headless ? makeHeadlessPlatform() : makeDesktopPlatform();
}

std::filesystem::path Platform::dataFolder(const EngineConfig& cfg) const {
    return cfg.dataDir.empty() ? Engine::defaultDataFolder() : cfg.dataDir;
}

} // namespace engine
