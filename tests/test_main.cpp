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
// Leaks inside system libraries that live for the whole process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libQt6Core\n"
           "leak:libQt6Gui\n"
           "leak:libQt6Widgets\n"
           "leak:libSDL2\n"
           "leak:libfluidsynth\n"
           "leak:libglib\n"
           "leak:libgobject\n"
           "leak:libdbus\n";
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
