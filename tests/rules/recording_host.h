// A GameHost for the rules' tests: logs every call, in order, as one line of
// text, and stands in for the rest of the program where the rules rely on it:
// DrawBoard takes the balls one animation step on with the window's own step
// (grow, shrink, leave the cell), an intro leaves every ball of the used area at full size, and the
// score table window does whatever the test scripts.
//
// Log lines:
//   "DrawBoard"  "Delay 75"  "ShowStatus <Level> <Score> <GroupNum> <BallNum>"
//   "HideGameView"  "PlayIntro 3"  "UseBackground 2"  "SetInfo <text>"
//   "ClearStatus"  "ShowBoardPicture"  "EnableBoardPicture 0|1"
//   "EnableGameMenus 0|1"  "DoEvents"  "PlayWaveRes 102 1"
//   "MsgBox <text> 48 <title>"
//   "ShowAlert <EventType> <EventNum> <EventImg(0)> <EventImg(1)>"
//   "ShowScoreTable <NewRecord 1|0> <TableKind>"
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "rules/ball_step.h"
#include "rules/game_host.h"
#include "shared/game_state.h"
#include "shared/random.h"

namespace vorla::testing {

class RecordingHost final : public GameHost {
public:
    explicit RecordingHost(GameState& state) : s_(state) {}

    std::vector<std::string> calls;
    // Runs at each DrawBoard before the balls are stepped (what the frame shows).
    std::function<void(const GameState&)> onDraw;
    // The score table window's answer, e.g. entering the result into Record.
    std::function<void(GameState&)> onScoreTable;
    // The announcement window, while it is open.
    std::function<void(GameState&)> onAlert;

    void DrawBoard() override {
        Log("DrawBoard");
        if (onDraw) onDraw(s_);
        StepBalls(s_.game);
    }
    void Delay(int16_t ms) override { Log("Delay " + std::to_string(ms)); }
    void ShowStatus() override {
        Log("ShowStatus " + std::to_string(s_.game.Level) + " " + std::to_string(s_.game.Score) + " " +
            std::to_string(s_.game.GroupNum) + " " + std::to_string(s_.game.BallNum));
    }
    void HideGameView() override { Log("HideGameView"); }
    void PlayIntro(int16_t index) override {
        Log("PlayIntro " + std::to_string(index));
        for (int32_t x = 0; x <= s_.game.MaxX; ++x)
            for (int32_t y = 0; y <= s_.game.MaxY; ++y) {
                BoardCell& c = s_.game.Board[x][y];
                c.Occupied = kTrue;
                c.Anim = 0;
                c.Stage = 4;
            }
    }
    void UseBackground(int16_t index) override { Log("UseBackground " + std::to_string(index)); }
    void SetInfo(const std::string& text) override { Log("SetInfo " + text); }
    void ClearStatus() override { Log("ClearStatus"); }
    void ShowBoardPicture() override { Log("ShowBoardPicture"); }
    void EnableBoardPicture(bool enabled) override {
        Log(std::string("EnableBoardPicture ") + (enabled ? "1" : "0"));
    }
    void EnableGameMenus(bool enabled) override {
        Log(std::string("EnableGameMenus ") + (enabled ? "1" : "0"));
    }
    void DoEvents() override { Log("DoEvents"); }
    void PlayWaveRes(int16_t id, uint32_t flags) override {
        Log("PlayWaveRes " + std::to_string(id) + " " + std::to_string(flags));
    }
    void MsgBox(const std::string& text, int style, const std::string& title) override {
        Log("MsgBox " + text + " " + std::to_string(style) + " " + title);
    }
    void ShowAlert() override {
        const GameInProgress& g = s_.game;
        Log("ShowAlert " + std::to_string(g.EventType) + " " + std::to_string(g.EventNum) + " " +
            std::to_string(g.EventImg[0]) + " " + std::to_string(g.EventImg[1]));
        if (onAlert) onAlert(s_);
    }
    void ShowScoreTable() override {
        Log(std::string("ShowScoreTable ") + (s_.records.NewRecord ? "1" : "0") + " " +
            std::to_string(s_.records.TableKind));
        if (onScoreTable) onScoreTable(s_);
    }

    // How many calls start with prefix.
    int Count(std::string_view prefix) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
            return std::string_view(c).substr(0, prefix.size()) == prefix;
        }));
    }
    // Position of the first call equal to call, or -1.
    int Find(std::string_view call) const {
        const auto it = std::find(calls.begin(), calls.end(), call);
        return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
    }
    // Every one of these calls was made, in this order (others may come
    // between); a missing call fails as much as one out of place.
    ::testing::AssertionResult InOrder(const std::vector<std::string>& wanted) const {
        auto from = calls.begin();
        for (size_t i = 0; i < wanted.size(); ++i) {
            const auto it = std::find(from, calls.end(), wanted[i]);
            if (it == calls.end()) {
                auto failure = ::testing::AssertionFailure() << "no \"" << wanted[i] << "\"";
                if (i > 0) failure << " after \"" << wanted[i - 1] << "\"";
                return failure;
            }
            from = it + 1;
        }
        return ::testing::AssertionSuccess();
    }
    // The calls that start with prefix, in order.
    std::vector<std::string> Only(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (std::string_view(c).substr(0, prefix.size()) == prefix) out.push_back(c);
        return out;
    }

private:
    void Log(std::string line) { calls.push_back(std::move(line)); }
    GameState& s_;
};

// Hands out a fixed list of values, then a seeded generator's: a test pins the
// draws it cares about and lets the rest (a deal that must find enough
// groups) come at random, reproducibly.
class ScriptThenSeeded final : public RandomSource {
public:
    explicit ScriptThenSeeded(std::vector<double> script, uint64_t seed = 1)
        : script_(std::move(script)), engine_(seed) {}
    double Next() override {
        ++drawn_;
        if (next_ < script_.size()) return script_[next_++];
        return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
    }
    size_t Drawn() const { return drawn_; }

private:
    std::vector<double> script_;
    size_t next_ = 0;
    size_t drawn_ = 0;
    std::mt19937_64 engine_;
};

// Boards as text rows, row 0 first: a colour letter of "RBYGOCP" is a ball at
// rest (Occupied -1, Anim 0, Stage 4), '.' an empty cell. Sets MaxX, MaxY and
// centres OrgX, OrgY as a deal does.
inline void LoadBoard(GameState& s, const std::vector<std::string>& rows) {
    constexpr std::string_view letters = "RBYGOCP";
    for (auto& column : s.game.Board) column.fill(BoardCell{});
    s.game.MaxY = static_cast<int32_t>(rows.size()) - 1;
    s.game.MaxX = static_cast<int32_t>(rows[0].size()) - 1;
    s.game.OrgX = (s.display.BoardMaxX - s.game.MaxX) * s.display.CellW / 2;
    s.game.OrgY = (s.display.BoardMaxY - s.game.MaxY) * s.display.CellH / 2;
    for (int32_t y = 0; y <= s.game.MaxY; ++y)
        for (int32_t x = 0; x <= s.game.MaxX; ++x) {
            const auto at = letters.find(rows[y][x]);
            if (at == std::string_view::npos) continue;
            s.game.Board[x][y] = BoardCell{kTrue, kFalse, 0, 4, static_cast<int16_t>(at)};
        }
}

// The used area back as text rows, in the letters of LoadBoard.
inline std::vector<std::string> BoardRows(const GameState& s) {
    constexpr std::string_view letters = "RBYGOCP";
    std::vector<std::string> rows;
    for (int32_t y = 0; y <= s.game.MaxY; ++y) {
        std::string row;
        for (int32_t x = 0; x <= s.game.MaxX; ++x) {
            const BoardCell& c = s.game.Board[x][y];
            row += c.Occupied == kTrue ? letters[c.Colour] : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// The pixel centre of a cell (its reference point) in the board picture.
inline float CentreX(const GameState& s, int32_t column) {
    return static_cast<float>(s.game.OrgX + column * s.display.CellW + s.display.CellW / 2);
}
inline float CentreY(const GameState& s, int32_t row) {
    return static_cast<float>(s.game.OrgY + row * s.display.CellH + s.display.CellH / 2);
}

// A 4 x 4 board whose red pair at the bottom left leaves `left` lone balls
// (0, 3 or 4) and no group once it is gone.
inline std::vector<std::string> EndingBoard(int left) {
    switch (left) {
        case 0: return {"....", "....", "....", "RR.."};
        case 3: return {"....", "....", "..G.", "RRBY"};
        default: return {"....", "....", "..GB", "RRBY"};  // 4
    }
}

}  // namespace vorla::testing
