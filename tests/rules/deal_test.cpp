// Dealing a level or a free game, and the finale of level mode.
#include "rules/deal.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "rules/group_rules.h"
#include "rules/recording_host.h"
#include "shared/random.h"

namespace vorla {
namespace {

using testing::RecordingHost;
using testing::ScriptThenSeeded;

// One level's expected figures. maxXY is the last column and row index, so level 1 with 9 plays on
// a side of 10. minGroups is an exclusive bound: a deal with exactly that many groups is refused.
// org is the pixel offset of the board on both axes.
struct LevelCase {
    int16_t level;
    int32_t maxXY;
    int16_t imgNum;
    int16_t passNum;
    int16_t minGroups;
    int32_t org;
};

// GoogleTest finds this overload through the argument's namespace and names the level in a failure
// instead of dumping the struct's bytes.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level " << c.level; }

// Both LevelDeal tests share this fixture, so the one instantiation below runs each of them for
// all six levels.
class LevelDeal : public ::testing::TestWithParam<LevelCase> {};

// Level starts one below the wanted one because NextLevel itself moves on by one. Score 777 and
// Busy -1 are planted so that the resets show: level 1 sets the score back to 0, later levels
// carry 777 on, and Busy must end at 0.
TEST_P(LevelDeal, DealsTheLevelsRowCentredWithEnoughGroups) {
    const LevelCase& c = GetParam();
    GameState s;
    s.game.Level = static_cast<int16_t>(c.level - 1);
    s.game.Score = 777;
    s.game.Busy = -1;
    RecordingHost host(s);
    // With an empty script the draws come straight from the seeded generator. The seed depends on
    // the level, for example 2 * 7919 = 15838, so a failing level fails again in the same way.
    ScriptThenSeeded random({}, c.level * 7919u);

    NextLevel(s, host, random);

    EXPECT_EQ(s.game.Level, c.level);
    EXPECT_EQ(s.game.MaxX, c.maxXY);
    EXPECT_EQ(s.game.MaxY, c.maxXY);
    EXPECT_EQ(s.game.ImgNum, c.imgNum);
    EXPECT_EQ(s.game.PassNum, c.passNum);
    EXPECT_EQ(s.game.OrgX, c.org);
    EXPECT_EQ(s.game.OrgY, c.org);
    EXPECT_EQ(s.game.Busy, 0);
    EXPECT_EQ(s.game.Score, c.level == 1 ? 0 : 777);
    EXPECT_GT(s.game.GroupNum, c.minGroups);
    // Counting again on the finished board shows that the stored GroupNum belongs to the accepted
    // deal and not to a refused one before it.
    int16_t groups = 0;
    CountGroups(s.game, groups);
    EXPECT_EQ(s.game.GroupNum, groups);
    // A fresh board has no holes, so level 1 holds 10 * 10 = 100 balls.
    EXPECT_EQ(s.game.BallNum, (c.maxXY + 1) * (c.maxXY + 1));
    EXPECT_GE(s.game.EventCount, 5);
    EXPECT_LE(s.game.EventCount, 20);
    // Colour codes run from 0 to imgNum - 1. The upper check is an ASSERT, so the test ends at the
    // first bad cell instead of reporting up to 400 of them.
    for (int x = 0; x <= s.game.MaxX; ++x)
        for (int y = 0; y <= s.game.MaxY; ++y) {
            EXPECT_GE(s.game.Board[x][y].Colour, 0);
            ASSERT_LT(s.game.Board[x][y].Colour, c.imgNum) << x << "," << y;
        }
    EXPECT_EQ(host.calls.front(), "UseBackground " + std::to_string(c.level));
    // The pass limit must also reach the player's text, where it is the highest number of balls
    // that may remain.
    EXPECT_GE(host.Find("SetInfo 過關條件：\r\n剩餘數須少於或等於" + std::to_string(c.passNum)), 0);
    EXPECT_GE(host.Count("DoEvents"), 1);
}

// The draws that deal a side x side board with exactly `groups` removable
// groups in `colours` colours (four or more): the first `groups` of the
// vertical pairs of cells, alternately yellow and green so that no two of one
// colour touch, on a red and blue chequerboard that holds no group. In the
// deal's order: columns outer, rows inner.
std::vector<double> DrawsForGroups(int side, int16_t colours, int groups) {
    // The side must be even so that the vertical pairs fill a column exactly, and groups may not
    // exceed side * side / 2. The levels' sides run from 10 to 20 in steps of two, which keeps to
    // both.
    std::vector<double> draws;
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) {
            // Pairs are numbered down each column, side / 2 to a column. On a side of 10, cell (3,
            // 5) lies in pair 3 * 5 + 2 = 17.
            const int pair = x * (side / 2) + y / 2;
            // A pair below the limit gets 2 or 3, the other cells 0 or 1, so a pair can never join
            // the chequerboard. Cell (3, 5) gets 2 + (3 + 2) % 2 = 3 as part of a group and (3 +
            // 5) % 2 = 0 otherwise.
            const int colour = pair < groups ? 2 + (x + y / 2) % 2 : (x + y) % 2;
            // The half puts the draw in the middle of its colour's range, away from rounding at
            // the borders. Colour 2 of 4 gives 0.625, and 0.625 * 4 = 2.5 is cut to 2 again.
            draws.push_back((colour + 0.5) / colours);
        }
    return draws;
}

// Turns draws into a full board of resting balls without the deal and counts its groups, so that a
// script can be checked before a test relies on it. The index x * side + y matches the order in
// which DrawsForGroups writes.
int16_t GroupsOf(int side, int16_t colours, const std::vector<double>& draws) {
    GameState s;
    s.game.MaxX = s.game.MaxY = side - 1;
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            s.game.Board[x][y] = BoardCell{kTrue, kFalse, 0, 4,
                                      static_cast<int16_t>(draws[x * side + y] * colours)};
    int16_t groups = 0;
    CountGroups(s.game, groups);
    return groups;
}

// Checks both sides of the bound with exact boards: minGroups is refused and minGroups + 1
// accepted. For level 1 that is 10 groups, then 11.
TEST_P(LevelDeal, DealsAgainWhileTheGroupsAreNoMoreThanTheMinimum) {
    const LevelCase& c = GetParam();
    const int side = c.maxXY + 1;
    const auto atMinimum = DrawsForGroups(side, c.imgNum, c.minGroups);
    const auto oneMore = DrawsForGroups(side, c.imgNum, c.minGroups + 1);
    // If the scripted boards did not hold these counts, the test would prove nothing about the
    // bound, so it stops here in that case.
    ASSERT_EQ(GroupsOf(side, c.imgNum, atMinimum), c.minGroups);
    ASSERT_EQ(GroupsOf(side, c.imgNum, oneMore), c.minGroups + 1);
    GameState s;
    s.game.Level = static_cast<int16_t>(c.level - 1);
    s.game.Score = 777;
    RecordingHost host(s);
    // The two boards stand back to back, because a second attempt goes on drawing where the first
    // one stopped.
    std::vector<double> script = atMinimum;
    script.insert(script.end(), oneMore.begin(), oneMore.end());
    script.push_back(0.0);    // intro: (0 + 0 + 1) mod 11 = 1
    script.push_back(0.999);  // countdown: 15 + 5
    // Should the second board be refused too, the deal goes on at random.
    ScriptThenSeeded random(script, 7);

    NextLevel(s, host, random);

    EXPECT_EQ(s.game.GroupNum, c.minGroups + 1);
    // Level 1 uses 100 + 100 + 2 = 202 draws. One more would mean a third attempt or a draw that
    // the script does not know of.
    EXPECT_EQ(random.Drawn(), script.size());
    const std::string level = std::to_string(c.level);
    // The whole call list is compared, so order counts too. The two DoEvents stand for the two
    // attempts, input is off from before the deal until the end, and the figures appear after the
    // intro. For level 1 the status reads level 1, score 0, 11 groups, 100 balls.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{
                  "UseBackground " + level, "EnableBoardPicture 0", "EnableGameMenus 0",
                  "ClearStatus",
                  "SetInfo 過關條件：\r\n剩餘數須少於或等於" + std::to_string(c.passNum),
                  "DoEvents", "DoEvents", "ShowBoardPicture", "PlayIntro 1",
                  "ShowStatus " + level + " " + (c.level == 1 ? "0" : "777") + " " +
                      std::to_string(c.minGroups + 1) + " " + std::to_string(side * side),
                  "EnableGameMenus 1", "EnableBoardPicture 1"}));
    EXPECT_EQ(s.game.EventCount, 20);
}

// The offset is 12 pixels for each cell the side falls short of 20: level 2 has a side of 12,
// giving 8 * 12 = 96. A row added here needs an even side and at least four colours, or
// DrawsForGroups cannot build its boards.
INSTANTIATE_TEST_SUITE_P(Levels, LevelDeal,
                         ::testing::Values(LevelCase{1, 9, 4, 5, 10, 120},
                                           LevelCase{2, 11, 5, 12, 15, 96},
                                           LevelCase{3, 13, 6, 20, 20, 72},
                                           LevelCase{4, 15, 7, 20, 30, 48},
                                           LevelCase{5, 17, 7, 20, 40, 24},
                                           LevelCase{6, 19, 7, 20, 50, 0}));

// One colour everywhere on a w x h board: a single group, accepted by a free
// deal at once.
std::vector<double> OneColourDeal(int w, int h) { return std::vector<double>(w * h, 0.0); }

TEST(FreeDeal, CallsInOrderAndFigures) {
    // A board 7 wide and 4 high in five colours: the width comes first.
    GameState s;
    // The settings hold last indices, so 6 and 3 mean 7 columns and 4 rows, and the text shown to
    // the player must add the one.
    s.shell.FreeMaxX = 6;
    s.shell.FreeMaxY = 3;
    s.shell.FreeImgNum = 5;
    // Leftovers of an earlier game. The deal must reset Score and Busy, while EventCount has to
    // stay 9.
    s.game.Score = 500;
    s.game.Busy = -1;
    s.game.EventCount = 9;
    RecordingHost host(s);
    auto script = OneColourDeal(7, 4);
    script.push_back(0.35);  // intro: floor(3.5) + 0 + 1 = 4
    ScriptedRandom random(script);

    NewFreeGame(s, host, random);

    // Unlike a level, a free deal selects no background. The status shows level 0, score 0, one
    // group and 7 * 4 = 28 balls.
    const std::vector<std::string> want = {
        "EnableBoardPicture 0",
        "EnableGameMenus 0",
        "ClearStatus",
        "SetInfo 選定條件：\r\n球花色=5\r\n球數寬度=7\r\n球數高度=4",
        "DoEvents",
        "ShowBoardPicture",
        "PlayIntro 4",
        "ShowStatus 0 0 1 28",
        "EnableGameMenus 1",
        "EnableBoardPicture 1",
    };
    EXPECT_EQ(host.calls, want);
    // 28 cells and the intro make 29 draws; a countdown draw would make it 30.
    EXPECT_EQ(random.Drawn(), 29u);
    EXPECT_EQ(s.game.IntroType, 4);
    EXPECT_EQ(s.game.MaxX, 6);
    EXPECT_EQ(s.game.MaxY, 3);
    // The two axes are centred separately: (20 - 7) * 12 = 156 across and (20 - 4) * 12 = 192
    // down.
    EXPECT_EQ(s.game.OrgX, 156);
    EXPECT_EQ(s.game.OrgY, 192);
    EXPECT_EQ(s.game.ImgNum, 5);
    EXPECT_EQ(s.game.Busy, 0);
    EXPECT_EQ(s.game.EventCount, 9);  // free games have no sudden events
}

// A free deal needs just one group, so the board to refuse is one with none at all.
TEST(FreeDeal, DealsAgainWhileNoGroupIsFound) {
    GameState s;
    s.shell.FreeMaxX = 3;
    s.shell.FreeMaxY = 3;
    s.shell.FreeImgNum = 3;
    RecordingHost host(s);
    std::vector<double> script;
    // With three colours a draw of 0.5 gives 1.5, cut to 1 for blue, and 0.0 gives red. Equal
    // colours then meet at corners only, which does not make a group.
    for (int x = 0; x < 4; ++x)  // a chequerboard of red and blue: no group
        for (int y = 0; y < 4; ++y) script.push_back((x + y) % 2 ? 0.5 : 0.0);
    for (int i = 0; i < 16; ++i) script.push_back(0.0);  // all red: one group
    script.push_back(0.0);                               // intro
    ScriptedRandom random(script);

    NewFreeGame(s, host, random);

    // There is one DoEvents per attempt, and the board picture may not be shown before the second
    // attempt has been accepted.
    EXPECT_EQ(host.Count("DoEvents"), 2);
    EXPECT_TRUE(host.InOrder({"DoEvents", "DoEvents", "ShowBoardPicture"}));
    // Two attempts of 16 cells and one intro draw: 16 + 16 + 1 = 33.
    EXPECT_EQ(random.Drawn(), 33u);
    EXPECT_EQ(s.game.GroupNum, 1);
    EXPECT_EQ(s.game.IntroType, 1);
}

// The shapes with unequal sides would expose swapped axes: 10 columns by 12 rows must give 120 and
// 96, not 96 and 120. The full 20 x 20 board leaves no margin and sits at 0.
TEST(FreeDeal, CentresEveryShape) {
    struct Shape { int32_t maxX, maxY, orgX, orgY; };
    for (const Shape& c : {Shape{3, 3, 192, 192}, Shape{19, 19, 0, 0}, Shape{9, 11, 120, 96},
                           Shape{3, 19, 192, 0}, Shape{18, 4, 12, 180}}) {
        GameState s;
        s.shell.FreeMaxX = c.maxX;
        s.shell.FreeMaxY = c.maxY;
        s.shell.FreeImgNum = 3;
        RecordingHost host(s);
        ScriptedRandom random;  // all zero: one red group
        NewFreeGame(s, host, random);
        EXPECT_EQ(s.game.OrgX, c.orgX) << c.maxX << "x" << c.maxY;
        EXPECT_EQ(s.game.OrgY, c.orgY) << c.maxX << "x" << c.maxY;
        EXPECT_EQ(s.game.BallNum, (c.maxX + 1) * (c.maxY + 1));
    }
}

// The next intro is (floor(r * 10) + before + 1) mod 11. The amount added is 1 to 10, never a
// multiple of 11, so the result cannot be the intro before.
TEST(FreeDeal, IntroIsNeverTheOneBefore) {
    struct Case { int16_t before; double r; int16_t after; };
    // Worked through: 5 with 0.95 gives 9 + 5 + 1 = 15, mod 11 = 4; 10 with 0.0 gives 11, which
    // wraps to 0; 7 with 0.3 gives 3 + 7 + 1 = 11, also 0.
    for (const Case& c : {Case{0, 0.0, 1}, Case{0, 0.999, 10}, Case{10, 0.0, 0}, Case{5, 0.95, 4},
                          Case{7, 0.3, 0}}) {
        GameState s;
        s.game.IntroType = c.before;
        RecordingHost host(s);
        auto script = OneColourDeal(4, 4);
        // The 4 x 4 board takes the first 16 draws, so this value is the one the intro uses.
        script.push_back(c.r);
        ScriptedRandom random(script);
        NewFreeGame(s, host, random);
        EXPECT_EQ(s.game.IntroType, c.after) << c.before << " " << c.r;
        EXPECT_EQ(host.Count("PlayIntro " + std::to_string(c.after)), 1);
    }
}

// How many attempts the generator needs is not fixed here, so the expected number of draws is
// worked out from the DoEvents calls.
TEST(LevelDealDraws, RedealsThenIntroThenCountdown) {
    GameState s;
    RecordingHost host(s);
    // Attempt 1 is all red (one group, too few for level 1); later draws come
    // from a seeded generator until level 1 has more than ten groups.
    ScriptThenSeeded random(std::vector<double>(100, 0.0), 3);
    NextLevel(s, host, random);
    EXPECT_GE(host.Count("DoEvents"), 2);
    EXPECT_GT(s.game.GroupNum, 10);
    // Draws: 100 per attempt, then the intro, then the countdown.
    EXPECT_EQ(random.Drawn(), 100u * host.Count("DoEvents") + 2);
    // The labels stay blank until the intro has ended.
    EXPECT_TRUE(host.InOrder({"ClearStatus", "PlayIntro " + std::to_string(s.game.IntroType),
                              "ShowStatus 1 0 " + std::to_string(s.game.GroupNum) + " 100"}));
    // A refused attempt must not put its figures on show, so there is one status call however
    // often the board was dealt.
    EXPECT_EQ(host.Count("ShowStatus"), 1);
    EXPECT_EQ(host.calls.back(), "EnableBoardPicture 1");
}

// Level 1 in vertical pairs, each pair a colour of its own beside its
// neighbours: fifty groups, accepted at the first attempt.
std::vector<double> PairedLevelOne() {
    // For cell (1, 2) the colour is (1 + 1) % 4 = 2 and the draw 0.51, which times four colours is
    // 2.04, cut to 2. The added 0.01 keeps the product off the border. The pair below and the pair
    // to the right are one colour further on, so none of them join.
    std::vector<double> script;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) script.push_back(((x + y / 2) % 4) / 4.0 + 0.01);
    return script;
}

// The countdown is floor(r * 16) + 5: 0.0 gives 5, 0.5 gives 8 + 5 = 13, and 0.999 gives 15 + 5 =
// 20.
TEST(LevelDealDraws, CountdownSpansFiveToTwenty) {
    for (const auto& [r, count] : {std::pair{0.0, 5}, std::pair{0.999, 20}, std::pair{0.5, 13}}) {
        GameState s;
        RecordingHost host(s);
        auto script = PairedLevelOne();
        script.push_back(0.0);  // intro
        script.push_back(r);
        ScriptedRandom random(script);
        NextLevel(s, host, random);
        EXPECT_EQ(s.game.GroupNum, 50);
        EXPECT_EQ(host.Count("DoEvents"), 1);
        EXPECT_EQ(s.game.EventCount, count) << r;
        // One attempt of 100 cells, then the intro and the countdown.
        EXPECT_EQ(random.Drawn(), 102u);
    }
}

// One way level mode can end. entersTable is the expected outcome, decided by the score after the
// bonus against the tenth row.
struct FinaleCase {
    int32_t score;      // before the 10000 bonus
    int32_t tenthRow;   // Score of Record row 9
    bool soundOn;
    bool entersTable;
};

class Finale : public ::testing::TestWithParam<FinaleCase> {};

// Going on from level 6 leads to 7, which has no board. NextLevel then adds the bonus, shows the
// message and perhaps the table, and hides the view instead of dealing.
TEST_P(Finale, BonusMessageAndTable) {
    const FinaleCase& c = GetParam();
    GameState s;
    s.game.Level = 6;
    s.game.Score = c.score;
    s.records.Record[9].Score = c.tenthRow;
    s.shell.SoundOn = c.soundOn;
    RecordingHost host(s);
    ScriptedRandom random;

    NextLevel(s, host, random);

    const std::string text =
        "恭喜通過所有等級關卡！\r\n真是厲害！超級厲害！\r\n您真是我心目中的偶像！";
    // The status comes first and already holds the bonus: 5000 becomes 15000, with no groups and
    // no balls.
    std::vector<std::string> want = {"ShowStatus 7 " + std::to_string(c.score + 10000) + " 0 0"};
    // The outcome picks both the sound and the ending of the message. With sound off just the
    // sound call drops out; the rest keeps its order.
    if (c.entersTable) {
        if (c.soundOn) want.push_back("PlayWaveRes 105 1");
        want.push_back("MsgBox " + text + "請榮登榜單!! 48 狂賀狂喜");
        want.push_back("ShowScoreTable 1 1");
    } else {
        if (c.soundOn) want.push_back("PlayWaveRes 103 1");
        want.push_back("MsgBox " + text + "可惜成績未達登錄排行榜標準!! 16 安慰獎");
    }
    want.push_back("HideGameView");
    EXPECT_EQ(host.calls, want);
    EXPECT_EQ(s.game.Level, 7);
    EXPECT_EQ(s.game.Score, c.score + 10000);
    EXPECT_EQ(s.records.NewRecord, c.entersTable);
    // No draw at all shows that the finale did not deal a board.
    EXPECT_EQ(random.Drawn(), 0u);
}

// The first two rows sit on either side of the bound: 15000 beats 14999 and enters, but 15000
// against 15000 does not, since a result must be higher than the tenth row.
INSTANTIATE_TEST_SUITE_P(Ends, Finale,
                         ::testing::Values(FinaleCase{5000, 14999, true, true},
                                           FinaleCase{5000, 15000, true, false},
                                           FinaleCase{5000, 14999, false, true},
                                           FinaleCase{0, 20000, false, false}));

}  // namespace
}  // namespace vorla
