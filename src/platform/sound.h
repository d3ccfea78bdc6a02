// The sound output and the sound-effect service, on SDL2_mixer.
//
// One AudioOutput (SDL's audio subsystem with the mixer opened on it) is
// shared by the sound effects and the music; it stays open while anything
// holds it and closes when the last holder lets go. The sound service plays a
// WAV image held in memory on one mixer channel of its own, the way the
// game's effects want it: a new effect cuts off the one playing.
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

class AudioOutput {
    struct Key {};  // only SharedAudioOutput makes one

public:
    explicit AudioOutput(Key);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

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
    friend std::shared_ptr<AudioOutput> SharedAudioOutput();
    static void CountFrames(void* self, uint8_t* stream, int len);

    bool sdlAudio_ = false;
    bool open_ = false;
    int frequency_ = 0;
    uint16_t format_ = 0;
    int channels_ = 0;
    int bytesPerFrame_ = 0;
    std::atomic<uint64_t> frames_{0};
};

// The output that is open now, or a newly opened one. When no output can be
// opened the result is a closed output (never null); the next call tries
// again.
std::shared_ptr<AudioOutput> SharedAudioOutput();

// True when a sound output can be opened (SDL finds an audio driver with an
// output, and the mixer opens on it).
bool HasWaveDevice();

// Plays WAV images held in memory, one at a time.
class SoundService {
public:
    explicit SoundService(std::shared_ptr<AudioOutput> output);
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

    std::shared_ptr<AudioOutput> output_;
    std::shared_ptr<const std::vector<uint8_t>> image_;
    Mix_Chunk* chunk_ = nullptr;
};

}  // namespace vorla::platform
