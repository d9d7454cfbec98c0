// The desktop window's size, place and fullscreen state at launch, from the options, the screen and the state
// remembered last time; and the remembered state's file.
#include "app/desktop_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

// Checks the desktop window's placement as a calculation, without opening a window, and then the
// file that remembers it. Each table row goes from command line words through the parser to
// placeWindow, together with a remembered state and a screen. The file test feeds whatever was
// loaded from a broken file back into placeWindow, so a bad file must end in the same size as a
// first start.
CommandLine options(std::vector<std::string> args) {
    const CommandLineResult r = parseCommandLine(args);
    EXPECT_EQ(r.error, "");
    return r.options;
}

TEST(WindowPlacementTest, SizeAndPlaceFromOptionsScreenAndMemory) {
    const ScreenInfo laptop{0, 0, 1366, 768, 1366, 768};
    const ScreenInfo panelled{0, 32, 2560, 1408, 2560, 1440};  // a 32-pixel panel on top
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::optional<RememberedWindow> remembered;
        ScreenInfo screen;
        // In the fullscreen rows this is the whole screen, 1366 x 768; in the others it equals the
        // windowed size.
        int w, h;         // the frame size
        bool fullscreen;
        int winW, winH;   // the windowed size
        // Centred on the usable area, or -1, -1 when no screen is known.
        int x, y;         // the windowed place
    };
    // On the laptop 90 % of the height is 691, which holds 76 whole steps of 9, so the window is
    // 76 * 16 = 1216 by 76 * 9 = 684, placed at (1366 - 1216) / 2 = 75 and (768 - 684) / 2 = 42.
    // Under the panel the offset of 32 is added: 32 + (1408 - 1260) / 2 = 106.
    const Case cases[] = {
        {"first start: largest 16:9 in 90 %", {}, std::nullopt, laptop, 1216, 684, false, 1216, 684, 75, 42},
        {"first start under a panel", {}, std::nullopt, panelled, 2240, 1260, false, 2240, 1260, 160, 106},
        {"--fullscreen: the screen's size", {"--fullscreen"}, std::nullopt, laptop, 1366, 768, true, 1216, 684, 75, 42},
        {"--frame-size as given", {"--frame-size", "1000x750"}, std::nullopt, laptop, 1000, 750, false, 1000, 750, 183,
         9},
        {"remembered size", {}, RememberedWindow{1100, 620, false}, laptop, 1100, 620, false, 1100, 620, 133, 74},
        {"remembered size larger than the screen", {}, RememberedWindow{3000, 2000, false}, laptop, 1366, 768, false,
         1366, 768, 0, 0},
        {"remembered fullscreen", {}, RememberedWindow{1100, 620, true}, laptop, 1366, 768, true, 1100, 620, 133, 74},
        {"--frame-size wins over memory", {"--frame-size", "800x600"}, RememberedWindow{1100, 620, true}, laptop, 800,
         600, false, 800, 600, 283, 84},
        {"--fullscreen keeps the remembered windowed size", {"--fullscreen"}, RememberedWindow{1100, 620, false},
         laptop, 1366, 768, true, 1216, 684, 75, 42},
        {"--kiosk: fullscreen, memory aside", {"--kiosk"}, RememberedWindow{1100, 620, false}, laptop, 1366, 768, true,
         1216, 684, 75, 42},
        {"no screen known: 1920 x 1080", {}, std::nullopt, ScreenInfo{}, 1920, 1080, false, 1920, 1080, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlacement p = placeWindow(options(c.args), c.remembered, c.screen);
        EXPECT_EQ(p.width, c.w);
        EXPECT_EQ(p.height, c.h);
        EXPECT_EQ(p.window.fullscreen, c.fullscreen);
        EXPECT_EQ(p.window.windowedWidth, c.winW);
        EXPECT_EQ(p.window.windowedHeight, c.winH);
        EXPECT_EQ(p.window.x, c.x);
        EXPECT_EQ(p.window.y, c.y);
        EXPECT_EQ(p.window.name, "Sort & Match");
        EXPECT_EQ(p.window.icon, "icon.png");
        if (c.screen.usableWidth > 0) {  // the windowed place lies on the usable area
            EXPECT_GE(p.window.x, c.screen.usableX);
            EXPECT_GE(p.window.y, c.screen.usableY);
            EXPECT_LE(p.window.x + p.window.windowedWidth, c.screen.usableX + c.screen.usableWidth);
            EXPECT_LE(p.window.y + p.window.windowedHeight, c.screen.usableY + c.screen.usableHeight);
        }
    }
}

TEST(WindowPlacementTest, RememberedStateFile) {
    // The process id keeps test runs at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("app_tests_window_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    EXPECT_FALSE(loadRememberedWindow(dir).has_value()) << "no file: nothing remembered";

    saveRememberedWindow(dir, {1100, 620, true});
    const auto back = loadRememberedWindow(dir);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 1100);
    EXPECT_EQ(back->height, 620);
    EXPECT_TRUE(back->fullscreen);
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json")) << "the settings store is not touched";

    // One text that is no JSON, one that is JSON but no object, and one object whose width has the
    // wrong type.
    for (const char* text : {"not json", "[1, 2]", "{\"width\": \"big\", \"height\": 3}"}) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // it is loaded.
        std::ofstream(dir / "window.json", std::ios::trunc) << text;
        const auto r = loadRememberedWindow(dir);
        // Two outcomes are accepted for a broken file: nothing remembered, or a state with width 0
        // that is not fullscreen.
        if (r) {
            EXPECT_EQ(r->width, 0) << "a broken size counts as none";
            EXPECT_FALSE(r->fullscreen);
        }
        const WindowPlacement p = placeWindow(options({}), r, {0, 0, 1366, 768, 1366, 768});
        EXPECT_EQ(p.width, 1216);
        EXPECT_EQ(p.height, 684);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
