// Vorla 2: start-up of the program.
#include <QApplication>

#include "display/form_main.h"
#include "platform/ticks.h"
#include "shared/game_state.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vorla");
    vorla::GameState state;
    vorla::platform::SteadyTicks ticks;
    vorla::platform::QtEventPump pump;
    vorla::Form_Main window(state, ticks, pump);
    window.InitLayout();
    window.show();
    return app.exec();
}
