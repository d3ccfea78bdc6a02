// Entering a new result into a score table, as the score table window does
// in insert mode.
#pragma once

#include <cstdint>

#include "shared/score_record.h"

namespace vorla {

struct TableEntry {
    ScoreTable table;  // the table with the result entered
    int16_t row = -1;  // the row the result stands in; -1 when it earned none
};

// When the result's Score beats row 9's (strictly), row 9 is dropped for it
// and one pass from row 9 up to row 1 swaps each row with the one above it
// whose Score is lower: the result moves up past every lower score and stays
// below the nearest equal or higher one, so on equal scores the older entry
// stays above. Otherwise the table comes back as it was and row is -1.
//
// row follows the result itself. On a table that stands best first the pass
// moves nothing else; on one that does not (a damaged or edited file), the
// pass may also swap two other rows, and the result's row is still the one
// given.
TableEntry EnterResult(const ScoreTable& table, const ScoreRecord& result);

}  // namespace vorla
