// The generated asset pack against its manifest: every listed file exists and decodes as the
// manifest promises (picture size, sound duration, particle texture, font; pictures stored as QOI),
// and the manifest lists every name the scenes and level builders load, including each numbered
// family in full.

#include "engine/assets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Holds the asset pack to its manifest in both content and form. The manifest is read once into
// entries, which the tests filter by file ending; the pack's own lookup turns a listed name into
// the file that stores it, and the SDL libraries, pugixml or the engine decode that file. One test
// needs only the manifest and compares it with the names the game loads. The others share a
// fixture that opens the SDL libraries once for the whole suite. The last part damages copies of
// real pictures in a temporary directory and compares plain decoding with the engine's.
struct Entry {
    std::string name;
    std::string size; // "WxH", "LO-HIs" or "-"
    // Counted from 1, for failure messages.
    int line = 0;
};

// Takes the first two words of each line as name and size and ignores the rest. A manifest that
// cannot be opened gives an empty list, which the tests catch through their minimum counts.
std::vector<Entry> readManifest() {
    std::ifstream in(SORTMATCH_TEST_MANIFEST);
    std::vector<Entry> entries;
    std::string text;
    // The counter also advances over blank lines and comments, so it matches the line shown in an
    // editor.
    for (int line = 1; std::getline(in, text); ++line) {
        std::istringstream words(text);
        // A fresh entry per line keeps an earlier size from leaking into a line that has none;
        // such a line keeps an empty size, which the size or range scan then reports.
        Entry e;
        if (!(words >> e.name) || e.name[0] == '#') continue;
        words >> e.size;
        e.line = line;
        entries.push_back(e);
    }
    return entries;
}

// The file is read on the first call and kept for the rest of the run, so references to its
// entries stay valid.
const std::vector<Entry>& manifest() {
    static const std::vector<Entry> entries = readManifest();
    return entries;
}

// The length is compared first because the unsigned subtraction would wrap around for a string
// shorter than its tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The file that holds a listed name, found the way the game finds it.
std::string pathOf(const std::string& name) {
    static engine::Assets pack(SORTMATCH_TEST_ASSET_DIR, false);
    return pack.pathOf(name).string();
}

// Converting to RGBA32 fixes the byte order, so alpha is byte 3 of every pixel whatever the file's
// own format. The loops stop at the first pixel below 255.
bool allOpaque(SDL_Surface* s) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    bool opaque = true;
    for (int y = 0; y < rgba->h && opaque; ++y)
        for (int x = 0; x < rgba->w && opaque; ++x)
            opaque = static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + 4 * x + 3] == 255;
    SDL_FreeSurface(rgba);
    return opaque;
}

std::string where(const Entry& e) { return e.name + " (manifest line " + std::to_string(e.line) + ")"; }

// A pattern with one placeholder simply ignores b, which is how the level and star names are made.
// The result must fit in 127 characters, or it is cut.
std::string format(const char* pattern, int a, int b = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

// Works in one direction only: each name the game needs must be listed, while extra manifest
// entries pass.
TEST(AssetManifest, ListsEveryNameTheGameLoads) {
    std::set<std::string> listed;
    for (const auto& e : manifest()) listed.insert(e.name);
    // Stops early when the manifest is missing, instead of reporting every wanted name as a
    // separate failure.
    ASSERT_GT(listed.size(), 300u) << "manifest not found or nearly empty: " << SORTMATCH_TEST_MANIFEST;

    std::vector<std::string> wanted = {
        // play frame, completion panel, front end
        "Yello_LineBG.png", "panda.png", "chatBubble.png", "Comic_Book.ttf", "hand.png", "next.png",
        "UI_MoreGameBtn.png", "ObjectPick.mp3", "eventComplete.plist", "Level_Completed.mp3",
        "levelCompleteStar.plist", "levelPanel.png", "completed_text.png", "levelStarShadow.png", "btnMenu.png",
        "btnRetry.png", "btnNext.png", "btnClick.mp3", "indicater.png", "loading.png", "loading_1.png",
        "loading_2.png", "loading_3.png", "gameBgm.mp3", "mainBg.png", "sunrise_2.png", "title.png", "sunrise.png",
        "play_button.png", "voice.png", "soundon.png", "soundoff.png", "music.png", "musicon.png", "musicoff.png",
        "level_bg.png", "home.png", "AreYouSure?.png", "UI_YesBtn.png", "UI_NoBtn.png",
        // level decor
        "color_panel.png", "pannel.png", "purple_DOG.png", "yellow_dog.png", "Basket.png", "Fruits_steeker.png",
        "vegetable_steeker.png", "dish.png", "pannel_1.png", "water_part_1.png", "level7_trolly.png", "shelf.png",
        "thin_title.png", "fat_title.png", "LV_7_Sub_1_S_1_1.png", "LV_7_Sub_1_S_2_1.png",
        // words and instructions
        "circle.mp3", "square.mp3", "triangle.mp3", "Circle_Object.mp3", "Triangle_Object.mp3", "Square_Object.mp3",
        "dimond.mp3", "ovel.mp3", "hexagone.mp3", "rectangle.mp3", "Diamond_Object.mp3", "Oval_Object.mp3",
        "Hexagon_Object.mp3", "Rectangle_Object.mp3", "Red_Color.mp3", "Purple_Color.mp3", "Yellow_Color.mp3",
        "Blue_Color.mp3", "Fruits.mp3", "Vegetables.mp3", "animal.mp3", "bird.mp3", "BigObject.mp3",
        "smallobject.mp3", "roadvehicles.mp3", "airvehicles.mp3", "instruction_1.mp3", "instruction_1_1.mp3",
        "instruction_2.mp3", "instruction_2_1.mp3", "instruction_2_2.mp3", "instruction_3_1.mp3",
        "instruction_3_2.mp3", "instruction_4_1.mp3", "instruction_4_2.mp3", "instruction_5.mp3",
        "instruction_6.mp3", "instruction_7_1.mp3", "instruction_7_2.mp3", "instruction_8.mp3"};

    // Backgrounds: every sub-level except level 1's third and fifth, which reuse the second and fourth.
    const int subLevels[8] = {5, 3, 2, 2, 1, 1, 2, 1};
    // Level 1 adds level_1.png and the sub-level pictures 1, 2 and 4; level 2 adds level_2.png and
    // the pictures 1 to 3.
    for (int level = 1; level <= 8; ++level) {
        wanted.push_back(format("level_%d.png", level));
        for (int sub = 1; sub <= subLevels[level - 1]; ++sub)
            if (!(level == 1 && (sub == 3 || sub == 5))) wanted.push_back(format("level_%d_sub_%d.png", level, sub));
    }
    for (int star = 1; star <= 3; ++star) wanted.push_back(format("levelStars_%d.png", star));

    // Numbered object and shadow families: pattern, main level, pictures in the family.
    struct Family {
        // The first placeholder takes the level, the second the picture number.
        const char* pattern;
        int level;
        int count;
    };
    // The first family stands for LV_1_Sub_1_S_1_1.png up to LV_1_Sub_1_S_1_8.png. When a family
    // grows, its count here has to grow too, or the new pictures go unchecked.
    const Family families[] = {
        {"LV_%d_Sub_1_S_1_%d.png", 1, 8}, {"LV_%d_Sub_1_S_2_%d.png", 1, 8}, {"LV_%d_Sub_1_S_3_%d.png", 1, 5},
        {"LV_%d_Sub_2_S_1_%d.png", 1, 5}, {"LV_%d_Sub_2_S_2_%d.png", 1, 5}, {"LV_%d_Sub_2_S_3_%d.png", 1, 5},
        {"LV_%d_Sub_4_S_1_%d.png", 1, 3}, {"LV_%d_Sub_4_S_2_%d.png", 1, 3}, {"LV_%d_Sub_4_S_3_%d.png", 1, 3},
        {"LV_%d_Sub_4_S_4_%d.png", 1, 3}, {"LV_%d_Sub_3_S_1_%d.png", 1, 3}, {"LV_%d_Sub_3_S_2_%d.png", 1, 3},
        {"LV_%d_Sub_3_S_3_%d.png", 1, 3}, {"LV_%d_Sub_3_S_4_%d.png", 1, 3},
        {"LV_%d_Sub_1_S_1_%d.png", 2, 5}, {"LV_%d_Sub_1_S_2_%d.png", 2, 5}, {"LV_%d_Sub_1_S_3_%d.png", 2, 5},
        {"LV_%d_Sub_2_S_1_%d.png", 2, 3}, {"LV_%d_Sub_2_S_2_%d.png", 2, 6}, {"LV_%d_Sub_2_S_3_%d.png", 2, 4},
        {"LV_%d_Sub_2_S_4_%d.png", 2, 5}, {"LV_%d_Sub_3_S_1_%d.png", 2, 12}, {"LV_%d_Sub_3_S_2_%d.png", 2, 12},
        {"LV_%d_Sub_1_S_1_%d.png", 3, 10}, {"LV_%d_Sub_1_S_2_%d.png", 3, 10}, {"LV_%d_Sub_2_S_1_%d.png", 3, 9},
        {"LV_%d_Sub_2_S_2_%d.png", 3, 9}, {"level_%d_S_2_shadow_%d.png", 3, 9}, {"level_%d_S_1_shadow_%d.png", 3, 9},
        {"LV_%d_Sub_1_S_1_%d.png", 4, 6}, {"LV_%d_Sub_1_S_2_%d.png", 4, 6}, {"LV_%d_Sub_2_S_1_%d.png", 4, 7},
        {"LV_%d_Sub_2_S_2_%d.png", 4, 7}, {"level_%d_Sub_2_S_1_shadow_%d.png", 4, 7},
        {"level_%d_Sub_2_S_2_shadow_%d.png", 4, 7},
        {"LV_%d_Sub_1_S_1_%d.png", 5, 8}, {"LV_%d_Sub_1_S_2_%d.png", 5, 8},
        {"LV_%d_Sub_1_S_1_%d.png", 6, 6}, {"LV_%d_Sub_1_S_2_%d.png", 6, 6},
        {"LV_%d_Sub_2_S_1_%d.png", 7, 4}, {"LV_%d_Sub_2_S_2_%d.png", 7, 4},
        {"LV_%d_Sub_1_S_1_%d.png", 8, 5}, {"LV_%d_Sub_1_S_2_%d.png", 8, 5},
    };
    for (const auto& f : families)
        for (int n = 1; n <= f.count; ++n) wanted.push_back(format(f.pattern, f.level, n));

    for (const auto& name : wanted) EXPECT_TRUE(listed.count(name)) << name << " is not in the manifest";
}

// The SDL libraries are opened once before the first test of the suite and closed after the last,
// so no test may close them itself.
class AssetPack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The drivers are chosen before SDL starts, so the tests need neither a sound device nor a
        // display. The final 0 keeps a value already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // IMG_Init returns the formats that are ready, so success is read from the PNG bit and not
        // from a zero result.
        ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError();
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    }
    static void TearDownTestSuite() {
        TTF_Quit();
        Mix_CloseAudio();
        IMG_Quit();
        SDL_Quit();
    }
    // Opens the mixer and also converts bytes to seconds in the sound test, so the two cannot
    // drift apart.
    static constexpr int kRate = 44100;
};

TEST_F(AssetPack, PicturesDecodeAtTheirManifestSize) {
    int checked = 0, storedAsQoi = 0;
    for (const auto& e : manifest()) {
        if (!endsWith(e.name, ".png")) continue;
        int w = 0, h = 0;
        // Both numbers must be read, so a picture listed with \"-\" or without a size ends the
        // test here.
        ASSERT_EQ(std::sscanf(e.size.c_str(), "%dx%d", &w, &h), 2) << where(e) << ": size " << e.size;
        const std::string path = pathOf(e.name);
        // The manifest keeps the .png name the game asks for, while the stored file may end in
        // .qoi.
        if (endsWith(path, ".qoi")) ++storedAsQoi;
        SDL_Surface* s = IMG_Load(path.c_str());
        // A picture that fails to decode is reported and skipped, so one run names all the broken
        // ones.
        if (!s) {
            ADD_FAILURE() << where(e) << ": " << IMG_GetError();
            continue;
        }
        EXPECT_EQ(s->w, w) << where(e);
        EXPECT_EQ(s->h, h) << where(e);
        // Everything drawn over a background must be see-through around its art.
        if (w < 1920) {
            // Needs an alpha channel and at least one pixel that is not fully opaque; a channel
            // filled with 255 would still hide the background. Pictures 1920 wide or more are
            // exempt.
            EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(s->format->format) && !allOpaque(s)) << where(e) << " hides what lies under it";
        }
        SDL_FreeSurface(s);
        ++checked;
    }
    // Guards against a loop that passes because it found hardly any pictures.
    EXPECT_GT(checked, 300);
    EXPECT_GE(storedAsQoi, checked - 2) << "all but the platforms' icons are QOI files";
}

TEST_F(AssetPack, SoundsDecodeWithADurationInTheirRange) {
    int checked = 0;
    for (const auto& e : manifest()) {
        if (!endsWith(e.name, ".mp3")) continue;
        double lo = 0, hi = 0;
        // A size such as 0.5-2.0s gives lo = 0.5 and hi = 2.0.
        ASSERT_EQ(std::sscanf(e.size.c_str(), "%lf-%lfs", &lo, &hi), 2) << where(e) << ": range " << e.size;
        Mix_Chunk* chunk = Mix_LoadWAV(pathOf(e.name).c_str());
        if (!chunk) {
            ADD_FAILURE() << where(e) << ": " << Mix_GetError();
            continue;
        }
        // The mixer converts a loaded sound to its own output format, here 16-bit stereo, so one
        // second takes 44100 * 2 * 2 = 176400 bytes and a chunk of 352800 bytes lasts 2 seconds.
        const double seconds = double(chunk->alen) / (kRate * 2 * 2);
        EXPECT_GE(seconds, lo) << where(e);
        EXPECT_LE(seconds, hi) << where(e);
        Mix_FreeChunk(chunk);
        ++checked;
    }
    // An exact count: adding a sound to the manifest or removing one means changing this number.
    EXPECT_EQ(checked, 45);
}

TEST_F(AssetPack, ParticleDescriptionsParseAndNameListedTextures) {
    std::set<std::string> listed;
    for (const auto& e : manifest()) listed.insert(e.name);
    int checked = 0;
    for (const auto& e : manifest()) {
        if (!endsWith(e.name, ".plist")) continue;
        pugi::xml_document doc;
        const auto result = doc.load_file(pathOf(e.name).c_str());
        ASSERT_TRUE(result) << where(e) << ": " << result.description();
        // In pugixml a missing child gives an empty node that can be queried further, so the check
        // on dict covers a missing plist element as well.
        const pugi::xml_node dict = doc.child("plist").child("dict");
        ASSERT_TRUE(dict) << where(e);
        // A plist dictionary is a flat run of key elements, each followed by its value, so the
        // element after a key is stored under the key's text.
        std::map<std::string, pugi::xml_node> values;
        for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
            values[key.text().get()] = key.next_sibling();
        // Checked before the lookup, because operator[] would quietly add an empty node for a
        // missing key.
        ASSERT_TRUE(values.count("textureFileName")) << where(e);
        const std::string texture = values["textureFileName"].text().get();
        EXPECT_TRUE(listed.count(texture)) << where(e) << ": texture " << texture << " is not in the manifest";
        EXPECT_TRUE(std::filesystem::exists(pathOf(texture))) << where(e) << ": texture " << texture;
        // The element name is the value's type in a plist, so this requires a real number and not,
        // say, a string or an integer.
        EXPECT_STREQ(values["duration"].name(), "real") << where(e) << ": a finite burst needs a duration";
        EXPECT_GT(values["duration"].text().as_double(), 0.0) << where(e);
        ++checked;
    }
    EXPECT_EQ(checked, 2);
}

TEST_F(AssetPack, FontIsTrueTypeAndRendersTheInstructions) {
    const std::string path = pathOf("Comic_Book.ttf");
    std::ifstream file(path, std::ios::binary);
    // Zero-filled, so a file shorter than four bytes cannot leave stray values in the comparison.
    char magic[4] = {};
    file.read(magic, 4);
    // These four bytes open a font file with TrueType outlines. The length is given explicitly
    // because the text starts with a zero byte and would otherwise count as empty.
    EXPECT_EQ(std::string(magic, 4), std::string("\x00\x01\x00\x00", 4)) << "not TrueType outlines";
    TTF_Font* font = TTF_OpenFont(path.c_str(), 35);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    int w = 0, h = 0;
    EXPECT_EQ(TTF_SizeUTF8(font, "Hey kids ! drag & drop shapes into the similar hole...", &w, &h), 0);
    EXPECT_GT(w, 400);
    EXPECT_GT(h, 20);
    // Every character in the sample is ASCII, so one char is one code point and the cast to Uint16
    // is exact.
    for (const char ch : std::string("Hey kids!&.Level Completed")) EXPECT_TRUE(TTF_GlyphIsProvided(font, Uint16(ch))) << ch;
    TTF_CloseFont(font);
}

} // namespace

namespace {

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string, which the check for the qoif start then rejects.
std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both surfaces must have four bytes per pixel in the same order. Rows are compared one at a time
// over w * 4 bytes, because the pitch may include padding whose content means nothing.
bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                        static_cast<const char*>(b->pixels) + y * b->pitch, static_cast<std::size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

} // namespace

// Pictures of the pack, broken as files get broken (cut short, a byte changed): the game refuses every one whose
// data no longer makes exactly its pixels and ends with the end marker, and shows the placeholder. A changed byte that leaves the chunks whole (a colour value) cannot be told, as the format carries
// no checksum. Prints how many of the cases plain decoding would have drawn wrong without a word.
TEST_F(AssetPack, BrokenQoiPicturesAreRefused) {
    // The process id keeps runs apart, and a directory left over from an earlier run with the same
    // id is cleared first.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("sortmatch-broken-qoi-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    int cases = 0, refused = 0, silentBefore = 0, silentNow = 0, cutShort = 0;
    for (const char* name : {"Basket.png", "play_button.png", "loading_1.png", "level_bg.png"}) {
        SCOPED_TRACE(name);
        const std::string whole = fileBytes(pathOf(name));
        // The cuts and offsets below rely on the QOI layout: a 14-byte header, the data, and an
        // 8-byte end marker.
        ASSERT_EQ(whole.compare(0, 4, "qoif"), 0);
        SDL_Surface* intact = IMG_Load(pathOf(name).c_str());
        ASSERT_NE(intact, nullptr);
        // The reference for both decoders, in the layout samePixels expects.
        SDL_Surface* intactRgba = SDL_ConvertSurfaceFormat(intact, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(intact);
        std::vector<std::pair<std::string, bool>> broken;   // the bytes, and whether they are cut short
        // Keeps 10 % to 90 % of the file, so the cuts fall all through the data.
        for (int tenth = 1; tenth <= 9; ++tenth) broken.emplace_back(whole.substr(0, whole.size() * tenth / 10), true);
        // Cuts at the very end: one byte of the end marker, the whole marker, and the marker with
        // the last data byte.
        for (std::size_t less : {1, 8, 9}) broken.emplace_back(whole.substr(0, whole.size() - less), true);
        for (int i = 0; i < 24; ++i) {
            std::string flipped = whole;
            // Spreads 24 changes over the data, leaving header and end marker alone. With 1022
            // bytes the data spans 1000, so i = 0 hits byte 14, i = 12 byte 514 and i = 23 byte
            // 972. XOR with a nonzero value is certain to change the byte.
            flipped[14 + (flipped.size() - 22) * static_cast<std::size_t>(i) / 24] ^= 0x5A;
            broken.emplace_back(flipped, false);
        }
        for (std::size_t k = 0; k < broken.size(); ++k) {
            // The number runs on across all four pictures, so no case meets a file of an earlier
            // one. The name asked for ends in .png, while the bytes are written under .qoi.
            const std::string picture = "case" + std::to_string(cases++) + ".png";
            std::ofstream(root / (picture.substr(0, picture.size() - 4) + ".qoi"), std::ios::binary) << broken[k].first;
            // Plain decoding, as before the check.
            if (SDL_Surface* plain = IMG_Load((root / (picture.substr(0, picture.size() - 4) + ".qoi")).c_str())) {
                SDL_Surface* rgba = SDL_ConvertSurfaceFormat(plain, SDL_PIXELFORMAT_RGBA32, 0);
                // Adds one when plain decoding succeeded but the pixels differ from the intact
                // picture.
                silentBefore += !samePixels(rgba, intactRgba);
                SDL_FreeSurface(rgba);
                SDL_FreeSurface(plain);
            }
            // The pack's own lookup and decode (the warning itself is the engine's: tests/engine checks it).
            engine::Assets assets(root, false);
            const std::shared_ptr<engine::Picture> p = assets.picture(picture);
            // Decoding has to run before the placeholder flag is read.
            p->ensurePixels();
            const bool wasRefused = p->placeholder;
            if (wasRefused) {
                ++refused;
            } else {
                ASSERT_NE(p->surface, nullptr);
                // Only counted, not failed: a changed colour value still makes a well-formed
                // picture.
                silentNow += !samePixels(p->surface, intactRgba);
            }
            // Cut files must be refused without exception; for a changed byte either outcome is
            // accepted.
            if (broken[k].second) {
                ++cutShort;
                EXPECT_TRUE(wasRefused) << "cut to " << broken[k].first.size() << " of " << whole.size() << " bytes";
            }
        }
        SDL_FreeSurface(intactRgba);
    }
    std::filesystem::remove_all(root);
    std::printf("broken QOI pictures: %d cases (%d cut short); plain decoding drew %d wrong without a word; now %d "
                "refused, %d drawn wrong (changed colour values)\n",
                cases, cutShort, silentBefore, refused, silentNow);
}

// No picture of the pack comes near the limit of what one file may cost (4096 x 4096 pixels, 64 MiB decoded).
TEST_F(AssetPack, EveryPictureIsWithinThePixelLimit) {
    // Kept as long long, and the width is widened before the multiplication, so a large listed
    // size cannot overflow an int.
    long long largest = 0;
    for (const auto& e : manifest()) {
        int w = 0, h = 0;
        if (endsWith(e.name, ".png") && std::sscanf(e.size.c_str(), "%dx%d", &w, &h) == 2)
            largest = std::max(largest, static_cast<long long>(w) * h);
    }
    EXPECT_GT(largest, 0);
    // The factor of 3 demands a margin: with a limit of 16777216 pixels, the largest picture may
    // have at most 5592405.
    EXPECT_LE(largest * 3, engine::kMaxPicturePixels) << "the largest picture has " << largest << " pixels";
    EXPECT_EQ(engine::kMaxPicturePixels, 4096 * 4096) << "16.8 million pixels, 64 MiB decoded";
}
