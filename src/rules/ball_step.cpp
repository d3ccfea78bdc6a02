/*
 * Advances ball animation by one stage per call, cell by cell, with no cell depending on another.
 */
#include "rules/ball_step.h"

#include "rules/helpers.h"

namespace vorla {

void StepBall(BoardCell& cell) {
    if (cell.Occupied != kTrue) return;
    if (cell.Anim == 1) {
        ++cell.Stage;
        if (cell.Stage >= 4) cell.Anim = 0;
    } else if (cell.Anim == 2) {
        // From Stage 4, the fourth call empties the cell.
        --cell.Stage;
        if (cell.Stage <= 0) {
            cell.Anim = 0;
            cell.Occupied = kFalse;
        }
    }
}

void StepBalls(GameInProgress& g) {
    const Area a = UsedArea(g);
    for (int x = 0; x < a.cols; ++x)
        for (int y = 0; y < a.rows; ++y) StepBall(g.Board[x][y]);
}

}  // namespace vorla
