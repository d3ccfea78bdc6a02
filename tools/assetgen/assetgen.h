// The asset generator: every picture, sound effect and the tune of the game
// are drawn, synthesised and composed here, and written into assets/.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace vorla::assetgen {

// A small deterministic random source (xorshift), so every run of the
// generator writes the same bytes.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [-1, 1).
    double signedUniform() { return uniform() * 2.0 - 1.0; }

private:
    uint64_t state_;
};

// Each returns false (after printing why) when a file could not be written.
bool WritePictures(const QString& dir);
bool WriteSounds(const QString& dir);
bool WriteTune(const QString& dir);

bool WriteBytes(const QString& path, const std::vector<uint8_t>& bytes);

}  // namespace vorla::assetgen
