// Test entry point of the test programs that need no window system: the
// game's model code (the rules) is tested without Qt.
#include <gtest/gtest.h>

// Sanitizer settings (read only in sanitizer builds).
extern "C" const char* __asan_default_options() { return "detect_leaks=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
