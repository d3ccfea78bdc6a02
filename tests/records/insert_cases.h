// Where a new result enters a score table: the cases that both the pure
// entry of a result and the score table window must place alike.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "records/score_files.h"
#include "shared/score_record.h"

namespace vorla::testing {

// A table holding the scores given in the order given, rows named "r0" to
// "r9" (balls r, level 2); a score of 0 leaves its row empty.
inline ScoreTable TableOf(const std::vector<int32_t>& scores) {
    ScoreTable t;
    for (int r = 0; r < kRecordRows; ++r) {
        const int32_t s = r < static_cast<int>(scores.size()) ? scores[r] : 0;
        if (s > 0) t[r] = {PaddedName("r" + std::to_string(r)), s, static_cast<int16_t>(r), 2};
    }
    return t;
}

inline std::vector<int32_t> ScoresOf(const ScoreTable& t) {
    std::vector<int32_t> out;
    for (const ScoreRecord& r : t) out.push_back(r.Score);
    return out;
}

struct InsertCase {
    const char* label;
    std::vector<int32_t> before;  // best first
    int32_t score;
    std::vector<int32_t> after;
    int row;  // of the new result; -1: nothing entered
};

inline void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.label; }

inline const std::vector<int32_t> kFullTable{500, 400, 400, 300, 200, 100, 90, 80, 70, 50};

inline const InsertCase kInsertCases[] = {
    {"new_best", kFullTable, 600, {600, 500, 400, 400, 300, 200, 100, 90, 80, 70}, 0},
    {"equal_goes_below_all_equals", kFullTable, 400, {500, 400, 400, 400, 300, 200, 100, 90, 80, 70}, 3},
    {"between", kFullTable, 250, {500, 400, 400, 300, 250, 200, 100, 90, 80, 70}, 4},
    {"just_beats_row_9", kFullTable, 51, {500, 400, 400, 300, 200, 100, 90, 80, 70, 51}, 9},
    {"equal_to_row_9_earns_nothing", kFullTable, 50, kFullTable, -1},
    {"empty_table", {}, 10, {10, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    {"below_the_only_equal", {10}, 10, {10, 10, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
};

// after is `before` with `result` entered as the case says: the scores in
// their new order, the result in its row, the rows above it as they were and
// those below it one row down; unchanged when it earned no place.
inline void ExpectEntered(const InsertCase& c, const ScoreTable& before, const ScoreTable& after,
                          const ScoreRecord& result) {
    EXPECT_EQ(ScoresOf(after), c.after);
    if (c.row < 0) {
        EXPECT_EQ(after, before);
        return;
    }
    EXPECT_EQ(after[c.row], result);
    for (int r = 0; r < c.row; ++r) EXPECT_EQ(after[r], before[r]) << "row " << r;
    for (int r = c.row + 1; r < kRecordRows; ++r) EXPECT_EQ(after[r], before[r - 1]) << "row " << r;
}

}  // namespace vorla::testing
