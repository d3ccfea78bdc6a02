// The tick counter and the event pump behind the frame delay.
#include "platform/ticks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <chrono>

#include "support/wait_for.h"

namespace vorla::platform {
namespace {

TEST(SteadyTicksTest, MovesForwardWithRealTime) {
    SteadyTicks ticks;
    const auto start = std::chrono::steady_clock::now();
    const uint32_t before = ticks.GetTickCount();
    // Unsigned difference, as the frame delay takes it, so a wrap in between
    // does not matter.
    const auto moved = [&] { return static_cast<uint32_t>(ticks.GetTickCount() - before); };
    ASSERT_TRUE(test::WaitFor([&] { return moved() >= 20; }, 5000)) << "the counter stands still";
    // And it does not run ahead of the clock (a tick may round up by one).
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(19));
}

TEST(ManualTicksTest, MovesOnlyWhenToldAndWraps) {
    ManualTicks ticks(100);
    EXPECT_EQ(ticks.GetTickCount(), 100u);
    EXPECT_EQ(ticks.GetTickCount(), 100u);
    ticks.Advance(40);
    EXPECT_EQ(ticks.GetTickCount(), 140u);

    ticks.Set(0xFFFFFFF0u);
    const uint32_t start = ticks.GetTickCount();
    ticks.Advance(0x20);
    EXPECT_EQ(ticks.GetTickCount(), 0x10u);
    EXPECT_EQ(static_cast<uint32_t>(ticks.GetTickCount() - start), 0x20u);
}

class PumpTest : public ::testing::Test {
protected:
    static double ElapsedMs(std::chrono::steady_clock::time_point since) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
            .count();
    }
    QtEventPump pump_;
};

TEST_F(PumpTest, WaitEventsWaitsAtLeastTheTimeGiven) {
    for (uint32_t ms : {0u, 1u, 30u}) {
        const auto start = std::chrono::steady_clock::now();
        pump_.WaitEvents(ms);
        EXPECT_GE(ElapsedMs(start), ms - 0.5) << ms;
    }
}

TEST_F(PumpTest, WaitEventsRunsTimersThatFallDueMeanwhile) {
    bool fired = false;
    QTimer::singleShot(5, [&] { fired = true; });
    pump_.WaitEvents(60);
    EXPECT_TRUE(fired);
}

TEST_F(PumpTest, DoEventsRunsPendingPostedEvents) {
    QObject receiver;
    int calls = 0;
    QMetaObject::invokeMethod(&receiver, [&] { ++calls; }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&receiver, [&] { ++calls; }, Qt::QueuedConnection);
    EXPECT_EQ(calls, 0);
    pump_.DoEvents();
    EXPECT_EQ(calls, 2);
    pump_.DoEvents();  // nothing pending: returns at once
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace vorla::platform
