/*
 * Changes the level-mode board by chance: shuffles its balls, adds some, shrinks some away or
 * recolours them. The events that add or remove a number of balls share one path: count the cells
 * that pass a test, settle how many to change, announce, shuffle a list with one flag per
 * candidate, then scan again and change the flagged cells. Both scans must use the same test on an
 * unchanged board, because a flag belongs to a cell only by its place in the scan. EventNum and
 * EventImg are set before the announcement that is built from them.
 */
#include "rules/sudden_events.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "rules/group_rules.h"
#include "rules/helpers.h"

namespace vorla {
namespace {

void Announce(const ShellState& shell, GameHost& host) {
    Sound(shell, host, SoundAlarm);
    host.ShowAlert();
}

using CellTest = std::function<bool(const BoardCell&)>;

// Every cell in use, columns outer, rows inner, both from 0.
template <typename Game, typename F>
void EachCell(Game& g, F&& f) {
    for (int32_t x = 0; x <= g.MaxX; ++x)
        for (int32_t y = 0; y <= g.MaxY; ++y) f(g.Board[x][y]);
}

int16_t Count(const GameInProgress& g, const CellTest& test) {
    int16_t k = 0;
    EachCell(g, [&](const BoardCell& c) {
        if (test(c)) ++k;
    });
    return k;
}

// n of the k candidates, chosen by a shuffled list of flags (44 passes).
std::vector<int16_t> Choose(int16_t n, int16_t k, RandomSource& random) {
    std::vector<int16_t> chosen(static_cast<size_t>(k), kFalse);
    for (int16_t i = 0; i < n && i < k; ++i) chosen[i] = kTrue;
    Shuffle44(chosen, random);
    return chosen;
}

// Calls change on every candidate whose flag is set, numbering the
// candidates in scan order.
void ApplyChosen(GameInProgress& g, const CellTest& test, const std::vector<int16_t>& chosen,
                 const std::function<void(BoardCell&)>& change) {
    size_t c = 0;
    EachCell(g, [&](BoardCell& cell) {
        // The test runs before the change, and c moves on for each candidate, chosen or not. A
        // filled cell no longer passes IsEmpty, but its turn is over by then, so the numbering
        // still matches Count.
        if (!test(cell)) return;
        if (c < chosen.size() && chosen[c] == kTrue) change(cell);
        ++c;
    });
}

void NewBall(BoardCell& cell, int16_t colour) {
    cell.Occupied = kTrue;
    cell.Mark = kFalse;
    cell.Anim = 1;
    cell.Stage = 0;
    cell.Colour = colour;
}

bool IsEmpty(const BoardCell& c) { return c.Occupied != kTrue; }
bool IsBall(const BoardCell& c) { return c.Occupied == kTrue; }
CellTest BallOf(int16_t colour) {
    return [colour](const BoardCell& c) { return IsBall(c) && c.Colour == colour; };
}

// Events 3 and 5: chosen balls shrink away.
void RemoveSome(GameState& s, GameHost& host, RandomSource& random,
                const CellTest& test, int16_t k) {
    GameInProgress& g = s.game;
    g.EventNum = RemoveCount(k, random);
    Announce(s.shell, host);
    const auto chosen = Choose(g.EventNum, k, random);
    // Only Anim is set here; Occupied and Colour stay, so IsBall still holds for a ball that has
    // just begun to shrink.
    ApplyChosen(g, test, chosen, [](BoardCell& c) { c.Anim = 2; });
    Sound(s.shell, host, SoundRemove);
    Frames(host, 5, 75);
}

}  // namespace

// Draws 10 to 20 from 21 empty cells up, 5 to 15 from 11 up, and 1 to k - 1 below that. The
// minimum matters in the middle band: with k = 12 a draw of 15 becomes 12. With k = 1, Range(0, 1)
// gives 1, so the single cell is filled.
int16_t AddCount(int16_t k, RandomSource& random) {
    int32_t n;
    if (k >= 21)
        n = random.Range(11, 10);
    else if (k >= 11)
        n = random.Range(11, 5);
    else
        n = random.Range(k - 1, 1);
    return static_cast<int16_t>(std::min<int32_t>(n, k));
}

// Needs no cap, since the largest draw of a band stays below its smallest k: 20 under 41, 15 under
// 21, 6 under 11. With k = 7, Range(3, 1) gives 1 to 3. Below 6 no value is drawn at all.
int16_t RemoveCount(int16_t k, RandomSource& random) {
    if (k >= 41) return static_cast<int16_t>(random.Range(11, 10));
    if (k >= 21) return static_cast<int16_t>(random.Range(11, 5));
    if (k >= 11) return static_cast<int16_t>(random.Range(5, 2));
    if (k >= 6) return static_cast<int16_t>(random.Range(k / 2, 1));
    return 1;
}

void EventMutateAll(GameState& s, GameHost& host, RandomSource& random) {
    GameInProgress& g = s.game;
    Announce(s.shell, host);
    std::vector<BoardCell> balls;
    balls.reserve(static_cast<size_t>((g.MaxX + 1) * (g.MaxY + 1)));
    EachCell(g, [&](BoardCell& c) {
        if (IsBall(c)) balls.push_back(c);
    });
    const auto count = static_cast<int32_t>(balls.size());
    for (int step = 0; step < 6; ++step) {
        for (int32_t m = 0; m < count; ++m) {
            const int32_t d = random.Range(count);
            std::swap(balls[m], balls[d]);
        }
        size_t c = 0;
        EachCell(g, [&](BoardCell& cell) {
            // Ball cells are overwritten only with ball cells, so the scan meets as many balls as
            // were collected and c stays inside the list.
            if (IsBall(cell)) cell = balls[c++];
        });
        Sound(s.shell, host, SoundChange);
        Frames(host, 1, 50);
    }
}

void EventAddRandom(GameState& s, GameHost& host, RandomSource& random) {
    GameInProgress& g = s.game;
    const int16_t k = Count(g, IsEmpty);
    if (k < 2) return;
    g.EventNum = AddCount(k, random);
    Announce(s.shell, host);
    const auto chosen = Choose(g.EventNum, k, random);
    ApplyChosen(g, IsEmpty, chosen, [&](BoardCell& c) {
        NewBall(c, static_cast<int16_t>(random.Range(g.ImgNum)));
    });
    Sound(s.shell, host, SoundGrow);
    Frames(host, 5, 75);
    Sound(s.shell, host, SoundChange);
}

void EventRemoveRandom(GameState& s, GameHost& host, RandomSource& random) {
    const int16_t k = Count(s.game, IsBall);
    if (k < 2) return;
    RemoveSome(s, host, random, IsBall, k);
}

void EventAddColour(GameState& s, GameHost& host, RandomSource& random) {
    GameInProgress& g = s.game;
    const int16_t k = Count(g, IsEmpty);
    if (k < 1) return;
    g.EventNum = AddCount(k, random);
    g.EventImg[0] = static_cast<int16_t>(random.Range(g.ImgNum));
    Announce(s.shell, host);
    const auto chosen = Choose(g.EventNum, k, random);
    const int16_t colour = g.EventImg[0];
    ApplyChosen(g, IsEmpty, chosen, [&](BoardCell& c) { NewBall(c, colour); });
    Sound(s.shell, host, SoundGrow);
    Frames(host, 5, 75);
    Sound(s.shell, host, SoundChange);
}

void EventRemoveColour(GameState& s, GameHost& host, RandomSource& random) {
    GameInProgress& g = s.game;
    // The colour is drawn and stored before the count, so EventImg[0] changes even when fewer than
    // two balls have it and the event stops.
    g.EventImg[0] = static_cast<int16_t>(random.Range(g.ImgNum));
    const int16_t colour = g.EventImg[0];
    const CellTest ofColour = BallOf(colour);
    const int16_t k = Count(g, ofColour);
    if (k < 2) return;
    RemoveSome(s, host, random, ofColour, k);
}

void EventChangeColour(GameState& s, GameHost& host, RandomSource& random) {
    GameInProgress& g = s.game;
    const auto from = static_cast<int16_t>(random.Range(g.ImgNum));
    // Steps 1 to ImgNum - 1 places on from the first colour, so the two differ whenever at least
    // two colours are in play. With ImgNum 5, from 3 and a draw of 2, the target is 6 % 5 = 1.
    const auto to = static_cast<int16_t>((random.Range(g.ImgNum - 1) + from + 1) % g.ImgNum);
    g.EventImg[0] = from;
    g.EventImg[1] = to;
    const int16_t fromCount = Count(g, BallOf(from));
    const int16_t toCount = Count(g, BallOf(to));
    if (fromCount == 0 || toCount == 0) return;
    Announce(s.shell, host);
    // The recolouring goes by Mark alone, so a mark left over from an earlier group would pull in
    // other balls.
    ClearMarks(g);
    EachCell(g, [from](BoardCell& c) {
        if (IsBall(c) && c.Colour == from) c.Mark = kTrue;
    });
    int16_t colour = from;
    // The marked balls run through the colours and may match other balls on the way; the marks
    // keep them apart. With ImgNum 5 and from 3 the steps give 4, 0, 1, 2, 3, 4, 0, so the scan
    // after the loop has to set the target colour.
    for (int step = 0; step < 7; ++step) {
        colour = static_cast<int16_t>((colour + 1) % g.ImgNum);
        EachCell(g, [colour](BoardCell& c) {
            if (c.Mark == kTrue) c.Colour = colour;
        });
        Sound(s.shell, host, SoundChange);
        Frames(host, 1, 50);
    }
    EachCell(g, [to](BoardCell& c) {
        if (c.Mark == kTrue) c.Colour = to;
    });
    ClearMarks(g);
}

void EventFillHoles(GameState& s, GameHost& host, RandomSource& random) {
    GameInProgress& g = s.game;
    Announce(s.shell, host);
    // Each hole draws its own colour, 0 to ImgNum - 1, in scan order.
    EachCell(g, [&](BoardCell& c) {
        if (IsEmpty(c)) NewBall(c, static_cast<int16_t>(random.Range(g.ImgNum)));
    });
    Sound(s.shell, host, SoundGrow);
    Frames(host, 5, 75);
}

}  // namespace vorla
