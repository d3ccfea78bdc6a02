// Test entry point: one QApplication for the whole test program, so widgets,
// pictures and fonts work in every test, headless (offscreen windows, the
// dummy audio driver) unless the environment says otherwise, and set up as
// the program sets itself up (resolution, Qt's texts, style, typefaces).
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/application.h"

// Sanitizer settings for the test programs (read only in sanitizer builds).
extern "C" const char* __asan_default_options() { return "detect_leaks=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// Leaks that belong to a system library alone. Nothing is suppressed by the
// libraries that call the game's code (Qt calls every slot and event
// handler), so a leak made anywhere in the game is reported, also in a slot.
//  - libdbus: with a real X display (QT_QPA_PLATFORM=xcb) Qt reads the
//    session bus on a thread of its own and never frees libdbus's read
//    buffer (_dbus_read). Only the allocating frames inside libdbus are seen
//    (the library keeps no frame pointers); libdbus never calls the game.
// The headless run (offscreen, the dummy audio driver) needs no suppression.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    vorla::platform::PrepareApplication();
    QApplication app(argc, argv);
    vorla::platform::SetUpApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
