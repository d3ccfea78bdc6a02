// The board's group rules: finding the clicked group, counting removable
// groups and balls, clearing marks, and letting balls fall and columns close up.
//
// Every operation works on the used area alone (columns 0..MaxX, rows 0..MaxY)
// and never reads or writes a cell outside it. A cell holds a ball exactly when
// its Occupied is -1. A group is a 4-connected set of balls of one colour; a
// group of two or more balls is removable. Counts come back through a 16-bit
// output argument, which may be a field of the same game (CountBalls(g,
// g.BallNum)): it is written last.
#pragma once

#include <cstdint>

#include "shared/game_state.h"

namespace vorla {

// Mark := 0 in every cell of the used area.
void ClearMarks(GameInProgress& g);

// n := the number of balls in the used area.
void CountBalls(const GameInProgress& g, int16_t& n);

// The group of the ball at column x, row y (whole numbers held in floats,
// rounded half to even). count is the group's size, the start ball included.
// On return the group's cells have Mark -1 when count >= 2; when count is 1 no
// cell of the used area is marked. An empty start cell gives 1 and no marks; a
// start cell outside the used area gives 0 and no marks.
void FindGroup(GameInProgress& g, float x, float y, int16_t& count);

// n := the number of removable groups. All marks of the used area are 0 on
// return; nothing else changes.
void CountGroups(GameInProgress& g, int16_t& n);

// Balls fall to the bottom of their column keeping their order, then the
// columns that hold balls close up to the left keeping theirs. Whole cell
// records move; every cell left empty has all fields 0.
void CollapseBoard(GameInProgress& g);

}  // namespace vorla
