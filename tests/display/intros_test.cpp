/*
 * Plays the board's opening animations on a fake clock and checks in which frame each ball
 * appears, how it grows, when sounds play and how the board ends. IntroTest hooks the pump's wait
 * to store a copy of the board after each frame, and the wave callback to log each sound with its
 * frame number. A test deals a board, runs one intro, and then derives everything from those two
 * logs. The random source sits behind a switchable forwarder, so a test can count the draws or
 * dictate their values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "display/form_main.h"
#include "platform/random.h"
#include "platform/ticks.h"
#include "rules/intro_plans.h"
#include "shared/game_state.h"
#include "support/fake_pump.h"
#include "support/intro_cases.h"
#include "support/twips.h"

namespace vorla::test {
namespace {

// The program's generator, counting what it hands out.
class CountingRandom final : public RandomSource {
public:
    double Next() override {
        ++drawn;
        return inner.Next();
    }
    // The fixed seed makes each run shuffle the same way.
    platform::TimeSeededRandom inner{20261227};
    size_t drawn = 0;
};

// Hands every draw on to the source a test has chosen.
class ChosenRandom final : public RandomSource {
public:
    // The window takes the address of this object once, at construction; a test later redirects
    // the draws by changing source. The new source must outlive the intro that draws from it.
    explicit ChosenRandom(RandomSource& first) : source(&first) {}
    double Next() override { return source->Next(); }
    RandomSource* source;
};

// One call of the window's wave callback, logged at the moment it was made.
struct Sound {
    int frame;  // 1-based frame in which it was played
    int16_t id;
    uint32_t flags;
    int stageSum;  // of the used area when it was played
};

class IntroTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared. The pump needs the clock, chosen needs
    // random, and form comes last because it takes references or pointers to the ones above it.
    GameState state;
    platform::ManualTicks ticks{5000};
    FakePump pump{ticks};
    // What each frame drew, noted as its Delay ends (each ball already
    // stepped once): boards[f - 1] after frame f.
    std::vector<BoardGrid> boards;
    std::function<void(int frame)> afterFrame;
    CountingRandom random;
    ChosenRandom chosen{random};
    std::vector<Sound> sounds;
    BoardGrid dealt{};
    Form_Main form{state, ticks, pump,
                   {.playWave =
                        [this](int16_t id, uint32_t flags) {
                            // Frames() counts finished frames, so a sound played while two boards
                            // are stored belongs to frame 3.
                            sounds.push_back({Frames() + 1, id, flags, StageSum(state.game.Board)});
                        },
                    .random = &chosen,
                    .twipsSource = At96Dpi}};

    IntroTest() {
        form.InitLayout();
        state.shell.SoundOn = true;
        // A frame is counted per wait of the pump, which matches the intro's frames only while
        // each Delay needs a single wait; ExpectFrameWaits checks that. The board is stored before
        // afterFrame runs, so the hook gets the number of the frame just finished.
        pump.afterWait = [this] {
            boards.push_back(state.game.Board);
            if (afterFrame) afterFrame(Frames());
        };
    }

    bool Used(int x, int y) const { return x <= state.game.MaxX && y <= state.game.MaxY; }

    // A board as the deal leaves it (support/intro_cases.h).
    void Deal(int32_t maxX, int32_t maxY, int16_t imgNum,
              const std::function<int16_t(int, int)>& colour = nullptr) {
        DealForIntro(state.game, maxX, maxY, imgNum, colour);
        // Kept because the intro changes the board in place, while the checks still need the dealt
        // colours and the untouched cells outside the used area.
        dealt = state.game.Board;
    }

    // Forgets the logs of the previous run, so frame numbers start at 1 again. The board, dealt
    // and the count of draws stay as they are; a loop has to renew those itself.
    void Restart() {
        pump.waits.clear();
        boards.clear();
        sounds.clear();
    }

    int Frames() const { return static_cast<int>(boards.size()); }

    int StageSum(const BoardGrid& board) const {
        int sum = 0;
        for (int x = 0; x <= state.game.MaxX; ++x)
            for (int y = 0; y <= state.game.MaxY; ++y) sum += board[x][y].Stage;
        return sum;
    }

    std::vector<int> SoundFrames() const {
        std::vector<int> frames;
        for (const Sound& s : sounds) frames.push_back(s.frame);
        return frames;
    }

    // Each sound is effect 101, played before its frame is drawn.
    void ExpectGrowSounds() const {
        for (const Sound& s : sounds) {
            EXPECT_EQ(s.id, 101);
            EXPECT_EQ(s.flags, 1u);
            // The board before frame f is boards[f - 2], or the deal for frame 1. Equal sums show
            // that no growing ball was stepped before the sound; balls newly placed for the frame
            // start at Stage 0 and add nothing.
            const BoardGrid& before = s.frame == 1 ? dealt : boards[s.frame - 2];
            EXPECT_EQ(s.stageSum, StageSum(before)) << "sound after the drawing of frame " << s.frame;
        }
    }

    // The frame in which each used cell first shows, checking that it then
    // grows one size per frame (drawn at 0, 1, 2, 3, 4) and stays on; 0 for a
    // cell that never showed.
    std::vector<std::vector<int>> Appearances() const {
        const GameInProgress& g = state.game;
        std::vector<std::vector<int>> first(g.MaxX + 1, std::vector<int>(g.MaxY + 1, 0));
        for (int x = 0; x <= state.game.MaxX; ++x) {
            for (int y = 0; y <= state.game.MaxY; ++y) {
                for (int f = 1; f <= Frames(); ++f) {
                    const BoardCell& cell = boards[f - 1][x][y];
                    // Before its first appearance a cell may stay empty for any number of frames;
                    // from then on an empty cell is a failure.
                    if (first[x][y] == 0 && cell.Occupied != kTrue) continue;
                    if (first[x][y] == 0) first[x][y] = f;
                    // The boards are stored after the step, one size ahead of what was drawn. A
                    // ball first seen in frame 3 has Stage 1 after frame 3, 2 after frame 4, and 4
                    // from frame 6 on.
                    const int stage = std::min(4, f - first[x][y] + 1);
                    if (cell.Occupied != kTrue || cell.Stage != stage) {
                        ADD_FAILURE() << "cell " << x << "," << y << " after frame " << f
                                      << ": occupied " << cell.Occupied << " stage " << cell.Stage
                                      << ", expected stage " << stage;
                        // One failure per call is enough; the table returned is then incomplete.
                        return first;
                    }
                }
            }
        }
        return first;
    }

    // How many balls first show in each frame.
    std::vector<int> NewBallsPerFrame() const {
        // Turns the table of first frames into a count per frame, with index 0 for frame 1. Cells
        // that never showed are left out, so the counts may add up to less than the used area.
        std::vector<int> counts(Frames(), 0);
        for (const auto& column : Appearances())
            for (int f : column)
                if (f > 0) ++counts[f - 1];
        return counts;
    }

    void ExpectFullSizeBoard() const {
        for (int x = 0; x < kBoardColumns; ++x) {
            for (int y = 0; y < kBoardRows; ++y) {
                // Used cells must be occupied, at full size and no longer growing, in the colour
                // they were dealt. Cells outside must equal the deal in every field, even where
                // the intro clears the board first.
                const BoardCell expected =
                    Used(x, y) ? BoardCell{kTrue, 0, 0, 4, dealt[x][y].Colour} : dealt[x][y];
                ASSERT_EQ(state.game.Board[x][y], expected) << "cell " << x << "," << y;
            }
        }
    }

    void ExpectFrameWaits(int frames) const {
        // Comparing the whole list checks both the number of waits and that each asked for 50 ms.
        EXPECT_EQ(pump.waits, std::vector<uint32_t>(frames, 50));
    }
};

// ---- every intro by its index, on a board wider than high ----

constexpr int kX = kIntroX;
constexpr int kY = kIntroY;
constexpr int kColours = kIntroColours;

class EveryIntro : public IntroTest,
                   public ::testing::WithParamInterface<std::tuple<IntroCase, bool>> {};

TEST_P(EveryIntro, BringsEachBallOnInItsFrameAndEndsAtFullSize) {
    const auto& [intro, soundOn] = GetParam();
    Deal(kX, kY, kColours);
    state.shell.SoundOn = soundOn;
    form.PlayIntro(intro.index);

    ASSERT_EQ(Frames(), intro.frames);
    ExpectFrameWaits(intro.frames);
    const auto first = Appearances();
    // Cases with an appears function have a fixed frame for each cell and must not draw any random
    // number. The one without it can only be checked by its counts per frame and by its draws: 44
    // passes over the used cells, one draw per cell.
    if (intro.appears) {
        for (int x = 0; x <= kX; ++x)
            for (int y = 0; y <= kY; ++y)
                EXPECT_EQ(first[x][y], intro.appears(x, y, dealt[x][y].Colour))
                    << "cell " << x << "," << y;
        EXPECT_EQ(random.drawn, 0u);
    } else {
        EXPECT_EQ(NewBallsPerFrame(), ShuffledRuns());
        EXPECT_EQ(random.drawn, 44u * (kX + 1) * (kY + 1));
    }
    // Switching the sound off must remove the sounds only; the frames and waits above are the same
    // for both values.
    EXPECT_EQ(SoundFrames(), soundOn ? intro.Sounds() : std::vector<int>{});
    ExpectGrowSounds();
    ExpectFullSizeBoard();
}

INSTANTIATE_TEST_SUITE_P(
    Intros, EveryIntro, ::testing::Combine(::testing::ValuesIn(kIntroCases), ::testing::Bool()),
    [](const auto& info) {
        // The suffix keeps the two runs of each intro apart, since test names must be unique.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "Sound" : "Silent");
    });

TEST_F(IntroTest, IndexOutsideTheTablePlaysNothing) {
    Deal(9, 9, 5);
    for (int16_t index : {int16_t{-1}, int16_t{11}, int16_t{32767}, int16_t{-32768}}) {
        form.PlayIntro(index);
        EXPECT_EQ(Frames(), 0) << index;
        EXPECT_TRUE(sounds.empty()) << index;
        // An unchanged board shows that a bad index is turned away before anything is cleared.
        EXPECT_EQ(state.game.Board, dealt) << index;
    }
}

TEST_F(IntroTest, SoundSwitchedDuringTheRunCountsFromTheNextSoundFrame) {
    Deal(9, 9, 5);
    // The hook runs during the wait that ends a frame, so a switch after frame 2 first affects
    // frame 3. Sounds 3 and 5 are lost, and 7 is heard again because the sound came back after
    // frame 6.
    afterFrame = [this](int frame) {
        if (frame == 2) state.shell.SoundOn = false;
        if (frame == 6) state.shell.SoundOn = true;
    };
    form.IntroRowsUp();
    ASSERT_EQ(Frames(), 15);
    // Rows frames 1..10 sound at 1, 3, 5, 7, 9; closing frames at 11, 13, 15.
    EXPECT_EQ(SoundFrames(), (std::vector<int>{1, 7, 9, 11, 13, 15}));
    const auto first = Appearances();
    for (int x = 0; x <= 9; ++x) EXPECT_EQ(first[x][9], 1);  // the bottom row first
    ExpectFullSizeBoard();
}

TEST_F(IntroTest, PlaysAnyPlanFrameByFrameCellsFirstThenSoundDrawingAndWait) {
    Deal(3, 3, 4);
    IntroPlan plan;
    plan.clearFirst = true;
    // Each frame lists the cells to bring on and whether it sounds. The last one brings nothing on
    // and is silent, yet still has to be drawn and waited for.
    plan.frames = {{{{0, 0}}, false}, {{{1, 0}, {2, 3}}, true}, {{}, false}};
    form.PlayIntroPlan(plan);

    ASSERT_EQ(Frames(), 3);
    ExpectFrameWaits(3);
    EXPECT_EQ(SoundFrames(), std::vector<int>{2});
    ExpectGrowSounds();
    EXPECT_EQ(boards[0][0][0], (BoardCell{kTrue, 0, 1, 1, dealt[0][0].Colour}));
    EXPECT_EQ(boards[0][1][0].Occupied, kFalse);  // cleared, not yet on
    // Brought on in frame 2 and stepped in frames 2 and 3, hence Stage 2 with Anim still 1: the
    // plan ends without finishing the growth.
    EXPECT_EQ(boards[2][1][0], (BoardCell{kTrue, 0, 1, 2, dealt[1][0].Colour}));
    EXPECT_EQ(boards[2][2][3], (BoardCell{kTrue, 0, 1, 2, dealt[2][3].Colour}));
    EXPECT_EQ(state.game.Board[3][3].Occupied, kFalse);  // in no frame
    EXPECT_EQ(state.game.Board[5][5], dealt[5][5]);       // outside the used area
}

// ---- colour by colour ----

TEST_F(IntroTest, ByColourGivesAColourWithoutBallsItsFramesAllTheSame) {
    // Even columns get colour 0 and odd ones colour 2, 18 balls each, leaving colour 1 without
    // any.
    Deal(5, 5, 3, [](int x, int) { return static_cast<int16_t>(x % 2 == 0 ? 0 : 2); });
    form.IntroByColour();
    ASSERT_EQ(Frames(), 15);
    ExpectFrameWaits(15);
    // Each colour takes five frames and sounds in its first, third and fifth, so the three colours
    // start at frames 1, 6 and 11. The empty colour 1 sounds too, at 6, 8 and 10.
    EXPECT_EQ(SoundFrames(), (std::vector<int>{1, 3, 5, 6, 8, 10, 11, 13, 15}));
    ExpectGrowSounds();
    // Colour 0 is full grown after frame 4; nothing changes until colour 2.
    for (int f = 5; f <= 10; ++f) EXPECT_EQ(boards[f - 1], boards[3]) << f;
    EXPECT_EQ(NewBallsPerFrame(),
              (std::vector<int>{18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 18, 0, 0, 0, 0}));
    ExpectFullSizeBoard();
}

// ---- the shuffled order ----

TEST_F(IntroTest, ShuffledOrderBringsEveryBallOnOnceWhateverTheValues) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        Restart();
        random.inner.Seed(seed);
        // Restart leaves this count alone, so it has to be zeroed for each seed.
        random.drawn = 0;
        Deal(3, 19, 7);
        form.IntroRandom();
        ASSERT_EQ(Frames(), 25);
        // A 4 x 20 board has 80 cells and brings on as many per frame as its shorter side, 4. That
        // makes 20 frames, followed by 5 that bring on nothing while the last balls grow.
        std::vector<int> runs(20, 4);
        runs.resize(25, 0);
        EXPECT_EQ(NewBallsPerFrame(), runs);
        EXPECT_EQ(random.drawn, 44u * 80u);
        EXPECT_EQ(SoundFrames(), SweepSounds(20));
        ExpectFullSizeBoard();
    }
    // With 80 cells, 0.0 picks entry 0 and 0.999999 gives 79.99992, entry 79. Neither may drop or
    // repeat a cell.
    for (double value : {0.0, 0.999999}) {  // the same end of the range every time
        SCOPED_TRACE(value);
        Restart();
        ScriptedRandom scripted({value});
        chosen.source = &scripted;
        Deal(3, 19, 7);
        form.IntroRandom();
        ASSERT_EQ(Frames(), 25);
        EXPECT_EQ(scripted.Drawn(), 44u * 80u);
        std::vector<int> runs(20, 4);
        runs.resize(25, 0);
        EXPECT_EQ(NewBallsPerFrame(), runs);
        ExpectFullSizeBoard();
    }
}

// Values that make every draw name its own entry (floor(u * cells) = j)
// leave the cells in reading order; `last` replaces the very last draw.
std::vector<double> SelfSwaps(int cells, std::vector<double> last = {}) {
    std::vector<double> values;
    // The half keeps each value clear of a rounding edge: for j = 79 of 80 cells, 79.5 / 80 times
    // 80 is 79.5, which floors to 79.
    for (int pass = 0; pass < 44; ++pass)
        for (int j = 0; j < cells; ++j) values.push_back((j + 0.5) / cells);
    if (!last.empty()) values.back() = last.front();
    return values;
}

TEST_F(IntroTest, UnshuffledOrderRunsInReadingOrderInRunsOfTheShorterSide) {
    struct Board {
        int32_t maxX, maxY;
    };
    // A window made without a source shuffles nothing.
    Form_Main unshuffled{state, ticks, pump, {.twipsSource = At96Dpi}};
    // This window shares the state and pump with form, so its frames land in the same log. Its
    // set-up writes defaults into that state and therefore has to come before the deals.
    unshuffled.InitLayout();
    for (const Board b : {Board{3, 19}, Board{7, 4}, Board{19, 3}, Board{5, 5}}) {
        const int cells = (b.maxX + 1) * (b.maxY + 1);
        const int run = std::min(b.maxX, b.maxY) + 1;
        for (bool withSource : {true, false}) {  // no source: no shuffle
            SCOPED_TRACE(testing::Message() << b.maxX << "x" << b.maxY << " source " << withSource);
            Restart();
            ScriptedRandom scripted(SelfSwaps(cells));
            chosen.source = &scripted;
            Deal(b.maxX, b.maxY, 4);
            (withSource ? form : unshuffled).IntroRandom();
            // The longer side gives the number of runs, plus five closing frames: 7x4 means 8 by 5
            // cells, 8 runs of 5 and 13 frames, which is 7 + 6.
            ASSERT_EQ(Frames(), std::max(b.maxX, b.maxY) + 6);
            const auto first = Appearances();
            // Reading order goes along the rows. On 7x4, cell (2, 1) is entry 1 * 8 + 2 = 10, and
            // with runs of 5 it appears in frame 10 / 5 + 1 = 3.
            for (int x = 0; x <= b.maxX; ++x)
                for (int y = 0; y <= b.maxY; ++y)
                    ASSERT_EQ(first[x][y], (y * (b.maxX + 1) + x) / run + 1)
                        << "cell " << x << "," << y;
            ExpectFullSizeBoard();
        }
    }
}

TEST_F(IntroTest, LastDrawOfTheLastPassSwapsTheLastEntry) {
    // 4 x 20: draw 0 for j = 79 swaps the first and the last cell.
    ScriptedRandom scripted(SelfSwaps(80, {0.0}));
    chosen.source = &scripted;
    Deal(3, 19, 4);
    form.IntroRandom();
    EXPECT_EQ(scripted.Drawn(), 44u * 80u);
    // Entries 0 and 79 trade places, moving the last cell to frame 1 and the first to frame 20.
    // Their neighbours (1, 0) and (2, 19) keep their frames, so nothing else moved.
    const auto first = Appearances();
    EXPECT_EQ(first[3][19], 1);
    EXPECT_EQ(first[0][0], 20);
    EXPECT_EQ(first[2][19], 20);
    EXPECT_EQ(first[1][0], 1);
}

// ---- the diagonal fronts on boards of several shapes ----

struct DiagonalMember {
    const char* name;
    void (Form_Main::*run)();
    bool startRight, startBottom;  // the corner the front starts from
};

// GoogleTest finds this overload through the type's namespace and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const DiagonalMember& m, std::ostream* os) { *os << m.name; }

const DiagonalMember kDiagonalMembers[] = {
    {"UpRight", &Form_Main::IntroDiagUpRight, false, true},
    {"UpLeft", &Form_Main::IntroDiagUpLeft, true, true},
    {"DownRight", &Form_Main::IntroDiagDownRight, false, false},
    {"DownLeft", &Form_Main::IntroDiagDownLeft, true, false},
};

class DiagonalIntro
    : public IntroTest,
      public ::testing::WithParamInterface<std::tuple<DiagonalBoard, DiagonalMember>> {};

TEST_P(DiagonalIntro, FrontRunsFromCornerToCornerOneLinePerFrame) {
    const auto& [board, member] = GetParam();
    Deal(board.maxX, board.maxY, 6);
    (form.*member.run)();

    const int sweep = static_cast<int>(board.lines.size());
    // A board has one diagonal line fewer than its columns and rows together: 4 by 3 cells give 6.
    // This checks the table of expected lines before it is relied on.
    ASSERT_EQ(sweep, board.maxX + board.maxY + 1);
    ASSERT_EQ(Frames(), sweep + 5);
    ExpectFrameWaits(sweep + 5);
    std::vector<int> perFrame = board.lines;
    // The five closing frames bring on no balls.
    perFrame.resize(sweep + 5, 0);
    EXPECT_EQ(NewBallsPerFrame(), perFrame);

    const int startX = member.startRight ? board.maxX : 0;
    const int startY = member.startBottom ? board.maxY : 0;
    const auto first = Appearances();
    EXPECT_EQ(first[startX][startY], 1);
    // The corner opposite the start is alone on the last line, so it appears in the last frame of
    // the sweep.
    EXPECT_EQ(first[board.maxX - startX][board.maxY - startY], sweep);

    EXPECT_EQ(SoundFrames(), SweepSounds(sweep));
    ExpectGrowSounds();
    ExpectFullSizeBoard();
}

INSTANTIATE_TEST_SUITE_P(Shapes, DiagonalIntro,
                         ::testing::Combine(::testing::ValuesIn(kDiagonalBoards),
                                            ::testing::ValuesIn(kDiagonalMembers)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace vorla::test
