#include "platform/random.h"

#include <chrono>
#include <ctime>

namespace vorla::platform {

TimeSeededRandom::TimeSeededRandom() { SeedFromTimeOfDay(); }

TimeSeededRandom::TimeSeededRandom(uint64_t seed) { Seed(seed); }

void TimeSeededRandom::Seed(uint64_t seed) { engine_.seed(seed); }

void TimeSeededRandom::SeedFromTimeOfDay() {
    // Microseconds since local midnight: the seconds of the day with their
    // fraction.
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto wholeSeconds = time_point_cast<std::chrono::seconds>(system_clock::from_time_t(seconds));
    const auto micros = duration_cast<microseconds>(now - wholeSeconds).count();
    const uint64_t ofDay = static_cast<uint64_t>(local.tm_hour) * 3600 +
                           static_cast<uint64_t>(local.tm_min) * 60 +
                           static_cast<uint64_t>(local.tm_sec);
    Seed(ofDay * 1000000u + static_cast<uint64_t>(micros < 0 ? 0 : micros));
}

double TimeSeededRandom::Next() {
    // The top 53 bits make an evenly spread double in [0, 1).
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace vorla::platform
