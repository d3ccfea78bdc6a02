// The intro animations of a new deal. Every one of them is a run of frames:
// an optional grow sound, one DrawBoard, a 50 ms wait. A ball "turned on"
// starts at the smallest size and DrawBoard grows it to full size over the
// next frames; each animation ends with five frames after its last ball, so
// every ball of the used area stands at full size when it returns.
#include <algorithm>
#include <vector>

#include "display/form_main.h"
#include "shared/constants.h"

namespace vorla {

namespace {

constexpr int16_t kFrameMs = 50;

// The used area's last column and row, kept inside the board; -1 when the
// area is empty, so that no loop runs and no cell outside the board is named.
struct UsedArea {
    int16_t lastX;
    int16_t lastY;
};

UsedArea AreaOf(const GameState& state) {
    const auto clampTo = [](int32_t last, int limit) {
        return static_cast<int16_t>(std::clamp<int32_t>(last, -1, limit - 1));
    };
    UsedArea area{clampTo(state.MaxX, kBoardColumns), clampTo(state.MaxY, kBoardRows)};
    if (area.lastX < 0 || area.lastY < 0) area = {-1, -1};
    return area;
}

// One frame. The sound setting is read at every sound frame, so switching
// sound effects off or on during an animation counts from the next one.
void Frame(Form_Main& form, const GameState& state, bool soundFrame) {
    if (soundFrame && state.SoundOn && form.PlayWave) form.PlayWave(SoundGrow, SND_ASYNC);
    form.DrawBoard();
    form.Delay(kFrameMs);
}

// A frame after one group of the sweep: every other one sounds, the first
// included.
void SweepFrame(Form_Main& form, const GameState& state, int16_t& toggle) {
    Frame(form, state, toggle == 0);
    toggle = static_cast<int16_t>((toggle + 1) % 2);
}

// Five frames sounding at the first, third and fifth: the last balls turned
// on grow to full size.
void FiveFrames(Form_Main& form, const GameState& state) {
    for (int16_t t = 0; t <= 4; ++t) Frame(form, state, t % 2 == 0);
}

// No ball is drawn until it is turned on; the rest of each cell stays.
void ClearArea(GameState& state, UsedArea area) {
    for (int16_t x = 0; x <= area.lastX; ++x)
        for (int16_t y = 0; y <= area.lastY; ++y) state.Board[x][y].Occupied = kFalse;
}

void TurnOn(BoardCell& cell) {
    cell.Occupied = kTrue;
    cell.Anim = 1;
}

void TurnOnRow(GameState& state, UsedArea area, int16_t y) {
    for (int16_t x = 0; x <= area.lastX; ++x) TurnOn(state.Board[x][y]);
}

void TurnOnColumn(GameState& state, UsedArea area, int16_t x) {
    for (int16_t y = 0; y <= area.lastY; ++y) TurnOn(state.Board[x][y]);
}

// Diagonal d: the cells with x - y = d, from upper left to lower right.
void TurnOnDiagonal(GameState& state, UsedArea area, int16_t d) {
    const int16_t from = std::max<int16_t>(0, d);
    const int16_t to = std::min<int16_t>(area.lastX, static_cast<int16_t>(area.lastY + d));
    for (int16_t x = from; x <= to; ++x) TurnOn(state.Board[x][x - d]);
}

// Anti-diagonal s: the cells with x + y = s, from lower left to upper right.
void TurnOnAntiDiagonal(GameState& state, UsedArea area, int16_t s) {
    const int16_t from = std::max<int16_t>(0, static_cast<int16_t>(s - area.lastY));
    const int16_t to = std::min<int16_t>(area.lastX, s);
    for (int16_t x = from; x <= to; ++x) TurnOn(state.Board[x][s - x]);
}

enum class Lines { Diagonals, AntiDiagonals };

// The front sweeps line by line from `first` to `last` in steps of +1 or -1,
// one frame per line, then the closing frames.
void SweepLines(Form_Main& form, GameState& state, Lines lines, int16_t first, int16_t last) {
    const UsedArea area = AreaOf(state);
    ClearArea(state, area);
    if (area.lastX >= 0) {
        const int16_t step = first <= last ? 1 : -1;
        int16_t toggle = 0;
        for (int16_t v = first;; v = static_cast<int16_t>(v + step)) {
            if (lines == Lines::Diagonals)
                TurnOnDiagonal(state, area, v);
            else
                TurnOnAntiDiagonal(state, area, v);
            SweepFrame(form, state, toggle);
            if (v == last) break;
        }
    }
    FiveFrames(form, state);
}

}  // namespace

void Form_Main::PlayIntro(int16_t index) {
    switch (index) {
        case 0: IntroAll(); break;
        case 1: IntroRowsUp(); break;
        case 2: IntroRowsDown(); break;
        case 3: IntroColsRight(); break;
        case 4: IntroColsLeft(); break;
        case 5: IntroRandom(); break;
        case 6: IntroByColour(); break;
        case 7: IntroDiagUpRight(); break;
        case 8: IntroDiagUpLeft(); break;
        case 9: IntroDiagDownRight(); break;
        case 10: IntroDiagDownLeft(); break;
        default: break;
    }
}

void Form_Main::IntroAll() {
    const UsedArea area = AreaOf(state_);
    for (int16_t x = 0; x <= area.lastX; ++x)
        for (int16_t y = 0; y <= area.lastY; ++y) state_.Board[x][y].Anim = 1;
    FiveFrames(*this, state_);
}

void Form_Main::IntroRowsUp() {
    const UsedArea area = AreaOf(state_);
    ClearArea(state_, area);
    int16_t toggle = 0;
    for (int16_t y = area.lastY; y >= 0; --y) {
        TurnOnRow(state_, area, y);
        SweepFrame(*this, state_, toggle);
    }
    FiveFrames(*this, state_);
}

void Form_Main::IntroRowsDown() {
    const UsedArea area = AreaOf(state_);
    ClearArea(state_, area);
    int16_t toggle = 0;
    for (int16_t y = 0; y <= area.lastY; ++y) {
        TurnOnRow(state_, area, y);
        SweepFrame(*this, state_, toggle);
    }
    FiveFrames(*this, state_);
}

void Form_Main::IntroColsRight() {
    const UsedArea area = AreaOf(state_);
    ClearArea(state_, area);
    int16_t toggle = 0;
    for (int16_t x = 0; x <= area.lastX; ++x) {
        TurnOnColumn(state_, area, x);
        SweepFrame(*this, state_, toggle);
    }
    FiveFrames(*this, state_);
}

void Form_Main::IntroColsLeft() {
    const UsedArea area = AreaOf(state_);
    ClearArea(state_, area);
    int16_t toggle = 0;
    for (int16_t x = area.lastX; x >= 0; --x) {
        TurnOnColumn(state_, area, x);
        SweepFrame(*this, state_, toggle);
    }
    FiveFrames(*this, state_);
}

void Form_Main::IntroRandom() {
    const UsedArea area = AreaOf(state_);
    ClearArea(state_, area);
    // Runs of one side's length: the number of cells is a multiple of it.
    const int16_t d = std::min(area.lastX, area.lastY);
    const int16_t n = static_cast<int16_t>((area.lastX + 1) * (area.lastY + 1) - 1);
    std::vector<int16_t> order(static_cast<size_t>(n + 1));
    for (int16_t i = 0; i <= n; ++i) order[i] = i;
    // Without a random source the cells come on in reading order.
    if (Random) {
        for (int16_t pass = 0; pass < 44; ++pass) {
            for (int16_t j = 0; j <= n; ++j) {
                // A source that strayed to 1.0 still names the last entry.
                const int16_t r = static_cast<int16_t>(std::clamp<int32_t>(Random->Range(n + 1), 0, n));
                std::swap(order[j], order[r]);
            }
        }
    }
    const int16_t width = static_cast<int16_t>(area.lastX + 1);
    int16_t toggle = 0;
    for (int16_t i = 0; i <= n; ++i) {
        const int16_t c = order[i];
        TurnOn(state_.Board[c % width][c / width]);
        if (i % (d + 1) == d) SweepFrame(*this, state_, toggle);
    }
    FiveFrames(*this, state_);
}

void Form_Main::IntroByColour() {
    const UsedArea area = AreaOf(state_);
    ClearArea(state_, area);
    for (int16_t c = 0; c < state_.ImgNum; ++c) {
        for (int16_t x = 0; x <= area.lastX; ++x)
            for (int16_t y = 0; y <= area.lastY; ++y)
                if (state_.Board[x][y].Colour == c) TurnOn(state_.Board[x][y]);
        FiveFrames(*this, state_);
    }
}

void Form_Main::IntroDiagUpRight() {
    const UsedArea area = AreaOf(state_);
    SweepLines(*this, state_, Lines::Diagonals, static_cast<int16_t>(-area.lastY), area.lastX);
}

void Form_Main::IntroDiagUpLeft() {
    const UsedArea area = AreaOf(state_);
    SweepLines(*this, state_, Lines::AntiDiagonals,
               static_cast<int16_t>(area.lastX + area.lastY), 0);
}

void Form_Main::IntroDiagDownRight() {
    const UsedArea area = AreaOf(state_);
    SweepLines(*this, state_, Lines::AntiDiagonals, 0,
               static_cast<int16_t>(area.lastX + area.lastY));
}

void Form_Main::IntroDiagDownLeft() {
    const UsedArea area = AreaOf(state_);
    SweepLines(*this, state_, Lines::Diagonals, area.lastX, static_cast<int16_t>(-area.lastY));
}

}  // namespace vorla
