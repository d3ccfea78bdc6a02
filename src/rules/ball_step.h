// The frame step of the balls' animation: after each frame a growing ball
// grows one size and a shrinking ball shrinks one size, and a ball that has
// shrunk away leaves its cell. The board's drawing takes this step after
// every frame it draws; it is the only place where a removed ball leaves the
// board.
#pragma once

#include "shared/board.h"
#include "shared/game_state.h"

namespace vorla {

// One cell: Anim 1 raises Stage and stops (Anim 0) at 4; Anim 2 lowers Stage
// and at 0 empties the cell (Occupied 0, Anim 0), keeping its Colour; Anim 0
// and an empty cell change nothing.
void StepBall(BoardCell& cell);

// Every cell of the used area; the cells outside it are left alone.
void StepBalls(GameInProgress& g);

}  // namespace vorla
