// The program's generator behind the one source of chance (shared/random.h).
#pragma once

#include <cstdint>
#include <random>

#include "shared/random.h"

namespace vorla::platform {

// The program's generator, seeded once from the time of day.
class TimeSeededRandom final : public RandomSource {
public:
    TimeSeededRandom();  // seeds from the seconds since midnight, with fraction
    explicit TimeSeededRandom(uint64_t seed);
    void Seed(uint64_t seed);
    // Seed from the local time of day.
    void SeedFromTimeOfDay();
    double Next() override;

private:
    std::mt19937_64 engine_;
};

}  // namespace vorla::platform
