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
void CentreBoard(GameState& s) {
    s.OrgX = RoundHalfEven(static_cast<double>(s.BoardMaxX - s.MaxX) * s.CellW / 2.0);
    s.OrgY = RoundHalfEven(static_cast<double>(s.BoardMaxY - s.MaxY) * s.CellH / 2.0);
}

// Fills the used area at random until it holds more than minGroups removable
// groups; window events are handled after each attempt.
void DealBoard(GameState& s, GameHost& host, RandomSource& random, int16_t minGroups) {
    do {
        for (int32_t x = 0; x <= s.MaxX; ++x)
            for (int32_t y = 0; y <= s.MaxY; ++y) {
                BoardCell& cell = s.Board[x][y];
                cell.Occupied = kTrue;
                cell.Mark = kFalse;
                cell.Anim = 0;
                cell.Stage = 0;
                cell.Colour = static_cast<int16_t>(random.Range(s.ImgNum));
            }
        CountGroups(s, s.GroupNum);
        host.DoEvents();
    } while (s.GroupNum <= minGroups);
}

// Counts the balls, shows the board and plays an intro other than the last.
void BringOn(GameState& s, GameHost& host, RandomSource& random) {
    CountBalls(s, s.BallNum);
    host.ShowBoardPicture();
    s.IntroType = static_cast<int16_t>((random.Range(10) + s.IntroType + 1) % 11);
    host.PlayIntro(s.IntroType);
}

void EnableInput(GameHost& host) {
    host.EnableGameMenus(true);
    host.EnableBoardPicture(true);
}

void Finale(GameState& s, GameHost& host) {
    s.Score += 10000;
    host.ShowStatus();
    std::string text = std::string("恭喜通過所有等級關卡！") + kLineBreak + "真是厲害！超級厲害！" +
                       kLineBreak + "您真是我心目中的偶像！";
    if (s.Score > s.Record[9].Score) {
        Sound(s, host, SoundCheer);
        text += "請榮登榜單!!";
        host.MsgBox(text, kMbExclamation, "狂賀狂喜");
        s.NewRecord = true;
        s.TableKind = 1;
        host.ShowScoreTable();
    } else {
        Sound(s, host, SoundMiss);
        text += "可惜成績未達登錄排行榜標準!!";
        host.MsgBox(text, kMbCritical, "安慰獎");
    }
    host.HideGameView();
}

}  // namespace

LevelRow LevelTableRow(int16_t level) { return kLevelTable[level - 1]; }

void NextLevel(GameState& s, GameHost& host, RandomSource& random) {
    s.Level = static_cast<int16_t>(s.Level + 1);
    if (s.Level >= 7) {
        Finale(s, host);
        return;
    }
    host.UseBackground(s.Level);
    DisableInput(host);
    s.GroupNum = 0;
    s.BallNum = 0;
    host.ClearStatus();
    s.Busy = 0;

    const LevelRow row = LevelTableRow(s.Level);
    s.PassNum = row.PassNum;
    s.ImgNum = row.ImgNum;
    if (s.Level == 1) s.Score = 0;
    host.SetInfo(std::string("過關條件：") + kLineBreak + "剩餘數須少於或等於" +
                 std::to_string(s.PassNum));

    s.MaxX = s.MaxY = (s.Level - 1) * 2 + 9;
    CentreBoard(s);
    DealBoard(s, host, random, row.MinGroups);
    BringOn(s, host, random);
    s.EventCount = static_cast<int16_t>(random.Range(16, 5));
    host.ShowStatus();
    EnableInput(host);
}

void NewFreeGame(GameState& s, GameHost& host, RandomSource& random) {
    DisableInput(host);
    s.GroupNum = 0;
    s.BallNum = 0;
    s.Score = 0;
    host.ClearStatus();
    s.Busy = 0;
    host.SetInfo(std::string("選定條件：") + kLineBreak + "球花色=" + std::to_string(s.FreeImgNum) +
                 kLineBreak + "球數寬度=" + std::to_string(s.FreeMaxX + 1) + kLineBreak +
                 "球數高度=" + std::to_string(s.FreeMaxY + 1));
    s.MaxX = s.FreeMaxX;
    s.MaxY = s.FreeMaxY;
    s.ImgNum = s.FreeImgNum;
    CentreBoard(s);
    DealBoard(s, host, random, 0);
    BringOn(s, host, random);
    host.ShowStatus();
    EnableInput(host);
}

}  // namespace vorla
