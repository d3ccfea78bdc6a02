// The free-mode score viewer "自由模式成績榜單": pick a board type, press "查看"
// and see that type's table, read into a table of the viewer's own. It never
// changes Record, RecordFile or any file.
#pragma once

#include <QDialog>
#include <QIcon>
#include <array>

#include "platform/game_dialog.h"
#include "shared/game_state.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace vorla {

class Form_FreeTable : public platform::GameDialog {
public:
    // The viewer reads the score folder, RecordDir, alone.
    Form_FreeTable(const ShellState& shell, const QIcon& icon, QWidget* parent = nullptr);

    void Cmd_Get_Click();
    void Cmd_Out_Click();

    QComboBox* Combo_BallWidth() const { return comboWidth_; }
    QComboBox* Combo_BallHeight() const { return comboHeight_; }
    QComboBox* Combo_ImgNum() const { return comboImgNum_; }
    QPushButton* Cmd_Get() const { return cmdGet_; }
    QPushButton* Cmd_Out() const { return cmdOut_; }
    QGroupBox* Frame2() const { return frame2_; }
    QLabel* Lab_No(int r) const { return labNo_[r]; }
    QLabel* Lab_Name(int r) const { return labName_[r]; }
    QLabel* Lab_Score(int r) const { return labScore_[r]; }
    QLabel* Lab_Ball(int r) const { return labBall_[r]; }
    QLabel* Lab_Level(int r) const { return labLevel_[r]; }


private:
    void BuildControls();
    void Form_Load(const QIcon& icon);

    const ShellState& shell_;

    QGroupBox* frame1_ = nullptr;
    QGroupBox* frame2_ = nullptr;
    QComboBox* comboWidth_ = nullptr;
    QComboBox* comboHeight_ = nullptr;
    QComboBox* comboImgNum_ = nullptr;
    QPushButton* cmdOut_ = nullptr;
    QPushButton* cmdGet_ = nullptr;
    std::array<QLabel*, kRecordRows> labNo_{};
    std::array<QLabel*, kRecordRows> labName_{};
    std::array<QLabel*, kRecordRows> labScore_{};
    std::array<QLabel*, kRecordRows> labBall_{};
    std::array<QLabel*, kRecordRows> labLevel_{};
};

// Shows the viewer modally and returns when it has closed.
void ShowFreeScoreViewer(const ShellState& shell, const QIcon& icon, QWidget* parent = nullptr);

}  // namespace vorla
