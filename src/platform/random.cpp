#include "platform/random.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string>
#include <utility>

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

namespace {

void CheckUnit(double value) {
    if (!(value >= 0.0 && value < 1.0))
        throw std::invalid_argument("random value outside [0, 1): " + std::to_string(value));
}

}  // namespace

ScriptedRandom::ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {
    for (double v : values_) CheckUnit(v);
}

void ScriptedRandom::Push(double value) {
    CheckUnit(value);
    values_.push_back(value);
}

double ScriptedRandom::Next() {
    ++drawn_;
    if (next_ < values_.size()) return values_[next_++];
    return values_.empty() ? 0.0 : values_.back();
}

}  // namespace vorla::platform
