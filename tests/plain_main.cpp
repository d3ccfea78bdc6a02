// Test entry point of the test programs that need no window system: the
// game's model code (the rules) is tested without Qt.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
