#include "rules/moves.h"

#include <string>

#include "rules/deal.h"
#include "rules/group_rules.h"
#include "rules/helpers.h"
#include "rules/sudden_events.h"

namespace vorla {
namespace {

// The hit test: the press must lie strictly inside the board, find Busy 0,
// land on a ball and lie within 12 pixels of the cell's reference point.
// ClickX and ClickY are set and Busy is -1 once the press passes the guard;
// a press refused after the guard puts Busy back to 0.
enum class Press { Ignored, Taken };

Press HitBall(GameState& s, float x, float y) {
    const double px = x;
    const double py = y;
    if (!(s.OrgX < px && px < s.OrgX + static_cast<double>(s.MaxX + 1) * s.CellW &&
          s.OrgY < py && py < s.OrgY + static_cast<double>(s.MaxY + 1) * s.CellH))
        return Press::Ignored;
    if (s.Busy != 0) return Press::Ignored;
    s.Busy = -1;
    s.ClickX = RoundHalfEven(px - s.OrgX) / s.CellW;
    s.ClickY = RoundHalfEven(py - s.OrgY) / s.CellH;
    const int32_t dx = RoundHalfEven(px - (s.OrgX + s.ClickX * s.CellW + s.CellW / 2));
    const int32_t dy = RoundHalfEven(py - (s.OrgY + s.ClickY * s.CellH + s.CellH / 2));
    // A press a fraction of a pixel inside the right or bottom edge rounds
    // onto the next cell, beyond the board: not a ball.
    if (s.ClickX > s.MaxX || s.ClickY > s.MaxY ||
        s.Board[s.ClickX][s.ClickY].Occupied != kTrue ||
        dx * dx + dy * dy > s.CellW * s.CellW / 4) {
        s.Busy = 0;
        return Press::Ignored;
    }
    return Press::Taken;
}

// Finds the pressed group; a lone ball only sounds. Returns the group size.
int16_t PressedGroup(GameState& s, GameHost& host) {
    int16_t n = 0;
    FindGroup(s, static_cast<float>(s.ClickX), static_cast<float>(s.ClickY), n);
    if (n <= 1) {
        Sound(s, host, SoundMiss);
        s.Busy = 0;
    }
    return n;
}

// Input off, the marked group shrinks away over five frames.
void ShrinkGroup(GameState& s, GameHost& host) {
    host.EnableBoardPicture(false);
    host.EnableGameMenus(false);
    for (int32_t gx = 0; gx <= s.MaxX; ++gx)
        for (int32_t gy = 0; gy <= s.MaxY; ++gy) {
            BoardCell& cell = s.Board[gx][gy];
            if (cell.Mark == kTrue) {
                cell.Mark = kFalse;
                cell.Anim = 2;
            }
        }
    Sound(s, host, SoundRemove);
    Frames(host, 5, 75);
}

// Closes the gaps, draws the board, recounts and shows the figures.
void Settle(GameState& s, GameHost& host) {
    CollapseBoard(s);
    host.DrawBoard();
    CountGroups(s, s.GroupNum);
    CountBalls(s, s.BallNum);
    host.ShowStatus();
}

void EnableInput(GameHost& host) {
    host.EnableBoardPicture(true);
    host.EnableGameMenus(true);
}

void RunEvent(GameState& s, GameHost& host, RandomSource& random) {
    switch (s.EventType) {
        case 1: EventMutateAll(s, host, random); break;
        case 2: EventAddRandom(s, host, random); break;
        case 3: EventRemoveRandom(s, host, random); break;
        case 4: EventAddColour(s, host, random); break;
        case 5: EventRemoveColour(s, host, random); break;
        case 6: EventChangeColour(s, host, random); break;
        case 7: EventFillHoles(s, host, random); break;
        default: break;
    }
}

void EndFreeGame(GameState& s, GameHost& host) {
    const int32_t target = (s.MaxX + s.MaxY) / 2 + 1;
    std::string text;
    if (s.BallNum < target) {
        s.Score += (target - s.BallNum) * 200;
        host.ShowStatus();
        text = "表現很優喔!!";
    } else {
        text = "表現不錯，但還有很大的進步空間!!";
    }
    text += kLineBreak;
    if (s.ChkRecord && s.Score > s.Record[9].Score) {
        host.MsgBox(text + "恭喜登錄成績排行榜", kMbExclamation, "榮登榜單");
        s.NewRecord = true;
        s.TableKind = 0;
        host.ShowScoreTable();
    } else if (s.ChkRecord) {
        host.MsgBox(text + "可惜成績未達登錄排行榜標準!!", kMbCritical, "安慰獎");
    } else {
        host.MsgBox(text + "相信不斷的練習是為了更亮麗的成績!!", kMbInformation, "遊戲結束");
    }
    host.HideGameView();
}

void EndLevel(GameState& s, GameHost& host, RandomSource& random) {
    if (s.BallNum <= s.PassNum) {
        const auto left = static_cast<int16_t>((s.PassNum - s.BallNum) * s.Level * 100);
        const auto base = static_cast<int16_t>(s.Level * 500);
        s.Score += left;
        s.Score += base;
        host.ShowStatus();
        Sound(s, host, SoundCheer);
        host.MsgBox("恭喜過關，請進入下一關！", kMbExclamation, "過關");
        NextLevel(s, host, random);
    } else if (s.Score > s.Record[9].Score) {
        Sound(s, host, SoundCheer);
        host.MsgBox(std::string("真是可惜!!闖關中途失敗!!") + kLineBreak + "不過成績不錯，可以登錄榜單!!" +
                        kLineBreak + "請再接再厲!!",
                    kMbExclamation, "榮登榜單");
        s.NewRecord = true;
        s.TableKind = 1;
        host.ShowScoreTable();
        host.HideGameView();
    } else {
        Sound(s, host, SoundFail);
        host.MsgBox(std::string("真是可惜!!闖關挑戰失敗!!") + kLineBreak + "親愛的玩家，請再接再厲!!" +
                        kLineBreak + "加油！加油！",
                    kMbCritical, "失敗");
        host.HideGameView();
    }
}

}  // namespace

void FreeGameMove(GameState& s, GameHost& host, float x, float y) {
    if (HitBall(s, x, y) != Press::Taken) return;
    const int16_t n = PressedGroup(s, host);
    if (n <= 1) return;
    ShrinkGroup(s, host);
    s.Score += static_cast<int16_t>((n - 1) * 10);
    Settle(s, host);
    EnableInput(host);
    if (s.GroupNum == 0) EndFreeGame(s, host);
    s.Busy = 0;
}

void LevelGameMove(GameState& s, GameHost& host, RandomSource& random, float x, float y) {
    if (HitBall(s, x, y) != Press::Taken) return;
    const int16_t n = PressedGroup(s, host);
    if (n <= 1) return;
    ShrinkGroup(s, host);
    const auto perLevel = static_cast<int16_t>((n - 1) * s.Level);
    s.Score += static_cast<int16_t>(perLevel * 10);
    Settle(s, host);

    s.EventCount = static_cast<int16_t>(s.EventCount - 1);
    if (s.EventCount == 0) {
        const int32_t index = random.Range(static_cast<int32_t>(s.EventBag.size()));
        s.EventType = s.EventBag[index];
        RunEvent(s, host, random);
        s.EventCount = static_cast<int16_t>(random.Range(16, 5) + s.Level);
        Settle(s, host);
    }

    EnableInput(host);
    if (s.GroupNum == 0) EndLevel(s, host, random);
    s.Busy = 0;
}

}  // namespace vorla
