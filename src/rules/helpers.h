// Small pieces that the rules share: a sound effect that plays only while
// sound effects are on, a run of animation frames, the 44-pass shuffle and
// the used area kept inside the board (rounding half to even is the shared
// folder's, shared/rounding.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "rules/game_host.h"
#include "shared/board.h"
#include "shared/constants.h"
#include "shared/game_state.h"
#include "shared/random.h"
#include "shared/rounding.h"

namespace vorla {

// Sound effect id, played in the background, when sound effects are on.
// SoundOn is read at every call, so switching it counts from the next sound.
inline void Sound(const ShellState& shell, GameHost& host, int16_t id) {
    if (shell.SoundOn) host.PlayWaveRes(id, SND_ASYNC);
}

// count frames of an animation: DrawBoard, then a wait of ms.
inline void Frames(GameHost& host, int count, int16_t ms) {
    for (int i = 0; i < count; ++i) {
        host.DrawBoard();
        host.Delay(ms);
    }
}

// Shuffles items in 44 passes: in each pass every entry j, from the first to
// the last, is swapped with an entry drawn at random from the whole list (j
// itself included). Draws 44 values per entry.
template <typename T>
void Shuffle44(std::vector<T>& items, RandomSource& random) {
    const auto count = static_cast<int32_t>(items.size());
    for (int pass = 0; pass < 44; ++pass)
        for (int32_t j = 0; j < count; ++j) {
            // A source that strayed to 1.0 still names the last entry.
            const int32_t r = std::clamp<int32_t>(random.Range(count), 0, count - 1);
            std::swap(items[static_cast<size_t>(j)], items[static_cast<size_t>(r)]);
        }
}

// The used area as numbers of columns and rows, kept inside Board so that a
// stray MaxX or MaxY can never take a loop outside it; both 0 when either is.
struct Area {
    int cols;
    int rows;
};

inline Area UsedArea(const GameInProgress& g) {
    const int cols = std::clamp<int32_t>(g.MaxX, -1, kBoardColumns - 1) + 1;
    const int rows = std::clamp<int32_t>(g.MaxY, -1, kBoardRows - 1) + 1;
    if (cols == 0 || rows == 0) return {0, 0};
    return {cols, rows};
}

}  // namespace vorla
