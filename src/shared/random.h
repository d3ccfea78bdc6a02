// The one source of chance: uniform values in [0, 1). The game rules draw
// from it; the program's generator, seeded from the time of day, is in
// platform/random.h, and tests script the values they need.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorla {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform value in [0, 1).
    virtual double Next() = 0;
    // floor(Next() * count) + low: a whole number from low to low + count - 1.
    int32_t Range(int32_t count, int32_t low = 0) {
        const double value = std::floor(Next() * static_cast<double>(count));
        return static_cast<int32_t>(static_cast<int64_t>(value) + low);
    }
};

// Hands out a fixed sequence, then repeats its last value (0 when empty);
// for tests. A pushed value comes next once the earlier ones are used up.
// Values outside [0, 1) are refused with std::invalid_argument.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> values = {});
    void Push(double value);
    double Next() override;
    size_t Drawn() const { return drawn_; }

private:
    std::vector<double> values_;
    size_t next_ = 0;   // the next value of values_ to hand out
    size_t drawn_ = 0;  // every value handed out, repeats included
};

}  // namespace vorla
