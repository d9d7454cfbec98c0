// The spoken prompts: the word for the category of a placed picture, and the sub-level's instruction, both
// from the sub-level's row.
#include "play/game_play.h"

#include "common/sound.h"

#include <string>

void GamePlay::playVocal(int tag) {
    if (tag < 1 || tag > static_cast<int>(spec->words.size())) return;
    const std::string file = spec->words[tag - 1];
    if (!file.empty()) playVoice(file);
}

void GamePlay::playInstruction() {
    const std::string file = spec->instructionVoice;
    if (!file.empty()) playVoice(file);
}
