// Test entry point: one QApplication for the whole test program, so widgets,
// pictures and fonts work in every test, headless (offscreen windows, the
// dummy audio driver) unless the environment says otherwise, and set up as
// the program sets itself up (resolution, Qt's texts, style, typefaces).
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/application.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    vorla::platform::PrepareApplication();
    QApplication app(argc, argv);
    vorla::platform::SetUpApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
