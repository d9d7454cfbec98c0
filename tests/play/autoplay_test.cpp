// The whole game in-process, as `sortmatch --headless --autoplay --start 1.1 [--autoplay-wrong 30]` runs it:
// the bot plays main level 1 through real input and every object of every sub-level is placed.
#include "app/command_line.h"
#include "common/globals.h"
#include "app/run_loop.h"
#include "engine/assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

struct AutoplayCase {
    int wrongPercent;
    bool realArt;  // the generated asset pack (realistic sizes) instead of placeholders
};

class AutoplayTest : public ::testing::TestWithParam<AutoplayCase> {};

TEST_P(AutoplayTest, PlaysMainLevel1ToTheEndWithEveryObjectPlaced) {
    const AutoplayCase c = GetParam();
    const std::filesystem::path art = SORTMATCH_TEST_ASSETS;
    if (c.realArt && !engine::Assets(art, false).exists("LV_1_Sub_1_S_1_1.png")) GTEST_SKIP() << "no asset pack built";
    const auto dataDir = std::filesystem::temp_directory_path() /
                         ("play_tests_autoplay_" + std::to_string(c.wrongPercent) + (c.realArt ? "_art_" : "_") +
                          std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir / "none");   // an empty asset folder: every picture a placeholder

    std::vector<std::string> args = {"--headless", "--autoplay", "--start", "1.1", "--data-dir", dataDir.string(),
                                     "--seed", "5", "--assets", (c.realArt ? art : dataDir / "none").string()};
    if (c.wrongPercent) args.insert(args.end(), {"--autoplay-wrong", std::to_string(c.wrongPercent)});
    const CommandLineResult parsed = parseCommandLine(args);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;

    resetGlobals();
    std::ostringstream captured;
    std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
    const int status = runGame(parsed.options, "/nonexistent/sortmatch");
    std::cout.rdbuf(old);
    std::filesystem::remove_all(dataDir);

    const std::string out = captured.str();
    EXPECT_EQ(status, 0) << out;
    const int objects[] = {16, 15, 15, 12, 12};
    for (int sl = 1; sl <= 5; ++sl) {
        const std::string n = std::to_string(objects[sl - 1]);
        const std::regex line("(^|\\n)1\\." + std::to_string(sl) + " placed " + n + "/" + n +
                              " stars [123] seconds [0-9]+\\n");
        EXPECT_TRUE(std::regex_search(out, line)) << "sub-level 1." << sl << " in:\n" << out;
    }
    EXPECT_NE(out.find("autoplay: 5 sub-levels completed\n"), std::string::npos) << out;
    // Each wrong drop went into another target's zone (or beside the shadow) and was sent home.
    if (c.wrongPercent) {
        EXPECT_TRUE(std::regex_search(out, std::regex("autoplay: [1-9][0-9]* wrong drops, all sent home\n"))) << out;
    } else {
        EXPECT_EQ(out.find("wrong drops"), std::string::npos) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(RightAndWrongDrops, AutoplayTest,
                         ::testing::Values(AutoplayCase{0, false}, AutoplayCase{30, false}, AutoplayCase{0, true},
                                           AutoplayCase{30, true}),
                         [](const auto& info) {
                             return "wrong" + std::to_string(info.param.wrongPercent) +
                                    (info.param.realArt ? "_art" : "_placeholders");
                         });

} // namespace
