// The balls' frame step: one size per frame while growing or shrinking, a
// shrunk ball leaves its cell, and nothing outside the used area moves.
#include "rules/ball_step.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vorla {
namespace {

struct StepCase {
    const char* name;
    BoardCell before;
    BoardCell after;
};

// {Occupied, Mark, Anim, Stage, Colour}
const StepCase kSteps[] = {
    {"GrowingFromZero", {kTrue, 0, 1, 0, 3}, {kTrue, 0, 1, 1, 3}},
    {"GrowingToFullSizeStops", {kTrue, 0, 1, 3, 3}, {kTrue, 0, 0, 4, 3}},
    {"ShrinkingFromFullSize", {kTrue, 0, 2, 4, 5}, {kTrue, 0, 2, 3, 5}},
    {"ShrunkAwayLeavesTheCellKeepingItsColour", {kTrue, 0, 2, 1, 5}, {kFalse, 0, 0, 0, 5}},
    {"StillBallStaysAsItIs", {kTrue, 0, 0, 4, 6}, {kTrue, 0, 0, 4, 6}},
    {"MarkIsLeftAlone", {kTrue, kTrue, 2, 4, 1}, {kTrue, kTrue, 2, 3, 1}},
    {"EmptyCellIsNotStepped", {kFalse, 0, 1, 0, 2}, {kFalse, 0, 1, 0, 2}},
    {"EmptyShrinkingLeftoverIsNotStepped", {kFalse, 0, 2, 3, 2}, {kFalse, 0, 2, 3, 2}},
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class BallStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(BallStep, OneCell) {
    BoardCell cell = GetParam().before;
    StepBall(cell);
    EXPECT_EQ(cell, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cells, BallStep, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BallSteps, GrowAndShrinkTakeFourStepsAcrossTheUsedAreaAndNothingOutsideMoves) {
    GameInProgress s;
    s.MaxX = 3;
    s.MaxY = 2;
    s.Board[0][0] = {kTrue, 0, 1, 0, 2};   // comes on
    s.Board[3][2] = {kTrue, 0, 2, 4, 4};   // goes away
    s.Board[1][1] = {kTrue, 0, 0, 4, 1};   // stands still
    s.Board[4][0] = {kTrue, 0, 1, 0, 1};   // right of the used area
    s.Board[0][3] = {kTrue, 0, 2, 4, 6};   // below it
    const BoardGrid outside = s.Board;

    std::vector<int16_t> growing, shrinking;
    for (int step = 0; step < 4; ++step) {
        StepBalls(s);
        growing.push_back(s.Board[0][0].Stage);
        shrinking.push_back(s.Board[3][2].Stage);
    }
    EXPECT_EQ(growing, (std::vector<int16_t>{1, 2, 3, 4}));
    EXPECT_EQ(shrinking, (std::vector<int16_t>{3, 2, 1, 0}));
    EXPECT_EQ(s.Board[0][0], (BoardCell{kTrue, 0, 0, 4, 2}));
    EXPECT_EQ(s.Board[3][2], (BoardCell{kFalse, 0, 0, 0, 4}));
    EXPECT_EQ(s.Board[1][1], (BoardCell{kTrue, 0, 0, 4, 1}));
    EXPECT_EQ(s.Board[4][0], outside[4][0]);
    EXPECT_EQ(s.Board[0][3], outside[0][3]);

    StepBalls(s);  // a fifth step changes nothing more
    EXPECT_EQ(s.Board[0][0], (BoardCell{kTrue, 0, 0, 4, 2}));
    EXPECT_EQ(s.Board[3][2], (BoardCell{kFalse, 0, 0, 0, 4}));
}

TEST(BallSteps, AStrayUsedAreaStaysInsideTheBoard) {
    GameInProgress s;
    s.MaxX = 40;  // beyond the last column
    s.MaxY = 19;
    s.Board[19][19] = {kTrue, 0, 1, 0, 0};
    StepBalls(s);
    EXPECT_EQ(s.Board[19][19].Stage, 1);
    s.MaxX = -1;  // no used area at all
    StepBalls(s);
    EXPECT_EQ(s.Board[19][19].Stage, 1);
}

}  // namespace
}  // namespace vorla
