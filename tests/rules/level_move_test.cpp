// A press in level mode: scoring by level, the countdown to a sudden event
// drawn from the bag, and the end of a level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/moves.h"
#include "rules/recording_host.h"
#include "shared/random.h"

namespace vorla {
namespace {

using testing::CentreX;
using testing::CentreY;
using testing::EndingBoard;
using testing::LoadBoard;
using testing::RecordingHost;
using testing::ScriptThenSeeded;

// Kinds 1 to 6 are in the bag twice and kind 7 once, so only index 12 gives 7. BagDraw aims at the
// middle of an entry's thirteenth, for example 12.5 / 13, so that rounding cannot tip a draw into
// the neighbouring entry.
constexpr std::array<int16_t, 13> kBag = {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 7};

// The draw that picks bag entry index.
double BagDraw(int index) { return (index + 0.5) / 13.0; }

// Sets everything but the board, which each test loads afterwards. passNum is the largest number
// of balls that may be left for a pass. An eventCount of 1 makes the next removal set off an
// event; tests that want none use a larger count.
GameState LevelState(int16_t level, int16_t passNum, int16_t eventCount) {
    GameState s;
    s.shell.GameMode = 1;
    s.game.Level = level;
    s.game.PassNum = passNum;
    s.game.ImgNum = 4;
    s.game.EventCount = eventCount;
    s.game.EventBag = kBag;
    s.shell.SoundOn = true;
    return s;
}

// The calls after the first ShowStatus of the press up to (not including)
// the enabling of the board picture.
std::vector<std::string> BetweenRemovalAndEnable(const RecordingHost& host) {
    const auto& c = host.calls;
    size_t from = 0;
    while (from < c.size() && c[from].rfind("ShowStatus", 0) != 0) ++from;
    // Searching from the ShowStatus already found skips any enabling before it.
    size_t to = from;
    while (to < c.size() && c[to] != "EnableBoardPicture 1") ++to;
    // If no ShowStatus was recorded, from is already the size and from + 1 would pass the end. The
    // min keeps the range valid, and the result is empty.
    return {c.begin() + std::min(from + 1, c.size()), c.begin() + to};
}

TEST(LevelMove, OnlyARemovalCountsDown) {
    GameState s = LevelState(1, 5, 9);
    LoadBoard(s, {"RB.B", "BRBR", "RRBB", "BRBR"});
    RecordingHost host(s);
    ScriptedRandom random;
    LevelGameMove(s, host, random, CentreX(s, 0), CentreY(s, 0));      // lone ball
    LevelGameMove(s, host, random, CentreX(s, 2), CentreY(s, 0));      // empty cell
    // The ball in column 1, row 1 has a red neighbour below and could be removed. Only the offset,
    // about 12 from the centre, makes this press miss.
    LevelGameMove(s, host, random, CentreX(s, 1) + 11, CentreY(s, 1) + 5);  // outside the circle
    LevelGameMove(s, host, random, static_cast<float>(s.game.OrgX), CentreY(s, 1));  // board edge
    EXPECT_EQ(s.game.EventCount, 9);
    // The four presses together may cause one sound and nothing else, neither a redraw nor a new
    // status.
    EXPECT_EQ(host.calls, std::vector<std::string>{"PlayWaveRes 103 1"});
    LevelGameMove(s, host, random, CentreX(s, 0), CentreY(s, 2));  // the red pair
    EXPECT_EQ(s.game.EventCount, 8);
    // The bag is drawn from only when the count runs out, so going from 9 to 8 uses no random
    // value.
    EXPECT_EQ(random.Drawn(), 0u);
}

TEST(LevelMove, ScoreHasTheLevelAsFactor) {
    struct Case { int16_t level; std::vector<std::string> rows; int32_t gain; };
    // The same pair is worth 10 at level 1 and 30 at level 3. The 25 balls of the last case are
    // worth 240, times 6 gives 1440.
    for (const Case& c : {Case{1, {"RRB", "BYR", "YBY"}, 10}, Case{3, {"RRB", "BYR", "YBY"}, 30},
                          Case{6, std::vector<std::string>(5, "RRRRR"), 1440}}) {
        GameState s = LevelState(c.level, 20, 100);
        // Starting from 50 shows that the gain is added to the score and does not replace it.
        s.game.Score = 50;
        // A tenth row this high keeps the score out of the table should the press end the level.
        s.records.Record[9].Score = 1000000;
        LoadBoard(s, c.rows);
        RecordingHost host(s);
        ScriptThenSeeded random({});
        LevelGameMove(s, host, random, CentreX(s, 0), CentreY(s, 0));
        // Only the first status is compared. Emptying the board ends the level in the same press,
        // and later status calls then include the bonus.
        const auto status = host.Only("ShowStatus");
        ASSERT_FALSE(status.empty());
        // The space at the end keeps a score of 60 from matching 600.
        EXPECT_EQ(status.front().find("ShowStatus " + std::to_string(c.level) + " " +
                                      std::to_string(50 + c.gain) + " "),
                  0u)
            << status.front();
    }
}

TEST(LevelMove, EventKindComesFromTheBag) {
    struct Case { int index; int16_t kind; };
    // The first and last entry of both runs of six, then the single 7 at the end.
    for (const Case& c : {Case{0, 1}, Case{5, 6}, Case{6, 1}, Case{11, 6}, Case{12, 7}}) {
        GameState s = LevelState(2, 20, 1);
        LoadBoard(s, {"....", "YB..", "BYGR", "RRGB"});
        RecordingHost host(s);
        // Only the kind is scripted. The event and the next count take further draws, whose number
        // depends on the kind, and these need no fixed values.
        ScriptThenSeeded random({BagDraw(c.index)}, 5);
        LevelGameMove(s, host, random, CentreX(s, 0), CentreY(s, 3));
        EXPECT_EQ(s.game.EventType, c.kind) << c.index;
    }
}

// The four balls left are within PassNum 5, so the level would be passed if its end were tested
// before the event. It must be tested after, when the filled board has groups again.
TEST(LevelMove, FillingEventRevivesALevelWithNoGroupLeft) {
    GameState s = LevelState(1, 5, 1);
    LoadBoard(s, {"....", "....", "..GB", "RRBY"});  // the pair leaves four lone balls
    RecordingHost host(s);
    std::vector<double> script = {BagDraw(12)};       // kind 7, fill the holes
    // The 4 x 4 board keeps 4 balls, which leaves 12 holes and takes one draw for each.
    for (int i = 0; i < 12; ++i) script.push_back(0.0);  // twelve red balls
    script.push_back(0.5);                               // next count: 8 + 5 + 1
    ScriptedRandom random(script);

    LevelGameMove(s, host, random, CentreX(s, 0), CentreY(s, 3));

    // One draw for the kind, twelve for the holes and one for the next count, in that order.
    EXPECT_EQ(random.Drawn(), 14u);
    EXPECT_EQ(s.game.EventCount, 14);
    EXPECT_GT(s.game.GroupNum, 0);
    EXPECT_EQ(s.game.BallNum, 16);
    EXPECT_EQ(host.Count("MsgBox"), 0);
    EXPECT_EQ(host.Count("HideGameView"), 0);
    const auto middle = BetweenRemovalAndEnable(host);
    // Guards the lookups from both ends of the list.
    ASSERT_GE(middle.size(), 4u);
    EXPECT_EQ(middle[0], "PlayWaveRes 104 1");
    EXPECT_EQ(middle[1], "ShowAlert 7 0 0 0");
    // The board is redrawn before the status is shown, and both follow the alert, so the player
    // sees the result of the event only after its announcement.
    EXPECT_EQ(middle[middle.size() - 2], "DrawBoard");
    EXPECT_EQ(middle.back().rfind("ShowStatus 1 10 ", 0), 0u) << middle.back();
    // Had the level ended, its message and the hiding of the view would come after this call.
    EXPECT_EQ(host.calls.back(), "EnableGameMenus 1");
}

TEST(LevelMove, EventThatCannotTakePlaceStillRedrawsAndRecounts) {
    // The pair leaves one ball: a random removal needs two, so nothing happens.
    GameState s = LevelState(1, 0, 1);
    s.records.Record[9].Score = 1000;
    LoadBoard(s, {"....", "RRB."});
    RecordingHost host(s);
    ScriptedRandom random({BagDraw(2), 0.0});  // kind 3; count 5 + 1

    LevelGameMove(s, host, random, CentreX(s, 0), CentreY(s, 1));

    EXPECT_EQ(s.game.EventType, 3);
    EXPECT_EQ(s.game.EventCount, 6);
    // No sound and no alert come first: an event that cannot happen is not announced.
    EXPECT_EQ(BetweenRemovalAndEnable(host),
              (std::vector<std::string>{"DrawBoard", "ShowStatus 1 10 0 1"}));
    // The bag and the next count take one draw each, the failed removal none.
    EXPECT_EQ(random.Drawn(), 2u);
}

TEST(LevelMove, CountAfterAnEventRunsFromFivePlusTheLevel) {
    // A random removal that cannot take place on the one ball left; the new
    // count is floor(16 r) + 5 + Level.
    struct Case { int16_t level; double r; int16_t count; };
    // The new count lies between 5 + level and 20 + level. Level 4 with 0.5 gives 8 + 5 + 4 = 17;
    // level 6 with 0.999 gives 15 + 5 + 6 = 26.
    for (const Case& c : {Case{1, 0.0, 6}, Case{1, 0.999, 21}, Case{4, 0.5, 17},
                          Case{6, 0.0, 11}, Case{6, 0.999, 26}}) {
        GameState s = LevelState(c.level, 0, 1);
        // One ball left with PassNum 0 fails the level in this press; the high tenth row keeps the
        // score out of the table.
        s.records.Record[9].Score = 1000000;
        LoadBoard(s, {"....", "RRB."});
        RecordingHost host(s);
        ScriptedRandom random({BagDraw(2), c.r});
        LevelGameMove(s, host, random, CentreX(s, 0), CentreY(s, 1));
        EXPECT_EQ(s.game.EventCount, c.count) << "level " << c.level << ", r " << c.r;
        EXPECT_EQ(random.Drawn(), 2u);
    }
}

TEST(LevelMove, RemovingEventCanEndTheLevelInTheSamePress) {
    // After the pair: Y B B in the bottom row. The random removal takes one of
    // three balls; with every shuffle draw 0 each of the 44 passes turns the
    // list one place to the right, so the third ball, a blue one, goes.
    GameState s = LevelState(1, 1, 1);
    s.records.Record[9].Score = 1000;
    LoadBoard(s, {".....", "RRYBB"});
    RecordingHost host(s);
    ScriptedRandom random({BagDraw(2), 0.0});

    LevelGameMove(s, host, random, CentreX(s, 0), CentreY(s, 1));

    // The two blue balls still formed a group after the press itself. Only the event breaks it, so
    // the end of the level must be judged on the board the event leaves.
    EXPECT_EQ(s.game.GroupNum, 0);
    EXPECT_EQ(s.game.BallNum, 2);
    EXPECT_EQ(testing::BoardRows(s), (std::vector<std::string>{".....", "YB..."}));
    // Two balls are left and PassNum allows one, hence the failure sound and message.
    const auto tail = std::vector<std::string>(host.calls.end() - 3, host.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "PlayWaveRes 107 1",
                        "MsgBox 真是可惜!!闖關挑戰失敗!!\r\n親愛的玩家，請再接再厲!!\r\n加油！加油！ 16 失敗",
                        "HideGameView"}));
    // Busy must be released on this path too, although the level ended within the press.
    EXPECT_EQ(s.game.Busy, 0);
}

// One way for a level to end: the state before the last removal and the calls that must follow it.
struct EndCase {
    const char* what;
    int16_t level, passNum;
    int left;
    // Goes into Record[9], the score that has to be beaten to enter the table.
    int32_t tenthRow;
    // A negative value skips the check of the score.
    int32_t finalScore;                 // with the removal's own points
    std::vector<std::string> ending;    // calls after the last enabling
    bool whole;                         // ending is every call (else its start)
};

class LevelEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(LevelEnd, PassOrFail) {
    const EndCase& c = GetParam();
    // The count of 100 keeps an event from interfering with the ending.
    GameState s = LevelState(c.level, c.passNum, 100);
    s.records.Record[9].Score = c.tenthRow;
    LoadBoard(s, EndingBoard(c.left));
    RecordingHost host(s);
    ScriptThenSeeded random({}, 9);

    LevelGameMove(s, host, random, CentreX(s, 0), CentreY(s, 3));

    // Calls up to this one belong to the removal itself; those after it make up the ending.
    const int from = host.Find("EnableGameMenus 1");
    ASSERT_GE(from, 0);
    std::vector<std::string> got(host.calls.begin() + from + 1, host.calls.end());
    // When only the start is given, got is cut to that length. The min prevents a shorter list
    // from being padded with empty strings, which would blur the failure message.
    if (!c.whole) got.resize(std::min(got.size(), c.ending.size()));
    EXPECT_EQ(got, c.ending) << c.what;
    if (c.finalScore >= 0) { EXPECT_EQ(s.game.Score, c.finalScore) << c.what; }
    EXPECT_EQ(s.game.Busy, 0);
}

// The host records a message as text, number and title in one string, so the comparison covers all
// three.
const std::string kPassed = "MsgBox 恭喜過關，請進入下一關！ 48 過關";
const std::string kFailedInTable =
    "MsgBox 真是可惜!!闖關中途失敗!!\r\n不過成績不錯，可以登錄榜單!!\r\n請再接再厲!! 48 榮登榜單";
const std::string kFailed =
    "MsgBox 真是可惜!!闖關挑戰失敗!!\r\n親愛的玩家，請再接再厲!!\r\n加油！加油！ 16 失敗";

// The pair removed is worth 10 times the level, and the bonus is added to that: 20 + 2 * 500 =
// 1020 at level 2, and 60 + 15000 = 15060 at level 6, where the finale adds another 10000. The two
// failures show that the tenth row must be beaten, not equalled: 20 enters against 19 but not
// against 20.
INSTANTIATE_TEST_SUITE_P(
    Ends, LevelEnd,
    ::testing::Values(
        EndCase{"level 1 emptied: 1,000", 1, 5, 0, 0, -1,
                {"ShowStatus 1 1010 0 0", "PlayWaveRes 105 1", kPassed, "UseBackground 2"}, false},
        EndCase{"exactly the target: level x 500 alone", 2, 4, 4, 0, -1,
                {"ShowStatus 2 1020 0 4", "PlayWaveRes 105 1", kPassed, "UseBackground 3"}, false},
        EndCase{"one ball over the target, enters the table", 2, 3, 4, 19, 20,
                {"PlayWaveRes 105 1", kFailedInTable, "ShowScoreTable 1 1", "HideGameView"}, true},
        EndCase{"one ball over the target, equals row 9", 2, 3, 4, 20, 20,
                {"PlayWaveRes 107 1", kFailed, "HideGameView"}, true},
        EndCase{"level 6 emptied: 15,000, then the finale", 6, 20, 0, 1000000, 10000 + 15060,
                {"ShowStatus 6 15060 0 0", "PlayWaveRes 105 1", kPassed,
                 "ShowStatus 7 25060 0 0", "PlayWaveRes 103 1",
                 "MsgBox 恭喜通過所有等級關卡！\r\n真是厲害！超級厲害！\r\n您真是我心目中的偶像！"
                 "可惜成績未達登錄排行榜標準!! 16 安慰獎",
                 "HideGameView"},
                true}));

TEST(LevelEndState, FailedLevelKeepsItsNumberAndMarksTheTable) {
    GameState s = LevelState(3, 3, 100);
    s.shell.SoundOn = false;
    LoadBoard(s, EndingBoard(4));
    RecordingHost host(s);
    bool newRecordWhenOpen = false;
    // The flags are read while the table is open, as that is when they matter; looking after the
    // press could not show whether they were set in time.
    host.onScoreTable = [&](GameState& g) {
        newRecordWhenOpen = g.records.NewRecord && g.records.TableKind == 1;
    };
    ScriptedRandom random;
    LevelGameMove(s, host, random, CentreX(s, 0), CentreY(s, 3));
    EXPECT_TRUE(newRecordWhenOpen);
    EXPECT_EQ(s.game.Level, 3);
    // With SoundOn false the whole press is silent, including the ending, which plays a sound in
    // the cases above.
    EXPECT_EQ(host.Count("PlayWaveRes"), 0);
    EXPECT_EQ(host.calls.back(), "HideGameView");
}

}  // namespace
}  // namespace vorla
