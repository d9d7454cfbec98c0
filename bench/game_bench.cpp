// The game's own figures, each beside a plain SDL program where there is one:
// - pixels drawn per frame (the screen areas the drawn quads cover; a cached still part counts as its copy) by
//   scene, while the bot plays every sub-level headless at 1920 x 1080: the title, the level select, each play
//   scene and the completion panel;
// - launch: process start to the first presented frame in a window (SDL's offscreen video driver), and to exit
//   after it, beside a plain SDL program that opens a window and renderer and presents one frame, and one that
//   shows a full-screen picture (median of several runs; the present is marked by a library preloaded into
//   both, present_mark);
// - peak memory (maximum resident set): every sub-level on its own (a second of play and one drawn frame),
//   a full autoplay with drawn frames (each read back, so the driver does each frame's work as for a display),
//   and a plain SDL program that shows one full-screen picture;
// - a window run of the bot (SDL's offscreen video driver) for some seconds: the median frame, the longest
//   frame within a few frames of each scene change, and game time against the wall clock.
//
// - a game left running: 3,000 scene changes in one process (title and level select in turn, headless), resident
//   memory after the first hundred and at the end.
//
//   build/bench/game_bench                  # everything, a window run of 60 s (about two minutes in all)
//   build/bench/game_bench pixels launch    # only those parts; parts: pixels launch memory window longrun
//   build/bench/game_bench window 20        # a window run of 20 s
//   SORTMATCH_BENCH_GAME=/other/sortmatch build/bench/game_bench launch   # the same figures of another build
//   SORTMATCH_BENCH_ASSET_DIR=/other/assets ...                             # ... with its own assets
#include "ads/ads.h"
#include "app/app_shell.h"
#include "app/autoplay.h"
#include "app/driver_script.h"
#include "app/game_dump.h"
#include "common/globals.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/view.h"
#include "play/game_play.h"
#include "read_back.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kFrameW = 1920, kFrameH = 1080;
constexpr int kLaunchRuns = 21;
constexpr int kDrawEvery = 10;   // frames between drawn samples while the bot plays
const char* const kSubLevels[] = {"1.1", "1.2", "1.3", "1.4", "1.5", "2.1", "2.2", "2.3", "3.1",
                                  "3.2", "4.1", "4.2", "5.1", "6.1", "7.1", "7.2", "8.1"};

fs::path scratch() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("sortmatch-game-bench-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct ChildResult {
    int status = -1;
    double seconds = 0;
    long maxRssKb = 0;
};

// Runs a program with extra environment variables; waits for it (at most `limit` seconds, then SIGTERM).
ChildResult runChild(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                     double limit = 0) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const auto& kv : extraEnv) {
        const std::string key = kv.substr(0, kv.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.rfind(key, 0) == 0; });
        env.push_back(kv);
    }
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, (scratch() / "child-stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    ChildResult r;
    pid_t pid = 0;
    const auto t0 = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) return r;
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    rusage usage{};
    bool termSent = false;
    for (;;) {
        const pid_t done = wait4(pid, &status, limit > 0 ? WNOHANG : 0, &usage);
        if (done == pid) break;
        if (done < 0) return r;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!termSent && elapsed > limit) {
            kill(pid, SIGTERM);
            termSent = true;
        }
        usleep(10000);
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    r.maxRssKb = usage.ru_maxrss;
    return r;
}

std::string self() { return fs::read_symlink("/proc/self/exe").string(); }

// The asset folder every run uses: this build's, or SORTMATCH_BENCH_ASSET_DIR's.
std::string assetDir() {
    const char* dir = std::getenv("SORTMATCH_BENCH_ASSET_DIR");
    return dir && *dir ? dir : SORTMATCH_BENCH_ASSETS;
}

// The file the game reads for a picture, for the plain programs to read the same.
std::string pictureFile(const std::string& name) { return engine::Assets(assetDir(), false).pathOf(name).string(); }

std::vector<std::string> gameArgs(std::vector<std::string> extra) {
    static int runs = 0;
    const char* game = std::getenv("SORTMATCH_BENCH_GAME");   // another build of the game, to compare with
    std::vector<std::string> args = {game && *game ? game : SORTMATCH_GAME_PATH, "--assets", assetDir(), "--data-dir",
                                     (scratch() / ("data-" + std::to_string(runs++))).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

fs::path writeScript(const std::string& name, const std::string& text) {
    const fs::path file = scratch() / name;
    std::ofstream(file) << text;
    return file;
}

// --- Plain SDL programs (run as children of this benchmark) ---------------------------------------------------

// A hidden window on the offscreen driver with an accelerated renderer, as the game's headless view makes it.
// With `shown`, the picture goes in a shown window as in the launch figures (the memory figures hide it).
int plainProgram(const char* picture, bool shown = false) {
    const bool hidden = picture && !shown;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, hidden ? "offscreen" : SDL_GetHint(SDL_HINT_VIDEODRIVER));
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Plain", 0, 0, kFrameW, kFrameH, hidden ? SDL_WINDOW_HIDDEN : 0);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    if (picture) {
        IMG_Init(IMG_INIT_PNG);
        SDL_Surface* s = IMG_Load(picture);
        SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
        if (s) SDL_FreeSurface(s);
        if (t) SDL_RenderCopy(r, t, nullptr, nullptr);
        Uint32 px = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
        if (t) SDL_DestroyTexture(t);
        IMG_Quit();
    }
    SDL_RenderPresent(r);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// --- Pixels per frame, in this process ------------------------------------------------------------------------

// A headless engine of the benchmark's frame size on its asset folder, with a data folder of its own.
engine::EngineConfig headlessConfig(const std::string& dataFolder) {
    engine::EngineConfig cfg;
    cfg.renderer = engine::rendererKindNamed(std::getenv("SORTMATCH_RENDERER"));
    cfg.headless = true;
    cfg.frameWidth = kFrameW;
    cfg.frameHeight = kFrameH;
    cfg.assetRoot = assetDir();
    cfg.dataDir = scratch() / dataFolder;
    return cfg;
}

bool shownPicture(const json& node, const std::string& picture) {
    if (!node.value("visible", true)) return false;
    if (node.value("picture", "") == picture) return true;
    for (const json& c : node.value("children", json::array()))
        if (shownPicture(c, picture)) return true;
    return false;
}

std::string sceneName(engine::Scene* s) {
    if (!s) return "-";
    if (!s->className().empty()) return s->className();
    for (engine::Node* child : s->children())
        if (!child->className().empty()) return child->className();
    return "Scene";
}

// The bot plays every sub-level from launch, headless, and one frame in kDrawEvery is drawn; with `print`, the
// pixels table. (Also run as a child, for its peak memory with drawing.) With `onlySub` ("ML.SL") it plays just
// that sub-level, started as `--start` does, drawn the same way, until its completion panel has shown: the
// single sub-level the full run's peak is compared with.
void measurePixels(bool print, const char* onlySub = nullptr) {
    setenv("SORTMATCH_RENDERER", "accelerated", 0);
    const engine::EngineConfig cfg = headlessConfig("pixels-data");
    struct Figures {
        double sum = 0;
        std::int64_t max = 0;
        int frames = 0;
        double quads = 0, calls = 0, culled = 0;
    };
    std::map<std::string, Figures> byScene;
    {
        engine::Engine eng(cfg);
        engine::Director& director = eng.director();
        ads::setClock([&director] { return director.time(); });
        appEntryHook(nullptr);
        AppShell& app = *appShell();
        AutoplayOptions only;
        if (onlySub) {
            only.fromStart = true;
            std::sscanf(onlySub, "%d.%d", &only.startMain, &only.startSub);
            MainLevel = only.startMain;
            SubLevel = only.startSub;
            app.setFirstScene([id = levels::SubLevelId{only.startMain, only.startSub}](engine::Engine& engine) {
                return std::unique_ptr<engine::Scene>(GamePlay::create(engine, id));
            });
        }
        app.initGLContextAttrs();
        app.applicationDidFinishLaunching();
        Autoplay bot(only);
        // Completion raises the level globals; the panel comes kPanelSeconds later.
        constexpr double kPanelSeconds = 4.0;
        double completedAt = -1;
        while (!bot.done() && director.time() < 3600) {
            if (onlySub && completedAt < 0 && (MainLevel != only.startMain || SubLevel != only.startSub))
                completedAt = director.time();
            if (completedAt >= 0 && director.time() > completedAt + kPanelSeconds) break;
            bot.beforeFrame();
            director.stepFrame();
            ads::update(director.time());
            if (director.frames() % kDrawEvery != 0 || director.isInTransition()) continue;
            engine::Renderer& r = director.view()->renderer();
            director.drawFrame(r);
            readOnePixel(r.sdl());  // drawn through, as on a display
            director.view()->present();
            engine::Scene* running = director.runningScene();
            std::string name = sceneName(running);
            if (name == "GamePlay") {
                const json dump = makeStateDump();
                const json& top = dump["scenes"].back();
                name = shownPicture(top, "btnNext.png") ? "completion panel" : "play " + std::to_string(MainLevel) + "." +
                                                                                   std::to_string(SubLevel);
            }
            Figures& f = byScene[name];
            f.sum += static_cast<double>(r.pixelsThisFrame());
            f.max = std::max(f.max, r.pixelsThisFrame());
            f.quads += r.quadsThisFrame();
            f.calls += r.callsThisFrame();
            f.culled += r.culledThisFrame();
            ++f.frames;
        }
        bot.printSummary(std::cerr);
        director.reset();
        destroyAppShell();
        ads::setClock({});
    }
    if (!print) return;
    const double screen = static_cast<double>(kFrameW) * kFrameH;
    std::printf("\nPixels drawn per frame at %dx%d (one drawn frame in %d while the bot plays; screens = frame areas)\n",
                kFrameW, kFrameH, kDrawEvery);
    std::printf("%-18s %7s %10s %8s %8s %7s %7s %7s\n", "scene", "frames", "mean Mpx", "screens", "max scr", "quads",
                "calls", "left out");
    for (const auto& [name, f] : byScene) {
        const double mean = f.sum / f.frames;
        std::printf("%-18s %7d %10.2f %8.2f %8.2f %7.0f %7.0f %7.0f\n", name.c_str(), f.frames, mean / 1e6,
                    mean / screen, static_cast<double>(f.max) / screen, f.quads / f.frames, f.calls / f.frames,
                    f.culled / f.frames);
    }
}

// --- Launch ----------------------------------------------------------------------------------------------------

void measureLaunch() {
    const fs::path oneFrame = writeScript("one-frame.txt", "wait 0.0167\n");
    const fs::path mark = scratch() / "present-mark.txt";
    const std::string picture = pictureFile("loading.png");
    const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", std::string("LD_PRELOAD=") + SORTMATCH_PRESENT_MARK,
                                          "SORTMATCH_BENCH_PRESENT_MARK=" + mark.string()};
    struct Launches {
        const char* name;
        std::vector<std::string> args;
        std::vector<double> present, exit;
    };
    Launches runs[] = {{"game", gameArgs({"--script", oneFrame.string()}), {}, {}},
                       {"plain SDL", {self(), "--plain-launch"}, {}, {}},
                       {"plain SDL, full-screen picture", {self(), "--plain-picture", picture, "--shown"}, {}, {}}};
    for (int i = 0; i < kLaunchRuns; ++i) {
        for (Launches& l : runs) {
            fs::remove(mark);
            const auto start = std::chrono::steady_clock::now();
            const ChildResult r = runChild(l.args, env);
            long long presentNs = 0;
            std::ifstream(mark) >> presentNs;
            if (r.status != 0 || presentNs == 0) {
                std::printf("launch: a run of %s failed (exit %d%s)\n", l.name, r.status,
                            presentNs == 0 ? ", no present" : "");
                return;
            }
            const double startNs =
                std::chrono::duration<double, std::nano>(start.time_since_epoch()).count();   // CLOCK_MONOTONIC
            l.present.push_back((static_cast<double>(presentNs) - startNs) / 1e6);
            l.exit.push_back(r.seconds * 1000);
        }
    }
    std::printf("\nLaunch in a window on SDL's offscreen driver (median of %d): process start to the first "
                "presented frame, and to exit after it\n", kLaunchRuns);
    std::printf("%-32s %14s %8s %10s %8s\n", "", "first frame ms", "/plain", "exit ms", "/plain");
    for (const Launches& l : runs)
        std::printf("%-32s %14.1f %8.2f %10.1f %8.2f\n", l.name, median(l.present),
                    median(l.present) / median(runs[1].present), median(l.exit), median(l.exit) / median(runs[1].exit));
}

// --- Peak memory -----------------------------------------------------------------------------------------------

void measureMemory() {
    const fs::path shot = scratch() / "shot.png";
    const fs::path script = writeScript("one-second.txt", "wait 1\nshot " + shot.string() + "\n");
    const std::string picture = pictureFile("level_bg.png");
    // OpenGL here is Mesa's software rasteriser; its worker threads keep memory of their own that grows with
    // the textures they have seen. Both columns: its default threads, and none (LP_NUM_THREADS=0).
    const std::vector<std::string> envs[2] = {{}, {"LP_NUM_THREADS=0"}};
    auto peakMb = [&](const std::vector<std::string>& args, int e, int* status = nullptr) {
        const ChildResult r = runChild(args, envs[e]);
        if (status) *status = r.status;
        return r.maxRssKb / 1024.0;
    };
    double plain[2], largest[2] = {0, 0}, full[2];
    std::string largestName[2];
    for (int e = 0; e < 2; ++e) plain[e] = peakMb({self(), "--plain-picture", picture}, e);
    std::printf("\nPeak resident memory (MB) at %dx%d, OpenGL on the offscreen driver (threads: default / none)\n",
                kFrameW, kFrameH);
    std::printf("plain SDL program showing one full-screen picture: %.1f / %.1f\n", plain[0], plain[1]);
    std::printf("%-6s %8s %8s %12s\n", "level", "peak", "(none)", "over plain");
    for (const char* sub : kSubLevels) {
        double peak[2];
        int status = 0;
        for (int e = 0; e < 2; ++e) {
            peak[e] = peakMb(gameArgs({"--headless", "--start", sub, "--script", script.string()}), e, &status);
            if (peak[e] > largest[e]) {
                largest[e] = peak[e];
                largestName[e] = sub;
            }
        }
        std::printf("%-6s %8.1f %8.1f %6.1f / %.1f%s\n", sub, peak[0], peak[1], peak[0] - plain[0],
                    peak[1] - plain[1], status == 0 ? "" : "  (failed)");
    }
    for (int e = 0; e < 2; ++e) full[e] = peakMb({self(), "--drawn-autoplay"}, e);
    std::printf("full autoplay, drawn (one frame in %d): %.1f / %.1f MB, %.2f / %.2f times the largest sub-level "
                "(%s / %s)\n",
                kDrawEvery, full[0], full[1], full[0] / largest[0], full[1] / largest[1], largestName[0].c_str(),
                largestName[1].c_str());
    std::printf("full --headless --autoplay (never drawn): %.1f MB\n", peakMb(gameArgs({"--headless", "--autoplay"}), 0));
    // On the software renderer (no driver memory of its own): the drawn autoplay against the largest sub-level.
    const std::vector<std::string> software = {"SORTMATCH_RENDERER=software"};
    double softLargest = 0;
    for (const char* sub : kSubLevels)
        softLargest = std::max(softLargest, runChild(gameArgs({"--headless", "--start", sub, "--script",
                                                               script.string()}),
                                                     software)
                                                    .maxRssKb /
                                                1024.0);
    const double softFull = runChild({self(), "--drawn-autoplay"}, software).maxRssKb / 1024.0;
    std::printf("software renderer: largest sub-level %.1f MB, drawn full autoplay %.1f MB, %.2f times\n",
                softLargest, softFull, softFull / softLargest);
    // The sub-levels above run one second and draw one frame; the full run draws one frame in kDrawEvery all
    // through, so what only drawing over time builds (the cached still part of a frame, the driver's own
    // storage) is in it alone. The same sub-levels played and drawn like the full run, each alone:
    std::printf("each sub-level alone, played and drawn like the full run (one frame in %d), against the full run:\n",
                kDrawEvery);
    const std::vector<std::string> configs[3] = {envs[0], envs[1], software};
    const char* configNames[3] = {"OpenGL, default threads", "OpenGL, LP_NUM_THREADS=0", "software renderer"};
    const double fullRuns[3] = {full[0], full[1], softFull};
    for (int c = 0; c < 3; ++c) {
        double played = 0;
        std::string playedName;
        for (const char* sub : kSubLevels) {
            const double mb = runChild({self(), "--drawn-autoplay", sub}, configs[c]).maxRssKb / 1024.0;
            if (mb > played) {
                played = mb;
                playedName = sub;
            }
        }
        std::printf("  %-26s largest %.1f MB (%s), full run %.1f MB: %.2f times\n", configNames[c], played,
                    playedName.c_str(), fullRuns[c], fullRuns[c] / played);
    }
}

// --- A window run ------------------------------------------------------------------------------------------------

void measureWindow(double seconds) {
    const fs::path log = scratch() / "frames.log";
    const ChildResult r = runChild(gameArgs({"--autoplay"}),
                                   {"SDL_VIDEODRIVER=offscreen", "SORTMATCH_FRAME_LOG=" + log.string()}, seconds);
    struct Frame {
        double at, ms;
        std::string scene;
        int number, fading;
        double gameTime;
    };
    std::vector<Frame> frames;
    std::ifstream in(log);
    for (Frame f; in >> f.at >> f.ms >> f.scene >> f.number >> f.fading >> f.gameTime;) frames.push_back(f);
    if (frames.size() < 10) {
        std::printf("\nwindow run: no frames logged (exit %d)\n", r.status);
        return;
    }
    std::vector<double> all;
    for (const Frame& f : frames) all.push_back(f.ms);
    const double med = median(all);
    std::printf("\nWindow run of %.0f s (the bot playing; SDL's offscreen driver): %zu frames, median %.2f ms, "
                "longest %.1f ms\n",
                seconds, frames.size(), med, *std::max_element(all.begin(), all.end()));
    // The frame of a scene change and the two after it.
    constexpr int kAround = 3;
    std::printf("%-16s %10s %14s %8s\n", "scene coming in", "at (s)", "longest (ms)", "/median");
    double worst = 0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        if (frames[i].number == frames[i - 1].number) continue;
        double longest = 0;
        for (std::size_t k = i - 1; k < std::min(frames.size(), i + kAround); ++k) longest = std::max(longest, frames[k].ms);
        worst = std::max(worst, longest);
        std::printf("%-16s %10.2f %14.1f %8.2f\n", frames[i].scene.c_str(), frames[i].at / 1000, longest, longest / med);
    }
    const double wall = (frames.back().at - frames.front().at) / 1000;
    const double game = frames.back().gameTime - frames.front().gameTime;
    std::printf("worst frame at a scene change: %.2f times the median\n", worst / med);
    std::printf("game time %.2f s over %.2f s of wall clock: %.1f %%\n", game, wall, 100 * game / wall);
}

// --- A game left running: scene changes and resident memory --------------------------------------------------------

long residentKb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The title and the level select in turn, through real touches and keys (the play button, then Back), headless
// and in this process, kLongRunChanges scene changes with a state dump made every kDumpEvery: resident memory
// after the first hundred and at the end, and what the state dump's logs hold.
void measureLongRun() {
    constexpr int kLongRunChanges = 3000, kSettled = 100, kDumpEvery = 10;
    const engine::EngineConfig cfg = headlessConfig("long-run-data");
    std::string text = "wait 6\n";   // the splash, then the title
    for (int i = 0; i < kLongRunChanges / 2 + 1; ++i) text += "tap 1084.5 380\nwait 1.5\nkey back\nwait 1.5\n";
    std::istringstream in(text);
    std::string error;
    std::optional<DriverScript> script = DriverScript::parse(in, "long run", error);
    if (!script) {
        std::printf("\nlong run: %s\n", error.c_str());
        return;
    }
    long settled = 0, last = 0;
    int changes = 0;
    std::size_t effects = 0, calls = 0;
    std::uint64_t effectsPlayed = 0, callsMade = 0;
    std::size_t dumpBytes = 0;
    std::vector<long> along;   // every 500 changes
    {
        engine::Engine eng(cfg);
        engine::Director& director = eng.director();
        ads::setClock([&director] { return director.time(); });
        appEntryHook(nullptr);
        AppShell& app = *appShell();
        app.initGLContextAttrs();
        app.applicationDidFinishLaunching();
        ScriptRunner runner(std::move(*script));
        std::string scene = sceneName(director.runningScene());
        while (changes < kLongRunChanges && runner.beforeFrame()) {
            director.stepFrame();
            ads::update(director.time());
            const std::string now = sceneName(director.runningScene());
            if (now == scene || director.isInTransition()) continue;
            scene = now;
            // An outside check reads the state now and then, as the tests and the demos do.
            if (++changes % kDumpEvery == 0) dumpBytes = makeStateDump().dump(2).size();
            if (changes == kSettled) settled = residentKb();
            if (changes % 500 == 0) along.push_back(residentKb());
        }
        last = residentKb();
        effects = eng.audio().effects().size();
        effectsPlayed = eng.audio().effects().total();
        calls = ads::callLog().size();
        callsMade = ads::callLog().total();
        director.reset();
        destroyAppShell();
        ads::setClock({});
    }
    std::printf("\nA game left running: %d scene changes (title and level select in turn, headless)\n", changes);
    std::printf("resident memory after %d changes %.1f MB, after %d %.1f MB: %+.2f MB (%+.2f KB a change)\n", kSettled,
                settled / 1024.0, changes, last / 1024.0, (last - settled) / 1024.0,
                static_cast<double>(last - settled) / std::max(1, changes - kSettled));
    std::printf("along the way (every 500 changes), MB:");
    for (long kb : along) std::printf(" %.1f", kb / 1024.0);
    std::printf("\n");
    std::printf("state dump (one every %d changes) at the end %.0f KB; its logs: %zu of %llu effects, %zu of %llu "
                "ad calls kept\n",
                kDumpEvery, dumpBytes / 1024.0, effects, static_cast<unsigned long long>(effectsPlayed), calls,
                static_cast<unsigned long long>(callsMade));
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--plain-launch") == 0) return plainProgram(nullptr);
    if (argc >= 3 && std::strcmp(argv[1], "--plain-picture") == 0)
        return plainProgram(argv[2], argc >= 4 && std::strcmp(argv[3], "--shown") == 0);
    if (argc >= 2 && std::strcmp(argv[1], "--drawn-autoplay") == 0) {
        measurePixels(false, argc >= 3 ? argv[2] : nullptr);
        fs::remove_all(scratch());
        return 0;
    }
    std::vector<std::string> parts;
    double windowSeconds = 60;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (!a.empty() && std::isdigit(static_cast<unsigned char>(a[0]))) windowSeconds = std::atof(a.c_str());
        else parts.push_back(a);
    }
    auto wanted = [&](const char* part) { return parts.empty() || std::find(parts.begin(), parts.end(), part) != parts.end(); };
    // The children's peak memory counts this process's at the moment they start: measure while it is small.
    if (wanted("memory")) measureMemory();
    if (wanted("launch")) measureLaunch();
    if (wanted("window")) measureWindow(windowSeconds);
    if (wanted("pixels")) measurePixels(true);
    if (wanted("longrun")) measureLongRun();
    fs::remove_all(scratch());
    return 0;
}
