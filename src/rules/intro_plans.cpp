/*
 * Turns a freshly dealt board into a list of frames, each naming the cells to light and whether it
 * sounds, without drawing or playing anything. MakeIntroPlan picks a builder by index; the builder
 * measures the used area through LastOf and appends frames to the plan it returns. The builders
 * leave the board untouched: cells change only when ClearUsedArea and then, frame by frame, TurnOn
 * are called on it.
 */
#include "rules/intro_plans.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "rules/helpers.h"

namespace vorla {

namespace {

// The used area's last column and row; -1 each when it is empty.
struct Last {
    int16_t x;
    int16_t y;
};

Last LastOf(const GameInProgress& g) {
    // UsedArea gives 0 by 0 when either side is empty, so both values become -1 and every loop up
    // to last.x or last.y runs zero times.
    const Area a = UsedArea(g);
    return {static_cast<int16_t>(a.cols - 1), static_cast<int16_t>(a.rows - 1)};
}

// Frames of a sweep: every other one sounds, the first included.
class SweepFrames {
public:
    explicit SweepFrames(IntroPlan& plan) : plan_(plan) {}
    void Add(std::vector<CellPos> cells) {
        plan_.frames.push_back({std::move(cells), toggle_ == 0});
        toggle_ = static_cast<int16_t>((toggle_ + 1) % 2);
    }

private:
    // Refers to the builder's own plan, so the sweep must not outlive it.
    IntroPlan& plan_;
    int16_t toggle_ = 0;
};

// Five frames sounding at the first, third and fifth; the cells come on for
// the first.
void AddFiveFrames(IntroPlan& plan, std::vector<CellPos> cells = {}) {
    for (int16_t t = 0; t <= 4; ++t) {
        // The cells are moved out at t = 0 alone; later frames get a new empty vector, so the
        // moved-from list is not read again.
        plan.frames.push_back({t == 0 ? std::move(cells) : std::vector<CellPos>{}, t % 2 == 0});
    }
}

// The line values of a family over the area, lowest first.
struct LineRange {
    int16_t low;
    int16_t high;
};

LineRange RangeOf(Lines lines, Last last) {
    switch (lines) {
        case Lines::Rows: return {0, last.y};
        case Lines::Columns: return {0, last.x};
        // x - y is lowest in the bottom-left corner and highest in the top-right one: with last =
        // (4, 3) it runs from -3 to 4, eight lines.
        case Lines::Diagonals: return {static_cast<int16_t>(-last.y), last.x};
        case Lines::AntiDiagonals: break;
    }
    return {0, static_cast<int16_t>(last.x + last.y)};
}

// The cells of line v of a family, cut to the area.
std::vector<CellPos> LineCells(Lines lines, Last last, int16_t v) {
    std::vector<CellPos> cells;
    switch (lines) {
        case Lines::Rows:
            for (int16_t x = 0; x <= last.x; ++x) cells.push_back({x, v});
            break;
        case Lines::Columns:
            for (int16_t y = 0; y <= last.y; ++y) cells.push_back({v, y});
            break;
        case Lines::Diagonals: {  // x - y = v
            // Both ends are cut so that y = x - v stays within 0..last.y. With last = (4, 3) and v
            // = -2, x runs from 0 to 1 and gives (0, 2) and (1, 3).
            const int16_t to = std::min<int16_t>(last.x, static_cast<int16_t>(last.y + v));
            for (int16_t x = std::max<int16_t>(0, v); x <= to; ++x)
                cells.push_back({x, static_cast<int16_t>(x - v)});
            break;
        }
        case Lines::AntiDiagonals: {  // x + y = v
            // The same cut for y = v - x: with last = (4, 3) and v = 6, x runs from 3 to 4 and
            // gives (3, 3) and (4, 2).
            const int16_t to = std::min<int16_t>(last.x, v);
            for (int16_t x = std::max<int16_t>(0, static_cast<int16_t>(v - last.y)); x <= to; ++x)
                cells.push_back({x, static_cast<int16_t>(v - x)});
            break;
        }
    }
    return cells;
}

}  // namespace

IntroPlan IntroAllPlan(const GameInProgress& g) {
    const Last last = LastOf(g);
    std::vector<CellPos> all;
    for (int16_t x = 0; x <= last.x; ++x)
        for (int16_t y = 0; y <= last.y; ++y) all.push_back({x, y});
    IntroPlan plan;
    AddFiveFrames(plan, std::move(all));
    return plan;
}

IntroPlan SweepPlan(const GameInProgress& g, Lines lines, Direction direction) {
    const Last last = LastOf(g);
    IntroPlan plan{.clearFirst = true, .frames = {}};
    if (last.x >= 0) {
        const LineRange range = RangeOf(lines, last);
        SweepFrames sweep(plan);
        if (direction == Direction::Increasing)
            for (int16_t v = range.low; v <= range.high; ++v) sweep.Add(LineCells(lines, last, v));
        else
            for (int16_t v = range.high; v >= range.low; --v) sweep.Add(LineCells(lines, last, v));
    }
    // These frames turn nothing on; they give the balls of the last line time to finish growing.
    AddFiveFrames(plan);
    return plan;
}

IntroPlan ShuffledPlan(const GameInProgress& g, RandomSource* random) {
    const Last last = LastOf(g);
    IntroPlan plan{.clearFirst = true, .frames = {}};
    // Runs of one side's length: the number of cells is a multiple of it.
    const int16_t run = static_cast<int16_t>(std::min(last.x, last.y) + 1);
    const int16_t width = static_cast<int16_t>(last.x + 1);
    std::vector<int16_t> order(static_cast<size_t>(width * (last.y + 1)));
    std::iota(order.begin(), order.end(), int16_t{0});
    // Without a source the numbers stay in order, which lights the board row by row from the top.
    if (random) Shuffle44(order, *random);
    SweepFrames sweep(plan);
    std::vector<CellPos> cells;
    for (const int16_t c : order) {
        // A number is y * width + x, so with width 10 the number 23 is column 3, row 2.
        cells.push_back({static_cast<int16_t>(c % width), static_cast<int16_t>(c / width)});
        // The exchange hands the full run over and leaves cells empty for the next. A 10 by 8 area
        // has runs of 8, so its 80 cells fill 10 frames with none left over.
        if (static_cast<int16_t>(cells.size()) == run) sweep.Add(std::exchange(cells, {}));
    }
    AddFiveFrames(plan);
    return plan;
}

IntroPlan ByColourPlan(const GameInProgress& g) {
    const Last last = LastOf(g);
    IntroPlan plan{.clearFirst = true, .frames = {}};
    // A colour with no balls still takes its five frames. Only Colour is tested, so the board must
    // be full, and a ball whose colour is outside 0..ImgNum - 1 would stay off after the clearing.
    for (int16_t c = 0; c < g.ImgNum; ++c) {
        std::vector<CellPos> cells;
        for (int16_t x = 0; x <= last.x; ++x)
            for (int16_t y = 0; y <= last.y; ++y)
                if (g.Board[x][y].Colour == c) cells.push_back({x, y});
        AddFiveFrames(plan, std::move(cells));
    }
    return plan;
}

// Only the shuffled intro uses random, which may be null.
IntroPlan MakeIntroPlan(int16_t index, const GameInProgress& g, RandomSource* random) {
    switch (index) {
        case kIntroAll: return IntroAllPlan(g);
        case kIntroRowsUp: return SweepPlan(g, Lines::Rows, Direction::Decreasing);
        case kIntroRowsDown: return SweepPlan(g, Lines::Rows, Direction::Increasing);
        case kIntroColsRight: return SweepPlan(g, Lines::Columns, Direction::Increasing);
        case kIntroColsLeft: return SweepPlan(g, Lines::Columns, Direction::Decreasing);
        case kIntroRandom: return ShuffledPlan(g, random);
        case kIntroByColour: return ByColourPlan(g);
        case kIntroDiagUpRight: return SweepPlan(g, Lines::Diagonals, Direction::Increasing);
        case kIntroDiagUpLeft: return SweepPlan(g, Lines::AntiDiagonals, Direction::Decreasing);
        case kIntroDiagDownRight: return SweepPlan(g, Lines::AntiDiagonals, Direction::Increasing);
        case kIntroDiagDownLeft: return SweepPlan(g, Lines::Diagonals, Direction::Decreasing);
        default: return {};
    }
}

// Only Occupied is reset; Colour survives, so TurnOn can bring the same ball back.
void ClearUsedArea(GameInProgress& g) {
    const Area a = UsedArea(g);
    for (int x = 0; x < a.cols; ++x)
        for (int y = 0; y < a.rows; ++y) g.Board[x][y].Occupied = kFalse;
}

// Positions are not checked against the board, so the frame must come from a plan built for a
// board of the same size.
void TurnOn(GameInProgress& g, const IntroFrame& frame) {
    for (const CellPos& p : frame.turnOn) {
        BoardCell& cell = g.Board[p.x][p.y];
        cell.Occupied = kTrue;
        cell.Anim = 1;
    }
}

}  // namespace vorla
