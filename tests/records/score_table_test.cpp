// Entering a result into a score table, without a window.
#include "records/score_table.h"

#include <gtest/gtest.h>

#include "records/insert_cases.h"
#include "records/records_support.h"

namespace vorla {
namespace {

using testing::InsertCase;
using testing::ScoresOf;
using testing::TableOf;

class EnterResultCase : public ::testing::TestWithParam<InsertCase> {};

TEST_P(EnterResultCase, PlacesTheResultBelowEqualScoresAndMovesTheRowsBelowDown) {
    const InsertCase& c = GetParam();
    const ScoreTable before = TableOf(c.before);
    const ScoreRecord result{"Player  ", c.score, 4, 3};

    const TableEntry entry = EnterResult(before, result);

    EXPECT_EQ(entry.row, c.row);
    testing::ExpectEntered(c, before, entry.table, result);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnterResultCase, ::testing::ValuesIn(testing::kInsertCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A table out of order (from a damaged or edited file): the one pass moves
// the result up to the first higher score and then also swaps the two rows
// out of order above it; the row given is still the result's.
TEST(EnterResult, OnATableOutOfOrderTheRowIsTheResultsOwn) {
    const ScoreTable before = TableOf({100, 50, 80});
    const ScoreRecord result{"Player  ", 60, 4, 3};

    const TableEntry entry = EnterResult(before, result);

    EXPECT_EQ(ScoresOf(entry.table), (std::vector<int32_t>{100, 80, 50, 60, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(entry.row, 3);
    EXPECT_EQ(entry.table[3], result);
    EXPECT_EQ(entry.table[1], before[2]);
}

}  // namespace
}  // namespace vorla
