// The main window's side of the game rules' GameHost: the board display, the
// sound effects, the game's windows and the controls the rules drive.
#pragma once

#include "audio/bas_wave.h"
#include "display/form_main.h"
#include "records/form_table.h"
#include "rules/game_host.h"
#include "shared/game_state.h"
#include "shared/random.h"
#include "shell/menus.h"

namespace vorla {

// Owns nothing. MainShell creates one as a member and hands it to the rules whenever a game starts
// or the board is pressed.
class MainGameHost final : public GameHost {
public:
    MainGameHost(GameState& state, Form_Main& form, const MainMenus& menus, BasWave& wave,
                 RandomSource& random, ScoreTableMemory& tableMemory);

    void DrawBoard() override;
    void Delay(int16_t ms) override;
    void ShowStatus() override;
    void HideGameView() override;
    void PlayIntro(int16_t index) override;
    // An index without a picture is ignored.
    void UseBackground(int16_t index) override;
    void SetInfo(const std::string& text) override;
    void ClearStatus() override;
    void ShowBoardPicture() override;
    void EnableBoardPicture(bool enabled) override;
    // Switches the two items that start a game, and only those.
    void EnableGameMenus(bool enabled) override;
    void DoEvents() override;
    void PlayWaveRes(int16_t id, uint32_t flags) override;
    void MsgBox(const std::string& text, int style, const std::string& title) override;
    void ShowAlert() override;
    void ShowScoreTable() override;

private:
    GameState& state_;
    Form_Main& form_;
    // Refers to the Menus member of the shell, which must be filled before a call comes in.
    const MainMenus& menus_;
    BasWave& wave_;
    RandomSource& random_;
    // Shared with the shell, whose own score table showing passes the same object.
    ScoreTableMemory& tableMemory_;
};

}  // namespace vorla
