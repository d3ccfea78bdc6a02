// The source of chance: uniform values in [0, 1), seeded or scripted.
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace vorla::platform {
namespace {

// The seed is fixed, so every run draws the same 200000 values and the two averages cannot pass
// one day and fail the next.
TEST(TimeSeededRandomTest, StaysInTheUnitIntervalAndIsEvenOnAverage) {
    TimeSeededRandom random(12345);
    constexpr int kDraws = 200000;
    double sum = 0;
    int low = 0;  // below one half
    for (int i = 0; i < kDraws; ++i) {
        const double v = random.Next();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        sum += v;
        if (v < 0.5) ++low;
    }
    // For even draws the mean strays by about 0.29 / sqrt(200000), or 0.0006, and the share below
    // one half by about 0.0011, so 0.01 leaves wide room for chance but still shows a real lean.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    EXPECT_NEAR(static_cast<double>(low) / kDraws, 0.5, 0.01);
}

TEST(TimeSeededRandomTest, SameSeedSameSequence) {
    TimeSeededRandom a(2024), b(2024), c(2025);
    std::vector<double> first, second, other;
    for (int i = 0; i < 16; ++i) {
        first.push_back(a.Next());
        second.push_back(b.Next());
        other.push_back(c.Next());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    a.Seed(2024);  // seeding again starts the sequence again
    // Sixteen values have been drawn from a by now, so getting first[0] again shows that Seed
    // drops the old position.
    EXPECT_EQ(a.Next(), first[0]);
}

TEST(TimeSeededRandomTest, UsesAllFiftyThreeBits) {
    // A value built from 53 random bits is a whole multiple of 2^-53, and some
    // need the lowest bit.
    TimeSeededRandom random(7);
    bool lowestBitSeen = false;
    for (int i = 0; i < 64; ++i) {
        // Multiplying by a power of two changes only the exponent, so nothing is rounded and the
        // comparison with floor can be exact.
        const double scaled = random.Next() * 0x1.0p53;
        ASSERT_EQ(scaled, std::floor(scaled));
        // An odd result needs the lowest of the 53 bits. A source with only 52 bits would give
        // even numbers here every time.
        if (std::fmod(scaled, 2.0) == 1.0) lowestBitSeen = true;
    }
    EXPECT_TRUE(lowestBitSeen);
}

TEST(TimeSeededRandomTest, TimeOfDaySeedsDiffer) {
    // Two seedings a moment apart differ in their fraction of a second.
    TimeSeededRandom a;
    std::vector<double> drawnA{a.Next(), a.Next()};
    bool differs = false;
    // Two objects may be seeded from the same clock reading, so equal draws are tried again, and
    // the first difference ends the loop.
    for (int attempt = 0; attempt < 100 && !differs; ++attempt) {
        TimeSeededRandom b;
        differs = std::vector<double>{b.Next(), b.Next()} != drawnA;
    }
    EXPECT_TRUE(differs);
}

TEST(RangeTest, FloorOfValueTimesCountPlusLow) {
    struct Case {
        double value;
        int32_t count, low, expected;
    };
    // Worked through: 0.5 * 20 is 10, plus 4 gives 14; 0.999999 * 7 is 6.999993, whose floor is 6.
    const Case cases[] = {
        {0.0, 7, 0, 0},
        {0.999999, 7, 0, 6},
        {std::nextafter(1.0, 0.0), 7, 1, 7},   // the largest value stays below low + count
        {std::nextafter(1.0, 0.0), 400, 0, 399},
        {0.5, 20, 4, 14},
        {0.142857, 7, 0, 0},                    // just below 1/7
        {0.142858, 7, 0, 1},
        {0.25, 1, 5, 5},
    };
    for (const Case& c : cases) {
        ScriptedRandom random({c.value});
        EXPECT_EQ(random.Range(c.count, c.low), c.expected) << c.value << " * " << c.count;
    }
}

TEST(RangeTest, SeededRangeCoversEveryValueAndNoMore) {
    TimeSeededRandom random(99);
    std::vector<int> hits(7, 0);
    for (int i = 0; i < 7000; ++i) {
        const int32_t v = random.Range(7, 3);
        // These must be assertions that stop the test, since v - 3 indexes the seven counters
        // below.
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 9);
        ++hits[v - 3];
    }
    // Each value is expected about 1000 times with a spread near 29, so 800 is far below what
    // chance gives.
    for (int h : hits) EXPECT_GT(h, 800);
}

TEST(ScriptedRandomTest, HandsOutInOrderThenRepeatsTheLast) {
    ScriptedRandom random({0.1, 0.7, 0.3});
    EXPECT_EQ(random.Next(), 0.1);
    EXPECT_EQ(random.Next(), 0.7);
    EXPECT_EQ(random.Next(), 0.3);
    EXPECT_EQ(random.Next(), 0.3);
    // Drawn counts calls, not scripted values: the repeated 0.3 counts as the fourth.
    EXPECT_EQ(random.Drawn(), 4u);
    random.Push(0.9);  // comes next, although the last one was repeated already
    EXPECT_EQ(random.Next(), 0.9);
    EXPECT_EQ(random.Next(), 0.9);
    EXPECT_EQ(random.Drawn(), 6u);
}

TEST(ScriptedRandomTest, EmptyGivesZero) {
    ScriptedRandom random;
    EXPECT_EQ(random.Next(), 0.0);
    // The zero goes through the usual formula: floor(0 * 5) + 2 is 2.
    EXPECT_EQ(random.Range(5, 2), 2);
    random.Push(0.5);
    EXPECT_EQ(random.Next(), 0.5);
}

TEST(ScriptedRandomTest, RefusesValuesOutsideTheUnitInterval) {
    // NaN is false in every ordered comparison, so a check that only asks for v < 0 or v >= 1
    // would let it in.
    for (double bad : {1.0, -0.0001, 1.5, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
        // The bad value stands second, so checking only the first of the list is not enough.
        EXPECT_THROW(ScriptedRandom({0.5, bad}), std::invalid_argument) << bad;
        ScriptedRandom random({0.5});
        EXPECT_THROW(random.Push(bad), std::invalid_argument) << bad;
        EXPECT_EQ(random.Next(), 0.5);  // the refused value was not kept
        EXPECT_EQ(random.Next(), 0.5);
    }
    EXPECT_NO_THROW(ScriptedRandom({0.0, -0.0, std::nextafter(1.0, 0.0)}));
}

}  // namespace
}  // namespace vorla::platform
