#include <QTimer>
#include <gtest/gtest.h>

#include "display/delay.h"
#include "display_fixture.h"

namespace vorla::test {
namespace {

TEST(Delay, ZeroOrLessReturnsAtOnceWithoutHandlingEvents) {
    platform::ManualTicks ticks(500);
    FakePump pump(ticks);
    for (int16_t ms : {int16_t{0}, int16_t{-1}, int16_t{-32768}}) {
        Delay(ms, ticks, pump);
        EXPECT_TRUE(pump.waits.empty()) << ms;
        EXPECT_EQ(ticks.GetTickCount(), 500u);
    }
}

TEST(Delay, WaitsAtLeastTheTimeAcrossTheCounterWrap) {
    struct Case {
        uint32_t start;
        int16_t ms;
        uint32_t step;  // how far the clock moves per wait
    };
    const Case cases[] = {
        {1000, 50, 1000},        // one wait covers it
        {1000, 75, 7},           // many short wake-ups
        {0xFFFFFFF0u, 75, 10},   // the counter wraps during the wait
        {0xFFFFFFFFu, 50, 50},   // wraps on the first tick
        {0, 32767, 20000},
    };
    for (const Case& c : cases) {
        platform::ManualTicks ticks(c.start);
        FakePump pump(ticks, c.step);
        Delay(c.ms, ticks, pump);
        const uint32_t elapsed = ticks.GetTickCount() - c.start;
        EXPECT_GE(elapsed, static_cast<uint32_t>(c.ms)) << c.start;
        EXPECT_LT(elapsed, static_cast<uint32_t>(c.ms) + c.step) << c.start;
        ASSERT_FALSE(pump.waits.empty());
        // Never asks to sleep past the end, and the first wait asks for all of it.
        EXPECT_EQ(pump.waits.front(), static_cast<uint32_t>(c.ms));
        for (uint32_t w : pump.waits) EXPECT_LE(w, static_cast<uint32_t>(c.ms));
    }
}

TEST(Delay, HandlesWindowEventsWhileItWaits) {
    platform::SteadyTicks ticks;
    platform::QtEventPump pump;
    bool ran = false;
    QTimer::singleShot(10, [&] { ran = true; });
    const uint32_t start = ticks.GetTickCount();
    Delay(int16_t{40}, ticks, pump);
    EXPECT_TRUE(ran);
    EXPECT_GE(ticks.GetTickCount() - start, 40u);
}

}  // namespace
}  // namespace vorla::test
