// What the intro animations must show, shared by the tests of their plans
// and of the main window playing them: a board as the deal leaves it, the
// eleven intros on a board wider than high, the sound frames of a sweep and
// of the colour-by-colour intro, and the diagonal fronts' lines on boards of
// several shapes.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "shared/game_state.h"

namespace vorla::test {

// A board as the deal leaves it: small still balls in the used area (colour
// by `colour`, else a fixed pattern), and leftovers of a bigger earlier board
// around it.
inline void DealForIntro(GameInProgress& s, int32_t maxX, int32_t maxY, int16_t imgNum,
                         const std::function<int16_t(int, int)>& colour = nullptr) {
    s.MaxX = maxX;
    s.MaxY = maxY;
    s.ImgNum = imgNum;
    for (int x = 0; x < kBoardColumns; ++x)
        for (int y = 0; y < kBoardRows; ++y)
            s.Board[x][y] = x <= maxX && y <= maxY
                                ? BoardCell{kTrue, 0, 0, 0,
                                            colour ? colour(x, y)
                                                   : static_cast<int16_t>((3 * x + 5 * y) % imgNum)}
                                : BoardCell{kTrue, kTrue, 2, 3, static_cast<int16_t>((x + y) % 7)};
}

// Sound at odd sweep frames, then at the first, third and fifth closing frame.
inline std::vector<int> SweepSounds(int sweepFrames) {
    std::vector<int> frames;
    for (int f = 1; f <= sweepFrames; f += 2) frames.push_back(f);
    for (int t : {1, 3, 5}) frames.push_back(sweepFrames + t);
    return frames;
}

// Sound at the first, third and fifth frame of each colour.
inline std::vector<int> ColourSounds(int colours) {
    std::vector<int> frames;
    for (int c = 0; c < colours; ++c)
        for (int t : {1, 3, 5}) frames.push_back(5 * c + t);
    return frames;
}

// ---- every intro by its index, on a board wider than high ----

inline constexpr int kIntroX = 7;  // MaxX
inline constexpr int kIntroY = 4;  // MaxY
inline constexpr int kIntroColours = 4;

struct IntroCase {
    int16_t index;
    const char* name;
    int frames;
    // The frame in which a cell first shows; empty for the shuffled order.
    std::function<int(int x, int y, int colour)> appears;

    std::vector<int> Sounds() const {
        return index == 6 ? ColourSounds(kIntroColours) : SweepSounds(frames - 5);
    }
};

inline void PrintTo(const IntroCase& c, std::ostream* os) { *os << c.name; }

inline const IntroCase kIntroCases[] = {
    {0, "All", 5, [](int, int, int) { return 1; }},
    {1, "RowsUp", kIntroY + 6, [](int, int y, int) { return kIntroY - y + 1; }},
    {2, "RowsDown", kIntroY + 6, [](int, int y, int) { return y + 1; }},
    {3, "ColsRight", kIntroX + 6, [](int x, int, int) { return x + 1; }},
    {4, "ColsLeft", kIntroX + 6, [](int x, int, int) { return kIntroX - x + 1; }},
    {5, "Random", kIntroX + 6, nullptr},
    {6, "ByColour", 5 * kIntroColours, [](int, int, int c) { return 5 * c + 1; }},
    {7, "DiagUpRight", kIntroX + kIntroY + 6,
     [](int x, int y, int) { return x - y + kIntroY + 1; }},
    {8, "DiagUpLeft", kIntroX + kIntroY + 6,
     [](int x, int y, int) { return kIntroX + kIntroY - x - y + 1; }},
    {9, "DiagDownRight", kIntroX + kIntroY + 6, [](int x, int y, int) { return x + y + 1; }},
    {10, "DiagDownLeft", kIntroX + kIntroY + 6,
     [](int x, int y, int) { return kIntroX - x + y + 1; }},
};

// The shuffled order's runs on that board: min(MaxX, MaxY) + 1 = 5 cells in
// each sweep frame, none in the closing frames.
inline std::vector<int> ShuffledRuns() {
    std::vector<int> runs(kIntroX + 1, kIntroY + 1);
    runs.resize(kIntroX + 6, 0);
    return runs;
}

// ---- the diagonal fronts on boards of several shapes ----

struct DiagonalBoard {
    const char* name;
    int32_t maxX, maxY;
    std::vector<int> lines;  // balls of each sweep frame
};

inline void PrintTo(const DiagonalBoard& b, std::ostream* os) { *os << b.name; }

inline const DiagonalBoard kDiagonalBoards[] = {
    {"Level10x10", 9, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
    {"Wide8x5", 7, 4, {1, 2, 3, 4, 5, 5, 5, 5, 4, 3, 2, 1}},
    {"Tall4x20", 3, 19, {1, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 2, 1}},
    {"Small4x4", 3, 3, {1, 2, 3, 4, 3, 2, 1}},
};

}  // namespace vorla::test
