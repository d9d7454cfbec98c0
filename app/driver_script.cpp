/*
 * Reads a text script into a list of commands and plays them against the running engine, one frame
 * at a time. Syntax, number ranges and key names are checked while parsing, so a typing mistake
 * stops the script before any of it runs. ScriptRunner tracks its place with index_, the current
 * command, and step_, the frame within it. The caller alternates beforeFrame with stepping one
 * frame, and once an error is set beforeFrame returns false from then on.
 */
#include "app/driver_script.h"

#include "app/driver_input.h"
#include "app/game_dump.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/stop_signals.h"
#include "engine/store.h"
#include "engine/view.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using Kind = ScriptCommand::Kind;

// Removing '\r' lets scripts with Windows line endings parse, since getline leaves that character
// in place.
std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Accepts the text only if all of it is one finite number: "12px" fails because parsing stops
// early, and "inf" or "nan" fail the isfinite test.
bool parseDouble(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars refuses a leading plus, so one is skipped here; "++5" still fails on the second.
    if (begin != end && *begin == '+') ++begin;
#if defined(__cpp_lib_to_chars)
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
#else
    // No floating-point from_chars in this standard library (clang 14's libc++: the browser build): strtod in
    // the "C" locale, refusing what from_chars refuses (a space or sign first, hexadecimal).
    const std::string number(begin, end);
    if (number.empty() || std::isspace(static_cast<unsigned char>(number[0])) || number[0] == '+' ||
        number.find_first_of("xX") != std::string::npos)
        return false;
    char* stop = nullptr;
    // strtod sets errno on a range error but doesn't clear it on success, so an old value would
    // make a good number look bad.
    errno = 0;
    out = std::strtod(number.c_str(), &stop);
    return errno == 0 && stop == number.c_str() + number.size() && std::isfinite(out);
#endif
}

// Times longer than a day of frames, and points this far outside any screen, are typing mistakes; refusing them
// also keeps the frame counts and float conversions below in range.
constexpr double kMaxSeconds = 24 * 60 * 60;
constexpr double kMaxCoordinate = 1e6;

// Both ends are allowed and an empty result means the time is fine. The largest, 86400 s, makes
// 5184000 frames at 1/60 s each.
std::string checkSeconds(const char* verb, double s) {
    if (s >= 0 && s <= kMaxSeconds) return {};
    return std::string(verb) + " needs a time from 0 to " + std::to_string(static_cast<int>(kMaxSeconds)) +
           " seconds (a day)";
}

struct Syntax {
    Kind kind;
    int numbers;       // how many numbers follow the verb; -1: the rest of the line is text
    const char* usage;
};

// Built once, at the first call, and kept for the life of the program, so parseLine can hold a
// reference to an entry.
const std::map<std::string, Syntax>& syntaxTable() {
    static const std::map<std::string, Syntax> table = {
        {"wait", {Kind::Wait, 1, "wait SECONDS"}},
        {"down", {Kind::Down, 2, "down X Y"}},
        {"move", {Kind::Move, 2, "move X Y"}},
        {"up", {Kind::Up, 2, "up X Y"}},
        {"cancel", {Kind::Cancel, 2, "cancel X Y"}},
        {"tap", {Kind::Tap, 2, "tap X Y"}},
        {"drag", {Kind::Drag, 5, "drag X1 Y1 X2 Y2 SECONDS"}},
        {"key", {Kind::Key, -1, "key back|backspace|KEYNAME"}},
        {"background", {Kind::Background, 0, "background"}},
        {"foreground", {Kind::Foreground, 0, "foreground"}},
        {"dump", {Kind::Dump, -1, "dump FILE"}},
        {"shot", {Kind::Shot, -1, "shot FILE"}},
        {"setting", {Kind::Setting, -1, "setting KEY true|false"}},
    };
    return table;
}

// Reads one non-empty, comment-free line into c; returns an error text, empty on success.
std::string parseLine(const std::string& body, ScriptCommand& c) {
    std::istringstream words(body);
    std::string verb;
    words >> verb;
    const auto found = syntaxTable().find(verb);
    if (found == syntaxTable().end()) return "unknown command '" + verb + "'";
    const Syntax& syntax = found->second;
    c.kind = syntax.kind;
    const std::string usage = std::string("expected '") + syntax.usage + "'";

    if (syntax.numbers < 0) {
        // The text is cut from the line, not read word by word, so a file name may contain spaces:
        // "dump my state.txt" gives "my state.txt". A '#' can't be part of it, because parse has
        // already cut the line there.
        std::string rest = trim(body.substr(body.find(verb) + verb.size()));
        if (rest.empty()) return usage;
        if (c.kind == Kind::Setting) {
            std::istringstream parts(rest);
            std::string key, value, extra;
            parts >> key >> value;
            // An empty value means a word is missing; a third word is refused instead of being
            // dropped.
            if (value.empty() || (parts >> extra)) return usage;
            if (value != "true" && value != "false") return "setting value must be true or false, not '" + value + "'";
            c.text = key;
            c.value = value == "true";
        } else {
            if (c.kind == Kind::Key && !isKnownKeyName(rest)) return "unknown key '" + rest + "'";
            c.text = rest;
        }
        return {};
    }

    std::vector<double> numbers;
    std::string word;
    while (words >> word) {
        double v = 0;
        if (!parseDouble(word, v)) return "'" + word + "' is not a number; " + usage;
        numbers.push_back(v);
    }
    // Too few and too many numbers both end here, which makes the fixed indexes into numbers below
    // valid. A verb with a count of 0 accepts nothing after it.
    if (static_cast<int>(numbers.size()) != syntax.numbers) return usage;
    // Counts the leading numbers that are coordinates. The fifth number of a drag and the only one
    // of a wait are times, which checkSeconds tests instead.
    const std::size_t points = c.kind == Kind::Drag ? 4 : c.kind == Kind::Wait ? 0 : numbers.size();
    for (std::size_t i = 0; i < points; ++i)
        if (std::fabs(numbers[i]) > kMaxCoordinate)
            return "a coordinate must lie within -1000000 to 1000000 design units; " + usage;
    switch (c.kind) {
    case Kind::Wait:
        if (std::string why = checkSeconds("wait", numbers[0]); !why.empty()) return why;
        c.seconds = numbers[0];
        break;
    case Kind::Drag:
        if (std::string why = checkSeconds("drag", numbers[4]); !why.empty()) return why;
        c.from = {static_cast<float>(numbers[0]), static_cast<float>(numbers[1])};
        c.to = {static_cast<float>(numbers[2]), static_cast<float>(numbers[3])};
        c.seconds = numbers[4];
        break;
    case Kind::Background:
    case Kind::Foreground:
        break;
    // Down, move, up, cancel and tap land here; the kinds that take text have already returned.
    default:
        c.from = c.to = {static_cast<float>(numbers[0]), static_cast<float>(numbers[1])};
        break;
    }
    return {};
}

// Rounds to the nearest frame: at 1/60 s, 0.5 s is 30 frames and 0.005 s is none. It needs a live
// engine, so it is called during playback and not while parsing.
std::size_t framesFor(double seconds) {
    const double interval = engine::Engine::get().director().animationInterval();
    return static_cast<std::size_t>(std::llround(seconds / interval));
}

} // namespace

std::optional<DriverScript> DriverScript::parse(std::istream& in, const std::string& sourceName,
                                                std::string& error) {
    DriverScript script;
    script.sourceName_ = sourceName;
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so the number in an error matches the one a
        // text editor shows.
        ++lineNumber;
        const std::string body = trim(raw.substr(0, raw.find('#')));
        if (body.empty()) continue;
        ScriptCommand c;
        c.line = lineNumber;
        // The first bad line ends the parse, and the commands read before it are discarded.
        if (std::string why = parseLine(body, c); !why.empty()) {
            error = sourceName + " line " + std::to_string(lineNumber) + ": " + why + " (\"" + body + "\")";
            return std::nullopt;
        }
        script.commands_.push_back(std::move(c));
    }
    return script;
}

std::string DriverScript::fileProblem(const std::filesystem::path& file) {
    std::error_code ec;
    // This overload reports trouble through ec instead of throwing.
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) return "the script " + file.string() + " does not exist";
    // Tested before the open below, because on some systems opening a folder for reading succeeds.
    if (std::filesystem::is_directory(status)) return "the script " + file.string() + " is a folder, not a file";
    if (!std::ifstream(file)) return "cannot read the script " + file.string();
    return {};
}

std::optional<DriverScript> DriverScript::load(const std::filesystem::path& file, std::string& error) {
    if (error = fileProblem(file); !error.empty()) return std::nullopt;
    std::ifstream in(file);
    auto script = parse(in, file.string(), error);
    // The reading loop ends the same way at the end of the file and at a read error. Only bad()
    // tells them apart; without this test a script cut short would run as if it were whole.
    if (script && in.bad()) {
        error = "cannot read the script " + file.string() + " to its end";
        return std::nullopt;
    }
    return script;
}

ScriptRunner::ScriptRunner(DriverScript script) : script_(std::move(script)) {}

// The finished test also keeps the index from going past the last command.
int ScriptRunner::currentLine() const { return finished() ? 0 : script_.commands()[index_].line; }

void ScriptRunner::fail(const std::string& why) {
    // The line comes from index_, so a failing command must be reported before the index moves on;
    // beforeFrame returns on failure before its increment.
    error_ = script_.sourceName() + " line " + std::to_string(currentLine()) + ": " + why;
}

// A result of 0 sends the command to runInstant instead of sendInput. A wait too short for one
// frame takes that route as well.
std::size_t ScriptRunner::framesOf(const ScriptCommand& c) const {
    switch (c.kind) {
    case Kind::Wait: return framesFor(c.seconds);
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
    case Kind::Cancel:
    case Kind::Key: return 1;
    case Kind::Tap: return 2;
    // One frame each for the down and the up, plus at least one move: a drag of 0.5 s at 1/60 s
    // takes 32 frames, and one of 0 s takes 3.
    case Kind::Drag: return std::max<std::size_t>(1, framesFor(c.seconds)) + 2;
    default: return 0;
    }
}

void ScriptRunner::sendInput(const ScriptCommand& c, std::size_t step, std::size_t frames) {
    switch (c.kind) {
    case Kind::Down: sendTouch(TouchPhase::Down, c.from); break;
    case Kind::Move: sendTouch(TouchPhase::Move, c.from); break;
    case Kind::Up: sendTouch(TouchPhase::Up, c.from); break;
    case Kind::Cancel: sendTouch(TouchPhase::Cancel, c.from); break;
    case Kind::Key: sendKey(c.text); break;
    case Kind::Tap: sendTouch(step == 0 ? TouchPhase::Down : TouchPhase::Up, c.from); break;
    case Kind::Drag: {
        // At least 1, because framesOf gives a drag no fewer than 3 frames; the division below
        // relies on it.
        const std::size_t moves = frames - 2;
        if (step == 0) {
            sendTouch(TouchPhase::Down, c.from);
        } else if (step <= moves) {
            // Steps run from 1 to moves, so with 30 moves step 15 is halfway and step 30 gives
            // exactly 1, the end point. The up then comes a frame later at that same point.
            const float f = static_cast<float>(step) / static_cast<float>(moves);
            sendTouch(TouchPhase::Move, c.from + (c.to - c.from) * f);
        } else {
            sendTouch(TouchPhase::Up, c.to);
        }
        break;
    }
    default: break;  // wait: no input
    }
}

// Returns true when the command was carried out. Cases that break out of the switch have put their
// reason in why, and the common ending marks the script failed with it.
bool ScriptRunner::runInstant(const ScriptCommand& c) {
    std::string why;
    switch (c.kind) {
    case Kind::Background: sendBackground(); return true;
    case Kind::Foreground: sendForeground(); return true;
    case Kind::Setting:
        if (engine::Engine::get().store().setBool(c.text, c.value)) return true;
        why = "the setting cannot be stored: the settings file would be larger than a launch reads";
        break;
    case Kind::Dump:
        if (writeStateDump(c.text, why)) return true;
        break;
    case Kind::Shot: {
        engine::Director& director = engine::Engine::get().director();
        engine::View* view = director.view();
        // Draws the scene again before saving, so the picture can include what commands since the
        // last frame have changed. Without a view the shot fails.
        if (view) director.drawFrame(view->renderer());
        if (view && view->saveScreenshot(c.text)) return true;
        why = "cannot write the screenshot " + c.text;
        break;
    }
    // Reached by a wait that rounds to no frames; there is nothing to do.
    default: return true;
    }
    fail(why);
    return false;
}

bool ScriptRunner::beforeFrame() {
    while (!failed() && !finished()) {
        // A stop signal ends the script between any two lines, also in a run of lines that take no frame.
        if (const int signal = engine::stopSignal()) {
            fail(std::string("stopped by ") + engine::signalName(signal));
            return false;
        }
        const ScriptCommand& c = script_.commands()[index_];
        // Worked out again at every call, so the director's animation interval must not change in
        // the middle of a wait or drag.
        const std::size_t frames = framesOf(c);
        if (frames == 0) {
            if (!runInstant(c)) return false;
            ++index_;
            step_ = 0;
            continue;
        }
        sendInput(c, step_, frames);
        // For a tap, the first call sends the down and leaves step_ at 1; the second sends the up,
        // step_ reaches 2 and the next command is selected.
        if (++step_ >= frames) {
            ++index_;
            step_ = 0;
        }
        // The input just sent still needs its frame. After the last command finished() is already
        // true here, so the caller must go by this result and not by finished().
        return true;
    }
    return false;
}
