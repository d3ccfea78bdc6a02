// The seven sudden events: their conditions, how many balls they add or
// remove, which ones the shuffle picks, and their frames and sounds.
#include "rules/sudden_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "rules/recording_host.h"
#include "shared/random.h"

namespace vorla {
namespace {

using testing::BoardRows;
using testing::LoadBoard;
using testing::RecordingHost;
using Event = void (*)(GameState&, GameHost&, RandomSource&);
using Rows = std::vector<std::string>;

GameState EventState(const Rows& rows, int16_t imgNum = 4) {
    GameState s;
    s.shell.SoundOn = true;
    s.game.ImgNum = imgNum;
    s.game.EventNum = 77;
    s.game.EventImg = {5, 6};
    LoadBoard(s, rows);
    return s;
}

// ---- how many -----------------------------------------------------------

struct CountCase {
    int16_t k;
    double u;
    int16_t n;
};

TEST(AddCount, ByEmptyCells) {
    for (const CountCase& c : {CountCase{2, 0.999, 1}, CountCase{10, 0.0, 1}, CountCase{10, 0.999, 9},
                               CountCase{11, 0.0, 5}, CountCase{11, 0.999, 11},  // 15 cut to 11
                               CountCase{12, 0.999, 12}, CountCase{20, 0.0, 5}, CountCase{20, 0.999, 15},
                               CountCase{21, 0.0, 10}, CountCase{21, 0.999, 20}, CountCase{300, 0.5, 15}}) {
        ScriptedRandom random({c.u});
        EXPECT_EQ(AddCount(c.k, random), c.n) << "k " << c.k << " u " << c.u;
        EXPECT_EQ(random.Drawn(), 1u);
    }
}

TEST(RemoveCount, ByCandidates) {
    for (const CountCase& c :
         {CountCase{6, 0.0, 1}, CountCase{6, 0.999, 3}, CountCase{7, 0.999, 3}, CountCase{8, 0.999, 4},
          CountCase{9, 0.999, 4}, CountCase{10, 0.0, 1}, CountCase{10, 0.999, 5}, CountCase{11, 0.0, 2},
          CountCase{11, 0.999, 6}, CountCase{20, 0.999, 6}, CountCase{21, 0.0, 5}, CountCase{40, 0.999, 15},
          CountCase{41, 0.0, 10}, CountCase{41, 0.999, 20}}) {
        ScriptedRandom random({c.u});
        EXPECT_EQ(RemoveCount(c.k, random), c.n) << "k " << c.k << " u " << c.u;
        EXPECT_EQ(random.Drawn(), 1u);
    }
    for (int16_t k = 2; k <= 5; ++k) {
        ScriptedRandom random({0.999});
        EXPECT_EQ(RemoveCount(k, random), 1);
        EXPECT_EQ(random.Drawn(), 0u) << "no draw for " << k << " candidates";
    }
}

// ---- conditions -----------------------------------------------------------

struct RefusedCase {
    const char* what;
    Event event;
    Rows rows;
    std::vector<double> draws;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, DoesNothingAtAll) {
    const RefusedCase& c = GetParam();
    GameState s = EventState(c.rows);
    const auto before = s.game.Board;
    RecordingHost host(s);
    ScriptedRandom random(c.draws);
    c.event(s, host, random);
    EXPECT_TRUE(host.calls.empty()) << c.what;
    EXPECT_EQ(s.game.Board, before) << c.what;
    EXPECT_EQ(s.game.EventNum, 77) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, Refused,
    ::testing::Values(
        RefusedCase{"random add, one empty cell", EventAddRandom, {"RB.", "BRB"}, {}},
        RefusedCase{"colour add, no empty cell", EventAddColour, {"RBR", "BRB"}, {}},
        RefusedCase{"random removal, one ball", EventRemoveRandom, {"...", "..R"}, {}},
        RefusedCase{"random removal, no ball", EventRemoveRandom, {"...", "..."}, {}},
        // Colour 1 (blue) is drawn: a single blue ball among many reds.
        RefusedCase{"colour removal, single ball of the colour", EventRemoveColour,
                    {"RRRR", "RBRR"}, {0.3}},
        // Old colour 0 (red), new colour (0 + 0 + 1) mod 4 = 1 (blue): no blue.
        RefusedCase{"colour change, no ball of the new colour", EventChangeColour,
                    {"RRYY", "GGRR"}, {0.0, 0.0}},
        // The same colours: blue is there, red is not.
        RefusedCase{"colour change, no ball of the old colour", EventChangeColour,
                    {"BBYY", "GGBB"}, {0.0, 0.0}}));

TEST(ColourDraws, KeptWhenTheEventCannotTakePlace) {
    GameState s = EventState({"RRRR", "RBRR"});
    RecordingHost host(s);
    ScriptedRandom random({0.3});
    EventRemoveColour(s, host, random);
    EXPECT_EQ(s.game.EventImg[0], 1);

    GameState t = EventState({"RRYY", "GGRR"});
    RecordingHost host2(t);
    ScriptedRandom random2({0.0, 0.7});  // from 0, to floor(2.1) + 1 = 3
    EventChangeColour(t, host2, random2);
    EXPECT_EQ(t.game.EventImg[0], 0);
    EXPECT_EQ(t.game.EventImg[1], 3);
    EXPECT_FALSE(host2.calls.empty());  // green is there: the change goes ahead
}

// ---- which ones ----------------------------------------------------------

// With every shuffle draw 0 a pass turns the list of flags one place to the
// right, so the 44 passes turn it 44 mod K places.
std::vector<double> Zeros(size_t n) { return std::vector<double>(n, 0.0); }

// The calls of an event that adds balls (sound 101, then 106 at the end) or
// removes them (sound 102, nothing at the end): the announcement sound and
// window, the event's sound and five frames of 75 ms.
std::vector<std::string> FiveFrameEventCalls(const std::string& alert, bool adds) {
    std::vector<std::string> calls = {"PlayWaveRes 104 1", "ShowAlert " + alert,
                                      adds ? "PlayWaveRes 101 1" : "PlayWaveRes 102 1"};
    for (int i = 0; i < 5; ++i) {
        calls.push_back("DrawBoard");
        calls.push_back("Delay 75");
    }
    if (adds) calls.push_back("PlayWaveRes 106 1");
    return calls;
}

TEST(AddRandom, ChosenCellsGrowNewBallsInScanOrder) {
    // Five empty cells, numbered in scan order: (0,0) (0,1) (1,0) (2,0) (3,0).
    GameState s = EventState({"....", ".RBY", "RBYG"});
    RecordingHost host(s);
    std::vector<double> draws = {0.3};                   // N = floor(0.3 x 4) + 1 = 2
    for (double z : Zeros(44 * 5)) draws.push_back(z);   // flags 0, 1 end up at 4, 0
    draws.push_back(0.5);                                // candidate 0: colour 2
    draws.push_back(0.8);                                // candidate 4: colour 3
    ScriptedRandom random(draws);

    EventAddRandom(s, host, random);

    EXPECT_EQ(random.Drawn(), draws.size());
    EXPECT_EQ(s.game.EventNum, 2);
    EXPECT_EQ(BoardRows(s), (Rows{"Y..G", ".RBY", "RBYG"}));
    EXPECT_EQ(host.calls, FiveFrameEventCalls("0 2 5 6", true));
    // Grown to full size and still after the five frames.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{3, 0}}) {
        EXPECT_EQ(s.game.Board[x][y].Stage, 4);
        EXPECT_EQ(s.game.Board[x][y].Anim, 0);
    }
}

TEST(AddRandom, TwelveHolesAndADrawOfFifteenFillsThemAll) {
    GameState s = EventState({"....", "....", "....", "RBYG"});
    RecordingHost host(s);
    ScriptedRandom random({0.999});  // 15, cut to 12
    EventAddRandom(s, host, random);
    EXPECT_EQ(host.Find("ShowAlert 0 12 5 6"), 1);
    EXPECT_EQ(s.game.EventNum, 12);
    for (const auto& row : BoardRows(s)) EXPECT_EQ(row.find('.'), std::string::npos);
}

TEST(AddColour, NewBallsTakeTheDrawnColour) {
    // Three empty cells, 44 mod 3 = 2: the one flag moves from 0 to 2.
    GameState s = EventState({"...R", "RBYG"});
    RecordingHost host(s);
    std::vector<double> draws = {0.0, 0.9};  // N = 1; colour floor(3.6) = 3
    for (double z : Zeros(44 * 3)) draws.push_back(z);
    ScriptedRandom random(draws);

    EventAddColour(s, host, random);

    EXPECT_EQ(random.Drawn(), draws.size());
    EXPECT_EQ(s.game.EventNum, 1);
    EXPECT_EQ(s.game.EventImg[0], 3);
    EXPECT_EQ(host.calls[1], "ShowAlert 0 1 3 6");
    EXPECT_EQ(BoardRows(s), (Rows{"..GR", "RBYG"}));
    EXPECT_EQ(host.calls.back(), "PlayWaveRes 106 1");
}

TEST(AddColour, OneEmptyCellIsEnough) {
    // K = 1: N = floor(u x 0) + 1 = 1, and the one hole takes the colour.
    GameState s = EventState({"RBY.", "BYRB"});
    RecordingHost host(s);
    ScriptedRandom random({0.3, 0.6});  // N; colour floor(2.4) = 2; then the shuffle
    EventAddColour(s, host, random);
    EXPECT_EQ(s.game.EventNum, 1);
    EXPECT_EQ(s.game.EventImg[0], 2);
    EXPECT_EQ(BoardRows(s), (Rows{"RBYY", "BYRB"}));
    EXPECT_EQ(host.calls, FiveFrameEventCalls("0 1 2 6", true));
    EXPECT_EQ(random.Drawn(), 2u + 44u);
}

TEST(RemoveRandom, ChosenBallsShrinkAway) {
    // Six balls: N = floor(u x 3) + 1 = 2; 44 mod 6 = 2: flags 0, 1 go to 2, 3.
    GameState s = EventState({"RBY", "GRB"});
    RecordingHost host(s);
    std::vector<double> draws = {0.5};
    for (double z : Zeros(44 * 6)) draws.push_back(z);
    ScriptedRandom random(draws);
    std::vector<int16_t> stages;
    host.onDraw = [&](const GameState& g) {
        stages.push_back(g.game.Board[1][0].Occupied == kTrue ? g.game.Board[1][0].Stage : -1);
    };

    EventRemoveRandom(s, host, random);

    EXPECT_EQ(random.Drawn(), draws.size());
    EXPECT_EQ(s.game.EventNum, 2);
    // Scan order: (0,0) R, (0,1) G, (1,0) B, (1,1) R, (2,0) Y, (2,1) B.
    EXPECT_EQ(BoardRows(s), (Rows{"R.Y", "G.B"}));
    EXPECT_EQ(stages, (std::vector<int16_t>{4, 3, 2, 1, -1}));
    EXPECT_EQ(host.calls, FiveFrameEventCalls("0 2 5 6", false));  // no closing sound
}

TEST(RemoveColour, OnlyBallsOfTheDrawnColour) {
    // Blue drawn; three blue balls: N = 1, and 44 mod 3 = 2 picks the third.
    GameState s = EventState({"BRB", "RBR"});
    RecordingHost host(s);
    std::vector<double> draws = {0.25};
    for (double z : Zeros(44 * 3)) draws.push_back(z);
    ScriptedRandom random(draws);

    EventRemoveColour(s, host, random);

    EXPECT_EQ(random.Drawn(), draws.size());
    EXPECT_EQ(host.calls[1], "ShowAlert 0 1 1 6");
    EXPECT_EQ(BoardRows(s), (Rows{"BR.", "RBR"}));
}

// ---- the whole board -----------------------------------------------------

TEST(MutateAll, SixShufflesOfTheBallsAmongTheirCells) {
    // Four balls R B Y G in scan order; each all-zero pass turns them one
    // place, so the board shows turns of 1 to 6 places, 6 mod 4 = 2 at last.
    GameState s = EventState({"R.Y", "B.G"});
    s.game.Board[0][0].Mark = 0;
    RecordingHost host(s);
    ScriptedRandom random;  // every draw 0
    std::vector<Rows> frames;
    host.onDraw = [&](const GameState& g) { frames.push_back(BoardRows(g)); };

    EventMutateAll(s, host, random);

    EXPECT_EQ(random.Drawn(), 24u);
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames[0], (Rows{"G.B", "R.Y"}));
    EXPECT_EQ(frames[1], (Rows{"Y.R", "G.B"}));
    EXPECT_EQ(frames[5], (Rows{"Y.R", "G.B"}));
    std::vector<std::string> want = {"PlayWaveRes 104 1", "ShowAlert 0 77 5 6"};
    for (int i = 0; i < 6; ++i) {
        want.push_back("PlayWaveRes 106 1");
        want.push_back("DrawBoard");
        want.push_back("Delay 50");
    }
    EXPECT_EQ(host.calls, want);
}

TEST(MutateAll, EmptyBoardStillAnnouncesAndSteps) {
    GameState s = EventState({"...", "..."});
    RecordingHost host(s);
    ScriptedRandom random;
    EventMutateAll(s, host, random);
    EXPECT_EQ(host.Count("ShowAlert"), 1);
    EXPECT_EQ(host.Count("PlayWaveRes 106 1"), 6);
    EXPECT_EQ(host.Count("DrawBoard"), 6);
    EXPECT_EQ(random.Drawn(), 0u);
}

TEST(ChangeColour, SevenStepsThroughTheColoursThenTheNewOne) {
    // Four colours; old colour 1 (blue), new (floor(0.5 x 3) + 1 + 1) mod 4 = 3.
    GameState s = EventState({"BRG.", "BBYG"});
    RecordingHost host(s);
    ScriptedRandom random({0.3, 0.5});
    std::vector<int16_t> shown;
    host.onDraw = [&](const GameState& g) { shown.push_back(g.game.Board[0][0].Colour); };

    EventChangeColour(s, host, random);

    EXPECT_EQ(s.game.EventImg[0], 1);
    EXPECT_EQ(s.game.EventImg[1], 3);
    EXPECT_EQ(host.calls[1], "ShowAlert 0 77 1 3");
    // Step 4 (= ImgNum) shows the old colour again.
    EXPECT_EQ(shown, (std::vector<int16_t>{2, 3, 0, 1, 2, 3, 0}));
    EXPECT_EQ(BoardRows(s), (Rows{"GRG.", "GGYG"}));
    EXPECT_EQ(host.Count("PlayWaveRes 106 1"), 7);
    EXPECT_EQ(host.Count("Delay 50"), 7);
    EXPECT_EQ(host.calls.back(), "Delay 50");  // no frame after the final colour
    for (int x = 0; x <= s.game.MaxX; ++x)
        for (int y = 0; y <= s.game.MaxY; ++y) EXPECT_EQ(s.game.Board[x][y].Mark, 0);
}

TEST(FillHoles, EveryHoleGetsABallOfItsOwnColour) {
    GameState s = EventState({"....", "R...", "RB.Y"});
    RecordingHost host(s);
    // Holes in scan order: (0,0) (1,0) (1,1) (2,0) (2,1) (2,2) (3,0) (3,1).
    ScriptedRandom random({0.0, 0.25, 0.5, 0.75, 0.0, 0.25, 0.5, 0.75});
    EventFillHoles(s, host, random);
    EXPECT_EQ(random.Drawn(), 8u);
    EXPECT_EQ(BoardRows(s), (Rows{"RBGY", "RYRG", "RBBY"}));
    EXPECT_EQ(host.calls.back(), "Delay 75");  // no closing sound
    EXPECT_EQ(host.Count("PlayWaveRes 101 1"), 1);
    EXPECT_EQ(host.Count("DrawBoard"), 5);
}

TEST(SoundOff, SameChangeSameFramesNoSound) {
    for (Event event : {EventMutateAll, EventAddRandom, EventRemoveRandom, EventAddColour,
                        EventRemoveColour, EventChangeColour, EventFillHoles}) {
        GameState loud = EventState({"RR..", "BYBG", "GYRB"});
        GameState quiet = loud;
        quiet.shell.SoundOn = false;
        RecordingHost loudHost(loud), quietHost(quiet);
        ScriptedRandom r1({0.1, 0.6, 0.3, 0.9}), r2({0.1, 0.6, 0.3, 0.9});
        event(loud, loudHost, r1);
        event(quiet, quietHost, r2);
        EXPECT_EQ(quiet.game.Board, loud.game.Board);
        auto withoutSound = loudHost.calls;
        std::erase_if(withoutSound, [](const std::string& c) { return c.rfind("PlayWaveRes", 0) == 0; });
        EXPECT_EQ(quietHost.calls, withoutSound);
        EXPECT_FALSE(quietHost.calls.empty()) << "every event goes ahead on this board";
    }
}

}  // namespace
}  // namespace vorla
