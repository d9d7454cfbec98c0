// The command line and the driver script: parsing, errors that name the line, and input that arrives through
// the platform path in design units of the running scene.
#include "app_fixture.h"

#include "app/command_line.h"
#include "app/driver_input.h"
#include "app/driver_script.h"
#include "common/sound.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

namespace {

// Both ways of giving a value are mixed here on purpose: --data-dir=d carries it after an equals
// sign, the others take the next argument. An empty error means success, so it is asserted before
// the options are looked at.
TEST(CommandLineTest, ValidOptions) {
    const CommandLineResult r = parseCommandLine(
        {"--headless", "--frame-size", "2160x1080", "--assets", "a", "--data-dir=d", "--start", "7.2", "--seed", "42",
         "--strict-assets", "--kiosk", "--java-classpath", "cp", "--java-class", "org/x/Y", "--script", "s.txt"});
    ASSERT_EQ(r.error, "");
    const CommandLine& c = r.options;
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.frameWidth, 2160);
    EXPECT_EQ(c.frameHeight, 1080);
    // Tells a size the user asked for from the default one; line by line below, an empty command
    // line must leave it false although the width and height still hold something.
    EXPECT_TRUE(c.frameSizeGiven);
    EXPECT_FALSE(c.fullscreen);
    EXPECT_EQ(c.assets, "a");
    EXPECT_EQ(c.dataDir, "d");
    EXPECT_TRUE(c.start);
    // The level is written main.sub, so 7.2 splits into main level 7 and sub-level 2.
    EXPECT_EQ(c.startMain, 7);
    EXPECT_EQ(c.startSub, 2);
    EXPECT_EQ(c.seed, 42u);
    EXPECT_TRUE(c.strictAssets);
    EXPECT_TRUE(c.kiosk);
    EXPECT_EQ(c.javaClassPath, "cp");
    EXPECT_EQ(c.javaClass, "org/x/Y");
    EXPECT_EQ(c.script, "s.txt");

    // The options are copied out of the temporary result, so they may be used after this
    // statement. --autoplay-wrong is given together with --autoplay because it is refused alone.
    const CommandLine bot = parseCommandLine({"--autoplay", "--autoplay-wrong", "30"}).options;
    EXPECT_TRUE(bot.autoplay);
    EXPECT_EQ(bot.autoplayWrong, 30);
    // The seed is an optional, not a number with a default: no value means unseeded, which a given
    // seed of 0 must not be confused with. The gate code test at the end relies on the same
    // distinction.
    EXPECT_FALSE(parseCommandLine({}).options.seed.has_value());
    EXPECT_FALSE(parseCommandLine({}).options.headless);
    EXPECT_FALSE(parseCommandLine({}).options.frameSizeGiven);
    EXPECT_TRUE(parseCommandLine({"--fullscreen"}).options.fullscreen);
    EXPECT_FALSE(parseCommandLine({}).options.kiosk);
}

// A refused command line reports through the error text, which has to contain the option at fault
// or the reason. Some cases have the right form and fail on their value: 0x1080 has a zero width,
// and 101 is out of range where 30 was accepted above.
TEST(CommandLineTest, BadInputIsNamed) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "--bogus"},
        {{"--frame-size", "1920"}, "--frame-size"},
        {{"--frame-size", "0x1080"}, "--frame-size"},
        {{"--frame-size"}, "needs a value"},
        {{"--start", "9.1"}, "--start"},
        {{"--start", "5.2"}, "--start"},  // main level 5 has one sub-level
        {{"--start", "1"}, "--start"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "12ab"}, "--seed"},
        {{"--autoplay", "--autoplay-wrong", "101"}, "--autoplay-wrong"},
        {{"--autoplay-wrong", "10"}, "--autoplay"},
        {{"--headless=yes"}, "takes no value"},
    };
    // The failure message prints args[0], so a new case needs at least one argument.
    for (const auto& [args, fragment] : cases) {
        const CommandLineResult r = parseCommandLine(args);
        EXPECT_NE(r.error.find(fragment), std::string::npos) << args[0] << " gave '" << r.error << "'";
    }
}

// Headless there is no window to fill: --fullscreen and --kiosk are taken alike, each with a note.
TEST(CommandLineTest, FullscreenAndKioskHeadlessAreAcceptedAlikeWithANote) {
    // The count is asserted before notes[0] is read, since indexing an empty list would be
    // undefined. The last check parses the same option without --headless, which shows that the
    // note comes from the combination and not from the option.
    for (const char* option : {"--fullscreen", "--kiosk"}) {
        const CommandLineResult r = parseCommandLine({"--headless", option});
        EXPECT_EQ(r.error, "") << option;
        ASSERT_EQ(r.notes.size(), 1u) << option;
        EXPECT_NE(r.notes[0].find(option), std::string::npos) << r.notes[0];
        EXPECT_NE(r.notes[0].find("no window to fill"), std::string::npos) << r.notes[0];
        EXPECT_TRUE(parseCommandLine({option}).notes.empty()) << "in a window, " << option << " has its window";
    }
}

// Seven commands come out of nine lines. Comments and blank lines yield no command but still count
// as lines, so that an error can point at the place in the text the user sees.
TEST(DriverScriptTest, ParsesCommandsAndSkipsComments) {
    // The tap line has leading spaces and a trailing comment, and neither may reach its arguments.
    std::istringstream in("# a comment\n\nwait 0.5\n  tap 10 20  # press\ndrag 1 2 3 4 0.25\nkey AC Back\n"
                          "setting isVoiceOn false\ndump out/d 1.json\nbackground\n");
    std::string error;
    const auto script = DriverScript::parse(in, "s", error);
    ASSERT_TRUE(script) << error;
    const auto& c = script->commands();
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
    EXPECT_EQ(c[1].kind, ScriptCommand::Kind::Tap);
    EXPECT_EQ(c[1].from, (engine::Vec2{10, 20}));
    EXPECT_EQ(c[2].to, (engine::Vec2{3, 4}));
    // A key name may hold a space, so it is the rest of the line and not one word; the path of
    // dump below is read likewise.
    EXPECT_EQ(c[3].text, "AC Back");
    EXPECT_FALSE(c[4].value);
    EXPECT_EQ(c[5].text, "out/d 1.json");
    EXPECT_EQ(c[6].line, 9);
}

// Parsing gives no script at all when one line is bad, even if the lines before it were good. The
// wait and drag limit of 86400 seconds is one day; 1e300 is a valid number beyond that limit,
// while nan and inf are refused earlier as not being numbers.
TEST(DriverScriptTest, UnreadableLinesAreNamed) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wait 1\ntapp 1 2\n", "line 2: unknown command 'tapp'"},
        {"# only a comment\n\ntap 1\n", "line 3:"},
        {"tap 1 x\n", "line 1: 'x' is not a number"},
        {"wait -1\n", "line 1:"},
        {"drag 1 2 3 4\n", "line 1:"},
        {"key NoSuchKeyAtAll\n", "line 1: unknown key"},
        {"setting isVoiceOn maybe\n", "line 1:"},
        {"wait 1\ndump\n", "line 2:"},
        {"background now\n", "line 1:"},
        {"wait 1\nwait 1e300\n", "line 2: wait needs a time from 0 to 86400 seconds"},
        {"wait 86400.5\n", "line 1: wait needs a time from 0 to 86400"},
        {"wait nan\n", "line 1: 'nan' is not a number"},
        {"wait inf\n", "line 1: 'inf' is not a number"},
        {"wait -0.1\n", "line 1: wait needs a time from 0"},
        {"drag 1 1 2 2 1e300\n", "line 1: drag needs a time from 0 to 86400"},
        {"drag 1 1 2 2 -1\n", "line 1: drag needs a time"},
        {"tap 1e300 5\n", "line 1: a coordinate must lie within"},
        {"drag 0 0 -2e6 0 1\n", "line 1: a coordinate must lie within"},
    };
    for (const auto& [text, fragment] : cases) {
        std::istringstream in(text);
        std::string error;
        EXPECT_FALSE(DriverScript::parse(in, "s.txt", error));
        // The name passed to parse is part of the message, so the expected text is the script
        // name, a space, then the fragment with its line number.
        EXPECT_NE(error.find("s.txt " + fragment), std::string::npos) << text << " gave '" << error << "'";
    }
}

// A scene that claims every touch and keeps what arrives, in scene coordinates.
class RecordingScene : public engine::Scene {
public:
    struct Event {
        char phase;  // 'b'egan, 'm'oved, 'e'nded, 'c'ancelled, 'k'ey
        engine::Vec2 at;
        // Touches fill in the phase and place and leave the key at this default; key events do the
        // reverse and leave the place at zero.
        engine::Key key = engine::Key::Other;
    };
    std::vector<Event> events;
    explicit RecordingScene(engine::Engine& engine) : engine::Scene(engine) {
        // The comma expression records the touch and then returns true, which claims it. Without
        // the claim the moves, the end and the cancel would not be delivered to this listener.
        addTouchListener({.onBegan = [this](const engine::Touch& t) { return add('b', t), true; },
                          .onMoved = [this](const engine::Touch& t) { add('m', t); },
                          .onEnded = [this](const engine::Touch& t) { add('e', t); },
                          .onCancelled = [this](const engine::Touch& t) { add('c', t); },
                          .swallow = true});
        // Keys are recorded on release, so a press and release from one script command shows up as
        // a single event.
        addKeyListener({.onReleased = [this](const engine::KeyEvent& k) { events.push_back({'k', {}, k.key}); }});
    }

private:
    void add(char phase, const engine::Touch& t) { events.push_back({phase, t.location}); }
};

class DriverRunTest : public AppFixture {
protected:
    // Not owned: the director holds the scene after SetUp, and the pointer is good only as long as
    // that scene is not replaced.
    RecordingScene* scene = nullptr;
    // The launch comes first because it builds the view and the game's own first scene; the
    // recording scene then takes that scene's place, so that input from a script lands here and
    // not in the game.
    void SetUp() override {
        AppFixture::SetUp();
        startEngine();
        launch();
        auto recording = std::make_unique<RecordingScene>(engine::Engine::get());
        // Taken before the move below, which leaves the unique_ptr empty.
        scene = recording.get();
        director().replaceScene(std::move(recording));
        // This frame adds 1/60 second to the director's time before any script runs, which is why
        // the time checks in these tests count one frame more than the script takes.
        frames(1);
    }
    // Runs a script to its end; returns the runner's error (empty when it ran through).
    std::string run(const std::string& text, int* framesTaken = nullptr) {
        std::istringstream in(text);
        std::string error;
        auto script = DriverScript::parse(in, "t.txt", error);
        if (!script) return error;
        ScriptRunner runner(std::move(*script));
        int n = 0;
        // The runner is asked before each frame, so the input it sends is handled in the frame
        // that follows. It returns false when the script has ended or a line could not be carried
        // out, and the error then tells the two apart.
        while (runner.beforeFrame()) {
            director().stepFrame();
            ++n;
        }
        if (framesTaken) *framesTaken = n;
        return runner.error();
    }
};

// One pixel of a 1080-pixel-high frame is 1220 / 1080 design units.
constexpr float kPixel = 1220.0f / 1080.0f;

// Design units pass through frame pixels on their way to the scene, so a position may come back
// off by up to one pixel, about 1.13 units here.
void expectNear(engine::Vec2 got, engine::Vec2 want) {
    EXPECT_NEAR(got.x, want.x, kPixel) << "x";
    EXPECT_NEAR(got.y, want.y, kPixel) << "y";
}

TEST_F(DriverRunTest, TouchesAndKeysArriveInSceneUnitsFrameByFrame) {
    int taken = 0;
    ASSERT_EQ(run("tap 100 200\ndrag 300 400 900 1000 0.5\nkey back\nkey backspace\nwait 1\n", &taken), "");
    // The tap takes 2 frames, the drag 1 to begin, 30 for half a second of moves and 1 to end,
    // each key 1 and the wait 60: 96 in total. With the frame from SetUp the director's time is
    // 97/60 second.
    EXPECT_EQ(taken, 2 + (1 + 30 + 1) + 1 + 1 + 60);
    EXPECT_NEAR(director().time(), (taken + 1) / 60.0, 1e-9);

    const auto& ev = scene->events;
    // The wait sends nothing, so there are 36 events: 2 from the tap, 32 from the drag and 2 from
    // the keys.
    ASSERT_EQ(ev.size(), 2u + 32u + 2u);
    EXPECT_EQ(ev[0].phase, 'b');
    expectNear(ev[0].at, {100, 200});
    EXPECT_EQ(ev[1].phase, 'e');
    expectNear(ev[1].at, {100, 200});

    EXPECT_EQ(ev[2].phase, 'b');
    expectNear(ev[2].at, {300, 400});
    // The drag covers 600 units on each axis in 30 moves, 20 units a move. The last move, i = 30,
    // already stands at 900, 1000, and the end is sent from the same place.
    for (int i = 1; i <= 30; ++i) {
        EXPECT_EQ(ev[2 + i].phase, 'm');
        expectNear(ev[2 + i].at, {300 + 20.0f * i, 400 + 20.0f * i});
    }
    EXPECT_EQ(ev[33].phase, 'e');
    expectNear(ev[33].at, {900, 1000});

    EXPECT_EQ(ev[34].phase, 'k');
    EXPECT_EQ(ev[34].key, engine::Key::Back);
    EXPECT_EQ(ev[35].key, engine::Key::Backspace);
}

// The three single commands give one event each and the tap gives two, five in all. A cancel must
// arrive as a cancel, not as an end.
TEST_F(DriverRunTest, CancelClosesTheTouchAndTheNextOneBegins) {
    ASSERT_EQ(run("down 500 600\nmove 520 600\ncancel 520 600\ntap 700 800\n"), "");
    const auto& ev = scene->events;
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].phase, 'b');
    EXPECT_EQ(ev[1].phase, 'm');
    EXPECT_EQ(ev[2].phase, 'c');
    expectNear(ev[2].at, {520, 600});
    // The next touch begins normally after a cancel.
    EXPECT_EQ(ev[3].phase, 'b');
    expectNear(ev[3].at, {700, 800});
    EXPECT_EQ(ev[4].phase, 'e');
}

TEST_F(DriverRunTest, LifecycleSettingsAndDumps) {
    // Music and a click are started before the script so that the dumps have something to show:
    // the first is written in the background, with the music paused, the second after the return,
    // with it playing again.
    startMusicIfAllowed();
    playSFX(kClickSound);
    const std::string a = (dir() / "a.json").string(), b = (dir() / "b.json").string();
    ASSERT_EQ(run("wait 0.5\nbackground\ndump " + a + "\nforeground\nsetting isVoiceOn false\ndump " + b + "\n"), "");

    std::ifstream inA(a), inB(b);
    const nlohmann::json da = nlohmann::json::parse(inA), db = nlohmann::json::parse(inB);
    EXPECT_EQ(da["audio"]["music"],
              (nlohmann::json{{"file", "gameBgm.mp3"}, {"state", "paused"}, {"loop", true}, {"gainDb", 0.0}}));
    EXPECT_EQ(db["audio"]["music"]["state"], "playing");
    EXPECT_EQ(db["settings"]["isVoiceOn"], false);
    EXPECT_EQ(db["frameSize"], nlohmann::json::array({1920, 1080}));
    // The design height is fixed at 1220, and the width follows the frame's shape: 1920 * 1220 /
    // 1080 is 2168.9, rounded to 2169.
    EXPECT_EQ(db["winSize"], nlohmann::json::array({2169, 1220}));
    EXPECT_EQ(db["globals"],
              (nlohmann::json{{"MainLevel", 1}, {"SubLevel", 1}, {"CurScreen", CurScreen}, {"isBigScreen", 0}}));
    // Half a second is 30 frames, plus the one from SetUp. Background, foreground, setting and
    // dump take no frame of their own.
    EXPECT_NEAR(db["time"].get<double>(), 31 / 60.0, 1e-9);
    ASSERT_EQ(db["audio"]["effects"].size(), 1u);
    EXPECT_EQ(db["audio"]["effects"][0]["file"], "btnClick.mp3");
    EXPECT_EQ(db["ads"][0]["call"], "AdMob.init");
    // One scene in the list shows that the game's first scene is gone and the recording scene has
    // replaced it.
    ASSERT_EQ(db["scenes"].size(), 1u);
    EXPECT_EQ(db["scenes"][0]["type"], "Scene");
    EXPECT_TRUE(db["missingAssets"].is_array());
}

// The script parses, and fails only when the dump finds no folder to write into; the folder is not
// made for it. Six frames of the first wait and one from SetUp give 7/60 second, where the last
// wait would have added 60 more.
TEST_F(DriverRunTest, LineThatCannotBeCarriedOutIsNamed) {
    const std::string error = run("wait 0.1\n\ndump " + (dir() / "no_such_dir" / "d.json").string() + "\nwait 1\n");
    EXPECT_NE(error.find("t.txt line 3:"), std::string::npos) << error;
    EXPECT_NEAR(director().time(), 7 / 60.0, 1e-9);  // stopped there: the last wait never ran
}

} // namespace

namespace {

// The tests here never call startEngine: runHeadless builds a whole run with its own engine, and
// the fixture must not have one alive meanwhile.
class RunExitTest : public AppFixture {};

TEST_F(RunExitTest, ScriptFailuresAndMissingAssetsSetTheExitStatus) {
    ::testing::internal::CaptureStderr();
    // A script that cannot be parsed and one that fails halfway end with the same status; the
    // captured log below tells them apart by name and line.
    EXPECT_EQ(runHeadless("bad.txt", "wait 0.1\nfly 1 2\n"), kRunFailedExit);
    EXPECT_EQ(runHeadless("dump.txt", "wait 0.1\ndump " + (dir() / "none" / "x.json").string() + "\nwait 1\n"),
              kRunFailedExit);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("bad.txt line 2: unknown command 'fly'"), std::string::npos) << log;
    EXPECT_NE(log.find("dump.txt line 2:"), std::string::npos) << log;

    // The folder exists but holds nothing, so it passes the check for a missing folder and the
    // game does start. Missing assets are then a warning with status 0, and a failure only with
    // strictAssets.
    std::filesystem::create_directories(dir() / "empty");
    const auto noAssets = [this](CommandLine& c) { c.assets = dir() / "empty"; };
    const auto strictNoAssets = [&](CommandLine& c) { noAssets(c), c.strictAssets = true; };
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runHeadless("ok.txt", "wait 0.5\n", noAssets), 0);
    const std::string warned = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(runHeadless("ok.txt", "wait 0.5\n", strictNoAssets), kMissingAssetsExit);
    const std::string once = "the asset folder " + (dir() / "empty").string() + " looks empty or wrong";
    EXPECT_NE(warned.find(once), std::string::npos) << warned;
    // The search resumes one character past the first hit, so a second copy would be found. If the
    // text is absent altogether, npos + 1 wraps to 0 and this check passes, leaving the one above
    // to report it.
    EXPECT_EQ(warned.find(once, warned.find(once) + 1), std::string::npos) << "said twice: " << warned;
}

// A script or asset folder that cannot be used stops the run before the game starts.
TEST_F(RunExitTest, ScriptAndAssetOptionsThatCannotBeUsedStopBeforeTheGameStarts) {
    std::filesystem::create_directories(dir() / "a folder");
    writeFile("plain.txt", "not a folder");
    struct Case {
        // Runs after runHeadless has filled in its own script and asset folder, so it can replace
        // either one.
        std::function<void(CommandLine&)> adjust;
        std::string message;
    } const cases[] = {
        {[this](CommandLine& c) { c.script = dir() / "a folder"; },
         "the script " + (dir() / "a folder").string() + " is a folder, not a file"},
        {[this](CommandLine& c) { c.script = dir() / "nothere.txt"; },
         "the script " + (dir() / "nothere.txt").string() + " does not exist"},
        {[this](CommandLine& c) { c.assets = dir() / "nothere"; },
         "the asset folder " + (dir() / "nothere").string() + " does not exist"},
        {[this](CommandLine& c) { c.assets = dir() / "plain.txt"; },
         "the asset folder " + (dir() / "plain.txt").string() + " is not a folder"},
        {[this](CommandLine& c) { c.assets.clear(); },   // the default: beside an executable that has none
         "the asset folder " + (dir() / "assets").string() + " does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runHeadless("ok.txt", "setting isVoiceOn false\n", c.adjust), kBadCommandLineExit);
        const std::string err = ::testing::internal::GetCapturedStderr();
        // The whole of stderr is compared, so a second message or a stray warning fails the test
        // as well. The hint about --assets belongs to the asset messages and not to the script
        // ones.
        EXPECT_EQ(err, "sortmatch: " + c.message + (c.message.find("asset") != std::string::npos
                                                        ? " (give the right one with --assets DIR)\n"
                                                        : "\n"));
        // The script changes a setting, which would have written this file; its absence shows that
        // the script never ran.
        EXPECT_FALSE(std::filesystem::exists(dataDir() / "settings.json")) << "the game started";
    }
}

// The level is set in the options directly, without the command line parser. The dump must then
// show one scene, already the play scene, with no menu beneath it.
TEST_F(RunExitTest, StartOptionBeginsInAPlaySceneOfThatLevel) {
    const std::string out = (dir() / "start.json").string();
    ASSERT_EQ(runHeadless("start.txt", "wait 0.5\ndump " + out + "\n",
                          [](CommandLine& c) {
                              c.start = true;
                              c.startMain = 2;
                              c.startSub = 3;
                          }),
              0);
    std::ifstream in(out);
    const nlohmann::json dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["globals"]["MainLevel"], 2);
    EXPECT_EQ(dump["globals"]["SubLevel"], 3);
    ASSERT_EQ(dump["scenes"].size(), 1u);
    EXPECT_EQ(dump["scenes"][0]["class"], "GamePlay");
}

// The grown-up's gate asks a new code on every launch, from the operating system's random source; only
// --seed makes a launch ask what an earlier one asked. Each launch plays to the more-games button of a play
// scene and reads the first gate's code off the screen.
class GateCodeLaunchTest : public AppFixture {
protected:
    // Each call is a complete launch on the same data folder, and the dump file is overwritten
    // each time. The gate is switched on by the script itself, so the result does not hang on the
    // stored setting.
    std::string firstGateCode(std::optional<unsigned> seed) {
        const std::string out = (dir() / "gate.json").string();
        const int status = runHeadless("gate.txt",
                                       "setting isGrownUpGateOn true\nwait 8\ntap 120 810\nwait 0.5\ndump " + out + "\n",
                                       [seed](CommandLine& c) {
                                           c.start = true;
                                           c.startMain = 7;
                                           c.startSub = 2;
                                           c.seed = seed;
                                       });
        EXPECT_EQ(status, 0);
        std::ifstream in(out);
        const nlohmann::json dump = nlohmann::json::parse(in);
        std::string code;
        // A std::function, because the lambda has to call itself by name. inGate is passed by
        // value: once a gate is met it holds for the nodes below it and leaves the gate's siblings
        // untouched.
        const std::function<void(const nlohmann::json&, bool)> walk = [&](const nlohmann::json& n, bool inGate) {
            inGate = inGate || n.value("class", "") == "GrownUpGate";
            const std::string text = n.value("text", "");
            // The gate also has a label with its instructions, told apart by the words in it. If
            // several other labels qualify, the last one in depth-first order is kept, so a new
            // label in the gate could be taken for the code.
            if (inGate && n.value("type", "") == "Label" && text.find("Grown-ups") == std::string::npos) code = text;
            for (const nlohmann::json& c : n.value("children", nlohmann::json::array())) walk(c, inGate);
        };
        walk(dump["scenes"].back(), false);
        EXPECT_FALSE(code.empty()) << "no gate over the play scene";
        return code;
    }
};

TEST_F(GateCodeLaunchTest, EveryLaunchAsksANewCodeUnlessSeeded) {
    // 504 codes (three different digits of nine): four unseeded launches all alike by chance one time in
    // 504^3, about 1.3e8, when the source is sound.
    std::set<std::string> unseeded;
    // The set drops duplicates, so a size of 1 means that the four launches asked the same code.
    // Two equal codes among them are allowed, as chance can produce those.
    for (int launch = 0; launch < 4; ++launch) unseeded.insert(firstGateCode(std::nullopt));
    EXPECT_GT(unseeded.size(), 1u) << "four launches asked " << *unseeded.begin();

    // The launches above have already left their settings in the data folder, so equal codes here
    // also show that the seed decides the code and not what earlier runs stored.
    const std::string seeded = firstGateCode(5u);
    EXPECT_EQ(firstGateCode(5u), seeded);
    EXPECT_EQ(firstGateCode(5u), seeded);
}

} // namespace
