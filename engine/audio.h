// Audio: one looping music track and one-shot effects, through SDL_mixer; or, on a platform without an audio
// device (headless, engine/platform.h), no device at all: every file is still decoded when played (so a broken
// sound is caught) and every call is recorded.
//
//   audio.playBackgroundMusic("gameBgm.mp3", true);
//   audio.stopBackgroundMusic();                 // keeps the track loaded
//   audio.playEffect("btnClick.mp3", false, 1.0f, 0.0f, 1.0f);
//   audio.pauseAllEffects(); audio.resumeAllEffects(); audio.stopAllEffects();
//   audio.end();                                 // shuts the device down; a later play opens it again
//   audio.playEffect("instruction_1.mp3", false, 1, 0, 1, true);   // a voice: the music ducks under it
//   audio.update();                              // once a frame (the director calls it): the music's gain
//
// Ducking: while an effect played with ducksMusic sounds, the music falls by MusicDucker::kDepthDb over
// kAttackS and comes back over kReleaseS after the last such effect ends. An effect sounds from the engine
// time it was played for its decoded length; paused effects do not sound, stopped ones have ended. The gain
// moves with the engine clock, frame by frame, so a headless run ducks exactly as a real one.
//
// Records (for the state dump): the music file, state ("playing", "paused", "stopped" or "none"), loop flag and
// gain in dB (0, or below while ducked), the effects played with the engine time each was played at, and the
// pauses, resumes and stops of all effects ("pause", "resume", "stop") in order: the last kRecentLogEntries of
// each, with a count of all since the start (engine/recent_log.h).
#pragma once

#include "engine/recent_log.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Assets;

struct EffectRecord {
    std::string file;
    double t = 0;
    // As asked for. Pitch is kept for the record only: the mixer plays every effect at its own pitch.
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1;
};

struct EffectControlRecord {
    std::string call;  // "pause", "resume" or "stop"
    double t = 0;
};

struct MusicRecord {
    std::string file;
    std::string state = "none";
    bool loop = false;
    double gainDb = 0;
};

// The music's gain against time while voices come and go: falls at a steady rate in dB to kDepthDb within
// kAttackS of a voice starting, rises back to 0 dB within kReleaseS of the last voice ending.
class MusicDucker {
public:
    static constexpr double kDepthDb = -15.0;
    static constexpr double kAttackS = 0.1;
    static constexpr double kReleaseS = 0.4;

    // Moves the gain on by dt seconds, down while a voice sounds and up otherwise; returns it in dB.
    double advance(double dt, bool voiceSounding);
    double gainDb() const { return gainDb_; }

private:
    double gainDb_ = 0;
};

class Audio {
public:
    // With a device the mixer plays through the system's audio output: one back-end only, the session's sound
    // server when its socket is there, else ALSA (SDL_AUDIODRIVER decides when set), falling back to
    // decode-only when no device can be opened; without one it opens SDL's "dummy" driver only to decode, and plays nothing.
    // withDevice false: decode-only, no sound. clock gives the engine time for the records.
    Audio(Assets& assets, bool withDevice, std::function<double()> clock);
    ~Audio();

    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return music_.state == "playing"; }

    // ducksMusic: the effect is a voice, and the music ducks while it sounds.
    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f, bool ducksMusic = false);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    // Frees the decoded effects that no channel is playing (at a scene change); the next play decodes again.
    void releaseUnusedEffects();
    // Number of decoded effects held.
    std::size_t decodedEffects() const;
    // Shuts the device down. A later play opens it again (a new app object after the old one ended).
    void end();
    // True when sound actually reaches a device.
    bool hasDevice() const;
    // Moves the music's ducking on to the engine's present time. Called once a frame.
    void update();

    const MusicRecord& music() const { return music_; }
    const RecentLog<EffectRecord>& effects() const { return effects_; }
    const RecentLog<EffectControlRecord>& effectControls() const { return effectControls_; }

private:
    struct Device;
    void open();
    void reopenAfterEnd();
    void applyMusicGain();
    Assets& assets_;
    std::function<double()> clock_;
    bool withDevice_ = false;
    bool ended_ = false;
    std::unique_ptr<Device> device_;
    MusicRecord music_;
    RecentLog<EffectRecord> effects_;
    RecentLog<EffectControlRecord> effectControls_;
    void recordControl(const char* call) { effectControls_.push_back({call, clock_ ? clock_() : 0.0}); }
    // Engine times at which the voices now sounding end (infinity for a looping one); while effects are
    // paused, the time each had left.
    std::vector<double> voiceEnds_;
    bool effectsPaused_ = false;
    double pausedAt_ = 0;
    double updatedAt_ = 0;
    MusicDucker ducker_;
    int appliedMusicVolume_ = -1;
};

} // namespace engine
