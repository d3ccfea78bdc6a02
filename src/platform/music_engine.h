// The music engine: a performance that plays segments, a loader that makes a
// segment of a standard MIDI file, and the state of one play of a segment,
// with the operations the game's music uses. Behind them, FluidSynth renders
// a loaded tune once, with the General MIDI soundfont (see SoundFontPath), on
// a thread of its own, and keeps it in memory compressed without loss;
// SDL2_mixer plays it from there as its music. The interfaces let tests put a
// fake in its place.
//
// Every operation reports failure in its result and never throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vorla::platform {

// A tune, held whole in memory once loaded.
class MusicSegment {
public:
    virtual ~MusicSegment() = default;
    // Play the segment as a standard MIDI file.
    virtual bool SetStandardMidiFile() = 0;
};

// One play of a segment, as PlaySegment returned it.
class MusicSegmentState {
public:
    virtual ~MusicSegmentState() = default;
};

class MusicPerformance {
public:
    virtual ~MusicPerformance() = default;
    // Sets up the sound output.
    virtual bool Init() = 0;
    // Port -1 is the default port; channel groups beyond what the
    // synthesiser has are accepted and left unused.
    virtual bool SetPort(int32_t port, int32_t channelGroups) = 0;
    virtual bool SetMasterAutoDownload(bool on) = 0;
    // Master volume in hundredths of a decibel.
    virtual bool SetMasterVolume(int32_t hundredthsDb) = 0;
    // Plays the segment once from its beginning, cutting off what plays;
    // nothing on failure.
    virtual std::unique_ptr<MusicSegmentState> PlaySegment(MusicSegment& segment, int32_t flags,
                                                           int64_t startTime) = 0;
    // Stops the segment at once (either may be null: any segment, any play).
    virtual bool Stop(MusicSegment* segment, MusicSegmentState* state, int64_t endTime, int32_t flags) = 0;
    // Whether that play of that segment still plays (either may be null: any
    // segment, any play); nothing when the engine cannot tell.
    virtual std::optional<bool> IsPlaying(MusicSegment* segment, MusicSegmentState* state) = 0;
    virtual bool CloseDown() = 0;
};

class MusicLoader {
public:
    virtual ~MusicLoader() = default;
    // Reads the whole file into memory and makes a segment of it; the file is
    // not needed afterwards. Nothing on failure: no sound output, no
    // well-formed standard MIDI file, no soundfont.
    virtual std::unique_ptr<MusicSegment> LoadSegment(const std::string& path) = 0;
};

// The engine's root object.
class MusicEngine {
public:
    virtual ~MusicEngine() = default;
    virtual std::unique_ptr<MusicPerformance> DirectMusicPerformanceCreate() = 0;
    virtual std::unique_ptr<MusicLoader> DirectMusicLoaderCreate() = 0;
};

class AudioOutput;

// The engine on SDL2_mixer and FluidSynth, playing through the output, which
// must outlive the engine and everything it makes; never null.
std::unique_ptr<MusicEngine> MakeMusicEngine(AudioOutput& output);

// The mixer's music volume (0..128) for a master volume in hundredths of a
// decibel: 128 * 10^(v / 2000), rounded and clamped; 0 dB and more is full
// volume.
int MixerVolumeFor(int32_t hundredthsDb);

// The playing time of a standard MIDI file in seconds: up to its latest end
// of track, with its tempo changes. Nothing when the bytes are not a
// well-formed standard MIDI file.
std::optional<double> MidiFileSeconds(const uint8_t* data, size_t size);

}  // namespace vorla::platform
