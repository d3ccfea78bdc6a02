/*
 * Filters keys before QDialog's own Escape and default-button handling, and runs the virtual
 * unload hook ahead of QDialog's close.
 */
#include "platform/game_dialog.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include "platform/secondary_window.h"

namespace vorla::platform {

GameDialog::GameDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      twips_(ScreenTwipsPerPixel()) {
    MakeSecondaryWindow(this);
}

void GameDialog::CentreOnScreen() {
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // Uses the current size, so size the dialog first: in an 800 by 600 area at 0,0, a 200 by 100
    // window moves to (299, 249).
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void GameDialog::done(int result) {
    Form_QueryUnload();
    QDialog::done(result);
}

void GameDialog::Form_QueryUnload() { setWindowIcon(QIcon()); }

void GameDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // Not passed on, since QDialog would reject the dialog on Escape.
        event->accept();
        return;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // With the focus on anything but a push button, Enter is swallowed and no default button
        // fires.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

}  // namespace vorla::platform
