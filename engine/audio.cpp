#include "engine/audio.h"

#include "engine/assets.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unordered_map>

namespace engine {

// The open mixer: decoded effects by file (null when a file could not be decoded) and the music track.
struct Audio::Device {
    bool playing = false;  // false: opened on the dummy driver to decode only
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    Mix_Music* music = nullptr;
    std::string musicFile;

    ~Device() {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [file, chunk] : chunks)
            if (chunk) Mix_FreeChunk(chunk);
        if (music) Mix_FreeMusic(music);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

namespace {

constexpr int kChannels = 16;

// Why an ".mp3" file must not reach the mixer's decoders, from its first bytes; empty when it may. Some files that
// hold no MPEG audio at all (an ID3 tag alone, say) make a decoder fail without giving back all it took, so a
// file must show a valid frame header after its tags.
std::string soundRefusal(const std::filesystem::path& path) {
    if (path.extension() != ".mp3") return {};
    constexpr std::size_t kLook = 64 * 1024;   // tags and padding before the first frame, at most
    std::string head(kLook, '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(kLook));
    head.resize(static_cast<std::size_t>(in.gcount()));
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
    std::size_t at = 0;
    while (at + 10 <= head.size() && head.compare(at, 3, "ID3") == 0) {
        const std::size_t size = std::size_t{byte(at + 6)} << 21 | std::size_t{byte(at + 7)} << 14 |
                                 std::size_t{byte(at + 8)} << 7 | byte(at + 9);
        at += 10 + size + ((byte(at + 5) & 0x10) ? 10 : 0);   // header, tag, footer
    }
    for (; at + 4 <= head.size(); ++at) {
        const unsigned char b1 = byte(at + 1), b2 = byte(at + 2);
        const bool sync = byte(at) == 0xFF && (b1 & 0xE0) == 0xE0;
        const bool valid = ((b1 >> 3) & 3) != 1 && ((b1 >> 1) & 3) != 0 && (b2 >> 4) != 15 && ((b2 >> 2) & 3) != 3;
        if (sync && valid) return {};
    }
    return "no MPEG audio frame in it";
}

// The sound server this session runs (its socket is there), else ALSA when there is a sound card: the one
// back-end worth trying, so no time goes on probing back-ends that are not there (starting and stopping SDL's
// ALSA back-end alone costs 100 ms, the period of its device watcher). Null: nothing to try.
// SDL_AUDIODRIVER, when set, decides instead.
const char* sessionAudioDriver() {
    if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); chosen && *chosen) return chosen;
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return "pulseaudio";
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        if (std::filesystem::exists(std::filesystem::path(runtime) / "pulse" / "native", ec)) return "pulseaudio";
        if (std::filesystem::exists(std::filesystem::path(runtime) / "pipewire-0", ec)) return "pipewire";
    }
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().rfind("pcmC", 0) == 0) return "alsa";
    return nullptr;
}

bool openMixer(bool realDevice) {
    if (!realDevice) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    } else if (const char* driver = sessionAudioDriver()) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    } else {
        SDL_SetError("no sound server and no sound card");
        return false;
    }
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!ok) return false;
    Mix_Init(MIX_INIT_MP3);
    // A small buffer keeps opening and closing the decode-only mixer quick.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, realDevice ? 2048 : 512) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    if (!realDevice) Mix_Pause(-1);
    return true;
}

// Seconds of sound in a decoded chunk, in the mixer's output format.
double chunkSeconds(const Mix_Chunk* chunk) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || Mix_QuerySpec(&rate, &format, &channels) == 0 || rate <= 0 || channels <= 0) return 0;
    const int bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return static_cast<double>(chunk->alen) / bytesPerFrame / rate;
}

} // namespace

double MusicDucker::advance(double dt, bool voiceSounding) {
    if (dt <= 0) return gainDb_;
    if (voiceSounding)
        gainDb_ = std::max(kDepthDb, gainDb_ + kDepthDb * dt / kAttackS);
    else
        gainDb_ = std::min(0.0, gainDb_ - kDepthDb * dt / kReleaseS);
    return gainDb_;
}

Audio::Audio(Assets& assets, bool withDevice, std::function<double()> clock)
    : assets_(assets), clock_(std::move(clock)), withDevice_(withDevice) {
    open();
}

void Audio::open() {
    ended_ = false;
    bool playing = withDevice_ && openMixer(true);
    if (withDevice_ && !playing)
        std::fprintf(stderr, "warning: no audio device (%s); sounds are decoded but not played\n", SDL_GetError());
    if (playing || openMixer(false)) {
        device_ = std::make_unique<Device>();
        device_->playing = playing;
        appliedMusicVolume_ = -1;
        applyMusicGain();
    } else {
        std::fprintf(stderr, "warning: audio decoding unavailable (%s)\n", SDL_GetError());
    }
}

void Audio::reopenAfterEnd() {
    // A new app object after a shut-down one (the entry hook may run again) gets its sound back.
    if (ended_) open();
}

Audio::~Audio() { end(); }

bool Audio::hasDevice() const { return device_ && device_->playing; }

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
    reopenAfterEnd();
    music_ = {file, "playing", loop};
    if (!device_) return;
    if (device_->musicFile != file || !device_->music) {
        Mix_HaltMusic();
        if (device_->music) Mix_FreeMusic(device_->music);
        device_->music = nullptr;
        device_->musicFile = file;
        std::filesystem::path path = assets_.pathOf(file);
        if (path.empty()) return;
        if (const std::string refusal = soundRefusal(path); !refusal.empty()) {
            assets_.reportMissing(file, refusal);
            return;
        }
        device_->music = Mix_LoadMUS(path.string().c_str());
        if (!device_->music) {
            assets_.reportMissing(file, Mix_GetError());
            return;
        }
    }
    if (device_->playing && device_->music) Mix_PlayMusic(device_->music, loop ? -1 : 0);
}

void Audio::stopBackgroundMusic(bool releaseData) {
    if (music_.state != "none") music_.state = "stopped";
    if (!device_) return;
    if (device_->playing) Mix_HaltMusic();
    if (releaseData && device_->music) {
        Mix_FreeMusic(device_->music);
        device_->music = nullptr;
        device_->musicFile.clear();
    }
}

void Audio::pauseBackgroundMusic() {
    if (music_.state == "playing") music_.state = "paused";
    if (device_ && device_->playing) Mix_PauseMusic();
}

void Audio::resumeBackgroundMusic() {
    if (music_.state == "paused") music_.state = "playing";
    if (device_ && device_->playing) Mix_ResumeMusic();
}

int Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain, bool ducksMusic) {
    reopenAfterEnd();
    EffectRecord record;
    record.file = file;
    record.t = clock_ ? clock_() : 0.0;
    record.loop = loop;
    record.pitch = pitch;
    record.pan = pan;
    record.gain = gain;
    effects_.push_back(record);
    if (!device_) return -1;

    auto found = device_->chunks.find(file);
    if (found == device_->chunks.end()) {
        Mix_Chunk* chunk = nullptr;
        std::filesystem::path path = assets_.pathOf(file);
        if (const std::string refusal = path.empty() ? "" : soundRefusal(path); !refusal.empty()) {
            assets_.reportMissing(file, refusal);
        } else if (!path.empty()) {
            chunk = Mix_LoadWAV(path.string().c_str());  // decodes the whole file now
            if (!chunk) assets_.reportMissing(file, Mix_GetError());
        }
        found = device_->chunks.emplace(file, chunk).first;
    }
    Mix_Chunk* chunk = found->second;
    if (chunk && ducksMusic) {
        // A paused mixer holds new effects too (quit confirmation): the voice's time counts from its resume.
        const double length = loop ? std::numeric_limits<double>::infinity() : chunkSeconds(chunk);
        voiceEnds_.push_back(effectsPaused_ ? length : record.t + length);
        update();   // the music starts to fall in the frame the voice starts
    }
    if (!chunk || !device_->playing) return -1;

    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return -1;
    Mix_Volume(channel, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(p > 0 ? 255 * (1 - p) : 255);
    const auto right = static_cast<Uint8>(p < 0 ? 255 * (1 + p) : 255);
    Mix_SetPanning(channel, left, right);
    return channel;
}

void Audio::pauseAllEffects() {
    recordControl("pause");
    if (device_ && device_->playing) Mix_Pause(-1);
    if (effectsPaused_) return;
    update();
    effectsPaused_ = true;
    pausedAt_ = clock_ ? clock_() : 0.0;
    for (double& end : voiceEnds_) end -= pausedAt_;   // now: the time each voice has left
}

void Audio::resumeAllEffects() {
    recordControl("resume");
    if (device_ && device_->playing) Mix_Resume(-1);
    if (!effectsPaused_) return;
    update();
    effectsPaused_ = false;
    const double now = clock_ ? clock_() : 0.0;
    for (double& end : voiceEnds_) end += now;
}

void Audio::stopAllEffects() {
    recordControl("stop");
    if (device_ && device_->playing) Mix_HaltChannel(-1);
    update();
    voiceEnds_.clear();
}

void Audio::update() {
    const double now = clock_ ? clock_() : 0.0;
    if (!effectsPaused_)
        std::erase_if(voiceEnds_, [now](double end) { return end <= now; });
    ducker_.advance(now - updatedAt_, !effectsPaused_ && !voiceEnds_.empty());
    updatedAt_ = now;
    applyMusicGain();
}

void Audio::applyMusicGain() {
    music_.gainDb = ducker_.gainDb();
    if (!device_) return;
    const int volume = static_cast<int>(std::lround(MIX_MAX_VOLUME * std::pow(10.0, music_.gainDb / 20.0)));
    if (volume == appliedMusicVolume_) return;
    Mix_VolumeMusic(volume);
    appliedMusicVolume_ = volume;
}

void Audio::releaseUnusedEffects() {
    if (!device_) return;
    std::erase_if(device_->chunks, [](const auto& entry) {
        Mix_Chunk* chunk = entry.second;
        if (!chunk) return false;  // remembers that the file cannot be decoded
        for (int ch = 0; ch < kChannels; ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) return false;
        Mix_FreeChunk(chunk);
        return true;
    });
}

std::size_t Audio::decodedEffects() const {
    if (!device_) return 0;
    return static_cast<std::size_t>(
        std::count_if(device_->chunks.begin(), device_->chunks.end(), [](const auto& e) { return e.second; }));
}

void Audio::end() {
    device_.reset();
    ended_ = true;
}

} // namespace engine
