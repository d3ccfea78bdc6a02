// A press on the board: in free mode and in level mode. Each takes the press
// only on a ball, removes its group when it holds two or more balls, scores
// it, lets the board collapse and ends the game or level when no removable
// group is left.
#pragma once

#include "rules/game_host.h"
#include "shared/game_state.h"
#include "shared/random.h"

namespace vorla {

// x, y: the press in the board picture, in whole pixels.
void FreeGameMove(GameState& s, GameHost& host, float x, float y);

// As FreeGameMove, scored by level, with the countdown to the sudden events
// and the end of a level (next level, finale or the end of level mode).
void LevelGameMove(GameState& s, GameHost& host, RandomSource& random, float x, float y);

}  // namespace vorla
