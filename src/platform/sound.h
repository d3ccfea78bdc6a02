// The sound output and the sound-effect service, on SDL2_mixer.
//
// One AudioOutput (SDL's audio subsystem with the mixer opened on it) is
// shared by the sound effects and the music: main makes it and hands it to
// both, and it closes when main lets it go. The sound service plays a WAV
// image held in memory on one mixer channel of its own, the way the game's
// effects want it: a new effect cuts off the one playing.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/constants.h"

struct Mix_Chunk;

namespace vorla::platform {

// Flags of the sound service (shared/constants.h).
using vorla::SND_ASYNC;
using vorla::SND_MEMORY;
using vorla::SND_NODEFAULT;
using vorla::SND_NOSTOP;

// The General MIDI soundfont: $VORLA_SOUNDFONT when set and not empty, else
// Debian's TimGM6mb.
std::string SoundFontPath();

// The sound output. SDL_mixer has a single audio device for the whole
// process, so one output can be open at a time: while one holds the mixer,
// another one's Open fails. Whatever plays through an output (the effects'
// service, the music engine's objects) must go before it.
class AudioOutput {
public:
    AudioOutput() = default;
    // Closes what Open opened.
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the output unless it is open: SDL finds an audio driver with an
    // output, and the mixer opens on it. True when the output is open; after
    // a failure nothing stays open, and the next call tries again.
    bool Open();
    bool IsOpen() const { return open_; }
    // The format the mixer plays in: 44100 Hz, 16-bit, stereo (valid while
    // open).
    int Frequency() const { return frequency_; }
    uint16_t Format() const { return format_; }
    int Channels() const { return channels_; }

    // Sample frames the mixer has produced since it opened: the clock of
    // what has been played.
    uint64_t FramesMixed() const { return frames_.load(std::memory_order_relaxed); }

    // The mixer channel that sound effects play on.
    static constexpr int kEffectChannel = 0;

private:
    static void CountFrames(void* self, uint8_t* stream, int len);

    bool sdlAudio_ = false;
    bool open_ = false;
    int frequency_ = 0;
    uint16_t format_ = 0;
    int channels_ = 0;
    int bytesPerFrame_ = 0;
    std::atomic<uint64_t> frames_{0};
};

// Plays WAV images held in memory, one at a time.
class SoundService {
public:
    // Plays through the output, which must outlive the service.
    explicit SoundService(AudioOutput& output);
    ~SoundService();
    SoundService(const SoundService&) = delete;
    SoundService& operator=(const SoundService&) = delete;

    // Plays the WAV image with the given flags; true when it plays (or, when
    // synchronous, has played). SND_MEMORY must be set: there are no sounds
    // by name. The effect playing is cut off, unless SND_NOSTOP is given, in
    // which case nothing new plays while it lasts. Without SND_ASYNC the call
    // returns when the effect has ended. The service keeps the image and its
    // decoded samples until the mixer has stopped playing them.
    bool PlaySound(std::shared_ptr<const std::vector<uint8_t>> image, uint32_t flags);

    bool IsPlaying() const;
    void Stop();

private:
    void WaitUntilDone(const Mix_Chunk* chunk);
    void Release();

    AudioOutput& output_;
    std::shared_ptr<const std::vector<uint8_t>> image_;
    Mix_Chunk* chunk_ = nullptr;
};

}  // namespace vorla::platform
