// What the game rules need of the rest of the program: the screen, the
// speakers, the windows and a few controls of the main window. The rules know
// nothing of how these are made; the program gives them the main window's
// implementation, the tests a recorder of every call.
#pragma once

#include <cstdint>
#include <string>

namespace vorla {

class GameHost {
public:
    virtual ~GameHost() = default;

    // --- the board display ---
    // One animation frame of the board (balls drawn, then stepped).
    virtual void DrawBoard() = 0;
    // Waits ms milliseconds while window events go on.
    virtual void Delay(int16_t ms) = 0;
    // The four status figures from the state.
    virtual void ShowStatus() = 0;
    // End of a game: figures emptied; information box, board and banner hidden.
    virtual void HideGameView() = 0;
    // The intro animation with this index (0..10).
    virtual void PlayIntro(int16_t index) = 0;
    // Pic_Buffer's picture := the board background Pic_Bgd(index), 0..6.
    virtual void UseBackground(int16_t index) = 0;
    // Lab_Info's text.
    virtual void SetInfo(const std::string& text) = 0;
    // Lab_Show(0) to Lab_Show(3) emptied.
    virtual void ClearStatus() = 0;
    // Pic_Show: shown; enabled or disabled.
    virtual void ShowBoardPicture() = 0;
    virtual void EnableBoardPicture(bool enabled) = 0;
    // Mem_FreeGame and Mem_LevelGame enabled or disabled together.
    virtual void EnableGameMenus(bool enabled) = 0;
    // Handles every pending window event.
    virtual void DoEvents() = 0;

    // --- sound ---
    // Sound effect 101..107 (the caller has tested SoundOn).
    virtual void PlayWaveRes(int16_t id, uint32_t flags) = 0;

    // --- windows, each modal ---
    // A message box with an OK button; style kMbCritical, kMbExclamation,
    // kMbInformation (shared/constants.h) or 0; an empty title means the
    // application's.
    virtual void MsgBox(const std::string& text, int style, const std::string& title) = 0;
    // The sudden-event announcement, built from EventType, EventNum, EventImg.
    virtual void ShowAlert() = 0;
    // The score table window, in the mode NewRecord and TableKind say.
    virtual void ShowScoreTable() = 0;
};

}  // namespace vorla
