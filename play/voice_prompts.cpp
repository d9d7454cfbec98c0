// The spoken prompts: the word for the category of a placed picture, and the sub-level's instruction.
#include "play/game_play.h"

#include "app/numbered_name.h"
#include "app/sound.h"

#include <array>
#include <string>

namespace {

// The words by main level, sub-levels and tag 1..4; an empty entry says nothing. Main levels 7 and 8 have
// no words.
struct VocalRow {
    int ml;
    std::array<int, 2> subLevels;  // 0 = unused
    std::array<const char*, 4> byTag;
};
constexpr VocalRow kVocals[] = {
    // ML  SL      tag 1                 tag 2                   tag 3                  tag 4
    {1, {1, 0}, {"circle.mp3",         "square.mp3",           "",                    ""}},
    {1, {2, 0}, {"circle.mp3",         "triangle.mp3",         "square.mp3",          ""}},
    {1, {3, 0}, {"Circle_Object.mp3",  "Triangle_Object.mp3",  "Square_Object.mp3",   ""}},
    {1, {4, 0}, {"dimond.mp3",         "ovel.mp3",             "hexagone.mp3",        "rectangle.mp3"}},
    {1, {5, 0}, {"Diamond_Object.mp3", "Oval_Object.mp3",      "Hexagon_Object.mp3",  "Rectangle_Object.mp3"}},
    {2, {1, 0}, {"Red_Color.mp3",      "Purple_Color.mp3",     "Yellow_Color.mp3",    ""}},
    {2, {2, 0}, {"Blue_Color.mp3",     "Blue_Color.mp3",       "Yellow_Color.mp3",    "Yellow_Color.mp3"}},
    {2, {3, 0}, {"Purple_Color.mp3",   "Yellow_Color.mp3",     "",                    ""}},
    {3, {1, 2}, {"Fruits.mp3",         "Vegetables.mp3",       "",                    ""}},
    {4, {1, 2}, {"animal.mp3",         "bird.mp3",             "",                    ""}},
    {5, {1, 2}, {"BigObject.mp3",      "smallobject.mp3",      "",                    ""}},
    {6, {1, 2}, {"roadvehicles.mp3",   "airvehicles.mp3",      "",                    ""}},
};

} // namespace

void GamePlay::playVocal(int tag) {
    if (tag < 1 || tag > 4) return;
    for (const VocalRow& row : kVocals) {
        if (row.ml != mainLevel || (row.subLevels[0] != subLevel && row.subLevels[1] != subLevel)) continue;
        const std::string file = row.byTag[tag - 1];
        if (!file.empty()) playVoice(file);
        return;
    }
}

void GamePlay::playInstruction() {
    const int ml = mainLevel, sl = subLevel;
    std::string file;
    switch (ml) {
    case 1:  // the shape task, or the object task in sub-levels 3 and 5
        file = sl == 3 || sl == 5 ? numberedName("instruction_%d_1.mp3", {1})
                                  : numberedName("instruction_%d.mp3", {1});
        break;
    case 2:
        file = sl == 2 || sl == 3 ? numberedName("instruction_%d_%d.mp3", {2, sl - 1})
                                  : numberedName("instruction_%d.mp3", {2});
        break;
    case 3:
    case 4:
    case 7: file = numberedName("instruction_%d_%d.mp3", {ml, sl}); break;
    case 5:
    case 6:
    case 8: file = numberedName("instruction_%d.mp3", {ml}); break;
    default: return;
    }
    playVoice(file);
}
