// The score table window "成績單": the ten rows of Record, and the box for the
// player's name. In insert mode it enters the game's result at its place and
// saves the table when it closes; in view mode it only shows the rows.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QLineEdit>
#include <array>
#include <cstdint>
#include <string>

#include "platform/game_dialog.h"
#include "shared/game_state.h"

class QContextMenuEvent;
class QDropEvent;
class QMouseEvent;
class QFocusEvent;
class QGroupBox;
class QInputMethodEvent;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace vorla {

// What the window remembers from one showing to the next for the whole run.
struct ScoreTableMemory {
    int16_t HighlightRow = 0;  // the row of the last new entry
    std::string PrevName;      // the name box's text before the last key press
};

class Form_Table;

// The name box: hands its focus and key presses to the window first.
class NameBox : public QLineEdit {
public:
    NameBox(Form_Table& form, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Form_Table& form_;
};

class Form_Table : public platform::GameDialog {
public:
    // Builds the window and loads it (Form_Load); exec() shows it. The window
    // enters the game's result into the records and reads the free-mode
    // settings for its caption.
    Form_Table(RecordsState& records, const GameInProgress& game, const ShellState& shell,
               ScoreTableMemory& memory, const QIcon& icon, QWidget* parent = nullptr);

    void ListRecords();
    void InsertRecord();

    void Cmd_Ok_Click();
    void Text_Name_Change();
    void Text_Name_GotFocus();
    // True when the key was swallowed (Enter, which closes the window).
    bool Text_Name_KeyPress(int keyAscii);
    // The box's text is about to change by something other than a key press
    // (an input method, a paste or a drop): remember it as a key press would.
    void RememberName();

    QLabel* Lab_Name(int r) const { return labName_[r]; }
    QLabel* Lab_Time(int r) const { return labTime_[r]; }
    QLabel* Lab_ball(int r) const { return labBall_[r]; }
    QLabel* Lab_Level(int r) const { return labLevel_[r]; }
    QLineEdit* Text_Name() const { return textName_; }
    QPushButton* Cmd_OK() const { return cmdOk_; }


private:
    void BuildControls();
    void Form_Load(const QIcon& icon);
    void Form_QueryUnload() override;

    RecordsState& records_;
    const GameInProgress& game_;
    const ShellState& shell_;
    ScoreTableMemory& memory_;
    bool inserted_ = false;  // this showing entered a new row
    bool unloaded_ = false;

    QGroupBox* frame1_ = nullptr;
    std::array<QLabel*, kRecordRows> labName_{};
    std::array<QLabel*, kRecordRows> labTime_{};
    std::array<QLabel*, kRecordRows> labBall_{};
    std::array<QLabel*, kRecordRows> labLevel_{};
    NameBox* textName_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
};

// Shows the score table window modally in the mode NewRecord and TableKind
// say, and returns when it has closed. `memory` is the window's memory for
// the run, which the program keeps.
void ShowScoreTable(RecordsState& records, const GameInProgress& game, const ShellState& shell,
                    ScoreTableMemory& memory, const QIcon& icon, QWidget* parent = nullptr);

}  // namespace vorla
