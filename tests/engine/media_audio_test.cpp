// Audio without a device: every effect file is decoded when played (broken ones are reported), every call is
// recorded with the engine time.
#include "media_fixture.h"

#include "engine/assets.h"
#include "engine/audio.h"
#include "support/scoped_env.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// A 16-bit mono PCM WAV of the given length: a square wave.
std::string squareWav(double seconds, int amplitude = 8000) {
    const std::uint32_t rate = 8000, samples = static_cast<std::uint32_t>(seconds * rate), bytes = samples * 2;
    std::string w;
    auto u32 = [&w](std::uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&w](std::uint16_t v) { for (int i = 0; i < 2; ++i) w.push_back(static_cast<char>(v >> (8 * i))); };
    w += "RIFF"; u32(36 + bytes); w += "WAVEfmt "; u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    w += "data"; u32(bytes);
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 20) % 2 ? amplitude : -amplitude));
    return w;
}

std::string tinyWav() { return squareWav(0.1); }

} // namespace

TEST_F(MediaEngine, EffectsAreDecodedAndRecorded) {
    start();
    writeFile("beep.wav", tinyWav());
    writeFile("broken.mp3", std::string(4096, '\x5a'));
    // The game's sounds are MP3: make one from the WAV when the encoder is installed.
    const bool haveMp3 =
        std::system(("lame --quiet '" + (dir / "assets" / "beep.wav").string() + "' '" +
                     (dir / "assets" / "beep.mp3").string() + "' 2>/dev/null").c_str()) == 0;

    engine::Audio& audio = eng->audio();
    EXPECT_FALSE(audio.hasDevice());
    audio.playEffect("beep.wav");
    frames(30);
    audio.playEffect("beep.wav", false, 1.5f, -0.5f, 0.25f);
    if (haveMp3) audio.playEffect("beep.mp3");
    ::testing::internal::CaptureStderr();
    audio.playEffect("broken.mp3");
    audio.playEffect("broken.mp3");
    audio.playEffect("absent.mp3");
    const std::string err = ::testing::internal::GetCapturedStderr();
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();

    EXPECT_EQ(eng->assets().missing(), (std::vector<std::string>{"broken.mp3", "absent.mp3"}));
    EXPECT_NE(err.find("broken.mp3"), std::string::npos);
    const auto& fx = audio.effects();
    ASSERT_EQ(fx.size(), haveMp3 ? 6u : 5u);
    EXPECT_EQ(fx[0].file, "beep.wav");
    EXPECT_NEAR(fx[1].t - fx[0].t, 0.5, 1e-9);
    EXPECT_FLOAT_EQ(fx[1].pitch, 1.5f);
    EXPECT_FLOAT_EQ(fx[1].pan, -0.5f);
    EXPECT_FLOAT_EQ(fx[1].gain, 0.25f);
    if (!haveMp3) GTEST_SKIP() << "lame is not installed: MP3 decoding not checked";
}

TEST_F(MediaEngine, MusicStatesAreRecorded) {
    start();
    writeFile("song.wav", tinyWav());
    engine::Audio& audio = eng->audio();
    EXPECT_EQ(audio.music().state, "none");
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_EQ(audio.music().state, "none") << "resuming with no track starts nothing";
    audio.playBackgroundMusic("song.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_EQ(audio.music().state, "paused");
    audio.resumeBackgroundMusic();
    EXPECT_EQ(audio.music().state, "playing");
    audio.stopBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_EQ(audio.music().state, "stopped");
    EXPECT_EQ(audio.music().file, "song.wav");
    EXPECT_TRUE(audio.music().loop);
    audio.playBackgroundMusic("nomusic.mp3", false);
    EXPECT_EQ(eng->assets().missing(), (std::vector<std::string>{"nomusic.mp3"}));
    audio.end();
    // A new app object after a shut-down one gets its sound back: the next play opens the mixer again and
    // decodes (so a broken file is caught again).
    writeFile("broken.mp3", std::string(4096, '\x5a'));
    ::testing::internal::CaptureStderr();
    audio.playEffect("broken.mp3");
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(audio.effects().size(), 1u);
    EXPECT_EQ(eng->assets().missing(), (std::vector<std::string>{"nomusic.mp3", "broken.mp3"}));
}

// An ".mp3" without any MPEG audio frame (an ID3 tag alone, text, nothing) never reaches the decoders: it is
// reported once and stays silent, as effect and as music; one with a frame after its tag is decoded as usual.
TEST_F(MediaEngine, Mp3FilesWithoutAudioFramesAreRefusedBeforeDecoding) {
    start();
    auto id3 = [](std::size_t tagSize) {   // an ID3v2.3 header for a tag of tagSize zero bytes
        std::string t = "ID3\x03";
        t += std::string("\0\0", 2);
        for (int shift : {21, 14, 7, 0}) t.push_back(static_cast<char>((tagSize >> shift) & 0x7F));
        return t + std::string(tagSize, '\0');
    };
    const std::string refused[] = {"tagonly.mp3", "empty.mp3", "text.mp3", "badheader.mp3"};
    writeFile("tagonly.mp3", id3(62));   // 72 bytes
    writeFile("empty.mp3", "");
    writeFile("text.mp3", "this is not a sound at all");
    writeFile("badheader.mp3", id3(10) + "\xff\xff\xff\xff");   // sync bits, but every field reserved
    writeFile("tagged.mp3", id3(20) + "\xff\xfb\x90\x64" + std::string(413, '\0'));   // a silent layer III frame
    writeFile("garbage.wav", std::string(2048, '\x5a'));   // not checked beforehand: the decoder refuses it

    engine::Audio& audio = eng->audio();
    ::testing::internal::CaptureStderr();
    for (const std::string& name : refused) audio.playEffect(name);
    audio.playBackgroundMusic("tagonly.mp3", true);
    audio.playEffect("tagged.mp3");
    audio.playEffect("garbage.wav");
    audio.playEffect("garbage.wav");
    const std::string err = ::testing::internal::GetCapturedStderr();
    for (const std::string& name : refused)
        EXPECT_NE(err.find("\"" + name + "\" could not be loaded (no MPEG audio frame in it)"), std::string::npos)
            << err;
    EXPECT_EQ(err.find("tagged.mp3\" could not be loaded (no MPEG"), std::string::npos) << err;
    EXPECT_NE(err.find("\"garbage.wav\" could not be loaded ("), std::string::npos) << err;
    EXPECT_EQ(err.find("\"garbage.wav\" could not be loaded (no MPEG"), std::string::npos) << err;
    EXPECT_EQ(eng->assets().missing().size(), 5u + (err.find("tagged.mp3") != std::string::npos));
}

namespace {

// The music volume the mixer holds now, in dB against full volume.
double mixerMusicDb() {
    const int volume = Mix_VolumeMusic(-1);
    return volume <= 0 ? -200.0 : 20.0 * std::log10(static_cast<double>(volume) / MIX_MAX_VOLUME);
}

} // namespace

TEST_F(MediaEngine, MusicDucksUnderVoicesOnlyAndComesBackAfterTheLastOne) {
    start();
    writeFile("song.wav", squareWav(2.0, 2000));
    writeFile("voice.wav", squareWav(1.0, 2000));
    writeFile("word.wav", squareWav(0.5, 2000));
    writeFile("click.wav", squareWav(0.2, 2000));
    engine::Audio& audio = eng->audio();
    audio.playBackgroundMusic("song.wav", true);
    frames(30);
    ASSERT_NEAR(mixerMusicDb(), 0.0, 1e-9);

    // Other effects leave the music alone.
    audio.playEffect("click.wav");
    frames(30);
    EXPECT_NEAR(mixerMusicDb(), 0.0, 1e-9);

    // A voice: down by at least 12 dB within 0.1 s, and held there while it sounds. A shorter word played
    // during it does not end the ducking early.
    audio.playEffect("voice.wav", false, 1, 0, 1, true);
    frames(6);
    EXPECT_LE(mixerMusicDb(), -12.0);
    EXPECT_LE(audio.music().gainDb, -12.0);
    frames(12);
    audio.playEffect("word.wav", false, 1, 0, 1, true);
    double highest = -200;
    for (int i = 0; i < 40; ++i) {  // up to 0.97 s after the voice started
        frames(1);
        highest = std::max(highest, mixerMusicDb());
    }
    EXPECT_LE(highest, -12.0) << "the music rose while a voice still sounded";

    // The last voice ends at 1.0 s; the music is back within 0.5 s of that, rising, not jumping.
    frames(3 + 6);
    const double rising = mixerMusicDb();
    EXPECT_GT(rising, -15.0);
    EXPECT_LT(rising, -3.0);
    frames(24);
    EXPECT_NEAR(mixerMusicDb(), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(audio.music().gainDb, 0.0);

    // Paused effects do not sound, so the music comes back; resumed, the voice ducks it for the rest of
    // its length. Stopped, the music comes back at once.
    audio.playEffect("voice.wav", false, 1, 0, 1, true);
    frames(30);  // 0.5 s of the voice's 1.0 s
    audio.pauseAllEffects();
    frames(60);
    EXPECT_NEAR(mixerMusicDb(), 0.0, 1e-9);
    audio.resumeAllEffects();
    frames(6);
    EXPECT_LE(mixerMusicDb(), -12.0);
    frames(20);  // the voice had 0.5 s left when paused
    EXPECT_LE(mixerMusicDb(), -12.0);
    frames(36);
    EXPECT_NEAR(mixerMusicDb(), 0.0, 1e-9);

    audio.playEffect("voice.wav", false, 1, 0, 1, true);
    frames(10);
    audio.stopAllEffects();
    frames(25);
    EXPECT_NEAR(mixerMusicDb(), 0.0, 1e-9);
}

// An effect on a real device: SDL's disk driver plays into a file what a sound card would get (16-bit stereo at
// the mixer's rate, in real time). The effect sounds on its own channel at its gain and pan: played at half gain
// hard left, the left channel carries half its amplitude and the right one nothing.
TEST_F(MediaEngine, AnEffectReachesARealDeviceAtItsGainAndPan) {
    start();
    writeFile("tone.wav", squareWav(0.5, 16000));
    eng->audio().end();   // the headless engine's decode-only mixer makes way for the device
    const auto output = dir / "device.raw";
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", output.string());
    engine::Audio audio(eng->assets(), true, [this] { return director().time(); });
    ASSERT_TRUE(audio.hasDevice());
    const int channel = audio.playEffect("tone.wav", false, 1.0f, -1.0f, 0.5f);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Mix_Playing(channel));
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    // The device writes as a sound card plays: wait for a second of output, the tone in it (at most 10 s).
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    ASSERT_EQ(channels, 2);
    ASSERT_EQ(format, AUDIO_S16SYS);
    const std::uintmax_t wanted = static_cast<std::uintmax_t>(rate) * 4;   // a second of frames
    for (int i = 0; i < 1000 && (!std::filesystem::exists(output) || std::filesystem::file_size(output) < wanted); ++i)
        SDL_Delay(10);
    audio.end();
    std::ifstream in(output, std::ios::binary);
    std::vector<std::int16_t> samples(wanted / 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(wanted));
    // The square wave's level is the middle of its loud samples (resampling rings at each edge).
    std::vector<int> left;
    int right = 0;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        if (std::abs(samples[i]) > 1000) left.push_back(std::abs(samples[i]));
        right = std::max(right, std::abs(static_cast<int>(samples[i + 1])));
    }
    ASSERT_GT(left.size(), static_cast<std::size_t>(rate) / 4) << "the tone did not reach the device";
    std::nth_element(left.begin(), left.begin() + static_cast<long>(left.size() / 2), left.end());
    EXPECT_NEAR(left[left.size() / 2], 8000, 400) << "half of the tone's amplitude of 16000, on the left";
    EXPECT_LE(right, 50) << "nothing on the right";
}

// Where no device opens, the effects are still decoded (a broken one is reported) and recorded, and nothing is
// played: one warning says so.
TEST_F(MediaEngine, WithoutADeviceEffectsAreDecodedAndRecordedButNotPlayed) {
    start();
    writeFile("tone.wav", squareWav(0.1));
    writeFile("broken.mp3", std::string(4096, '\x5a'));
    eng->audio().end();
    const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    ::testing::internal::CaptureStderr();
    engine::Audio audio(eng->assets(), true, [this] { return director().time(); });
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(audio.playEffect("tone.wav"), -1);
    audio.playEffect("broken.mp3");
    audio.playBackgroundMusic("tone.wav", true);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no audio device"), std::string::npos) << err;
    EXPECT_EQ(audio.effects().size(), 2u);
    EXPECT_EQ(audio.music().state, "playing");
    EXPECT_EQ(eng->assets().missing(), (std::vector<std::string>{"broken.mp3"}));
}
