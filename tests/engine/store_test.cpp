// Settings that persist across two runs and survive empty or corrupt files.
#include "engine/store.h"

#include "headless_engine.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;

namespace {

// Checks how boolean settings reach the disk and come back, first through the engine's own store,
// then through KeyValueStore on files prepared by hand. The tests compare values read back, bytes
// on disk and lines on stderr. A parameterised fixture runs one test body over a table of file
// states: a row prepares the file, then the body loads it, writes twice and compares the outcome
// with the row. The direct store tests work in temporary folders named with the process id, so
// runs side by side do not collide.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts newline characters, so a last line without one is not counted.
int countLines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

} // namespace

TEST_F(HeadlessEngine, SettingsPersistAcrossTwoRuns) {
    EXPECT_TRUE(eng->store().getBool("isVoiceOn", true));
    // Reading with a fallback must not store the fallback.
    EXPECT_FALSE(eng->store().has("isVoiceOn"));
    eng->store().setBool("isVoiceOn", false);
    eng->store().setBool("isMusicOn", true);
    const auto file = eng->store().file();
    EXPECT_EQ(file, dataDir / "settings.json");

    start();   // the second run
    // Both fallbacks are the opposite of the stored values, so a pass can come only from the file.
    EXPECT_FALSE(eng->store().getBool("isVoiceOn", true));
    EXPECT_TRUE(eng->store().getBool("isMusicOn", false));
    EXPECT_EQ(eng->store().all().size(), 2u);
    // Written through a temporary file that is gone once it has replaced the old one.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "settings.json.tmp"));
}

TEST_F(HeadlessEngine, EmptyOrCorruptSettingsReadAsAbsentWithOneWarning) {
    // The array is valid JSON but not an object, so it must be refused too. The hex escape \x02
    // ends at the g, which is not a hex digit.
    for (const char* content : {"", "{\"isVoiceOn\": fal", "[true]", "\x01\x02garbage"}) {
        SCOPED_TRACE(content);
        // The old engine goes before the file is rewritten and before the capture starts, so the
        // captured output belongs to the next start alone.
        eng.reset();
        { std::ofstream(dataDir / "settings.json") << content; }
        testing::internal::CaptureStderr();
        start();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countLines(err), 1) << err;
        EXPECT_NE(err.find("settings.json"), std::string::npos);
        EXPECT_TRUE(eng->store().all().empty());
        EXPECT_TRUE(eng->store().getBool("isVoiceOn", true));
        eng->store().setBool("isVoiceOn", false);   // writing repairs the file
        start();
        EXPECT_FALSE(eng->store().getBool("isVoiceOn", true));
    }
}

TEST(KeyValueStore, MissingFileIsSilentAndOtherValuesAreIgnored) {
    const auto dir = std::filesystem::temp_directory_path() / ("sortmatch-core-store-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    testing::internal::CaptureStderr();
    {
        KeyValueStore missing(dir / "sub" / "settings.json");
        EXPECT_TRUE(missing.all().empty());
        missing.setBool("isMusicOn", false);   // creates the folder
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    { std::ofstream(dir / "sub" / "settings.json") << R"({"isMusicOn": false, "volume": 3, "isVoiceOn": true})"; }
    KeyValueStore store(dir / "sub" / "settings.json");
    // The number under "volume" is skipped and the two booleans are kept.
    EXPECT_EQ(store.all().size(), 2u);
    EXPECT_FALSE(store.getBool("isMusicOn", true));
    // Loading must not rewrite the file: the entry the store ignored is still on disk.
    EXPECT_NE(readAll(dir / "sub" / "settings.json").find("volume"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(KeyValueStore, AnUnchangedValueIsNotWrittenAgain) {
    const auto dir = std::filesystem::temp_directory_path() / ("sortmatch-store-same-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto file = dir / "settings.json";
    {
        std::filesystem::create_directories(dir);
        std::ofstream(file) << R"({"isMusicOn": false})";
    }
    KeyValueStore store(file);
    // The mark is put on disk behind the store's back. A save writes what the store holds in
    // memory, so a missing mark proves that a write took place. The temporary stream closes at the
    // end of the statement, which flushes the text before the next check.
    const auto marked = [&] { std::ofstream(file) << R"({"isMusicOn": false, "mark": 1})"; };
    marked();   // a write would drop the mark
    store.setBool("isMusicOn", false);   // as loaded
    EXPECT_NE(readAll(file).find("mark"), std::string::npos);
    store.setBool("isVoiceOn", true);   // new
    EXPECT_EQ(readAll(file).find("mark"), std::string::npos);
    marked();
    // The marked file no longer holds isVoiceOn, yet nothing is written: the new value is compared
    // with memory, not with the disk.
    store.setBool("isVoiceOn", true);   // as set
    EXPECT_NE(readAll(file).find("mark"), std::string::npos);
    store.setBool("isMusicOn", true);   // changed
    EXPECT_EQ(readAll(file).find("mark"), std::string::npos);
    EXPECT_TRUE(KeyValueStore(file).getBool("isMusicOn", false));
    std::filesystem::remove_all(dir);
}

namespace {

namespace fs = std::filesystem;

// One state the settings file can be in when the game starts, and what the store must make of it.
struct FileCase {
    // Becomes part of the folder name and of the test name, so it may hold only letters, digits
    // and underscores.
    const char* name;
    void (*prepare)(const fs::path& file);
    KeyValueStore::Source source;
    bool musicStoredOff;   // the stored isMusicOn false is honoured in this run
    bool fileReplaced;     // the first write replaces the file
    // The two writes add at most one line between them: the folder case expects 2, one for the
    // load and one for the writes.
    int warnings;          // lines on stderr for the load and two writes
    bool keptAsCorrupt;    // the original bytes end up in settings.json.corrupt
};

constexpr const char* kMusicOff = R"({"isMusicOn": false})";

void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// A valid object padded with spaces to the given size.
std::string paddedMusicOff(std::size_t size) {
    std::string text = kMusicOff;
    // The spaces go before the closing brace, so the text stays one valid object. The base text
    // has 20 characters: a size of 100 inserts 80 spaces at index 19. A size below 20 would wrap
    // the unsigned subtraction.
    text.insert(text.size() - 1, size - text.size(), ' ');
    return text;
}

const FileCase kFileCases[] = {
    {"Missing", [](const fs::path&) {}, KeyValueStore::Source::NoFile, false, true, 0, false},
    {"Empty", [](const fs::path& f) { write(f, ""); }, KeyValueStore::Source::Corrupt, false, true, 1, true},
    {"Corrupt", [](const fs::path& f) { write(f, R"({"isMusicOn": false, "isVoi)"); }, KeyValueStore::Source::Corrupt,
     false, true, 1, true},
    {"AtTheSizeLimit", [](const fs::path& f) { write(f, paddedMusicOff(KeyValueStore::kMaxFileBytes)); },
     KeyValueStore::Source::Loaded, true, true, 0, false},
    {"OverTheSizeLimit", [](const fs::path& f) { write(f, paddedMusicOff(KeyValueStore::kMaxFileBytes + 1)); },
     KeyValueStore::Source::Corrupt, false, true, 1, true},
    {"AFolder", [](const fs::path& f) { fs::create_directory(f); }, KeyValueStore::Source::Unreadable, false, false, 1,
     false},
    {"AFifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, KeyValueStore::Source::Unreadable,
     false, false, 1, false},
    {"ReadOnlyFile",
     [](const fs::path& f) {
         write(f, kMusicOff);
         fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     KeyValueStore::Source::Loaded, true, false, 1, false},
    {"ReadOnlyFolder",
     [](const fs::path& f) {
         write(f, kMusicOff);
         fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
     },
     KeyValueStore::Source::Loaded, true, false, 1, false},
};

class SettingsFileState : public testing::TestWithParam<FileCase> {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("sortmatch-store-" + std::string(GetParam().name) + "-" +
                                            std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        file = root / "data" / "settings.json";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(root / "data", fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
    }
    // The file's bytes, or "<none>" / "<folder>" / "<fifo>" (never opened: it would wait for a writer).
    std::string bytes(const fs::path& f) const {
        if (fs::is_directory(f)) return "<folder>";
        if (fs::is_fifo(f)) return "<fifo>";
        if (!fs::exists(f)) return "<none>";
        return readAll(f);
    }
    fs::path root, file;
};

} // namespace

TEST_P(SettingsFileState, KeepsWhatCannotBeReadAndWarnsOnce) {
    const FileCase& c = GetParam();
    c.prepare(file);
    const std::string before = bytes(file);

    testing::internal::CaptureStderr();
    std::string after;
    {
        KeyValueStore store(file);
        EXPECT_EQ(store.source(), c.source);
        // With true as the fallback, false can come only from a value that was loaded.
        EXPECT_EQ(store.getBool("isMusicOn", true), !c.musicStoredOff);
        store.setBool("isVoiceOn", false);
        // Differs from the value just set, so this write is not skipped as unchanged.
        store.setBool("isVoiceOn", true);
        EXPECT_TRUE(store.getBool("isVoiceOn", false)) << "kept in memory for this run";
        EXPECT_EQ(store.saving(), c.fileReplaced);
        // Read while the store is still alive: the saves must have reached the disk by now, not on
        // destruction.
        after = bytes(file);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(err), c.warnings) << err;
    if (c.warnings > 0) {
        EXPECT_NE(err.find(file.string()), std::string::npos) << err;
    }

    if (c.fileReplaced) {
        const nlohmann::json written = nlohmann::json::parse(after);
        EXPECT_EQ(written.value("isVoiceOn", false), true);
        // A loaded isMusicOn must survive the rewrite, while one from a refused file must not slip
        // into the new one.
        EXPECT_EQ(written.contains("isMusicOn"), c.musicStoredOff) << after;
    } else {
        EXPECT_EQ(after, before) << "left untouched";
    }
    fs::path kept = file;
    // Appends to the file name itself; the / operator would make a path below it.
    kept += ".corrupt";
    // The kept copy must match the original byte for byte; in the other cases no such file may
    // appear.
    EXPECT_EQ(bytes(kept), c.keptAsCorrupt ? before : "<none>");
    fs::path temp = file;
    temp += ".tmp";
    EXPECT_FALSE(fs::exists(temp));
}

// Names the tests after their rows, as in
// Cases/SettingsFileState.KeepsWhatCannotBeReadAndWarnsOnce/AFolder.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsFileState, testing::ValuesIn(kFileCases),
                         [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// Only an unprivileged process can be refused a read by permissions; a superuser reads the file, which has no
// write bit, and so must still leave it alone.
TEST(KeyValueStore, AFileWithoutPermissionsIsNeverOverwritten) {
    const fs::path root = fs::temp_directory_path() / ("sortmatch-store-noperm-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path file = root / "settings.json";
    write(file, kMusicOff);
    fs::permissions(file, fs::perms::none);
    const bool privileged = ::geteuid() == 0;
    testing::internal::CaptureStderr();
    {
        KeyValueStore store(file);
        EXPECT_EQ(store.source(), privileged ? KeyValueStore::Source::Loaded : KeyValueStore::Source::Unreadable);
        store.setBool("isMusicOn", true);
        store.setBool("isVoiceOn", true);
        EXPECT_TRUE(store.getBool("isMusicOn", false));
        EXPECT_FALSE(store.saving());
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(err), 1) << err;
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_EQ(readAll(file), kMusicOff);
    fs::remove_all(root);
}

// A write that fails half way (the disk is full) or a rename that fails (something else took the file's place
// meanwhile) leaves what is stored as it was: one warning, no temporary file left behind, and the settings of
// this run kept in memory.
TEST(KeyValueStore, AFailedWriteOrRenameLeavesTheStoredFileAsItWas) {
    const fs::path root = fs::temp_directory_path() / ("sortmatch-store-fail-" + std::to_string(::getpid()));
    const fs::path file = root / "settings.json";
    fs::path temp = file;
    temp += ".tmp";
    struct Case {
        const char* name;
        void (*spoil)(const fs::path& file, const fs::path& temp);   // after the store has read the file
    } const cases[] = {
        {"the disk is full", [](const fs::path&, const fs::path& t) { fs::create_symlink("/dev/full", t); }},
        {"the rename fails",
         [](const fs::path& f, const fs::path&) {
             fs::remove(f);
             fs::create_directories(f / "inside");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(root);
        write(file, kMusicOff);
        testing::internal::CaptureStderr();
        {
            KeyValueStore store(file);
            c.spoil(file, temp);
            const std::string before = fs::is_directory(file) ? "<folder>" : readAll(file);
            store.setBool("isMusicOn", true);
            store.setBool("isVoiceOn", false);
            EXPECT_FALSE(store.saving());
            EXPECT_TRUE(store.getBool("isMusicOn", false)) << "kept in memory";
            EXPECT_EQ(fs::is_directory(file) ? "<folder>" : readAll(file), before) << "the stored file as it was";
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countLines(err), 1) << err;
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp))) << "the temporary file is gone";
    }
    fs::remove_all(root);
}

// A value that would make the file larger than a launch reads is refused with a warning: what is stored stays
// readable, with every setting in it, and smaller changes go on being saved.
TEST(KeyValueStore, AValueThatWouldMakeTheFileTooLargeIsRefused) {
    const fs::path root = fs::temp_directory_path() / ("sortmatch-store-large-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path file = root / "settings.json";
    write(file, kMusicOff);
    testing::internal::CaptureStderr();
    {
        KeyValueStore store(file);
        EXPECT_FALSE(store.setBool(std::string(70'000, 'k'), true));
        EXPECT_FALSE(store.has(std::string(70'000, 'k')));
        EXPECT_EQ(readAll(file), kMusicOff);
        EXPECT_TRUE(store.setBool("isVoiceOn", false));
        EXPECT_TRUE(store.saving());
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(err), 1) << err;
    EXPECT_NE(err.find("70000 characters"), std::string::npos) << err;
    KeyValueStore next(file);
    EXPECT_EQ(next.source(), KeyValueStore::Source::Loaded);
    EXPECT_FALSE(next.getBool("isMusicOn", true));
    EXPECT_FALSE(next.getBool("isVoiceOn", true));
    fs::remove_all(root);
}
