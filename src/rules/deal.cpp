/*
 * Prepares the next board, for a level or for a free game. Both entry points turn input off, reset
 * the counts, set the board's size and colours, centre it, deal until enough groups exist, play an
 * intro and turn input back on. NextLevel takes its settings from the level table and NewFreeGame
 * from the shell's choices. Once the levels run out, NextLevel awards a bonus and offers the score
 * table instead of dealing.
 */
#include "rules/deal.h"

#include <string>

#include "rules/group_rules.h"
#include "rules/helpers.h"

namespace vorla {
namespace {

constexpr LevelRow kLevelTable[6] = {
    {9, 4, 5, 10}, {11, 5, 12, 15}, {13, 6, 20, 20},
    {15, 7, 20, 30}, {17, 7, 20, 40}, {19, 7, 20, 50},
};

void DisableInput(GameHost& host) {
    host.EnableBoardPicture(false);
    host.EnableGameMenus(false);
}

// Puts the used area in the middle of the board picture.
void CentreBoard(GameInProgress& g, const DisplayState& d) {
    // Half the unused width goes on the left: 10 spare columns with CellW 25 give OrgX 125.
    g.OrgX = RoundHalfEven(static_cast<double>(d.BoardMaxX - g.MaxX) * d.CellW / 2.0);
    g.OrgY = RoundHalfEven(static_cast<double>(d.BoardMaxY - g.MaxY) * d.CellH / 2.0);
}

// Fills the used area at random until it holds more than minGroups removable
// groups; window events are handled after each attempt.
void DealBoard(GameInProgress& g, GameHost& host, RandomSource& random, int16_t minGroups) {
    // A whole new board is dealt on each attempt, and CountGroups refreshes GroupNum for the test.
    // The callers disable the board and menus first, because DoEvents handles window events
    // between attempts.
    do {
        for (int32_t x = 0; x <= g.MaxX; ++x)
            for (int32_t y = 0; y <= g.MaxY; ++y) {
                BoardCell& cell = g.Board[x][y];
                cell.Occupied = kTrue;
                cell.Mark = kFalse;
                cell.Anim = 0;
                cell.Stage = 0;
                cell.Colour = static_cast<int16_t>(random.Range(g.ImgNum));
            }
        CountGroups(g, g.GroupNum);
        host.DoEvents();
    } while (g.GroupNum <= minGroups);
}

// Counts the balls, shows the board and plays an intro other than the last.
void BringOn(GameInProgress& g, GameHost& host, RandomSource& random) {
    CountBalls(g, g.BallNum);
    host.ShowBoardPicture();
    // The step from the last intro is 1 to 10 modulo 11, so it cannot land on the same one: after
    // 4, a draw of 0 gives 5 and a draw of 9 gives 3.
    g.IntroType = static_cast<int16_t>((random.Range(10) + g.IntroType + 1) % 11);
    host.PlayIntro(g.IntroType);
}

void EnableInput(GameHost& host) {
    host.EnableGameMenus(true);
    host.EnableBoardPicture(true);
}

void Finale(GameState& s, GameHost& host) {
    s.game.Score += 10000;
    host.ShowStatus();
    std::string text = std::string("恭喜通過所有等級關卡！") + kLineBreak + "真是厲害！超級厲害！" +
                       kLineBreak + "您真是我心目中的偶像！";
    if (s.game.Score > s.records.Record[9].Score) {
        Sound(s.shell, host, SoundCheer);
        text += "請榮登榜單!!";
        host.MsgBox(text, kMbExclamation, "狂賀狂喜");
        // Both fields are set before the window opens, since it reads them while loading to choose
        // insert mode and the level caption.
        s.records.NewRecord = true;
        s.records.TableKind = 1;
        host.ShowScoreTable();
    } else {
        Sound(s.shell, host, SoundMiss);
        text += "可惜成績未達登錄排行榜標準!!";
        host.MsgBox(text, kMbCritical, "安慰獎");
    }
    host.HideGameView();
}

}  // namespace

// level must be 1 to 6; NextLevel keeps to this by leaving for the Finale at 7.
LevelRow LevelTableRow(int16_t level) { return kLevelTable[level - 1]; }

void NextLevel(GameState& s, GameHost& host, RandomSource& random) {
    GameInProgress& g = s.game;
    g.Level = static_cast<int16_t>(g.Level + 1);
    if (g.Level >= 7) {
        Finale(s, host);
        return;
    }
    host.UseBackground(g.Level);
    DisableInput(host);
    g.GroupNum = 0;
    g.BallNum = 0;
    host.ClearStatus();
    g.Busy = 0;

    const LevelRow row = LevelTableRow(g.Level);
    g.PassNum = row.PassNum;
    g.ImgNum = row.ImgNum;
    // The score carries over from level to level; entering with Level 0 starts a fresh run.
    if (g.Level == 1) g.Score = 0;
    host.SetInfo(std::string("過關條件：") + kLineBreak + "剩餘數須少於或等於" +
                 std::to_string(g.PassNum));

    // MaxX and MaxY are last indexes, so level 1 gives 9 and a 10 by 10 board, level 6 gives 19
    // and 20 by 20.
    g.MaxX = g.MaxY = (g.Level - 1) * 2 + 9;
    CentreBoard(g, s.display);
    DealBoard(g, host, random, row.MinGroups);
    BringOn(g, host, random);
    g.EventCount = static_cast<int16_t>(random.Range(16, 5));
    host.ShowStatus();
    EnableInput(host);
}

void NewFreeGame(GameState& s, GameHost& host, RandomSource& random) {
    GameInProgress& g = s.game;
    const ShellState& free = s.shell;
    DisableInput(host);
    g.GroupNum = 0;
    g.BallNum = 0;
    g.Score = 0;
    host.ClearStatus();
    g.Busy = 0;
    host.SetInfo(std::string("選定條件：") + kLineBreak + "球花色=" + std::to_string(free.FreeImgNum) +
                 kLineBreak + "球數寬度=" + std::to_string(free.FreeMaxX + 1) + kLineBreak +
                 "球數高度=" + std::to_string(free.FreeMaxY + 1));
    g.MaxX = free.FreeMaxX;
    g.MaxY = free.FreeMaxY;
    g.ImgNum = free.FreeImgNum;
    CentreBoard(g, s.display);
    // A minimum of 0 still demands at least one removable group.
    DealBoard(g, host, random, 0);
    BringOn(g, host, random);
    host.ShowStatus();
    EnableInput(host);
}

}  // namespace vorla
