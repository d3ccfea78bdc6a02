// One row of a score table, and the table itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace vorla {

struct ScoreRecord {
    ScoreRecord() = default;
    ScoreRecord(std::string name, int32_t score, int16_t ball, int16_t level)
        : Name(std::move(name)), Score(score), Ball(ball), Level(level) {}

    std::string Name = "        ";  // UTF-8; at most 8 bytes in CP950, padded with spaces
    int32_t Score = 0;
    int16_t Ball = 0;   // balls left
    int16_t Level = 0;  // 0 in free mode

    // The 8 name bytes the row was read with from its file; empty for a row
    // made in the game. A few characters have two codes in CP950, and a save
    // writes these bytes back as long as they still read as Name, so another
    // player's name keeps its own code on disk.
    std::string storedName;

    // Rows are the same when they show the same: the stored bytes are how a
    // name is kept, not a part of the row.
    friend bool operator==(const ScoreRecord& a, const ScoreRecord& b) {
        return a.Name == b.Name && a.Score == b.Score && a.Ball == b.Ball && a.Level == b.Level;
    }
};

inline constexpr int kRecordRows = 10;
using ScoreTable = std::array<ScoreRecord, kRecordRows>;

}  // namespace vorla
