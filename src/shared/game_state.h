// The program-wide state: one instance per run, handed by reference to every
// subsystem. It holds one part per subsystem that owns it; every field keeps
// its name, and its width, since some results depend on it. A function is
// given the parts it works on, as const where it only reads them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "board.h"
#include "score_record.h"

namespace vorla {

// The board display's: the screen's and the board's geometry, set at
// start-up and read by the rules as well.
struct DisplayState {
    int32_t TppX = 15;   // screen twips per pixel, horizontally
    int32_t TppY = 15;   // ... and vertically
    int32_t CellW = 24;  // board cell size in pixels
    int32_t CellH = 24;
    int32_t BoardMaxX = kBoardColumns - 1;  // largest column index of Board
    int32_t BoardMaxY = kBoardRows - 1;     // largest row index of Board
};

// The game rules': the board and the game in progress.
struct GameInProgress {
    BoardGrid Board{};
    int32_t MaxX = 0;        // largest column index in use
    int32_t MaxY = 0;        // largest row index in use
    int32_t OrgX = 0;        // pixel position of cell (0, 0) in the board picture
    int32_t OrgY = 0;
    int16_t Level = 0;       // 1..6 in level mode, 7 after the last level, 0 in free mode
    int32_t Score = 0;
    int16_t ImgNum = 0;      // colours in play
    int16_t GroupNum = 0;    // removable groups
    int16_t BallNum = 0;     // balls left
    int16_t PassNum = 0;     // the level's target: most balls that may remain
    int16_t EventCount = 0;  // removals left before the next sudden event
    std::array<int16_t, 13> EventBag{};  // sudden-event kinds to draw from
    int16_t Busy = 0;        // -1 while a board click is being handled
    int32_t ClickX = 0;      // column and row of the cell last clicked
    int32_t ClickY = 0;
    int16_t EventType = 0;   // kind 1..7 of the sudden event in progress
    int16_t EventNum = 0;    // balls that events 2..5 add or remove
    std::array<int16_t, 2> EventImg{};  // colours of the sudden event
    int16_t IntroType = 0;   // index 0..10 of the intro animation last played
};

// The score records': the table in memory, its file, and the hand-over to
// the score table window.
struct RecordsState {
    ScoreTable Record{};
    std::string RecordFile;  // path of the file Record belongs to; "" for none
    bool NewRecord = false;  // the score table window takes a new result
    int16_t TableKind = 0;   // 1 level-mode title, 0 free-mode title
    std::string PlayerName = "Player";
};

// The application shell's: the mode, the folders, sound, and the free-mode
// settings of the set-up dialog.
struct ShellState {
    int16_t GameMode = -1;   // -1 before the first game, 0 free mode, 1 level mode
    std::string RecordDir;   // the score folder, without a trailing separator
    std::string TempDir;     // the temporary folder, ending in a separator
    bool HasWave = false;    // a wave output device exists (asked once)
    bool SoundOn = false;    // sound effects are switched on
    std::string MidiPath;    // TempDir + "tempxxxx.mid" with a wave device, else ""
    int32_t FreeMaxX = 3;    // free-mode width - 1
    int32_t FreeMaxY = 3;    // free-mode height - 1
    int16_t FreeImgNum = 3;  // free-mode number of colours
    bool ChkRecord = false;  // record challenge
    bool FreeOk = false;     // the free-mode dialog was confirmed
};

// The sound subsystem's own state (the music engine's objects) lives in its
// Music object, not here.
struct GameState {
    DisplayState display;
    GameInProgress game;
    RecordsState records;
    ShellState shell;
};

}  // namespace vorla
