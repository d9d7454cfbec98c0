// The game's command line.
//
//   CommandLineResult r = parseCommandLine({argv + 1, argv + argc});
//   if (!r.error.empty()) { std::cerr << "sortmatch: " << r.error << "\n" << kUsageHint; return 2; }
//   if (r.options.help) std::cout << usageText();
//
// Options (each value may also be given as --option=value):
//   --headless  --frame-size WxH  --fullscreen  --assets DIR  --data-dir DIR  --start ML.SL  --script FILE
//   --autoplay  --autoplay-wrong P  --strict-assets  --kiosk  --seed N  --show-zones  --java-classpath DIR
//   --java-class NAME  --help  --version
// Anything else, a missing or malformed value, or a combination that means nothing is an error whose text says
// what is wrong; the caller exits with kBadCommandLineExit. --fullscreen and --kiosk with --headless are accepted
// alike, each with a note that there is no window to fill.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kBadCommandLineExit = 2;

// The program's name: the name of its data folder (the window shows the game's name as a person reads it).
inline constexpr const char* kGameName = "sortmatch";

struct CommandLine {
    bool headless = false;
    int frameWidth = 1920;              // headless default; a window without --frame-size fits the screen
    int frameHeight = 1080;
    bool frameSizeGiven = false;        // --frame-size given
    bool fullscreen = false;            // --fullscreen: a window that fills the screen
    std::filesystem::path assets;       // empty: "assets" beside the executable
    std::filesystem::path dataDir;      // empty: the user's data folder
    bool start = false;                 // --start given: begin with a play scene for startMain.startSub
    int startMain = 1;
    int startSub = 1;
    std::filesystem::path script;       // empty: no driver script
    bool autoplay = false;
    int autoplayWrong = 0;              // percent, 0..100
    bool strictAssets = false;
    bool kiosk = false;                 // nothing but the grown-up's gate ends the app; fullscreen in a window
    std::optional<unsigned> seed;       // absent: rand() is never seeded
    bool showZones = false;             // the debug drawing of the target zones
    std::string javaClassPath;          // empty: no Java VM for the ad SDK
    std::string javaClass;              // empty: the build's default class
    bool help = false;
    bool version = false;
};

struct CommandLineResult {
    CommandLine options;
    std::string error;               // empty when the command line is valid
    std::vector<std::string> notes;  // for stderr: options that have no effect in this combination
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);

// The --help text.
std::string usageText();
