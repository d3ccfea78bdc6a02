// The game's named numbers, each named once for every folder: the sound
// effects and the tune, the flags the effects are played with, the message boxes' styles and the
// line break of the game's texts.
#pragma once

#include <cstdint>

namespace vorla {

// The sound effects, by the id of their "SOUND" asset.
inline constexpr int16_t SoundGrow = 101;    // balls appear
inline constexpr int16_t SoundRemove = 102;  // balls start to shrink away
inline constexpr int16_t SoundMiss = 103;    // a lone ball; a finale that earns no place
inline constexpr int16_t SoundAlarm = 104;   // a sudden event is announced
inline constexpr int16_t SoundCheer = 105;   // a level passed; a level-mode result that earns a place
inline constexpr int16_t SoundChange = 106;  // a sudden event changes the board
inline constexpr int16_t SoundFail = 107;    // a failed level that earns no place

// The tune, by the id of its "MIDI" asset.
inline constexpr int16_t MusicTune = 201;

// Flags of the sound service. The game plays every effect with SND_ASYNC.
inline constexpr uint32_t SND_ASYNC = 0x0001;      // return at once, play in the background
inline constexpr uint32_t SND_NODEFAULT = 0x0002;  // no default sound when the effect fails
inline constexpr uint32_t SND_MEMORY = 0x0004;     // the effect is a WAV image in memory
inline constexpr uint32_t SND_NOSTOP = 0x0010;     // do not cut off an effect already playing

// Message box styles: the icon beside the text (any other value: none).
inline constexpr int kMbCritical = 16;
inline constexpr int kMbExclamation = 48;
inline constexpr int kMbInformation = 64;

// The line break of the game's messages and texts: carriage return, line feed.
inline constexpr const char* kLineBreak = "\r\n";

}  // namespace vorla
