// Driver scripts: one command a line, '#' starts a comment, coordinates in design units of the running scene.
//
//   std::string error;
//   std::optional<DriverScript> script = DriverScript::load("demo.txt", error);   // error: "demo.txt line 3: ..."
//   ScriptRunner runner(std::move(*script));
//   while (runner.beforeFrame()) director.stepFrame();   // false once the script has ended or failed
//   if (runner.failed()) std::cerr << runner.error();
//
// Commands and the frames they take (one frame = the director's animation interval, 1/60 s):
//   wait S                          round(S / interval) frames without input
//   down|move|up|cancel X Y         one touch event, one frame
//   tap X Y                         down, then up at the same point: two frames
//   drag X1 Y1 X2 Y2 S              down at the first point; one move a frame for round(S / interval) frames
//                                   (at least one) to the second point; up there
//   key back|backspace|KEYNAME      one key release, one frame
//   background, foreground          the app leaves / comes back (no frame)
//   dump FILE, shot FILE            the state dump / the current frame as a PNG (no frame)
//   setting KEY true|false          writes a persisted boolean now (no frame)
// A line that cannot be read fails at load; one that cannot be carried out (a file that cannot be written)
// fails when it is reached. Either way the error names the line.
#pragma once

#include "engine/geometry.h"

#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <vector>

struct ScriptCommand {
    enum class Kind { Wait, Down, Move, Up, Cancel, Tap, Drag, Key, Background, Foreground, Dump, Shot, Setting };
    Kind kind = Kind::Wait;
    int line = 0;             // 1-based line in the script
    engine::Vec2 from, to;    // touch points (from only, except for drag)
    double seconds = 0;       // wait, drag
    std::string text;         // key name, file, setting key
    bool value = false;       // setting
};

class DriverScript {
public:
    // sourceName names the script in error messages.
    static std::optional<DriverScript> parse(std::istream& in, const std::string& sourceName, std::string& error);
    // Why file cannot be read as a script (missing, a folder, no permission); empty when it can.
    static std::string fileProblem(const std::filesystem::path& file);
    static std::optional<DriverScript> load(const std::filesystem::path& file, std::string& error);

    const std::vector<ScriptCommand>& commands() const { return commands_; }
    const std::string& sourceName() const { return sourceName_; }

private:
    std::vector<ScriptCommand> commands_;
    std::string sourceName_;
};

class ScriptRunner {
public:
    explicit ScriptRunner(DriverScript script);

    // Carries out what comes before the next frame: every command that takes no frame, then the input (if any)
    // of the next frame. Returns true when the caller should now step one frame; false when the script has
    // ended or failed.
    bool beforeFrame();

    bool finished() const { return index_ >= script_.commands().size(); }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // The line of the command in progress or next to run; 0 when the script has finished.
    int currentLine() const;
    // Marks the script failed at the current line (the run loop uses it when the app closes early).
    void fail(const std::string& why);

private:
    bool runInstant(const ScriptCommand& c);
    std::size_t framesOf(const ScriptCommand& c) const;
    void sendInput(const ScriptCommand& c, std::size_t step, std::size_t frames);

    DriverScript script_;
    std::size_t index_ = 0;
    std::size_t step_ = 0;
    std::string error_;
};
