// The board: a fixed 20 x 20 grid of ball cells, indexed (column, row).
#pragma once

#include <array>
#include <cstdint>

namespace vorla {

// One cell of the board. Truth values are 16-bit: -1 true, 0 false.
struct BoardCell {
    int16_t Occupied = 0;  // -1: a ball is in the cell (the only test for an empty cell)
    int16_t Mark = 0;      // -1 while the cell belongs to the group being handled
    int16_t Anim = 0;      // 0 still, 1 growing, 2 shrinking
    int16_t Stage = 0;     // ball size 0..4 (4 full size); the sprite sheet's column
    int16_t Colour = 0;    // colour code 0..6; the sprite sheet's row

    friend bool operator==(const BoardCell&, const BoardCell&) = default;
};

inline constexpr int kBoardColumns = 20;
inline constexpr int kBoardRows = 20;

// Board[x][y]: column x (0 at the left), row y (0 at the top).
using BoardGrid = std::array<std::array<BoardCell, kBoardRows>, kBoardColumns>;

// Colour codes, in the order of the sprite sheet's rows.
enum ColourCode : int16_t {
    kRed = 0, kBlue = 1, kYellow = 2, kGreen = 3, kOrange = 4, kCyanBlue = 5, kPurple = 6
};

inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;

}  // namespace vorla
