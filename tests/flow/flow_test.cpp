// From launch through the splash, the title and the level select into a level, out through the quit
// confirmation (No, then Yes) and home to the title, played by a driver script on the headless game. The state
// dumps along the way must show the right scenes, and the "ads" and "audio" records the calls in order.

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Writes a driver script and keeps the simulated time at which each line's input lands.
class ScriptWriter {
public:
    void wait(double s) {
        out_ << "wait " << s << "\n";
        t_ += s;
    }
    // Returns the time of the release, when a button fires.
    double tap(double x, double y) {
        out_ << "tap " << x << " " << y << "\n";
        t_ += 2 * kFrame;
        return t_;
    }
    void key(const std::string& name) {
        out_ << "key " << name << "\n";
        t_ += kFrame;
    }
    void dump(const fs::path& file) { out_ << "dump " << file.string() << "\n"; }
    std::string text() const { return out_.str(); }

private:
    std::ostringstream out_;
    double t_ = 0;
};

json readJson(const fs::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << "no dump " << file;
    if (!in) return json::object();
    return json::parse(in);
}

// The system class naming each scene of the stack (a plain scene is named by its first child that has one).
std::vector<std::string> sceneClasses(const json& dump) {
    std::vector<std::string> out;
    for (const json& scene : dump.at("scenes")) {
        std::string cls = scene.value("class", "");
        if (cls.empty())
            for (const json& child : scene.value("children", json::array()))
                if (!child.value("class", "").empty()) {
                    cls = child.value("class", "");
                    break;
                }
        out.push_back(cls);
    }
    return out;
}

struct Timed {
    std::string name;
    double t;
};

// The ad operations the scenes call, in order, with their times.
std::vector<Timed> sceneAdCalls(const json& dump) {
    static const std::vector<std::string> ops = {"ShowAdmobFullScreen", "ShowBannerAd",       "HideBannerAd",
                                                 "ShowNativeBannerAd",  "HideNativeBannerAd", "showMoreApps"};
    std::vector<Timed> out;
    for (const json& c : dump.at("ads"))
        for (const auto& op : ops)
            if (c.at("call") == op) out.push_back({op, c.at("t").get<double>()});
    return out;
}

std::vector<Timed> effectsNamed(const json& dump, const std::string& file) {
    std::vector<Timed> out;
    for (const json& e : dump.at("audio").at("effects"))
        if (e.at("file") == file) out.push_back({file, e.at("t").get<double>()});
    return out;
}

int indexOfCall(const json& dump, const std::string& call) {
    const json& ads = dump.at("ads");
    for (std::size_t i = 0; i < ads.size(); ++i)
        if (ads[i].at("call") == call) return static_cast<int>(i);
    return -1;
}

TEST(Flow, LaunchToALevelAndBackWithAdsAndAudioInOrder) {
    const fs::path dir = fs::temp_directory_path() / ("sortmatch_flow_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");

    // 1920 x 1080 frame: 2169 x 1220 design units, centre (1084.5, 610).
    const double cx = 1084.5, cy = 610;
    ScriptWriter s;
    s.wait(4.5);  // the splash ends at 4 s
    s.dump(dir / "title.json");
    const double tPlay = s.tap(cx, cy - 230);
    s.wait(1.5);
    s.dump(dir / "select.json");
    const double tLevel = s.tap(cx - 173, cy + 270);  // level 1
    s.wait(8.5);  // past the 7.1 s intro
    s.dump(dir / "play.json");
    const double tBack1 = s.tap(120, cy + 400);
    s.wait(1.0);
    s.dump(dir / "confirm.json");
    const double tNo = s.tap(cx + 800, cy - 250);
    s.wait(1.0);
    s.dump(dir / "resumed.json");
    const double tBack2 = s.tap(120, cy + 400);
    s.wait(0.5);
    const double tYes = s.tap(cx + 800, cy + 250);
    s.wait(1.0);  // the 0.5 s fade is over
    s.dump(dir / "select2.json");
    const double tHome = s.tap(120, cy + 400);
    s.wait(0.5);
    s.dump(dir / "title2.json");
    s.key("back");  // the title closes the app

    const fs::path scriptFile = dir / "flow.txt";
    std::ofstream(scriptFile) << s.text();
    const std::string command = std::string("\"") + SORTMATCH_EXE + "\" --headless --assets \"" +
                                SORTMATCH_TEST_ASSETS + "\" --data-dir \"" + (dir / "data").string() +
                                "\" --script \"" + scriptFile.string() + "\" > \"" + (dir / "out.txt").string() +
                                "\" 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream outFile(dir / "out.txt");
    const std::string output((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << output;

    const json title = readJson(dir / "title.json");
    const json select = readJson(dir / "select.json");
    const json play = readJson(dir / "play.json");
    const json confirm = readJson(dir / "confirm.json");
    const json resumed = readJson(dir / "resumed.json");
    const json select2 = readJson(dir / "select2.json");
    const json title2 = readJson(dir / "title2.json");

    // The scenes of the table, one at a time except while the confirmation is pushed over the level.
    using V = std::vector<std::string>;
    EXPECT_EQ(sceneClasses(title), V{"HelloWorld"});
    EXPECT_EQ(sceneClasses(select), V{"MainMenu"});
    EXPECT_EQ(sceneClasses(play), (V{"GamePlay"}));
    EXPECT_EQ(sceneClasses(confirm), (V{"GamePlay", "LevelBackScreen"}));
    EXPECT_EQ(sceneClasses(resumed), V{"GamePlay"});
    EXPECT_EQ(sceneClasses(select2), V{"MainMenu"});
    EXPECT_EQ(sceneClasses(title2), V{"HelloWorld"});
    EXPECT_EQ(play.at("globals").at("MainLevel"), 1);
    EXPECT_EQ(play.at("globals").at("SubLevel"), 1);
    EXPECT_EQ(play.at("globals").at("CurScreen"), 3);
    EXPECT_EQ(select2.at("globals").at("CurScreen"), 2);
    EXPECT_EQ(title2.at("globals").at("CurScreen"), 1);

    // Settings written by the splash; music started as the title came, never stopped by a scene change.
    EXPECT_EQ(title.at("settings"), (json{{"isMusicOn", true}, {"isVoiceOn", true}}));
    for (const json* d : {&title, &play, &confirm, &select2, &title2}) {
        EXPECT_EQ(d->at("audio").at("music").at("file"), "gameBgm.mp3");
        EXPECT_EQ(d->at("audio").at("music").at("state"), "playing");
        EXPECT_EQ(d->at("audio").at("music").at("loop"), true);
    }

    // Ads: the launch initialises the plugin's modules, then the bridge; the banner shows once loaded.
    const int admobInit = indexOfCall(title2, "AdMob.init");
    const int adsInit = indexOfCall(title2, "Ads.init");
    const int bridgeInit = indexOfCall(title2, "init");
    EXPECT_GE(admobInit, 0);
    EXPECT_LT(admobInit, adsInit);
    EXPECT_LT(adsInit, bridgeInit);
    EXPECT_TRUE(sceneAdCalls(title).empty());  // the splash and a fresh title request nothing

    const std::vector<Timed> expectedAds = {
        {"ShowAdmobFullScreen", tPlay}, {"ShowAdmobFullScreen", tLevel}, {"HideBannerAd", tBack1},
        {"ShowNativeBannerAd", tBack1}, {"ShowBannerAd", tNo},           {"HideNativeBannerAd", tNo},
        {"HideBannerAd", tBack2},       {"ShowNativeBannerAd", tBack2},  {"ShowBannerAd", tYes},
        {"HideNativeBannerAd", tYes}};
    const std::vector<Timed> ads = sceneAdCalls(title2);
    ASSERT_EQ(ads.size(), expectedAds.size());
    for (std::size_t i = 0; i < ads.size(); ++i) {
        EXPECT_EQ(ads[i].name, expectedAds[i].name) << i;
        EXPECT_NEAR(ads[i].t, expectedAds[i].t, 2 * kFrame) << ads[i].name << " #" << i;
    }

    // Audio: nothing sounds before the first tap; then one click per button, at the moment it fires.
    for (const json& e : title.at("audio").at("effects")) ADD_FAILURE() << "effect before any tap: " << e;
    const std::vector<double> clickTimes = {tPlay, tLevel, tBack1, tNo, tBack2, tYes, tHome};
    const std::vector<Timed> clicks = effectsNamed(title2, "btnClick.mp3");
    ASSERT_EQ(clicks.size(), clickTimes.size());
    for (std::size_t i = 0; i < clicks.size(); ++i) EXPECT_NEAR(clicks[i].t, clickTimes[i], 2 * kFrame) << i;
    double last = 0;
    for (const json& e : title2.at("audio").at("effects")) {
        EXPECT_GE(e.at("t").get<double>(), last) << "effects out of order";
        last = e.at("t").get<double>();
    }

    fs::remove_all(dir);
}

} // namespace
