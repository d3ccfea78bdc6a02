// Small sounds and tunes made on the spot, and helpers for the audio tests.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/bas_wave.h"
#include "support/scoped_env.h"
#include "support/wait_for.h"
#include "platform/sound.h"

namespace vorla::testing {

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
inline void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
inline void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(v & 0x7F)};
    while ((v >>= 7) != 0) bytes.insert(bytes.begin(), static_cast<uint8_t>(0x80 | (v & 0x7F)));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// A RIFF WAVE file of one channel, 8 bits a sample: a sine tone of ms
// milliseconds, like the game's effects.
inline std::vector<uint8_t> MakeWav(int ms, int rate = 11025, double toneHz = 440.0) {
    const uint32_t samples = static_cast<uint32_t>(rate) * static_cast<uint32_t>(ms) / 1000;
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    Put32(out, 36 + samples);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate));  // bytes a second
    Put16(out, 1);                            // block align
    Put16(out, 8);                            // bits a sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, samples);
    for (uint32_t i = 0; i < samples; ++i) {
        const double v = std::sin(2.0 * std::numbers::pi * toneHz * i / rate);
        out.push_back(static_cast<uint8_t>(128 + std::lround(100 * v)));
    }
    return out;
}

// A MIDI chunk of type tag around body.
inline std::vector<uint8_t> Chunk(const char (&tag)[5], const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out(tag, tag + 4);
    PutBig32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A standard MIDI file: header (format, division) and the given tracks.
inline std::vector<uint8_t> MidiFile(int format, uint16_t division, const std::vector<std::vector<uint8_t>>& tracks) {
    std::vector<uint8_t> header = {0, static_cast<uint8_t>(format), 0, static_cast<uint8_t>(tracks.size()),
                                   static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)};
    std::vector<uint8_t> out = Chunk("MThd", header);
    for (const auto& track : tracks) {
        const auto chunk = Chunk("MTrk", track);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

// A tune of one piano note from startMs for lengthMs, ending at endMs; 120
// beats a minute, 480 ticks a quarter note (960 ticks a second).
inline std::vector<uint8_t> MakeTune(int lengthMs, int endMs = -1, int startMs = 0, uint8_t key = 72) {
    if (endMs < 0) endMs = startMs + lengthMs;
    const auto ticks = [](int ms) { return static_cast<uint32_t>(ms * 960 / 1000); };
    std::vector<uint8_t> track = {0x00, 0xC0, 0x00};  // piano
    PutVarLen(track, ticks(startMs));
    track.insert(track.end(), {0x90, key, 110});
    PutVarLen(track, ticks(startMs + lengthMs) - ticks(startMs));
    track.insert(track.end(), {0x80, key, 0});
    PutVarLen(track, ticks(endMs) - ticks(startMs + lengthMs));
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    return MidiFile(0, 480, {track});
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

using ScopedEnv = vorla::test::ScopedEnv;

using vorla::test::WaitFor;

// Waits until the output has played the given time (in its own clock, which
// keeps step with what was mixed, however busy the machine is).
inline bool WaitPlayed(const platform::AudioOutput& output, double seconds, int timeoutMs = 20000) {
    const uint64_t start = output.FramesMixed();
    const auto frames = static_cast<uint64_t>(seconds * output.Frequency());
    return WaitFor([&] { return output.FramesMixed() - start >= frames; }, timeoutMs);
}

// Assets by id and type, as a test sets them; counts the reads.
struct FakeAssets {
    std::map<std::pair<int, std::string>, std::vector<uint8_t>> items;
    int reads = 0;

    AssetReader Reader() {
        return [this](int id, const std::string& type) -> std::optional<std::vector<uint8_t>> {
            ++reads;
            auto it = items.find({id, type});
            if (it == items.end()) return std::nullopt;
            return it->second;
        };
    }
};

}  // namespace vorla::testing
