#include "rules/group_rules.h"

#include <algorithm>
#include <array>

#include "rules/helpers.h"

namespace vorla {

namespace {

// Cells are packed as column * kBoardRows + row for the fill's stack.
using CellIndex = uint16_t;
constexpr int kCells = kBoardColumns * kBoardRows;
using CellStack = std::array<CellIndex, kCells>;

constexpr CellIndex Pack(int x, int y) { return static_cast<CellIndex>(x * kBoardRows + y); }

bool IsBall(const BoardCell& c) { return c.Occupied == kTrue; }

// Depth-first fill over the balls of the start ball's colour, 4-connected,
// within the area. taken(x, y) says whether a cell is already in a group and
// take(x, y) puts it in; the start cell must be a ball and already taken.
// Returns the group's size. Each cell is pushed at most once, so the stack
// never holds more than the area's cells.
template <typename Taken, typename Take>
int Fill(const GameInProgress& g, Area a, int x0, int y0, Taken taken, Take take) {
    const int16_t colour = g.Board[x0][y0].Colour;
    CellStack stack;
    int top = 0;
    stack[top++] = Pack(x0, y0);
    int n = 1;
    auto visit = [&](int x, int y) {
        const BoardCell& c = g.Board[x][y];
        if (IsBall(c) && c.Colour == colour && !taken(x, y)) {
            take(x, y);
            stack[top++] = Pack(x, y);
            ++n;
        }
    };
    while (top > 0) {
        const CellIndex p = stack[--top];
        const int x = p / kBoardRows;
        const int y = p % kBoardRows;
        if (x + 1 < a.cols) visit(x + 1, y);
        if (y > 0) visit(x, y - 1);
        if (y + 1 < a.rows) visit(x, y + 1);
        if (x > 0) visit(x - 1, y);
    }
    return n;
}

}  // namespace

void ClearMarks(GameInProgress& g) {
    const Area a = UsedArea(g);
    for (int x = 0; x < a.cols; ++x)
        for (int y = 0; y < a.rows; ++y) g.Board[x][y].Mark = kFalse;
}

void CountBalls(const GameInProgress& g, int16_t& n) {
    const Area a = UsedArea(g);
    int16_t count = 0;
    for (int x = 0; x < a.cols; ++x)
        for (int y = 0; y < a.rows; ++y)
            if (IsBall(g.Board[x][y])) ++count;
    n = count;
}

void FindGroup(GameInProgress& g, float x, float y, int16_t& count) {
    ClearMarks(g);
    const Area a = UsedArea(g);
    // Round half to even first, so that a value far out of range (or NaN) is
    // refused before it is turned into an integer.
    const auto fx = static_cast<float>(NearestHalfEven(x));
    const auto fy = static_cast<float>(NearestHalfEven(y));
    if (!(fx >= 0.0f && fx < static_cast<float>(a.cols) && fy >= 0.0f &&
          fy < static_cast<float>(a.rows))) {
        count = 0;  // no cell of the board: nothing to find
        return;
    }
    const int32_t c = static_cast<int32_t>(fx);
    const int32_t r = static_cast<int32_t>(fy);
    if (!IsBall(g.Board[c][r])) {
        count = 1;  // an empty cell: nothing joins it
        return;
    }
    g.Board[c][r].Mark = kTrue;
    const int n = Fill(g, a, c, r, [&](int gx, int gy) { return g.Board[gx][gy].Mark == kTrue; },
        [&](int gx, int gy) { g.Board[gx][gy].Mark = kTrue; });
    if (n <= 1) g.Board[c][r].Mark = kFalse;
    count = static_cast<int16_t>(n);
}

void CountGroups(GameInProgress& g, int16_t& n) {
    const Area a = UsedArea(g);
    std::array<bool, kCells> visited{};
    auto taken = [&](int x, int y) { return visited[Pack(x, y)]; };
    auto take = [&](int x, int y) { visited[Pack(x, y)] = true; };
    int16_t groups = 0;
    for (int x = 0; x < a.cols; ++x) {
        for (int y = 0; y < a.rows; ++y) {
            if (visited[Pack(x, y)] || !IsBall(g.Board[x][y])) continue;
            take(x, y);
            if (Fill(g, a, x, y, taken, take) >= 2) ++groups;
        }
    }
    ClearMarks(g);
    n = groups;
}

void CollapseBoard(GameInProgress& g) {
    const Area a = UsedArea(g);
    if (a.cols == 0 || a.rows == 0) return;
    const int bottom = a.rows - 1;

    // Fall: within each column the balls slide down, keeping their order from
    // top to bottom; the lowest lands in the bottom row. The write position
    // never passes the read position, so this works in place.
    for (int x = 0; x < a.cols; ++x) {
        auto& col = g.Board[x];
        int k = bottom;
        for (int y = bottom; y >= 0; --y) {
            if (!IsBall(col[y])) continue;
            if (k != y) col[k] = col[y];
            --k;
        }
        for (int y = k; y >= 0; --y) col[y] = BoardCell{};
    }

    // Close up: after the fall a column holds a ball exactly when its bottom
    // cell does. Those columns move left in order; the freed ones are cleared.
    int k = 0;
    for (int x = 0; x < a.cols; ++x) {
        if (!IsBall(g.Board[x][bottom])) continue;
        if (k != x) std::copy_n(g.Board[x].begin(), a.rows, g.Board[k].begin());
        ++k;
    }
    for (int x = k; x < a.cols; ++x) std::fill_n(g.Board[x].begin(), a.rows, BoardCell{});
}

}  // namespace vorla
