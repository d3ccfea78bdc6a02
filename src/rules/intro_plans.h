// The intro animations of a new deal, as plans. A plan is the list of an
// intro's frames, each with the cells turned on just before it and whether it
// is a sound frame, and whether the used area is cleared before the first
// frame. The main window plays a plan: for each frame it turns the cells on,
// plays the grow sound on a sound frame while sound effects are on, draws the
// board and waits kIntroFrameMs. A cell turned on (Occupied -1, Anim 1,
// Stage still 0) grows one size per frame, so five frames after the last
// cell every ball of the used area stands at full size.
//
// Plans are built from the board as the deal leaves it (every used cell
// holding a still ball at size 0) and read only MaxX, MaxY, ImgNum and the
// balls' colours.
#pragma once

#include <cstdint>
#include <vector>

#include "shared/game_state.h"
#include "shared/random.h"

namespace vorla {

// The intros by their index, IntroType.
enum IntroIndex : int16_t {
    kIntroAll = 0,            // every ball at once
    kIntroRowsUp = 1,         // rows from the bottom one up
    kIntroRowsDown = 2,       // rows from the top one down
    kIntroColsRight = 3,      // columns from the left one to the right
    kIntroColsLeft = 4,       // columns from the right one to the left
    kIntroRandom = 5,         // runs of a shuffled order
    kIntroByColour = 6,       // colour by colour
    kIntroDiagUpRight = 7,    // diagonals from the bottom-left corner to the top-right one
    kIntroDiagUpLeft = 8,     // anti-diagonals from the bottom-right corner to the top-left one
    kIntroDiagDownRight = 9,  // anti-diagonals from the top-left corner to the bottom-right one
    kIntroDiagDownLeft = 10,  // diagonals from the top-right corner to the bottom-left one
};
inline constexpr int16_t kIntroCount = 11;

// The wait after every frame of an intro, in milliseconds.
inline constexpr int16_t kIntroFrameMs = 50;

struct CellPos {
    int16_t x;  // column
    int16_t y;  // row
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

struct IntroFrame {
    std::vector<CellPos> turnOn;  // cells turned on just before the frame
    bool sound = false;           // the grow sound plays before the frame is drawn
};

struct IntroPlan {
    bool clearFirst = false;  // Occupied := 0 in every used cell before the first frame
    std::vector<IntroFrame> frames;
};

// The families of lines a sweep turns on, one line per frame, and the way the
// line's value runs: rows y, columns x, diagonals x - y, anti-diagonals x + y.
enum class Lines { Rows, Columns, Diagonals, AntiDiagonals };
enum class Direction { Increasing, Decreasing };

// Every ball at once: no clearing; all cells are turned on for the first of
// five frames, which sound at the first, third and fifth.
IntroPlan IntroAllPlan(const GameInProgress& g);

// Clearing; one line per frame, every other frame sounding from the first;
// then five closing frames sounding at the first, third and fifth.
IntroPlan SweepPlan(const GameInProgress& g, Lines lines, Direction direction);

// Clearing; the cells in an order shuffled in 44 passes (44 draws per cell;
// without a source, reading order), in runs of min(MaxX, MaxY) + 1 cells, one
// run per frame, sounding as a sweep; then the five closing frames.
IntroPlan ShuffledPlan(const GameInProgress& g, RandomSource* random);

// Clearing; for each colour 0 to ImgNum - 1, its balls come on for the first
// of five frames, which sound at the first, third and fifth.
IntroPlan ByColourPlan(const GameInProgress& g);

// The plan of the intro with this index; an index outside 0..10 gives a plan
// that neither clears nor shows a frame.
IntroPlan MakeIntroPlan(int16_t index, const GameInProgress& g, RandomSource* random);

// Playing a plan: the clearing, and turning a frame's cells on.
void ClearUsedArea(GameInProgress& g);
void TurnOn(GameInProgress& g, const IntroFrame& frame);

}  // namespace vorla
