/*
 * Enters a result into a copy of the table by one bubbling pass, leaving the caller's table
 * untouched.
 */
#include "records/score_table.h"

#include <utility>

namespace vorla {

TableEntry EnterResult(const ScoreTable& table, const ScoreRecord& result) {
    TableEntry entry{table, -1};
    ScoreTable& rows = entry.table;
    constexpr int kLast = kRecordRows - 1;
    if (result.Score <= rows[kLast].Score) return entry;
    rows[kLast] = result;
    int row = kLast;
    // With 90, 50 and 10 in rows 7 to 9, a 60 replaces the 10, swaps with the 50 and stops below
    // the 90.
    for (int b = kLast; b >= 1; --b) {
        if (rows[b].Score > rows[b - 1].Score) {
            std::swap(rows[b], rows[b - 1]);
            if (row == b) row = b - 1;  // the result moved up
        }
    }
    entry.row = static_cast<int16_t>(row);
    return entry;
}

}  // namespace vorla
