/*
 * Replays a scripted list of values, checking each one on entry so that handing it out needs no
 * test.
 */
#include "shared/random.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace vorla {

namespace {

void CheckUnit(double value) {
    // The range test is negated so that NaN, which fails every comparison, is refused too.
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

}  // namespace vorla
