// What every secondary window of the game has in common: modal, a fixed
// border with the close box alone, centred on the screen, the main window's
// icon borrowed while open and given back when it closes, Escape pressing
// nothing and Enter pressing only the button that has the focus.
#pragma once

#include <QDialog>

namespace vorla::platform {

// Design measures in twips, at 15 twips to the pixel, in whole pixels
// (rounded to the nearest; design measures are never negative).
constexpr int TwipsToPixels(int twips) { return (2 * twips + 15) / 30; }

class GameDialog : public QDialog {
public:
    explicit GameDialog(QWidget* parent = nullptr);

    // Centres the window on its screen (the parent's, or the primary one).
    void CentreOnScreen();

    // Every way of closing comes here: the window's own unload handling, then
    // the close.
    void done(int result) override;

protected:
    // Raised as the window closes; gives back the borrowed icon. Closing is
    // never refused.
    virtual void Form_QueryUnload();
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace vorla::platform
