// The sudden-event announcement: a small modal window over a metal frame,
// red text on its black panel, closed only by its close box.
#pragma once

#include <QDialog>
#include <QIcon>
#include <cstdint>
#include <string>

#include "platform/game_dialog.h"
#include "shared/game_state.h"
#include "shared/random.h"

class QLabel;

namespace vorla {

// The announcement of the sudden event EventType: the head line, a line
// break, then the body built from EventNum and EventImg. Kinds 2 to 5 draw
// their reference number from `random` (one value); other kinds draw
// nothing. Empty for a kind outside 1..7.
std::string AlertText(const GameInProgress& game, RandomSource& random);

class Form_Alert : public platform::GameDialog {
public:
    // Builds the window and loads it: the text is written (and the random
    // number drawn) here, once.
    Form_Alert(const GameInProgress& game, const DisplayState& display, RandomSource& random,
               const QIcon& mainIcon, QWidget* parent = nullptr);

    // Sizes the window, takes the main window's icon, places the label and
    // writes its text.
    void SetupAlert();

    QLabel* Lab_Alert = nullptr;

private:
    void Form_Load();

    const GameInProgress& game_;
    const DisplayState& display_;
    RandomSource& random_;
    QIcon mainIcon_;
};

// Shows the announcement modally, centred on the screen, owned by `owner` (the
// main window) so that it stays above the board it stops; returns once the
// player has closed it.
void ShowAlert(const GameInProgress& game, const DisplayState& display, RandomSource& random,
               const QIcon& icon, QWidget* owner = nullptr);

}  // namespace vorla
