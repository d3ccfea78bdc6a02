// The intro animations as plans, without a window: how many frames, which
// cells come on before which frame, which frames sound, every used cell on
// exactly once, and a board played through its plan ending at full size.
#include "rules/intro_plans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "rules/ball_step.h"
#include "rules/recording_host.h"
#include "support/intro_cases.h"

namespace vorla::test {
namespace {

using vorla::testing::ScriptThenSeeded;

// Returned by value, so each test owns its deal. A colour function gets column and row and fixes
// the colours, as the colour-by-colour test needs in order to leave one colour without a ball.
GameInProgress Dealt(int32_t maxX, int32_t maxY, int16_t imgNum,
                const std::function<int16_t(int, int)>& colour = nullptr) {
    GameInProgress s;
    DealForIntro(s, maxX, maxY, imgNum, colour);
    return s;
}

// The frame (from 1) before which each used cell comes on, 0 for none;
// fails for a cell turned on twice or outside the used area.
std::vector<std::vector<int>> FirstFrames(const IntroPlan& plan, const GameInProgress& s) {
    // MaxX and MaxY are the last used indices, not counts, hence the + 1 on both sides.
    std::vector<std::vector<int>> first(s.MaxX + 1, std::vector<int>(s.MaxY + 1, 0));
    for (size_t f = 0; f < plan.frames.size(); ++f)
        for (const CellPos& p : plan.frames[f].turnOn) {
            // This test must come before first is indexed. ADD_FAILURE is used because an ASSERT
            // cannot stand in a function that returns a value; the walk then goes on with the next
            // cell.
            if (p.x < 0 || p.x > s.MaxX || p.y < 0 || p.y > s.MaxY) {
                ADD_FAILURE() << "cell " << p.x << "," << p.y << " outside the used area";
                continue;
            }
            // Frames are stored from 1, so 0 can only mean "not yet on". For a repeated cell the
            // earlier frame is kept and the repeat reported.
            if (first[p.x][p.y] != 0)
                ADD_FAILURE() << "cell " << p.x << "," << p.y << " on again in frame " << f + 1;
            else
                first[p.x][p.y] = static_cast<int>(f + 1);
        }
    return first;
}

std::vector<int> SoundFrames(const IntroPlan& plan) {
    std::vector<int> frames;
    for (size_t f = 0; f < plan.frames.size(); ++f)
        if (plan.frames[f].sound) frames.push_back(static_cast<int>(f + 1));
    return frames;
}

// Frames that turn nothing on are counted as 0, so comparing the result with a list checks the
// number of frames along with their sizes.
std::vector<int> CellsPerFrame(const IntroPlan& plan) {
    std::vector<int> counts;
    for (const IntroFrame& frame : plan.frames) counts.push_back(static_cast<int>(frame.turnOn.size()));
    return counts;
}

// The board through the plan as the window plays it: each frame's cells
// on, then the frame's step of the balls.
void Play(const IntroPlan& plan, GameInProgress& s) {
    if (plan.clearFirst) ClearUsedArea(s);
    for (const IntroFrame& frame : plan.frames) {
        // Turning on comes before the step, so a cell gets its first step in the very frame that
        // brings it on. The expected five frames for the last balls count on this order.
        TurnOn(s, frame);
        StepBalls(s);
    }
}

// Plays a copy, so that the untouched deal can supply the expected colours. Being a void helper it
// may use ASSERT, which leaves only this function and not the calling test.
void ExpectFullSizeAfterPlaying(const IntroPlan& plan, const GameInProgress& dealt) {
    GameInProgress s = dealt;
    Play(plan, s);
    for (int x = 0; x < kBoardColumns; ++x)
        for (int y = 0; y < kBoardRows; ++y) {
            const bool used = x <= dealt.MaxX && y <= dealt.MaxY;
            // A used cell must end with the same four fixed values whatever the plan, and with the
            // colour it was dealt. A cell beyond MaxX or MaxY must be exactly as dealt, which
            // catches a plan or step that spills over.
            const BoardCell want =
                used ? BoardCell{kTrue, 0, 0, 4, dealt.Board[x][y].Colour} : dealt.Board[x][y];
            ASSERT_EQ(s.Board[x][y], want) << "cell " << x << "," << y;
        }
}

// ---- every intro by its index, on a board wider than high ----

constexpr int kX = kIntroX;
// These are last indices too: loops over them include the end, and the board has (kX + 1) * (kY +
// 1) cells.
constexpr int kY = kIntroY;

class EveryIntroPlan : public ::testing::TestWithParam<IntroCase> {};

// Checks a plan twice: first as data, by frame count, sounds and the frame of each cell, then by
// playing it on a copy of the deal.
TEST_P(EveryIntroPlan, FramesCellsAndSoundsOfItsPattern) {
    const IntroCase& intro = GetParam();
    const GameInProgress dealt = Dealt(kX, kY, kIntroColours);
    ScriptThenSeeded random({}, 7);
    const IntroPlan plan = MakeIntroPlan(intro.index, dealt, &random);

    // kIntroAll is the one intro that starts without clearing the used area.
    EXPECT_EQ(plan.clearFirst, intro.index != kIntroAll);
    ASSERT_EQ(static_cast<int>(plan.frames.size()), intro.frames);
    EXPECT_EQ(SoundFrames(plan), intro.Sounds());
    const auto first = FirstFrames(plan, dealt);
    int lastOn = 0;
    for (int x = 0; x <= kX; ++x)
        for (int y = 0; y <= kY; ++y) {
            EXPECT_GT(first[x][y], 0) << "cell " << x << "," << y << " never comes on";
            // Where the order is fixed, appears gives the expected frame from column, row and
            // colour. An intro without it has no predictable frame per cell, so its cell counts
            // per frame are compared further down instead.
            if (intro.appears) {
                EXPECT_EQ(first[x][y], intro.appears(x, y, dealt.Board[x][y].Colour))
                    << "cell " << x << "," << y;
            }
            lastOn = std::max(lastOn, first[x][y]);
        }
    // A difference of 4 is enough because the frame that turns a ball on already steps it. With
    // the last balls on in frame 11 of 15, frames 11 to 15 make five steps.
    EXPECT_GE(intro.frames - lastOn, 4) << "five frames show the last balls coming on";
    // The shuffle takes 44 draws for each used cell. Every intro is handed the source, but the
    // others must leave it alone.
    EXPECT_EQ(random.Drawn(), intro.index == kIntroRandom ? 44u * (kX + 1) * (kY + 1) : 0u);
    if (!intro.appears) {
        EXPECT_EQ(CellsPerFrame(plan), ShuffledRuns());
    }
    ExpectFullSizeAfterPlaying(plan, dealt);
}

// The test framework accepts only letters, digits and underscores in these names, and they must be
// unique within the suite.
INSTANTIATE_TEST_SUITE_P(Intros, EveryIntroPlan, ::testing::ValuesIn(kIntroCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IntroPlan, AnIndexOutsideTheTableNeitherClearsNorShowsAFrame) {
    const GameInProgress dealt = Dealt(9, 9, 5);
    ScriptThenSeeded random({}, 1);
    // The values lie just outside both ends of the table and at both limits of int16_t.
    for (int16_t index : {int16_t{-1}, int16_t{11}, int16_t{32767}, int16_t{-32768}}) {
        const IntroPlan plan = MakeIntroPlan(index, dealt, &random);
        EXPECT_FALSE(plan.clearFirst) << index;
        EXPECT_TRUE(plan.frames.empty()) << index;
    }
    // A rejected index must not use up draws, or whatever draws next from the same source would
    // change.
    EXPECT_EQ(random.Drawn(), 0u);
}

// ---- the row sweep on the board of level 1 ----

TEST(IntroPlan, RowsUpOnTheLevelOneBoardBringsTheBottomRowFirst) {
    const GameInProgress dealt = Dealt(9, 9, 4);
    const IntroPlan plan = SweepPlan(dealt, Lines::Rows, Direction::Decreasing);
    // Ten row frames and five closing frames. This has to be an ASSERT, as the loop indexes the
    // first ten.
    ASSERT_EQ(plan.frames.size(), 15u);
    for (int f = 0; f < 10; ++f) {
        std::vector<CellPos> row;
        // Vectors compare in order, so the cells of a row must also be listed from left to right.
        // Frame 1 brings row 9, frame 10 brings row 0.
        for (int16_t x = 0; x <= 9; ++x) row.push_back({x, static_cast<int16_t>(9 - f)});
        EXPECT_EQ(plan.frames[f].turnOn, row) << "row frame " << f + 1;
    }
    // The sound on odd frames carries on through the closing frames, here 11, 13 and 15.
    EXPECT_EQ(SoundFrames(plan), (std::vector<int>{1, 3, 5, 7, 9, 11, 13, 15}));
}

// ---- the shuffled order ----

TEST(IntroPlan, ShuffledOrderOnATallFreeBoardBringsEveryBallOnOnceWhateverTheValues) {
    // 4 wide, 20 high: runs of 4 cells, 20 sweep frames, then 5 closing frames.
    std::vector<int> runs(20, 4);
    runs.resize(25, 0);
    const GameInProgress dealt = Dealt(3, 19, 7);
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        ScriptThenSeeded random({}, seed);
        const IntroPlan plan = ShuffledPlan(dealt, &random);
        // The board has 4 x 20 = 80 cells, so the shuffle draws 3520 times whatever the seed.
        EXPECT_EQ(random.Drawn(), 44u * 80u);
        EXPECT_EQ(CellsPerFrame(plan), runs);
        EXPECT_EQ(SoundFrames(plan), SweepSounds(20));
        const auto first = FirstFrames(plan, dealt);
        // A 0 would be a cell that never comes on; FirstFrames itself reports repeats and strays.
        for (const auto& column : first)
            EXPECT_EQ(std::count(column.begin(), column.end(), 0), 0);
    }
    for (double value : {0.0, 0.999999}) {  // the same end of the range every time
        SCOPED_TRACE(value);
        // One scripted value serves all 3520 draws. At both ends of the range the place computed
        // from a draw has to stay inside the list of cells.
        ScriptedRandom scripted({value});
        const IntroPlan plan = ShuffledPlan(dealt, &scripted);
        EXPECT_EQ(scripted.Drawn(), 44u * 80u);
        EXPECT_EQ(CellsPerFrame(plan), runs);
        ExpectFullSizeAfterPlaying(plan, dealt);
    }
}

TEST(IntroPlan, WithoutARandomSourceTheCellsComeOnInReadingOrder) {
    for (const auto& [maxX, maxY] : {std::pair{3, 19}, std::pair{7, 4}, std::pair{19, 3}}) {
        SCOPED_TRACE(::testing::Message() << maxX << "x" << maxY);
        const GameInProgress dealt = Dealt(maxX, maxY, 4);
        const IntroPlan plan = ShuffledPlan(dealt, nullptr);
        // A frame brings as many cells as the shorter side has. On the 8 x 5 board that is 5, so
        // runs cross row ends: cell 2,1 is number 1 * 8 + 2 = 10 in reading order, and 10 / 5 + 1
        // puts it in frame 3.
        const int run = std::min(maxX, maxY) + 1;
        const auto first = FirstFrames(plan, dealt);
        for (int x = 0; x <= maxX; ++x)
            for (int y = 0; y <= maxY; ++y)
                ASSERT_EQ(first[x][y], (y * (maxX + 1) + x) / run + 1) << "cell " << x << "," << y;
    }
}

// ---- colour by colour ----

TEST(IntroPlan, ByColourGivesAColourWithoutBallsItsFiveFramesWithNothingComingOn) {
    // Three colours on a 6 x 6 board; colour 1 has no ball.
    const GameInProgress dealt =
        Dealt(5, 5, 3, [](int x, int) { return static_cast<int16_t>(x % 2 == 0 ? 0 : 2); });
    const IntroPlan plan = ByColourPlan(dealt);
    EXPECT_TRUE(plan.clearFirst);
    // Columns 0, 2 and 4 hold 18 balls of colour 0 and the other columns 18 of colour 2. They come
    // on in frames 1 and 11; the empty colour still takes frames 6 to 10.
    EXPECT_EQ(CellsPerFrame(plan), (std::vector<int>{18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 18, 0, 0, 0, 0}));
    // The sound pattern starts afresh with each colour, on its first, third and fifth frame, which
    // is why 5 and 6 both sound.
    EXPECT_EQ(SoundFrames(plan), (std::vector<int>{1, 3, 5, 6, 8, 10, 11, 13, 15}));
    ExpectFullSizeAfterPlaying(plan, dealt);
}

// ---- the diagonal fronts on boards of several shapes ----

struct DiagonalMember {
    const char* name;
    int16_t index;
    bool startRight, startBottom;  // the corner the front starts from
};

// The test framework finds this by the argument's namespace, so it must stay beside the struct.
// Failure messages then show the name and not the raw bytes.
void PrintTo(const DiagonalMember& m, std::ostream* os) { *os << m.name; }

// The names give the direction of travel, the flags the corner left behind: UpRight starts at the
// bottom left.
const DiagonalMember kDiagonalMembers[] = {
    {"UpRight", kIntroDiagUpRight, false, true},
    {"UpLeft", kIntroDiagUpLeft, true, true},
    {"DownRight", kIntroDiagDownRight, false, false},
    {"DownLeft", kIntroDiagDownLeft, true, false},
};

class DiagonalPlan
    : public ::testing::TestWithParam<std::tuple<DiagonalBoard, DiagonalMember>> {};

TEST_P(DiagonalPlan, FrontRunsFromCornerToCornerOneLinePerFrame) {
    const auto& [board, member] = GetParam();
    const GameInProgress dealt = Dealt(board.maxX, board.maxY, 6);
    const IntroPlan plan = MakeIntroPlan(member.index, dealt, nullptr);

    const int sweep = static_cast<int>(board.lines.size());
    // The line lengths are the same from each corner, so one list serves all four directions. A
    // board 3 wide and 2 high, for instance, has lines of 1, 2, 2 and 1 cells.
    std::vector<int> perFrame = board.lines;
    perFrame.resize(sweep + 5, 0);
    EXPECT_EQ(CellsPerFrame(plan), perFrame);
    EXPECT_EQ(SoundFrames(plan), SweepSounds(sweep));

    const int16_t startX = static_cast<int16_t>(member.startRight ? board.maxX : 0);
    const int16_t startY = static_cast<int16_t>(member.startBottom ? board.maxY : 0);
    // Guards the two frame lookups below, which would otherwise read past a plan that is too
    // short.
    ASSERT_GE(plan.frames.size(), static_cast<size_t>(sweep));
    EXPECT_EQ(plan.frames.front().turnOn, (std::vector<CellPos>{{startX, startY}}));
    // Subtracting from the maximum swaps 0 and the last index, which gives the opposite corner.
    EXPECT_EQ(plan.frames[sweep - 1].turnOn,
              (std::vector<CellPos>{{static_cast<int16_t>(board.maxX - startX),
                                     static_cast<int16_t>(board.maxY - startY)}}));
    FirstFrames(plan, dealt);  // each cell once, none outside
    ExpectFullSizeAfterPlaying(plan, dealt);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DiagonalPlan,
                         ::testing::Combine(::testing::ValuesIn(kDiagonalBoards),
                                            ::testing::ValuesIn(kDiagonalMembers)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

// ---- a used area that strays outside the board ----

TEST(IntroPlan, PlansNameOnlyCellsOfTheBoard) {
    GameInProgress stray = Dealt(19, 19, 7);
    // Widened only after the deal, so the whole real board holds balls while the used area claims
    // columns that do not exist.
    stray.MaxX = 40;
    ScriptThenSeeded random({}, 3);
    for (int16_t index = 0; index < kIntroCount; ++index) {
        SCOPED_TRACE(index);
        const IntroPlan plan = MakeIntroPlan(index, stray, &random);
        size_t cells = 0;
        for (const IntroFrame& frame : plan.frames)
            for (const CellPos& p : frame.turnOn) {
                ASSERT_TRUE(p.x >= 0 && p.x < kBoardColumns && p.y >= 0 && p.y < kBoardRows);
                ++cells;
            }
        // Plans must cut the area to the 20 x 20 board without losing a real cell.
        EXPECT_EQ(cells, 400u);
    }
    GameInProgress none = Dealt(3, 3, 4);
    none.MaxX = -1;  // no used area: the closing frames alone, nothing comes on
    // One plan each of the row sweep, the shuffle and the diagonal front; all must cope with an
    // empty area.
    for (int16_t index : {kIntroRowsUp, kIntroRandom, kIntroDiagUpLeft}) {
        const IntroPlan plan = MakeIntroPlan(index, none, &random);
        EXPECT_EQ(CellsPerFrame(plan), std::vector<int>(5, 0)) << index;
    }
}

}  // namespace
}  // namespace vorla::test
