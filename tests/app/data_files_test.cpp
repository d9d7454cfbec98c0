// Data files that are not files: the settings and the window state as a folder, a FIFO, a file without
// permissions, a damaged file and one too large. The game starts (a FIFO never blocks it, a folder never aborts
// it), warns once about the file, and loses no setting that could be read.
#include "app_fixture.h"

#include "app/desktop_window.h"
#include "support/scoped_env.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kStoredSettings = R"({"isMusicOn": false})";
constexpr const char* kStoredWindow = R"({"width": 1000, "height": 600, "fullscreen": false})";

enum class Kind { Folder, Fifo, NoPermissions, Damaged, TooLarge };

struct DataFileCase {
    const char* name;
    const char* file;   // "settings.json" or "window.json"
    Kind kind;
};

const DataFileCase kCases[] = {
    {"SettingsFolder", "settings.json", Kind::Folder},
    {"SettingsFifo", "settings.json", Kind::Fifo},
    {"SettingsWithoutPermissions", "settings.json", Kind::NoPermissions},
    {"SettingsDamaged", "settings.json", Kind::Damaged},
    {"SettingsTooLarge", "settings.json", Kind::TooLarge},
    {"WindowFolder", "window.json", Kind::Folder},
    {"WindowFifo", "window.json", Kind::Fifo},
    {"WindowWithoutPermissions", "window.json", Kind::NoPermissions},
    {"WindowDamaged", "window.json", Kind::Damaged},
    {"WindowTooLarge", "window.json", Kind::TooLarge},
};

class DataFileTest : public AppFixture, public ::testing::WithParamInterface<DataFileCase> {};

int linesNaming(const std::string& text, const std::string& what) {
    int n = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        n += text.compare(start, end - start, what) != 0 && text.substr(start, end - start).find(what) != std::string::npos;
        start = end + 1;
    }
    return n;
}

std::string readAll(const fs::path& f) {
    std::ifstream in(f);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST_P(DataFileTest, TheGameStartsWarnsOnceAndLosesNoReadableSetting) {
    const DataFileCase& c = GetParam();
    const bool settingsCase = std::string(c.file) == "settings.json";
    const fs::path data = dataDir(), file = data / c.file;
    fs::create_directories(data);
    std::ofstream(data / "settings.json") << kStoredSettings;
    std::ofstream(data / kWindowStateFile) << kStoredWindow;
    fs::remove(file);
    switch (c.kind) {
    case Kind::Folder: fs::create_directories(file / "inside"); break;
    case Kind::Fifo: ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); break;
    case Kind::NoPermissions:
        std::ofstream(file) << (settingsCase ? kStoredSettings : kStoredWindow);
        fs::permissions(file, fs::perms::none);
        break;
    case Kind::Damaged: std::ofstream(file) << "{\"isMusicOn\": fal"; break;
    case Kind::TooLarge: std::ofstream(file) << std::string(100 * 1024, ' ') << "{}"; break;
    }
    // Only an unprivileged run is refused a read by permissions; a superuser's reads the file.
    const bool readable = c.kind == Kind::NoPermissions && ::geteuid() == 0;
    const fs::path dump = dir() / "dump.json";

    testing::internal::CaptureStderr();
    int status = 0;
    if (settingsCase) {
        status = runHeadless("s.txt", "setting isVoiceOn false\ndump " + dump.string() + "\n");
    } else {
        // A window on SDL's offscreen video driver, with a device on its dummy audio driver: the window state is
        // read before the window opens and written when it closes.
        const ScopedEnv video("SDL_VIDEODRIVER", "offscreen"), audio("SDL_AUDIODRIVER", "dummy");
        status = runHeadless("s.txt", "dump " + dump.string() + "\n", [](CommandLine& o) { o.headless = false; });
    }
    const std::string err = testing::internal::GetCapturedStderr();
    std::error_code ignored;
    fs::permissions(file, fs::perms::owner_all, ignored);

    EXPECT_EQ(status, 0) << err;
    // Without permissions the settings are read by a superuser, but the file (no write bit) is never replaced:
    // one warning at the first write. The window state of a superuser's run is read and replaced silently.
    const int warnings = readable && !settingsCase ? 0 : 1;
    EXPECT_EQ(linesNaming(err, c.file), warnings) << err;
    const nlohmann::json state = nlohmann::json::parse(readAll(dump), nullptr, false);
    ASSERT_TRUE(state.is_object()) << err;
    const bool settingsReadable = !settingsCase || readable;
    EXPECT_EQ(state["settings"].value("isMusicOn", true), !settingsReadable) << state["settings"].dump();

    // What is not a file stays as it was; a damaged or too large file is kept aside (the settings) or written
    // afresh (the window state); the settings file that was readable still holds its setting.
    if (c.kind == Kind::Folder) {
        EXPECT_TRUE(fs::exists(file / "inside"));
    }
    if (c.kind == Kind::Fifo) {
        EXPECT_TRUE(fs::is_fifo(file));
    }
    if (settingsCase && (c.kind == Kind::Damaged || c.kind == Kind::TooLarge)) {
        EXPECT_TRUE(fs::exists(data / "settings.json.corrupt"));
        EXPECT_TRUE(nlohmann::json::parse(readAll(file), nullptr, false).is_object());
    }
    if (!settingsCase) {
        EXPECT_EQ(nlohmann::json::parse(readAll(data / "settings.json"), nullptr, false).value("isMusicOn", true), false);
        if (c.kind == Kind::Damaged || c.kind == Kind::TooLarge) {
            EXPECT_TRUE(loadRememberedWindow(data).has_value()) << readAll(file);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFileTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DataFileCase>& info) { return std::string(info.param.name); });
