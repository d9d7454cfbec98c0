// Engine: the one context object that owns the platform, the director, assets, audio, store and the cosmetic
// random generator. Exactly one exists at a time. The engine hands itself, or the one service needed, to what it
// runs: scenes are made for an engine (Scene::engine()), nodes are handed the assets they draw from, the
// Application and the View their engine. Engine::get() is for the program that made the engine, at its top,
// never for the engine's own parts. Tests make a fresh one per case.
//
//   engine::EngineConfig cfg;
//   cfg.headless = true;  cfg.frameWidth = 1920;  cfg.frameHeight = 1080;
//   cfg.assetRoot = "build/assets";  cfg.dataDir = tmpDir;
//   engine::Engine eng(cfg);
//   eng.director().setView(engine::View::create(eng, "Demo"));
//
// Headless: no window, no audio device and no pictures decoded ahead (they decode when first drawn); the offscreen frame has the frame size and time advances only when
// someone calls stepFrame(). SDL is started here (its core and SDL_image) and shut down in the destructor; the
// view starts video, Audio the audio device and SDL_mixer, labels SDL_ttf, each when it first needs them.
// The settings file is dataDir / "settings.json"; an empty dataDir means $XDG_DATA_HOME/<appName>, or
// ~/.local/share/<appName>, created when missing. Destruction order: scenes, view, audio, store, assets,
// platform.
#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace engine {

class Director;
class Assets;
class Audio;
class KeyValueStore;
class Platform;

// How a window (not headless) appears on the desktop.
struct WindowOptions {
    std::string name;          // the window's name; empty: the view's title
    std::string icon;          // picture asset shown as the window's icon; empty: none
    bool fullscreen = false;   // fill the screen; the frame size is then the screen's size
    int windowedWidth = 0, windowedHeight = 0;  // the size it takes when fullscreen ends; 0: the frame size
    int x = -1, y = -1;        // top-left corner on the desktop; negative: centred
    bool resizable = true;     // the user may resize it, and take it out of fullscreen (a phone's one surface: no)
    // The screen orientations it allows, in the words of SDL's SDL_HINT_ORIENTATIONS ("LandscapeLeft
    // LandscapeRight"); empty: SDL's choice (on a phone every orientation when resizable).
    std::string orientations;
};

// The kind of renderer a view asks its window or offscreen frame for: Any takes an accelerated one where
// there is one, Software always the software renderer.
enum class RendererKind { Any, Software, Accelerated };

// "software" and "accelerated" name their kinds; anything else, and null, is Any.
RendererKind rendererKindNamed(const char* name);

struct EngineConfig {
    // The name of the program the engine runs: it names the default data folder.
    std::string appName = "engine";
    RendererKind renderer = RendererKind::Any;
    bool headless = true;
    int frameWidth = 1920;
    int frameHeight = 1080;
    WindowOptions window;
    std::filesystem::path assetRoot = "assets";
    std::filesystem::path dataDir;         // empty: the user's data folder
    bool strictAssets = false;
    // Decode pictures ahead on loader threads in a window; a platform without threads turns it off.
    bool decodeAhead = true;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& get();
    static bool exists();
    // $XDG_DATA_HOME/<appName>, or ~/.local/share/<appName> (./.<appName> without a home): where dataDir
    // points when it is empty.
    static std::filesystem::path defaultDataFolder(const std::string& appName);

    const EngineConfig& config() const { return config_; }
    // The data folder in use (the configured one or the default), created at start.
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    // Where the engine runs (engine/platform.h): headless or the desktop window, chosen from the config.
    Platform& platform() { return *platform_; }
    Director& director() { return *director_; }
    Assets& assets() { return *assets_; }
    Audio& audio() { return *audio_; }
    KeyValueStore& store() { return *store_; }
    // Random numbers for effects only (particles); never rand(), so effects never change the game's draws.
    std::mt19937& cosmeticRandom() { return cosmetic_; }

private:
    EngineConfig config_;
    std::unique_ptr<Platform> platform_;
    std::filesystem::path dataFolder_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Director> director_;
    std::unique_ptr<Audio> audio_;
    std::mt19937 cosmetic_{20240611u};
};

} // namespace engine
