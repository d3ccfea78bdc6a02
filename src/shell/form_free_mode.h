// The free-mode set-up dialog: the board's width and height, the number of
// colours and the record challenge, chosen before every free game.
#pragma once

#include <QDialog>
#include <QIcon>
#include <array>

#include "platform/game_dialog.h"
#include "shared/game_state.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vorla {

class Form_FreeMode : public platform::GameDialog {
    Q_OBJECT

public:
    // Builds the dialog and loads it from the stored free-mode settings. OK
    // stores the choice and names its score file (RecordFile) in the records.
    Form_FreeMode(ShellState& shell, RecordsState& records, const QIcon& mainIcon,
                  QWidget* parent = nullptr);

    // Stores the choice, marks the dialog confirmed and closes it.
    void Cmd_Ok_Click();
    // Closes the dialog; nothing is stored.
    void Cmd_Cancel_Click();

    QLabel* Lab_Msg = nullptr;
    QGroupBox* Frame_Width = nullptr;
    QGroupBox* Frame_Height = nullptr;
    QGroupBox* Frame_Img = nullptr;
    std::array<QRadioButton*, 17> Opt_Width{};   // "4" to "20"
    std::array<QRadioButton*, 17> Opt_Height{};  // "4" to "20"
    std::array<QRadioButton*, 5> Opt_Img{};      // "3" to "7"
    QCheckBox* Chk_Record = nullptr;
    QPushButton* Cmd_OK = nullptr;
    QPushButton* Cmd_Cancel = nullptr;

private:
    void Form_Load();

    ShellState& shell_;
    RecordsState& records_;
    QIcon mainIcon_;
};

// Shows the dialog modally, centred on the screen; returns once it has
// closed. FreeOk is true afterwards only when the player pressed OK.
void ShowFreeModeDialog(ShellState& shell, RecordsState& records, const QIcon& icon,
                        QWidget* parent = nullptr);

}  // namespace vorla
