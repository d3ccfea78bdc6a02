// How the secondary windows of the game (its dialogs and message boxes) stand
// on the desktop: owned by the window that opened them and kept above it,
// without minimise and maximise, and never hidden while they block the window
// below them.
#pragma once

class QWidget;

namespace vorla::platform {

// Call once, before the window is first shown; its parent is its owner.
// - The window manager is asked for no minimise and no maximise (Qt's window
//   flags of the window give the Motif hints). Openbox keeps a minimise button
//   on every dialog whatever those hints say and leaves it out only on a tool
//   window of its owner, so under Openbox the window is made one.
// - Minimised while modal (by the window manager, or with its owner), it comes
//   straight back, and its owner with it.
void MakeSecondaryWindow(QWidget* window);

// Brings the open modal window back above its owner when it was minimised;
// the main window calls it whenever it is restored or activated.
void BringBackModalWindow();

}  // namespace vorla::platform
