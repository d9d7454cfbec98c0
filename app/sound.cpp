/*
 * Gates effects, voices and music on two stored settings, read through the engine on each call.
 */
#include "app/sound.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/store.h"

bool isVoiceOn() { return engine::Engine::get().store().getBool(kVoiceKey, true); }

bool isMusicOn() { return engine::Engine::get().store().getBool(kMusicKey, true); }

void playSFX(const std::string& name) {
    if (isVoiceOn()) engine::Engine::get().audio().playEffect(name, false, 1.0f, 0.0f, 1.0f);
}

// Only the final true, which makes the music duck, differs from playSFX.
void playVoice(const std::string& name) {
    if (isVoiceOn()) engine::Engine::get().audio().playEffect(name, false, 1.0f, 0.0f, 1.0f, true);
}

// With the setting off, a track already playing is left alone.
void startMusicIfAllowed() {
    if (isMusicOn()) engine::Engine::get().audio().playBackgroundMusic(kMusicFile, true);
}
