// The sanitizer build's leak check sees the game's own leaks, also those made
// in a slot that Qt's event loop calls.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>
#include <sanitizer/lsan_interface.h>

namespace {

int* volatile lost = nullptr;

// Runs a timer slot that leaks, then asks the leak checker; 3 when it found
// the leak.
[[noreturn]] void LeakInATimerSlot() {
    QTimer::singleShot(0, [] {
        lost = new int[100];
        lost = nullptr;
    });
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    std::_Exit(__lsan_do_recoverable_leak_check() != 0 ? 3 : 0);
}

TEST(LeakCheckDeathTest, ALeakInATimerSlotIsReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LeakInATimerSlot(), ::testing::ExitedWithCode(3), "400 byte\\(s\\) in 1 object");
}

}  // namespace
#endif
