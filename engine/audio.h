// Audio: one looping music track and one-shot effects, through SDL_mixer; or, headless, no device at all:
// every file is still decoded when played (so a broken sound is caught) and every call is recorded.
//
//   audio.playBackgroundMusic("gameBgm.mp3", true);
//   audio.stopBackgroundMusic();                 // keeps the track loaded
//   audio.playEffect("btnClick.mp3", false, 1.0f, 0.0f, 1.0f);
//   audio.pauseAllEffects(); audio.resumeAllEffects(); audio.stopAllEffects();
//   audio.end();                                 // shuts the device down; a later play opens it again
//
// Records (for the state dump): the music file, state ("playing", "paused", "stopped" or "none") and loop flag,
// every effect played since start with the engine time it was played at, and every pause, resume and stop of all
// effects ("pause", "resume", "stop") in order.
#pragma once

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
};

class Audio {
public:
    // With a device the mixer plays through the system's audio output (falling back to decode-only when no
    // device can be opened); without one it opens SDL's "dummy" driver only to decode, and plays nothing.
    // withDevice false: decode-only, no sound. clock gives the engine time for the records.
    Audio(Assets& assets, bool withDevice, std::function<double()> clock);
    ~Audio();

    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return music_.state == "playing"; }

    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    // Shuts the device down. A later play opens it again (a new app object after the old one ended).
    void end();
    // True when sound actually reaches a device.
    bool hasDevice() const;

    const MusicRecord& music() const { return music_; }
    const std::vector<EffectRecord>& effects() const { return effects_; }
    const std::vector<EffectControlRecord>& effectControls() const { return effectControls_; }

private:
    struct Device;
    void open();
    void reopenAfterEnd();
    Assets& assets_;
    std::function<double()> clock_;
    bool withDevice_ = false;
    bool ended_ = false;
    std::unique_ptr<Device> device_;
    MusicRecord music_;
    std::vector<EffectRecord> effects_;
    std::vector<EffectControlRecord> effectControls_;
    void recordControl(const char* call) { effectControls_.push_back({call, clock_ ? clock_() : 0.0}); }
};

} // namespace engine
