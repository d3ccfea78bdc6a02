// What the whole program sets up once, around the making of its application
// object, so that every window it opens afterwards looks the same on any
// desktop.
#pragma once

#include <QIcon>

namespace vorla::platform {

// Before the application object is made: the screen's resolution reaches the
// game as twips per pixel, its pictures stay one to one (UseWholeScreenPixels).
void PrepareApplication();

// Once the application object stands: Qt's own texts (the buttons of the
// message boxes) in Traditional Chinese from Qt's translations, the classic
// window style (frames with their caption in the frame's line, menus that
// show a check mark only when checked), the game's typefaces (InstallGameFonts)
// and the program icon on every window that has none of its own.
void SetUpApplication();

// The program icon, 32 x 32 and 16 x 16 pixels.
QIcon ProgramIcon();

}  // namespace vorla::platform
