/*
 * Carries one press on the board through to its result, in a free game or in level mode. Both
 * moves run HitBall, PressedGroup, ShrinkGroup and Settle in that order, each relying on what the
 * one before left in the game: the clicked cell, then the marks, then the shrunken balls. Level
 * mode adds a countdown to a sudden event. Busy stays -1 from the accepted press to the end of the
 * move, closing dialogs included, so a press that arrives while a frame waits is ignored.
 */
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

Press HitBall(GameInProgress& g, const DisplayState& d, float x, float y) {
    const double px = x;
    const double py = y;
    // Written as a negated test so that a NaN coordinate is refused too.
    if (!(g.OrgX < px && px < g.OrgX + static_cast<double>(g.MaxX + 1) * d.CellW && g.OrgY < py &&
          py < g.OrgY + static_cast<double>(g.MaxY + 1) * d.CellH))
        return Press::Ignored;
    if (g.Busy != 0) return Press::Ignored;
    g.Busy = -1;
    // The division drops the remainder: with OrgX 10, CellW 24 and px 70, 60 / 24 gives column 2.
    g.ClickX = RoundHalfEven(px - g.OrgX) / d.CellW;
    g.ClickY = RoundHalfEven(py - g.OrgY) / d.CellH;
    // The reference point lies half a cell right of and below the cell's corner, and the radius is
    // half of CellW: with CellW 24, a squared distance up to 144 counts as a hit.
    const int32_t dx = RoundHalfEven(px - (g.OrgX + g.ClickX * d.CellW + d.CellW / 2));
    const int32_t dy = RoundHalfEven(py - (g.OrgY + g.ClickY * d.CellH + d.CellH / 2));
    // A press a fraction of a pixel inside the right or bottom edge rounds
    // onto the next cell, beyond the board: not a ball.
    if (g.ClickX > g.MaxX || g.ClickY > g.MaxY || g.Board[g.ClickX][g.ClickY].Occupied != kTrue ||
        dx * dx + dy * dy > d.CellW * d.CellW / 4) {
        g.Busy = 0;
        return Press::Ignored;
    }
    return Press::Taken;
}

// Finds the pressed group; a lone ball only sounds. Returns the group size.
int16_t PressedGroup(GameInProgress& g, const ShellState& shell, GameHost& host) {
    int16_t n = 0;
    // FindGroup clears old marks first and leaves the new group marked, which is how ShrinkGroup
    // knows its cells.
    FindGroup(g, static_cast<float>(g.ClickX), static_cast<float>(g.ClickY), n);
    if (n <= 1) {
        Sound(shell, host, SoundMiss);
        // The callers return at once when n <= 1, so Busy has to be released here.
        g.Busy = 0;
    }
    return n;
}

// Input off, the marked group shrinks away over five frames.
void ShrinkGroup(GameInProgress& g, const ShellState& shell, GameHost& host) {
    // Input goes off before the first frame because Delay lets window events through.
    host.EnableBoardPicture(false);
    host.EnableGameMenus(false);
    for (int32_t gx = 0; gx <= g.MaxX; ++gx)
        for (int32_t gy = 0; gy <= g.MaxY; ++gy) {
            BoardCell& cell = g.Board[gx][gy];
            if (cell.Mark == kTrue) {
                cell.Mark = kFalse;
                cell.Anim = 2;
            }
        }
    Sound(shell, host, SoundRemove);
    // Nothing in this function clears Occupied, and CollapseBoard keeps every cell that still has
    // it, so these frames must run before Settle.
    Frames(host, 5, 75);
}

// Closes the gaps, draws the board, recounts and shows the figures.
void Settle(GameInProgress& g, GameHost& host) {
    // The collapse comes first because falling balls can form or break groups; the counts must
    // describe the board as it now lies.
    CollapseBoard(g);
    host.DrawBoard();
    CountGroups(g, g.GroupNum);
    CountBalls(g, g.BallNum);
    host.ShowStatus();
}

void EnableInput(GameHost& host) {
    host.EnableBoardPicture(true);
    host.EnableGameMenus(true);
}

void RunEvent(GameState& s, GameHost& host, RandomSource& random) {
    switch (s.game.EventType) {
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
    GameInProgress& g = s.game;
    // With MaxX 14 and MaxY 9 the target is 23 / 2 + 1 = 12, so 9 balls left earn 3 * 200 = 600
    // points.
    const int32_t target = (g.MaxX + g.MaxY) / 2 + 1;
    std::string text;
    if (g.BallNum < target) {
        g.Score += (target - g.BallNum) * 200;
        host.ShowStatus();
        text = "表現很優喔!!";
    } else {
        text = "表現不錯，但還有很大的進步空間!!";
    }
    text += kLineBreak;
    // The bonus is already in Score here, and a score equal to entry 9 does not qualify.
    if (s.shell.ChkRecord && g.Score > s.records.Record[9].Score) {
        host.MsgBox(text + "恭喜登錄成績排行榜", kMbExclamation, "榮登榜單");
        // Both fields are set before the window opens, since they decide its mode.
        s.records.NewRecord = true;
        s.records.TableKind = 0;
        host.ShowScoreTable();
    } else if (s.shell.ChkRecord) {
        host.MsgBox(text + "可惜成績未達登錄排行榜標準!!", kMbCritical, "安慰獎");
    } else {
        host.MsgBox(text + "相信不斷的練習是為了更亮麗的成績!!", kMbInformation, "遊戲結束");
    }
    host.HideGameView();
}

void EndLevel(GameState& s, GameHost& host, RandomSource& random) {
    GameInProgress& g = s.game;
    if (g.BallNum <= g.PassNum) {
        // With PassNum 10, 7 balls left and Level 3, this is 3 * 3 * 100 = 900, and the base adds
        // 1500.
        const auto left = static_cast<int16_t>((g.PassNum - g.BallNum) * g.Level * 100);
        const auto base = static_cast<int16_t>(g.Level * 500);
        g.Score += left;
        g.Score += base;
        host.ShowStatus();
        Sound(s.shell, host, SoundCheer);
        host.MsgBox("恭喜過關，請進入下一關！", kMbExclamation, "過關");
        NextLevel(s, host, random);
    } else if (g.Score > s.records.Record[9].Score) {
        Sound(s.shell, host, SoundCheer);
        host.MsgBox(std::string("真是可惜!!闖關中途失敗!!") + kLineBreak + "不過成績不錯，可以登錄榜單!!" +
                        kLineBreak + "請再接再厲!!",
                    kMbExclamation, "榮登榜單");
        s.records.NewRecord = true;
        s.records.TableKind = 1;
        host.ShowScoreTable();
        host.HideGameView();
    } else {
        Sound(s.shell, host, SoundFail);
        host.MsgBox(std::string("真是可惜!!闖關挑戰失敗!!") + kLineBreak + "親愛的玩家，請再接再厲!!" +
                        kLineBreak + "加油！加油！",
                    kMbCritical, "失敗");
        host.HideGameView();
    }
}

}  // namespace

void FreeGameMove(GameState& s, GameHost& host, float x, float y) {
    GameInProgress& g = s.game;
    if (HitBall(g, s.display, x, y) != Press::Taken) return;
    const int16_t n = PressedGroup(g, s.shell, host);
    if (n <= 1) return;
    ShrinkGroup(g, s.shell, host);
    // A pair scores 10 and a group of five 40.
    g.Score += static_cast<int16_t>((n - 1) * 10);
    Settle(g, host);
    EnableInput(host);
    if (g.GroupNum == 0) EndFreeGame(s, host);
    // Released last, after any closing dialogs, although EnableInput has already run.
    g.Busy = 0;
}

void LevelGameMove(GameState& s, GameHost& host, RandomSource& random, float x, float y) {
    GameInProgress& g = s.game;
    if (HitBall(g, s.display, x, y) != Press::Taken) return;
    const int16_t n = PressedGroup(g, s.shell, host);
    if (n <= 1) return;
    ShrinkGroup(g, s.shell, host);
    // Five balls at level 3 give 4 * 3 = 12, hence 120 points.
    const auto perLevel = static_cast<int16_t>((n - 1) * g.Level);
    g.Score += static_cast<int16_t>(perLevel * 10);
    Settle(g, host);

    // Only moves that remove a group get this far, so lone balls and misses do not bring the event
    // nearer.
    g.EventCount = static_cast<int16_t>(g.EventCount - 1);
    if (g.EventCount == 0) {
        const int32_t index = random.Range(static_cast<int32_t>(g.EventBag.size()));
        g.EventType = g.EventBag[index];
        RunEvent(s, host, random);
        // The countdown restarts after the event, and a higher Level lengthens it.
        g.EventCount = static_cast<int16_t>(random.Range(16, 5) + g.Level);
        // The event may have changed the board, so it is settled again; the GroupNum tested below
        // is then the one after the event, which can prolong the level or end it.
        Settle(g, host);
    }

    EnableInput(host);
    if (g.GroupNum == 0) EndLevel(s, host, random);
    g.Busy = 0;
}

}  // namespace vorla
