/*
 * Gates effects, voices and music on settings read from the engine's store at each call, so a
 * changed setting counts from the next call on but does not stop what is already playing.
 */
#include "common/sound.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/store.h"

namespace {

// A sound setting that was never stored reads as on.
constexpr bool kSoundSettingDefault = true;

bool soundSetting(const char* key) { return engine::Engine::get().store().getBool(key, kSoundSettingDefault); }

} // namespace

bool isVoiceOn() { return soundSetting(kVoiceKey); }

bool isMusicOn() { return soundSetting(kMusicKey); }

void playSFX(const std::string& name) {
    if (isVoiceOn()) engine::Engine::get().audio().playEffect(name, false, 1.0f, 0.0f, 1.0f);
}

void playVoice(const std::string& name) {
    // The final true marks the effect as a voice, which ducks the music.
    if (isVoiceOn()) engine::Engine::get().audio().playEffect(name, false, 1.0f, 0.0f, 1.0f, true);
}

void startMusicIfAllowed() {
    if (isMusicOn()) engine::Engine::get().audio().playBackgroundMusic(kMusicFile, true);
}
