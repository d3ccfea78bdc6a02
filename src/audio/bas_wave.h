// The sound effects and the writing of the tune to a file.
//
// PlayWaveRes plays one of the seven effects ("SOUND" 101..107) from a copy
// held in memory, read anew from the assets on every call; HasWaveDevice
// tells whether sound can be played at all. SaveResToFile writes an asset to
// a file, as the start-up does with the tune before the music engine loads it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace vorla {

// Reads an asset by id and type ("SOUND", "MIDI"); nothing when there is none.
using AssetReader = std::function<std::optional<std::vector<uint8_t>>(int id, const std::string& type)>;

// The reader of the assets compiled into the program.
AssetReader ProgramAssets();

class BasWave {
public:
    // Plays through the output, which must outlive this object.
    explicit BasWave(platform::AudioOutput& output, AssetReader readAsset = ProgramAssets());
    ~BasWave();
    BasWave(const BasWave&) = delete;
    BasWave& operator=(const BasWave&) = delete;

    // True when there is a sound output: the output is opened here, unless
    // it is open, for the effects and the music.
    bool HasWaveDevice();

    // Plays sound effect id. Without flags it plays synchronously (6:
    // SND_NODEFAULT + SND_MEMORY); the game passes SND_ASYNC, which becomes
    // 5. SND_MEMORY is always added. A new effect cuts off the one playing.
    void PlayWaveRes(int16_t id, uint32_t flags = platform::SND_NODEFAULT | platform::SND_MEMORY);

    // The bytes of the effect handed to the sound service last; empty before
    // the first effect. The buffer it replaces is let go only after the
    // service has stopped playing from it.
    const std::shared_ptr<const std::vector<uint8_t>>& WaveData() const { return WaveData_; }

    // An effect is sounding now.
    bool IsPlaying() const;

private:
    platform::SoundService& Service();

    AssetReader readAsset_;
    platform::AudioOutput& output_;
    std::unique_ptr<platform::SoundService> sound_;
    std::shared_ptr<const std::vector<uint8_t>> WaveData_;
};

// Writes the whole asset to path; true (the game's -1) when every byte was
// written, false on any failure. The path lies in a folder other users can
// write to, so the file is opened without following a link, and written only
// when it is a plain file of this user with no other name; what an earlier
// run left there is cut to nothing first, so the file holds the asset alone.
// When the asset cannot be read or the file cannot be opened, nothing is
// made.
bool SaveResToFile(int16_t id, const std::string& type, const std::string& path,
                   const AssetReader& readAsset = ProgramAssets());

}  // namespace vorla
