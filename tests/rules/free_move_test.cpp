// A press in a free game: the hit test, the removal with its frames and
// score, and the end of the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/moves.h"
#include "rules/recording_host.h"

namespace vorla {
namespace {

using testing::BoardRows;
using testing::CentreX;
using testing::CentreY;
using testing::EndingBoard;
using testing::LoadBoard;
using testing::RecordingHost;

// No two touching balls of one colour; cell (1, 1) empty.
const std::vector<std::string> kNoGroups = {
    "RBRB",
    "B.BR",
    "RBRB",
    "BRBR",
};

// One press, given as a cell and a pixel offset from that cell's reference point, and whether it
// should count as a hit.
struct HitCase {
    const char* what;
    int32_t column, row;  // the cell whose reference point the offset is from
    int dx, dy;
    bool taken;
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

// The board has no groups, so a hit finds a lone ball: it plays a sound and records the cell but
// removes nothing. That makes a hit visible while board, score and Busy must stay as they were in
// both outcomes.
TEST_P(HitTest, TakesOnlyPressesOnABall) {
    const HitCase& c = GetParam();
    GameState s;
    s.shell.SoundOn = true;
    LoadBoard(s, kNoGroups);
    RecordingHost host(s);
    const auto before = s.game.Board;

    FreeGameMove(s, host, CentreX(s, c.column) + c.dx, CentreY(s, c.row) + c.dy);

    if (c.taken) {
        EXPECT_EQ(host.calls, std::vector<std::string>{"PlayWaveRes 103 1"}) << c.what;
        // ClickX and ClickY are compared on a hit only; for an ignored press the test asks for no
        // host call and an unchanged game.
        EXPECT_EQ(s.game.ClickX, c.column);
        EXPECT_EQ(s.game.ClickY, c.row);
    } else {
        EXPECT_TRUE(host.calls.empty()) << c.what;
    }
    EXPECT_EQ(s.game.Busy, 0);
    EXPECT_EQ(s.game.Board, before);
    EXPECT_EQ(s.game.Score, 0);
}

// The offsets fit a circle of radius 12: 8 * 8 + 8 * 8 = 128 is within 144, 9 * 8 style neighbours
// such as 81 + 64 = 145 are not, and 121 + 16 = 137 passes where 121 + 25 = 146 fails. An offset
// of -12 counts in column or row 2 but not at the board's outer left or top edge.
INSTANTIATE_TEST_SUITE_P(
    Presses, HitTest,
    ::testing::Values(HitCase{"left edge pixel of column 0", 0, 2, -12, 0, false},
                      HitCase{"same offset in column 2", 2, 2, -12, 0, true},
                      HitCase{"top edge pixel of row 0", 2, 0, 0, -12, false},
                      HitCase{"same offset in row 2", 2, 2, 0, -12, true},
                      HitCase{"(8, 8)", 0, 0, 8, 8, true},
                      HitCase{"(9, 8)", 0, 0, 9, 8, false},
                      HitCase{"(11, 4)", 3, 3, 11, 4, true},
                      HitCase{"(11, 5)", 3, 3, 11, 5, false},
                      HitCase{"top-left corner of a cell", 2, 2, -12, -12, false},
                      HitCase{"right of the board", 3, 1, 12, 0, false},
                      HitCase{"below the board", 1, 3, 0, 12, false},
                      HitCase{"empty cell", 1, 1, 0, 0, false},
                      HitCase{"centre of a ball", 3, 0, 0, 0, true}));

// The press is on the centre of a ball with sound on, so it would be heard if it were accepted.
// Busy must stay -1, because the flag belongs to the move still running and a refused press may
// not release it.
TEST(FreeMove, BusyPressIsRefused) {
    GameState s;
    s.shell.SoundOn = true;
    LoadBoard(s, kNoGroups);
    s.game.Busy = -1;
    RecordingHost host(s);
    FreeGameMove(s, host, CentreX(s, 0), CentreY(s, 0));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(s.game.Busy, -1);
}

TEST(FreeMove, FractionalPressAtTheFarEdgesIsIgnored) {
    // Whole pixels never reach these; a fractional position rounds onto the
    // cell beyond the last column or row, which must not be read even where an
    // earlier, larger game left a ball in it.
    for (auto [dx, dy] : {std::pair{11.75f, 0.0f}, std::pair{0.0f, 11.75f}}) {
        GameState s;
        s.shell.SoundOn = true;
        LoadBoard(s, kNoGroups);
        // The used area ends at index 3, so these balls fill the column and the row just beyond
        // it. With empty cells there, a read past the edge would go unnoticed.
        for (int i = 0; i < 5; ++i)
            s.game.Board[4][i] = s.game.Board[i][4] = BoardCell{kTrue, 0, 0, 4, kRed};
        RecordingHost host(s);
        FreeGameMove(s, host, CentreX(s, 3) + dx, CentreY(s, 3) + dy);
        EXPECT_TRUE(host.calls.empty()) << dx << "," << dy;
        EXPECT_EQ(s.game.Busy, 0);
    }
}

// SoundOn keeps its default here. A lone ball then causes no host call whatever, and it still may
// not be removed.
TEST(FreeMove, LoneBallIsSilentWithSoundOff) {
    GameState s;
    LoadBoard(s, kNoGroups);
    RecordingHost host(s);
    const auto before = s.game.Board;
    FreeGameMove(s, host, CentreX(s, 0), CentreY(s, 0));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(s.game.Board, before);
}

TEST(FreeMove, RemovalRunsItsFramesScoresAndCollapses) {
    GameState s;
    s.shell.SoundOn = true;
    s.game.Score = 100;
    // The yellow pair in row 1 has one ball above each half, so its removal makes both columns
    // fall by one.
    LoadBoard(s, {
        "RBYG",
        "YYBG",
        "RRBY",
        "GYRB",
    });
    RecordingHost host(s);
    std::vector<int16_t> stagesOfRemoved;
    // The hook runs at each DrawBoard and notes what the player would see in cell (0, 1); -1
    // stands for an empty cell.
    host.onDraw = [&](const GameState& g) {
        stagesOfRemoved.push_back(g.game.Board[0][1].Occupied == kTrue ? g.game.Board[0][1].Stage : -1);
    };

    FreeGameMove(s, host, CentreX(s, 0), CentreY(s, 1));  // the yellow pair in row 1

    // Input is switched off before the sound and the first frame, and comes back after the final
    // board and status.
    std::vector<std::string> want = {"EnableBoardPicture 0", "EnableGameMenus 0",
                                     "PlayWaveRes 102 1"};
    // Five frames are needed because the first one is drawn at full size, before the ball has
    // shrunk at all.
    for (int i = 0; i < 5; ++i) {
        want.push_back("DrawBoard");
        want.push_back("Delay 75");
    }
    // The last draw has no delay after it. The status shows 100 + 10 = 110 points, three groups
    // and 16 - 2 = 14 balls.
    want.insert(want.end(), {"DrawBoard", "ShowStatus 0 110 3 14", "EnableBoardPicture 1",
                             "EnableGameMenus 1"});
    EXPECT_EQ(host.calls, want);
    // The removed ball shrinks 4, 3, 2, 1 and is gone in the fifth frame; the
    // sixth draw shows the red ball fallen into its place.
    EXPECT_EQ(stagesOfRemoved, (std::vector<int16_t>{4, 3, 2, 1, -1, 4}));
    // The blue ball that fell into (1, 1) now touches those at (2, 1) and (2, 2). With the three
    // reds on the left and the green pair on the right, that makes the three groups counted below.
    EXPECT_EQ(BoardRows(s), (std::vector<std::string>{
                                "..YG",
                                "RBBG",
                                "RRBY",
                                "GYRB",
                            }));
    EXPECT_EQ(s.game.GroupNum, 3);
    EXPECT_EQ(s.game.BallNum, 14);
    EXPECT_EQ(s.game.Busy, 0);
    // Marks and animation states from the removal must not outlive the move, or a later frame or
    // group search would start from them.
    for (int x = 0; x <= s.game.MaxX; ++x)
        for (int y = 0; y <= s.game.MaxY; ++y) {
            EXPECT_EQ(s.game.Board[x][y].Mark, 0);
            if (s.game.Board[x][y].Occupied == kTrue) { EXPECT_EQ(s.game.Board[x][y].Anim, 0); }
        }
}

TEST(FreeMove, ScoreGrowsWithTheGroup) {
    // A group of n scores (n - 1) x 10: 2 -> 10, 25 -> 240.
    for (const auto& [rows, gain] :
         {std::pair{std::vector<std::string>{"RRB", "BYR", "YBY"}, 10},
          std::pair{std::vector<std::string>(5, "RRRRR"), 240}}) {
        GameState s;
        s.game.Score = 1000;
        LoadBoard(s, rows);
        RecordingHost host(s);
        FreeGameMove(s, host, CentreX(s, 0), CentreY(s, 0));
        // The first status is the one to read: clearing the 5 x 5 board also ends the game, and
        // the end bonus brings a second status with a higher score.
        const auto status = host.Only("ShowStatus");
        ASSERT_FALSE(status.empty());
        // Position 0 means the call starts with this text. The space at the end keeps 1010 from
        // matching a longer number such as 10100.
        EXPECT_EQ(status.front().find("ShowStatus 0 " + std::to_string(1000 + gain) + " "), 0u)
            << status.front();
    }
}

// One way a free game can end. message holds the text together with the arguments recorded by the
// host, and finalScore includes the bonus, if there is one.
struct EndCase {
    const char* what;
    int left;           // balls left after the last removal
    bool challenge;     // ChkRecord
    int32_t tenthRow;   // Score of Record row 9
    int32_t finalScore;
    std::string message;
    bool table;
};

class FreeEnd : public ::testing::TestWithParam<EndCase> {};

// The press removes the last group, so the ordinary removal runs first and the ending follows in
// the same call.
TEST_P(FreeEnd, BonusMessageTableAndHiddenView) {
    const EndCase& c = GetParam();
    GameState s;
    s.shell.SoundOn = true;
    s.shell.ChkRecord = c.challenge;
    s.game.Score = 990;  // the pair brings it to 1000
    s.records.Record[9].Score = c.tenthRow;
    LoadBoard(s, EndingBoard(c.left));
    RecordingHost host(s);
    // -1 remains if the score table is never opened.
    int32_t scoreSeenByTable = -1;
    // Raising row 9 to the score imitates the result being entered. NewRecord must still be true
    // afterwards, so the decision has to be taken before the window opens and not by comparing
    // again.
    host.onScoreTable = [&](GameState& g) {
        scoreSeenByTable = g.game.Score;
        g.records.Record[9].Score = g.game.Score;  // the window enters the result
    };

    FreeGameMove(s, host, CentreX(s, 0), CentreY(s, 3));

    EXPECT_EQ(s.game.Score, c.finalScore);
    // Switching the menus back on closes the removal, so what follows this call is the ending
    // alone.
    const int afterEnable = host.Find("EnableGameMenus 1");
    ASSERT_GE(afterEnable, 0);
    std::vector<std::string> tail(host.calls.begin() + afterEnable + 1, host.calls.end());
    std::vector<std::string> want;
    // The pair makes the score 1000. A different final score means a bonus was added, and that
    // calls for a second status with no groups and the balls left.
    if (c.finalScore != 1000)
        want.push_back("ShowStatus 0 " + std::to_string(c.finalScore) + " 0 " +
                       std::to_string(c.left));
    want.push_back("MsgBox " + c.message);
    if (c.table) want.push_back("ShowScoreTable 1 0");
    want.push_back("HideGameView");
    EXPECT_EQ(tail, want) << c.what;
    // The removal's own sound is the single one; a free game ends without another.
    EXPECT_EQ(host.Only("PlayWaveRes"), std::vector<std::string>{"PlayWaveRes 102 1"});
    EXPECT_EQ(s.records.NewRecord, c.table);
    EXPECT_EQ(scoreSeenByTable, c.table ? c.finalScore : -1);
    EXPECT_EQ(s.game.Busy, 0);
}

// The first part of the message follows the bonus: kGreat when one was earned, kFair when not.
const std::string kGreat = "表現很優喔!!\r\n";
const std::string kFair = "表現不錯，但還有很大的進步空間!!\r\n";

// The target T is 4 here and each ball below it earns 200: an emptied board gives 4 * 200 = 800,
// and 3 balls give 200. Four balls earn nothing. Without the challenge a score of 1000 against 0
// still opens no table.
INSTANTIATE_TEST_SUITE_P(
    Ends, FreeEnd,
    ::testing::Values(
        EndCase{"emptied board, enters the table", 0, true, 1799, 1800,
                kGreat + "恭喜登錄成績排行榜 48 榮登榜單", true},
        EndCase{"T - 1 balls, equals row 9", 3, true, 1200, 1200,
                kGreat + "可惜成績未達登錄排行榜標準!! 16 安慰獎", false},
        EndCase{"T balls, no bonus, one point above row 9", 4, true, 999, 1000,
                kFair + "恭喜登錄成績排行榜 48 榮登榜單", true},
        EndCase{"no challenge, high score", 4, false, 0, 1000,
                kFair + "相信不斷的練習是為了更亮麗的成績!! 64 遊戲結束", false},
        EndCase{"no challenge, bonus", 0, false, 0, 1800,
                kGreat + "相信不斷的練習是為了更亮麗的成績!! 64 遊戲結束", false}));

TEST(FreeEndTarget, BonusUsesHalfOfWidthPlusHeight) {
    // A board 10 wide and 12 high: T = 11, an emptied board earns 2,200.
    GameState s;
    // Unequal sides show that both count: the width alone would give 10 * 200 = 2000 and the
    // height alone 12 * 200 = 2400.
    std::vector<std::string> rows(12, "..........");
    rows[11] = "RR........";
    LoadBoard(s, rows);
    RecordingHost host(s);
    FreeGameMove(s, host, CentreX(s, 1), CentreY(s, 11));
    // 10 points for the pair, then (10 + 12) / 2 = 11 balls below the target at 200 each.
    EXPECT_EQ(s.game.Score, 10 + 2200);
}

}  // namespace
}  // namespace vorla
