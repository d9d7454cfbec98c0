/*
 * Turns the program's arguments into a filled-in options record, an error text or a list of notes.
 * Two tables drive it: one maps names that stand alone to a setter, the other maps names that need
 * a value to a handler that checks and stores it. The parser walks the arguments once, splits off
 * an inline value, looks in the first table, then the second, and stops at the first error. Rules
 * about combinations are tested after the loop, so the order of the arguments does not affect
 * them. The help text is written by hand and does not follow the tables by itself.
 */
#include "app/command_line.h"

#include "common/globals.h"
#include "levels/sub_levels.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <map>

namespace {

// Parses a whole decimal number within [lo, hi]; no sign, spaces or trailing text.
bool parseNumber(const std::string& text, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    // from_chars would accept a leading minus, so the first character must be a digit. Leading
    // zeros pass: "007" gives 7.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects both a number too large for 64 bits and trailing text such as "12px". `out` is
    // written only on success, so a failed parse leaves the caller's value alone.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (value < lo || value > hi) return false;
    out = value;
    return true;
}

// "A<sep>B" with both parts whole numbers within their ranges.
bool parsePair(const std::string& text, char sep, std::int64_t lo, std::int64_t hi, std::int64_t& a,
               std::int64_t& b) {
    // Splits at the first separator. In "1x2x3" the second part is "2x3", which parseNumber()
    // refuses, and a missing part is refused as empty.
    const auto at = text.find(sep);
    if (at == std::string::npos) return false;
    return parseNumber(text.substr(0, at), lo, hi, a) && parseNumber(text.substr(at + 1), lo, hi, b);
}

using ValueHandler = std::function<std::string(CommandLine&, const std::string&)>;  // returns an error
using FlagHandler = std::function<void(CommandLine&)>;

// The table is built on the first call and returned by reference, so that find() and end() in the
// parser refer to the same map.
const std::map<std::string, FlagHandler>& flags() {
    static const std::map<std::string, FlagHandler> table = {
        {"--headless", [](CommandLine& c) { c.headless = true; }},
        {"--autoplay", [](CommandLine& c) { c.autoplay = true; }},
        {"--fullscreen", [](CommandLine& c) { c.fullscreen = true; }},
        {"--strict-assets", [](CommandLine& c) { c.strictAssets = true; }},
        {"--show-zones", [](CommandLine& c) { c.showZones = true; }},
        {"--kiosk", [](CommandLine& c) { c.kiosk = true; }},
        {"--help", [](CommandLine& c) { c.help = true; }},
        {"-h", [](CommandLine& c) { c.help = true; }},
        {"--version", [](CommandLine& c) { c.version = true; }},
    };
    return table;
}

// A handler returns an empty string on success and the full error text otherwise. The parser has
// already refused empty values, so handlers that only store text need no check.
const std::map<std::string, ValueHandler>& valueOptions() {
    static const std::map<std::string, ValueHandler> table = {
        {"--frame-size",
         [](CommandLine& c, const std::string& v) -> std::string {
             std::int64_t w = 0, h = 0;
             // The limits also make the narrowing to int below lossless.
             if (!parsePair(v, 'x', 1, 16384, w, h))
                 return "--frame-size wants WIDTHxHEIGHT in pixels (1 to 16384 each), e.g. 1920x1080; got '" + v +
                        "'";
             c.frameWidth = static_cast<int>(w);
             c.frameHeight = static_cast<int>(h);
             // Records that a size was asked for, which the numbers alone could not show if
             // someone asked for the default.
             c.frameSizeGiven = true;
             return {};
         }},
        {"--assets",
         [](CommandLine& c, const std::string& v) -> std::string {
             c.assets = v;
             return {};
         }},
        {"--data-dir",
         [](CommandLine& c, const std::string& v) -> std::string {
             c.dataDir = v;
             return {};
         }},
        {"--start",
         [](CommandLine& c, const std::string& v) -> std::string {
             std::int64_t ml = 0, sl = 0;
             // The range 1 to 99 is only a first sieve that keeps the casts harmless; the level
             // table then decides. "1.99" passes the first test and is still refused if main level
             // 1 has no such sub-level.
             if (!parsePair(v, '.', 1, 99, ml, sl) ||
                 !levels::findSubLevel({static_cast<int>(ml), static_cast<int>(sl)}))
                 return "--start wants MAIN.SUB with a main level 1 to " + std::to_string(levels::mainLevelCount()) +
                        " and one of its sub-levels (" + levels::subLevelRanges() + "); got '" + v + "'";
             c.start = true;
             c.startMain = static_cast<int>(ml);
             c.startSub = static_cast<int>(sl);
             return {};
         }},
        {"--script",
         [](CommandLine& c, const std::string& v) -> std::string {
             c.script = v;
             return {};
         }},
        {"--autoplay-wrong",
         [](CommandLine& c, const std::string& v) -> std::string {
             std::int64_t p = 0;
             if (!parseNumber(v, 0, 100, p)) return "--autoplay-wrong wants a percentage 0 to 100; got '" + v + "'";
             c.autoplayWrong = static_cast<int>(p);
             return {};
         }},
        {"--seed",
         [](CommandLine& c, const std::string& v) -> std::string {
             std::int64_t n = 0;
             // Parsed in 64 bits, so the whole unsigned 32-bit range fits and 4294967296 is
             // refused rather than wrapping to 0.
             if (!parseNumber(v, 0, UINT32_MAX, n))
                 return "--seed wants a whole number 0 to 4294967295; got '" + v + "'";
             c.seed = static_cast<unsigned>(n);
             return {};
         }},
        {"--java-classpath",
         [](CommandLine& c, const std::string& v) -> std::string {
             c.javaClassPath = v;
             return {};
         }},
        {"--java-class",
         [](CommandLine& c, const std::string& v) -> std::string {
             c.javaClass = v;
             return {};
         }},
    };
    return table;
}

} // namespace

// On an error the options hold whatever was read before it, so callers must look at `error` first.
// A repeated option simply overwrites the earlier value.
CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    CommandLine& c = result.options;
    bool wrongGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only names starting with two dashes are split, and only at the first equals sign:
        // "--assets=a=b" gives the value "a=b", while "-h=1" stays whole and is reported as
        // unknown.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (auto flag = flags().find(name); flag != flags().end()) {
            // The optional tells "--headless=" from "--headless": the first has a value, though an
            // empty one, and is an error.
            if (inlineValue) {
                result.error = name + " takes no value";
                return result;
            }
            flag->second(c);
            continue;
        }
        auto option = valueOptions().find(name);
        if (option == valueOptions().end()) {
            // Quotes the argument as typed, including any inline value that was split off from the
            // name.
            result.error = "unknown option '" + args[i] + "'";
            return result;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // Takes the next argument whatever it looks like, even one starting with dashes, and
            // steps over it so that it is not read as an option.
            value = args[++i];
        } else {
            result.error = name + " needs a value";
            return result;
        }
        // Catches both "--assets=" and an empty argument after the name.
        if (value.empty()) {
            result.error = name + " needs a value";
            return result;
        }
        // Remembered separately because 0 is a valid percentage, so the stored number cannot show
        // whether the option was given.
        if (name == "--autoplay-wrong") wrongGiven = true;
        if (std::string err = option->second(c, value); !err.empty()) {
            result.error = err;
            return result;
        }
    }
    // Tested only now, so "--autoplay-wrong 30 --autoplay" works in either order.
    if (wrongGiven && !c.autoplay) result.error = "--autoplay-wrong only works together with --autoplay";
    else if (c.autoplay && !c.script.empty()) result.error = "--script and --autoplay cannot be used together";
    // Headless there is no window to fill: --fullscreen and the fullscreen part of --kiosk are both ignored,
    // each with a note (the kiosk's keys and its gate still hold).
    if (result.error.empty() && c.headless && c.fullscreen)
        result.notes.push_back("--fullscreen has no window to fill with --headless; it is ignored");
    // Notes are added only when there is no error, and they leave the options as they were set.
    if (result.error.empty() && c.headless && c.kiosk)
        result.notes.push_back("--kiosk with --headless has no window to fill; its keys and the grown-up's gate hold "
                               "as in a window");
    return result;
}

// The text is a raw string printed exactly as laid out here, so line breaks and columns count. A
// new option in the tables needs its own line here, as do changed limits or defaults.
std::string usageText() {
    return R"(Usage: sortmatch [OPTIONS]

A sorting and matching game. Without options it opens a window and plays from the splash scene.

  --headless              no window and no audio device; time advances only when the script or the
                          autoplay bot says so
  --frame-size WxH        screen size in pixels (default: 1920x1080 headless; in a window, the largest
                          16:9 size that fits 90 % of the screen, or the size the window had last time)
  --fullscreen            in a window: fill the whole screen (F11 toggles at any time)
  --assets DIR            asset folder (default: assets/ beside the executable)
  --data-dir DIR          folder of the saved settings and window state (default: the user's data folder)
  --start ML.SL           start with a play scene for main level ML, sub-level SL
  --script FILE           run a driver script from launch; exit when it ends
  --autoplay              a bot plays through real touches; exit 0 when finished, non-zero when stuck
  --autoplay-wrong P      with --autoplay: first drop P percent of the moves in a wrong place
  --strict-assets         print each missing or unreadable asset; exit non-zero at the end if any
  --kiosk                 in a window: fullscreen, and no key or window button ends the app without the
                          grown-up's gate (Escape and Backspace never end it)
  --seed N                seed the random generator with N (otherwise it is never seeded); the grown-up's
                          gate then asks the same codes on every run (otherwise new ones every launch)
  --show-zones            outline the target zones in every play scene (for checking them against the art)
  --java-classpath DIR    class path of the ad SDK's Java classes (starts a Java VM on first use)
  --java-class NAME       slash-separated name of the ad SDK's Java class
  --help                  show this text
  --version               show the version

Keys in a window: F11 fullscreen on and off, Escape is the Back key, F3 frame statistics.
The window's size and fullscreen state are remembered in window.json in the data folder.

Driver script lines: wait S | down/move/up/cancel X Y | tap X Y | drag X1 Y1 X2 Y2 S |
  key back/backspace/KEYNAME | background | foreground | dump FILE | shot FILE | setting KEY true/false
)";
}
