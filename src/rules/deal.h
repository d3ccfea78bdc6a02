// Starting play on a new board: the next level of level mode (or, after the
// sixth, its finale) and a free game of the chosen type. Both deal at random
// until the board holds enough removable groups and bring it on with an intro
// animation that differs from the one played last.
#pragma once

#include "rules/game_host.h"
#include "shared/game_state.h"
#include "shared/random.h"

namespace vorla {

// One row of the level table.
struct LevelRow {
    int32_t MaxXY;       // largest column and row index
    int16_t ImgNum;      // colours in play
    int16_t PassNum;     // most balls that may remain for the level to be passed
    int16_t MinGroups;   // the board is dealt again while GroupNum <= this
};

// The row of levels 1..6.
LevelRow LevelTableRow(int16_t level);

// Level := Level + 1 and deals that level; at level 7 or more, the finale of
// level mode (bonus, message, score table when earned, game view hidden).
void NextLevel(GameState& s, GameHost& host, RandomSource& random);

// Deals a free game of FreeMaxX + 1 by FreeMaxY + 1 balls in FreeImgNum colours.
void NewFreeGame(GameState& s, GameHost& host, RandomSource& random);

}  // namespace vorla
