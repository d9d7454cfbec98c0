// The two sound rules every scene follows, and the settings keys.
//
//   playSFX("btnClick.mp3");   // plays only while "isVoiceOn" reads true (read at every call)
//   playVoice("circle.mp3");   // a spoken prompt: the same rule, and the music ducks while it sounds
//   startMusicIfAllowed();     // "gameBgm.mp3", looping, only while "isMusicOn" reads true
//
// Effects play once, looping off, pitch 1.0, pan 0.0, gain 1.0. Reads always pass the default true. Only
// voices duck the music (see engine/audio.h for how far and how fast); clicks, picks and fanfares do not.
#pragma once

#include <string>

inline constexpr const char* kVoiceKey = "isVoiceOn";
inline constexpr const char* kMusicKey = "isMusicOn";
inline constexpr const char* kMusicFile = "gameBgm.mp3";
inline constexpr const char* kClickSound = "btnClick.mp3";

bool isVoiceOn();
bool isMusicOn();
void playSFX(const std::string& name);
void playVoice(const std::string& name);
// Starts the music track from its beginning, looping, when "isMusicOn" reads true; otherwise does nothing.
void startMusicIfAllowed();
