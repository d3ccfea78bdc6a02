// What every secondary window of the game has in common: modal, a fixed
// border with the close box alone, owned by the window that opens it and
// never hidden while it blocks that window, centred on the screen, its design
// measures in twips at the screen's twips per pixel, the main window's icon
// borrowed while open and given back when it closes, Escape pressing nothing
// and Enter pressing only the button that has the focus.
#pragma once

#include <QDialog>

#include "platform/screen.h"

namespace vorla::platform {

class GameDialog : public QDialog {
public:
    explicit GameDialog(QWidget* parent = nullptr);

    // Centres the window on its screen (the parent's, or the primary one).
    void CentreOnScreen();

    // Every way of closing comes here: the window's own unload handling, then
    // the close.
    void done(int result) override;

    // The window's design measures in twips as pixels, at the screen's twips
    // per pixel when the window was made.
    const TwipsScale& Twips() const { return twips_; }

protected:
    // Raised as the window closes; gives back the borrowed icon. Closing is
    // never refused.
    virtual void Form_QueryUnload();
    void keyPressEvent(QKeyEvent* event) override;

private:
    TwipsScale twips_;
};

}  // namespace vorla::platform
