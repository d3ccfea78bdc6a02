// One row of a score table, and the table itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vorla {

struct ScoreRecord {
    std::string Name = "        ";  // UTF-8; at most 8 bytes in CP950, padded with spaces
    int32_t Score = 0;
    int16_t Ball = 0;   // balls left
    int16_t Level = 0;  // 0 in free mode

    friend bool operator==(const ScoreRecord&, const ScoreRecord&) = default;
};

inline constexpr int kRecordRows = 10;
using ScoreTable = std::array<ScoreRecord, kRecordRows>;

}  // namespace vorla
