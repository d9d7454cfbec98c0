#include "app/run_loop.h"

#include "ads/ads.h"
#include "app/app_shell.h"
#include "app/desktop_window.h"
#include "app/driver_script.h"
#include "app/start_target.h"
#include "common/decor.h"
#include "common/globals.h"
#include "common/sound.h"
#include "engine/assets.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "engine/stop_signals.h"
#include "engine/view.h"
#include "play/game_play.h"
#include "play/target_zones.h"
#include "screens/grown_up_gate.h"
#include "screens/kiosk.h"

#if __has_include("app/autoplay.h")
#include "app/autoplay.h"
#define SORTMATCH_HAS_AUTOPLAY 1
#else
#define SORTMATCH_HAS_AUTOPLAY 0
#endif

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

engine::Director& director() { return engine::Engine::get().director(); }

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Whether a real window can be opened. An explicit SDL_VIDEODRIVER is trusted as it stands; otherwise SDL would
// quietly fall back to an invisible offscreen window when there is no display.
bool displayAvailable() {
    if (envSet("SDL_VIDEODRIVER")) return true;
    if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    // A real display stays open for the window (started once); SDL_Quit at the engine's end closes it.
    if (!real) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

// The running scene's class as the state dump names it (a plain scene by its first child that has one).
std::string runningSceneName() {
    engine::Scene* s = director().runningScene();
    if (!s) return "-";
    if (!s->className().empty()) return s->className();
    for (engine::Node* child : s->children())
        if (!child->className().empty()) return child->className();
    return "Scene";
}

// With SORTMATCH_FRAME_LOG=FILE a run that draws its frames (a window) writes one line a frame: milliseconds
// since the loop began, the frame's duration in milliseconds (from one frame's start to the next), the running
// scene's class and its number (counting the scenes that came in), 1 while a fade runs, and the director's time in
// seconds at the frame's start. The benchmarks read it to find stalls at scene changes.
class FrameLog {
public:
    explicit FrameLog(bool framesDrawn) {
        if (const char* file = std::getenv("SORTMATCH_FRAME_LOG"); framesDrawn && file && *file) out_.open(file);
        start_ = last_ = std::chrono::steady_clock::now();
    }
    void frameStarted() {
        if (!out_) return;
        const auto now = std::chrono::steady_clock::now();
        if (frames_++ > 0)
            out_ << ms(start_, last_) << ' ' << ms(last_, now) << ' ' << scene_ << ' ' << sceneNumber_ << ' '
                 << fading_ << ' ' << gameTime_ << '\n';
        last_ = now;
        if (director().runningScene() != lastScene_) {
            lastScene_ = director().runningScene();
            ++sceneNumber_;
        }
        scene_ = runningSceneName();
        gameTime_ = director().time();
        fading_ = director().isInTransition() ? 1 : 0;
    }

private:
    static double ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    }
    std::ofstream out_;
    std::chrono::steady_clock::time_point start_, last_;
    std::uint64_t frames_ = 0;
    std::string scene_;
    const engine::Scene* lastScene_ = nullptr;   // compared only, never followed
    int sceneNumber_ = 0;
    int fading_ = 0;
    double gameTime_ = 0;
};

// runGameFrames on a platform that blocks until the frames end (the desktop window, headless, Android).
// Returns false when the feed ended (the caller decides the exit status), true when the app or window closed.
bool runFrames(AppShell& app, FrameFeed feed) {
    std::optional<bool> closed;
    runGameFrames(app, std::move(feed), {}, [&closed](bool c) { closed = c; });
    if (!closed) throw std::logic_error("runFrames: this platform's frames do not run to their end here");
    return *closed;
}

int runScript(AppShell& app, DriverScript script) {
    ScriptRunner runner(std::move(script));
    runFrames(app, [&runner] { return runner.beforeFrame(); });
    if (!runner.failed() && !runner.finished())
        runner.fail(engine::stopSignal() ? std::string("stopped by ") + engine::signalName(engine::stopSignal())
                                         : "the app has closed, so this line cannot be carried out");
    if (runner.failed()) {
        std::cerr << "sortmatch: " << runner.error() << "\n";
        return kRunFailedExit;
    }
    return 0;
}

int runAutoplay([[maybe_unused]] AppShell& app, [[maybe_unused]] const CommandLine& options) {
#if SORTMATCH_HAS_AUTOPLAY
    AutoplayOptions botOptions;
    botOptions.wrongPercent = options.autoplayWrong;
    botOptions.fromStart = options.start;
    botOptions.startMain = options.startMain;
    botOptions.startSub = options.startSub;
    Autoplay bot(botOptions);
    bool timedOut = false;
    const auto feed = [&] {
        if (bot.done()) return false;
        if (director().time() >= kAutoplayTimeLimitSeconds) {
            timedOut = true;
            return false;
        }
        bot.beforeFrame();
        return true;
    };
    runFrames(app, feed);
    bot.printSummary(std::cout);
    if (timedOut) {
        std::cerr << "sortmatch: autoplay gave up after " << kAutoplayTimeLimitSeconds / 3600
                  << " hours of game time\n";
        return bot.exitCode() != 0 ? bot.exitCode() : kRunFailedExit;
    }
    return bot.exitCode();
#else
    return kRunFailedExit;  // refused before launch
#endif
}

// Empty when folder can hold the game's assets; otherwise why not. Warns once when it is a folder that lacks
// the files every run opens (the music and the decoration strips), so that a wrong folder is not only told by one
// warning per missing file.
std::string checkAssetFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::string where = "the asset folder " + folder.string();
    const auto status = std::filesystem::status(folder, ec);
    if (!std::filesystem::exists(status)) return where + " does not exist (give the right one with --assets DIR)";
    if (!std::filesystem::is_directory(status)) return where + " is not a folder (give the right one with --assets DIR)";
    std::filesystem::directory_iterator list(folder, ec);
    if (ec) return "cannot read " + where + ": " + ec.message();
    const bool hasMusic = std::filesystem::is_regular_file(folder / kMusicFile, ec);
    const bool hasStrip = std::filesystem::is_regular_file(folder / decor::kStripPicture, ec);
    if (!hasMusic && !hasStrip)
        std::cerr << "warning: " << where << " looks empty or wrong: it has neither " << kMusicFile << " nor "
                  << decor::kStripPicture << "; pictures will show as placeholders and the game stays silent\n";
    return {};
}

int launchAndRun(const CommandLine& options, std::optional<DriverScript> script, bool remembersWindow) {
    engine::Director& d = director();
    launchGame(options);
    AppShell& app = *appShell();

    int status = 0;
    if (script) status = runScript(app, std::move(*script));
    else if (options.autoplay) status = runAutoplay(app, options);
    else if (engine::Engine::get().platform().drawsFrames()) runFrames(app, {});  // headless: nothing to run

    if (const engine::View* view = d.view(); view && remembersWindow && !options.headless && !options.kiosk)
        rememberWindow(engine::Engine::get().dataFolder(), *view);
    d.reset();
    destroyAppShell();
    setKioskMode(false);
    return status;
}

} // namespace

void runGameFrames(AppShell& app, FrameFeed feed, std::function<void()> frameEnded,
                   std::function<void(bool closed)> finished) {
    auto log = std::make_shared<FrameLog>(engine::Engine::get().platform().drawsFrames());
    app.runFrames({.frameStarted = [log] { log->frameStarted(); },
                   .takesEvent = [](const SDL_Event& e) { return handleKioskEvent(e); },
                   .beforeFrame = std::move(feed),
                   .afterStep = [] { ads::update(director().time()); },
                   .frameEnded = std::move(frameEnded)},
                  std::move(finished));
}

void launchGame(const CommandLine& options) {
    ads::setClock([] { return director().time(); });
    ads::setViewGeometry([] {
        const engine::View* view = director().view();
        if (!view) return ads::ViewGeometry{};
        const engine::Size frame = view->frameSize();
        const engine::Size win = director().winSize();
        return ads::ViewGeometry{frame.width, frame.height, win.width, win.height, view->scaleX(), view->scaleY()};
    });
    ads::beginLaunch();
    if (!options.javaClassPath.empty() || !options.javaClass.empty())
        ads::configureJava(options.javaClassPath, options.javaClass);

    setKioskMode(options.kiosk);
    appEntryHook(nullptr);
    AppShell& app = *appShell();
    if (options.start) {
        MainLevel = options.startMain;
        SubLevel = options.startSub;
        app.setFirstScene([id = levels::SubLevelId{options.startMain, options.startSub}](engine::Engine& engine) {
            return std::unique_ptr<engine::Scene>(GamePlay::create(engine, id));
        });
    }
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();
    if (director().view()) applyKioskWindow(*director().view());
}

engine::EngineConfig engineConfigFor(const CommandLine& options, const std::filesystem::path& executable) {
    engine::EngineConfig config;
    config.appName = kGameName;
    // The renderer is the accelerated one where there is one; SORTMATCH_RENDERER=software or =accelerated
    // chooses.
    config.renderer = engine::rendererKindNamed(std::getenv("SORTMATCH_RENDERER"));
    config.headless = options.headless;
    config.frameWidth = options.frameWidth;
    config.frameHeight = options.frameHeight;
    config.assetRoot = options.assets.empty() ? executable.parent_path() / SORTMATCH_DEFAULT_ASSETS : options.assets;
    config.dataDir = options.dataDir;
    config.strictAssets = options.strictAssets;
    return config;
}

namespace {

// The run without its stop signals (runGame).
int runGameUntilStopped(const CommandLine& options, const std::filesystem::path& executable, StartTarget target) {
    const StartRules rules = startRules(target);
    if (!options.headless && rules.needsDisplay && !displayAvailable()) {
        std::cerr << "sortmatch: there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set "
                     "or cannot be reached).\n"
                     "Run without a window with --headless, e.g.\n"
                     "  sortmatch --headless --script demo.txt\n"
                     "  sortmatch --headless --autoplay\n"
                     "or start a virtual display: xvfb-run sortmatch\n";
        return kRunFailedExit;
    }

    if (options.autoplay && !SORTMATCH_HAS_AUTOPLAY) {
        std::cerr << "sortmatch: --autoplay is not part of this build\n";
        return kRunFailedExit;
    }

    std::optional<DriverScript> script;
    if (!options.script.empty()) {
        std::string error = DriverScript::fileProblem(options.script);
        if (!error.empty()) {
            std::cerr << "sortmatch: " << error << "\n";
            return kBadCommandLineExit;
        }
        script = DriverScript::load(options.script, error);
        if (!script) {
            std::cerr << "sortmatch: " << error << "\n";
            return kRunFailedExit;
        }
    }
    engine::EngineConfig config = engineConfigFor(options, executable);
    if (std::string error = checkAssetFolder(config.assetRoot); !error.empty()) {
        std::cerr << "sortmatch: " << error << "\n";
        return kBadCommandLineExit;
    }

    if (options.seed) std::srand(*options.seed);
    GrownUpGate::seedCodes(options.seed ? std::optional<std::uint32_t>(*options.seed) : std::nullopt);
    zones::setOutlined(options.showZones);

    if (!options.headless && rules.placesDesktopWindow) placeDesktopWindow(config, options);
    else if (!options.headless) placeDeviceWindow(config);

    int status = 0;
    std::vector<std::string> missing;
    bool assetErrors = false;
    try {
        engine::Engine eng(config);
        status = launchAndRun(options, std::move(script), rules.placesDesktopWindow);
        missing = eng.assets().missing();
        assetErrors = eng.assets().hasErrors();
    } catch (const std::exception& e) {
        destroyAppShell();
        std::cerr << "sortmatch: " << e.what() << "\n";
        status = kRunFailedExit;
    }
    ads::setClock({});
    ads::setViewGeometry({});

    if (assetErrors) {
        std::cerr << "sortmatch: " << missing.size() << " asset(s) missing or unreadable:";
        for (const std::string& name : missing) std::cerr << ' ' << name;
        std::cerr << "\n";
        if (status == 0) status = kMissingAssetsExit;
    }
    return status;
}

} // namespace

int runGame(const CommandLine& options, const std::filesystem::path& executable, StartTarget target) {
    const engine::StopSignals stopSignals;   // before SDL starts, which would install handlers of its own
    const int status = runGameUntilStopped(options, executable, target);
    if (const int signal = engine::stopSignal()) {
        if (options.script.empty()) std::cerr << "sortmatch: stopped by " << engine::signalName(signal) << "\n";
        return 128 + signal;
    }
    return status;
}
