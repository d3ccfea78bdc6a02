// Rounding half to even, under every floating-point rounding mode.
#include "shared/rounding.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace vorla {
namespace {

struct RoundingMode {
    int mode;
    const char* name;
};

// GoogleTest prefers this overload when it prints a parameter, so a failure names the mode instead
// of dumping the struct's bytes.
void PrintTo(const RoundingMode& m, std::ostream* os) { *os << m.name; }

class HalfEven : public ::testing::TestWithParam<RoundingMode> {
protected:
    // A platform that refuses the mode returns non-zero; the fatal assertion then skips the test
    // body, which would otherwise run under the wrong mode.
    void SetUp() override { ASSERT_EQ(std::fesetround(GetParam().mode), 0); }
    // The mode belongs to the thread and would leak into later tests; TearDown also runs after a
    // failed assertion.
    void TearDown() override { std::fesetround(FE_TONEAREST); }
};

TEST_P(HalfEven, HalvesGoToTheEvenNeighbourAndTheRestToTheNearest) {
    // 0.49999999999999994 is the largest double below 0.5: adding 0.5 and taking the floor would
    // give 1 in the default mode, not 0. The last two land on the ends of the range: 2147483646 is
    // the even neighbour, and -2147483648 still fits.
    const struct {
        double value;
        int32_t rounded;
    } cases[] = {
        {0.5, 0},   {1.5, 2},     {2.5, 2},     {3.5, 4},      {-0.5, 0},  {-1.5, -2},
        {-2.5, -2}, {2.4999, 2},  {2.5001, 3},  {-2.5001, -3}, {7.0, 7},   {-7.0, -7},
        {11.5, 12}, {12.5, 12},   {1440.0 / 96.0, 15},         {0.49999999999999994, 0},
        {2147483646.5, 2147483646}, {-2147483647.5, -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
    // Values past the 32-bit range keep their whole value as a double.
    volatile double big = 4503599627370495.5;  // 2^52 - 0.5: a half
    // The volatile operand keeps the compiler from working the result out at build time, when the
    // mode chosen in SetUp is not in force. Its neighbours are ...495 and ...496, so the even one
    // lies above.
    EXPECT_EQ(NearestHalfEven(big), 4503599627370496.0);
    EXPECT_EQ(NearestHalfEven(1e300), 1e300);
}

TEST_P(HalfEven, InfinitiesAndNaNComeBackAsTheyAre) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(NearestHalfEven(inf), inf);
    EXPECT_EQ(NearestHalfEven(-inf), -inf);
    // NaN is unequal even to itself, so EXPECT_EQ would fail here.
    EXPECT_TRUE(std::isnan(NearestHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

INSTANTIATE_TEST_SUITE_P(Modes, HalfEven,
                         ::testing::Values(RoundingMode{FE_TONEAREST, "ToNearest"},
                                           RoundingMode{FE_UPWARD, "Upward"},
                                           RoundingMode{FE_DOWNWARD, "Downward"},
                                           RoundingMode{FE_TOWARDZERO, "TowardZero"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorla
