// Group rules: finding and counting groups, counting balls, letting the board
// collapse. Boards are written as text rows (row 0 first): an uppercase colour
// letter is a ball, a lowercase one an empty cell that still holds that colour,
// '.' an empty cell with every field 0.
#include "rules/group_rules.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vorla {
namespace {

using Rows = std::vector<std::string>;

// A letter's position is its colour code. Load searches the string for the code and Render indexes
// it with the code, so the order must follow the colour constants.
constexpr std::string_view kLetters = "RBYGOCP";  // colour codes 0..6

// Every cell outside the used area holds this: a red ball that would join a
// red group at the edge if an operation ever looked there.
constexpr BoardCell kOutside{kTrue, kFalse, 1, 3, kRed};

// MaxX and MaxY are the last used indices and belong to the area. The lower bound is not checked,
// so callers pass indices from 0 up.
bool Inside(const GameInProgress& s, int x, int y) { return x <= s.MaxX && y <= s.MaxY; }

// Prints all five fields, because a cell may differ in one that the text rows cannot show, such as
// Anim.
std::string Describe(const BoardCell& c) {
    std::ostringstream o;
    o << "{Occupied " << c.Occupied << ", Mark " << c.Mark << ", Anim " << c.Anim << ", Stage "
      << c.Stage << ", Colour " << c.Colour << "}";
    return o.str();
}

::testing::AssertionResult SameBoard(const BoardGrid& got, const BoardGrid& want) {
    // Compares the whole grid, not just the used area, and reports the first cell that differs, so
    // that stray writes outside the area fail as well.
    for (int x = 0; x < kBoardColumns; ++x)
        for (int y = 0; y < kBoardRows; ++y)
            if (!(got[x][y] == want[x][y]))
                return ::testing::AssertionFailure() << "cell (" << x << ", " << y << ") is "
                                                     << Describe(got[x][y]) << ", expected "
                                                     << Describe(want[x][y]);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult OutsideUntouched(const GameInProgress& s) {
    // This holds only for a board set up by Load, which fills the surroundings with kOutside.
    for (int x = 0; x < kBoardColumns; ++x)
        for (int y = 0; y < kBoardRows; ++y)
            if (!Inside(s, x, y) && !(s.Board[x][y] == kOutside))
                return ::testing::AssertionFailure() << "outside cell (" << x << ", " << y
                                                     << ") became " << Describe(s.Board[x][y]);
    return ::testing::AssertionSuccess();
}

// Expects at least one row and rows of equal length, since the width is taken from the first.
void Load(GameInProgress& s, const Rows& rows) {
    // The filler goes everywhere first, and the loops below then overwrite the used area.
    for (auto& column : s.Board) column.fill(kOutside);
    s.MaxY = static_cast<int32_t>(rows.size()) - 1;
    s.MaxX = static_cast<int32_t>(rows[0].size()) - 1;
    for (int y = 0; y <= s.MaxY; ++y) {
        for (int x = 0; x <= s.MaxX; ++x) {
            // The text is indexed row first and the board column first, so x and y change places
            // here.
            const char ch = rows[y][x];
            BoardCell& c = s.Board[x][y];
            // Clears the filler from this cell, so that '.' leaves every field 0 and the other
            // letters set just what they need.
            c = BoardCell{};
            if (ch == '.') continue;
            // Upper and lower case give the same colour. An empty cell keeps its colour but not
            // Occupied, which is what a removed ball leaves behind.
            c.Colour = static_cast<int16_t>(kLetters.find(static_cast<char>(std::toupper(ch))));
            if (std::isupper(static_cast<unsigned char>(ch))) {
                c.Occupied = kTrue;
                c.Stage = 4;
            }
        }
    }
}

// The reverse of Load for the used area. An empty red cell comes out as '.', not 'r': red is code
// 0, so such a cell equals one with every field 0.
Rows Render(const GameInProgress& s) {
    Rows rows(s.MaxY + 1, std::string(s.MaxX + 1, '.'));
    for (int x = 0; x <= s.MaxX; ++x) {
        for (int y = 0; y <= s.MaxY; ++y) {
            const BoardCell& c = s.Board[x][y];
            const char letter = kLetters[c.Colour];
            // An empty cell with some field other than 0 shows as a lowercase letter, so a
            // collapse that leaves remains behind fails the comparison of rows.
            if (c.Occupied == kTrue) rows[y][x] = letter;
            else if (!(c == BoardCell{})) rows[y][x] = static_cast<char>(std::tolower(letter));
        }
    }
    return rows;
}

// '#' where Mark is -1.
Rows Marks(const GameInProgress& s) {
    Rows rows(s.MaxY + 1, std::string(s.MaxX + 1, '.'));
    for (int x = 0; x <= s.MaxX; ++x)
        for (int y = 0; y <= s.MaxY; ++y)
            if (s.Board[x][y].Mark == kTrue) rows[y][x] = '#';
    return rows;
}

Rows NoMarks(const Rows& board) {
    return Rows(board.size(), std::string(board[0].size(), '.'));
}

// Equal colours touch at corners only, so each ball stands alone.
const Rows kChecker = {"RBR", "BRB", "RBR"};
const Rows kRing = {"BBB", "BRB", "BBB"};
const Rows kU = {"RBRBR", "RBRBB", "RRRBR"};
// The outer red winding is a single group of 17, reached through many turns. It checks that a
// search follows a path in all four directions.
const Rows kSpiral = {"RRRRR", "BBBBR", "RRR.R", "R.B.R", "RRRRR"};
// The middle cell is empty but still holds red, so it must part the two pairs instead of joining
// them into five.
const Rows kLeftover = {"RRrRR"};
// Group sizes are 1, 2, 2, 1, 2, 2 by column, so the count tells which column a fractional
// position was rounded to. For 2.5 a result of 2 means column 2, as column 3 would give 1.
const Rows kRounding = {"RBBGYY"};
const Rows kFull20(20, std::string(20, 'G'));
const Rows kAllMarked20(20, std::string(20, '#'));

// One search. The position is a float because fractions are part of what is tested; the count and
// the marks are checked separately.
struct FindCase {
    const char* name;
    Rows board;
    float x, y;
    int16_t count;
    Rows marks;  // empty: no cell marked
};

// A lone ball gives 1 without a mark, and so does an empty start cell. A position outside the used
// area or one that is not a number gives 0. Halves round to the even neighbour, so 5.5 becomes 6,
// past the last column 5.
TEST(FindGroup, CountsAndMarksExactlyTheGroup) {
    const std::vector<FindCase> cases = {
        {"lone ball among others", kRing, 1, 1, 1, {}},
        {"ring around a lone ball", kRing, 0, 0, 8, {"###", "#.#", "###"}},
        {"corner-only touch, centre", kChecker, 1, 1, 1, {}},
        {"corner-only touch, edge", kChecker, 2, 0, 1, {}},
        {"U winding left of the click", kU, 2, 0, 7, {"#.#..", "#.#..", "###.."}},
        {"lone ball beside the U", kU, 4, 2, 1, {}},
        {"spiral from its inner end", kSpiral, 2, 2, 17,
         {"#####", "....#", "###.#", "#...#", "#####"}},
        {"spiral's inner row", kSpiral, 1, 1, 4, {".....", "####.", ".....", ".....", "....."}},
        {"empty cell with the colour never joins", kLeftover, 0, 0, 2, {"##..."}},
        {"... from the other side", kLeftover, 4, 0, 2, {"...##"}},
        {"whole 20 x 20 board", kFull20, 19, 19, 400, kAllMarked20},
        {"whole small board, red all around", {"RRRR", "RRRR", "RRRR"}, 3, 2, 12,
         {"####", "####", "####"}},
        {"empty start cell", {"R.R"}, 1, 0, 1, {}},
        {"0.5 rounds to 0", kRounding, 0.5f, 0, 1, {}},
        {"2.5 rounds to 2", kRounding, 2.5f, 0, 2, {".##..."}},
        {"3.5 rounds to 4", kRounding, 3.5f, 0, 2, {"....##"}},
        {"-0.5 rounds to 0", kRounding, -0.5f, 0.4f, 1, {}},
        {"past the right edge", kRounding, 5.5f, 0, 0, {}},
        {"below the bottom row", kRounding, 1, 1, 0, {}},
        {"not a number", kRounding, std::nanf(""), 0, 0, {}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        GameInProgress s;
        Load(s, tc.board);
        // Taken before the old marks are planted, so it is the state the board must return to once
        // the marks are set aside.
        const BoardGrid loaded = s.Board;
        // Leftover marks from before must not survive.
        for (int x = 0; x <= s.MaxX; ++x) s.Board[x][0].Mark = kTrue;
        // No search can give -7, so the value would show if the count were left unwritten.
        int16_t count = -7;
        FindGroup(s, tc.x, tc.y, count);
        EXPECT_EQ(count, tc.count);
        EXPECT_EQ(Marks(s), tc.marks.empty() ? NoMarks(tc.board) : tc.marks);
        BoardGrid unmarked = s.Board;  // apart from the marks nothing changes
        for (int x = 0; x <= s.MaxX; ++x)
            for (int y = 0; y <= s.MaxY; ++y) unmarked[x][y].Mark = kFalse;
        EXPECT_TRUE(SameBoard(unmarked, loaded));
    }
}

// groups counts connected balls of one colour from two up; balls counts lone ones too.
struct CountCase {
    const char* name;
    Rows board;
    int16_t groups;
    int16_t balls;
};

// In the U board the lone reds and blues add to the balls but not to the groups, which gives 3
// groups with 15 balls.
TEST(CountGroups, CountsEachRemovableGroupOnceAndClearsMarks) {
    const std::vector<CountCase> cases = {
        {"two groups", {"RRB.", "R.BB"}, 2, 6},
        {"five groups, one colour in two places", {"RRGB", "BRGB", "BBYY"}, 5, 12},
        {"corner-only touches, red all around", kChecker, 0, 9},
        {"no adjacent pair", {"RBYG", "GYBR", "RBYG"}, 0, 12},
        {"empty cells with the colour", kLeftover, 2, 4},
        {"U and neighbours", kU, 3, 15},
        {"spiral", kSpiral, 2, 22},
        {"one colour", kFull20, 1, 400},
        {"empty board", {"rr..", "...b"}, 0, 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        GameInProgress s;
        Load(s, tc.board);
        // Copied while the marks are still 0. The loops then mark the whole used area, so a match
        // afterwards proves that CountGroups cleared it.
        BoardGrid want = s.Board;
        for (int x = 0; x <= s.MaxX; ++x)
            for (int y = 0; y <= s.MaxY; ++y) s.Board[x][y].Mark = kTrue;
        int16_t groups = -7, balls = -7;
        CountGroups(s, groups);
        EXPECT_EQ(groups, tc.groups);
        EXPECT_TRUE(SameBoard(s.Board, want));  // every mark 0, nothing else changed
        CountBalls(s, balls);
        EXPECT_EQ(balls, tc.balls);
        // CountBalls may change nothing.
        EXPECT_TRUE(SameBoard(s.Board, want));
    }
}

TEST(ClearMarks, ClearsTheUsedAreaOnly) {
    GameInProgress s;
    Load(s, {"RB.", "b.G"});
    for (int x = 0; x < kBoardColumns; ++x)
        for (int y = 0; y < kBoardRows; ++y)
            if (!Inside(s, x, y)) s.Board[x][y].Mark = kTrue;
    // Taken with the outside marks set and the inside ones not yet. Matching it needs the inner
    // marks cleared and the outer ones kept.
    const BoardGrid want = s.Board;
    for (int x = 0; x <= s.MaxX; ++x)
        for (int y = 0; y <= s.MaxY; ++y) s.Board[x][y].Mark = kTrue;
    ClearMarks(s);
    EXPECT_TRUE(SameBoard(s.Board, want));
}

// A used area before and after the collapse, both in the notation that Load reads and Render
// writes.
struct CollapseCase {
    const char* name;
    Rows before;
    Rows after;  // '.' here also checks that the cell has every field 0
};

// In the case where both happen, R falls to row 2, while Y and G fall to rows 1 and 2 of column 2.
// Column 1 is empty, so they then move left into it, giving "....", ".Y..", "RG..".
TEST(CollapseBoard, BallsFallAndColumnsCloseUp) {
    const std::vector<CollapseCase> cases = {
        {"several gaps in a column", {"R.B", ".YB", "G.B", "..B", "B.B"},
         {"..B", "..B", "R.B", "G.B", "BYB"}},
        {"emptied middle column", {"RrB", "R.G"}, {"RB.", "RG."}},
        {"two adjacent empty columns", {"R..Y", "Gb.Y", "G.rC"}, {"RY..", "GY..", "GC.."}},
        {"empty first column", {".R", ".B"}, {"R.", "B."}},
        {"fall and close up together", {"R.Y.", "..G.", ".b.."}, {"....", ".Y..", "RG.."}},
        {"leftovers above the balls are cleared", {"rB", "RB"}, {".B", "RB"}},
        {"red balls only at the top", {"RRR", "...", "..."}, {"...", "...", "RRR"}},
        {"empty board", {"r..", ".b."}, {"...", "..."}},
        {"no gaps", {".B.", "RBG"}, {".B.", "RBG"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        GameInProgress s;
        Load(s, tc.before);
        CollapseBoard(s);
        EXPECT_EQ(Render(s), tc.after);
        // The surroundings hold red balls, so a collapse reaching past the used area would pull
        // one in or overwrite one.
        EXPECT_TRUE(OutsideUntouched(s));
    }
}

// The text rows show colour alone. Here the balls carry different sizes, animations and a mark, so
// a collapse that copied just some fields or swapped the order would be found.
TEST(CollapseBoard, MovesWholeRecordsInOrder) {
    GameInProgress s;
    Load(s, {"R..", "..Y", "B..", "...", "G.C"});
    // Give every ball a record of its own.
    BoardCell& r = s.Board[0][0];
    BoardCell& b = s.Board[0][2];
    BoardCell& y = s.Board[2][1];
    r.Anim = 1, r.Stage = 2;
    b.Anim = 2, b.Stage = 1, b.Mark = kTrue;
    y.Anim = 2, y.Stage = 0;
    // These are copies on purpose: r, b and y refer to cells of the board, whose contents change
    // in the collapse.
    const BoardCell rr = r, bb = b, gg = s.Board[0][4], yy = y, cc = s.Board[2][4];

    CollapseBoard(s);

    BoardGrid want;
    for (auto& column : want) column.fill(kOutside);
    for (int x = 0; x <= s.MaxX; ++x)
        for (int row = 0; row <= s.MaxY; ++row) want[x][row] = BoardCell{};
    // Column 0 holds three balls, which end in rows 2 to 4 in their old order. Column 1 was empty,
    // so the two balls of column 2 land in column 1, rows 3 and 4.
    want[0][2] = rr, want[0][3] = bb, want[0][4] = gg;
    want[1][3] = yy, want[1][4] = cc;
    EXPECT_TRUE(SameBoard(s.Board, want));

    // A board without gaps is left exactly as it was.
    const BoardGrid settled = s.Board;
    CollapseBoard(s);
    EXPECT_TRUE(SameBoard(s.Board, settled));
}

// A used area larger than the grid must be treated as ending at its last column and row, without
// altering MaxX or MaxY themselves.
TEST(GroupRules, UsedAreaIsCutToTheGrid) {
    GameInProgress s;
    Load(s, kFull20);
    s.Board[5][19].Occupied = kFalse;  // so that the collapse has work to do
    s.MaxX = 25;
    s.MaxY = 40;
    int16_t n = 0;
    FindGroup(s, 19, 19, n);
    // 400 cells less the one emptied above, all green and connected.
    EXPECT_EQ(n, 399);
    CountGroups(s, n);
    EXPECT_EQ(n, 1);
    CollapseBoard(s);
    // Column 5 drops by one to fill the hole at the bottom, so its gap is now at the top.
    EXPECT_EQ(s.Board[5][0].Occupied, kFalse);
    EXPECT_EQ(s.Board[5][19].Occupied, kTrue);
    EXPECT_EQ(s.MaxX, 25);  // the fields after Board survive
    EXPECT_EQ(s.MaxY, 40);
    EXPECT_EQ(s.OrgX, 0);

    // With no column in use there is nothing to count, and even (0, 0) lies outside.
    s.MaxX = -1;
    CountBalls(s, n);
    EXPECT_EQ(n, 0);
    FindGroup(s, 0, 0, n);
    EXPECT_EQ(n, 0);
}

// ---- cross-check against a plain recursive flood fill on random boards ----

struct Reference {
    // For a ball this is its group's index into size; -2 means not visited yet, which is also what
    // cells outside the used area keep.
    int label[kBoardColumns][kBoardRows];  // -1 for an empty cell
    std::vector<int> size;
    int balls = 0;
};

// The start cell must hold a ball that has no label yet, and size must already have an entry for
// the label. On a full board of one colour the recursion can go 400 calls deep.
void Flood(const GameInProgress& s, Reference& ref, int x, int y, int label) {
    // The label is set before the neighbours are visited; otherwise two balls side by side would
    // call each other without end.
    ref.label[x][y] = label;
    ++ref.size[label];
    const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    for (int i = 0; i < 4; ++i) {
        const int nx = x + dx[i], ny = y + dy[i];
        // This test must come before the board is read, since nx or ny can be -1 here.
        if (nx < 0 || ny < 0 || nx > s.MaxX || ny > s.MaxY) continue;
        const BoardCell& c = s.Board[nx][ny];
        if (c.Occupied == kTrue && ref.label[nx][ny] == -2 && c.Colour == s.Board[x][y].Colour)
            Flood(s, ref, nx, ny, label);
    }
}

// Scans the used area and starts a flood at each ball not yet labelled, so every group gets one
// label and its size.
Reference Components(const GameInProgress& s) {
    Reference ref;
    for (auto& column : ref.label)
        for (int& l : column) l = -2;  // not yet seen
    for (int x = 0; x <= s.MaxX; ++x) {
        for (int y = 0; y <= s.MaxY; ++y) {
            if (s.Board[x][y].Occupied != kTrue) {
                ref.label[x][y] = -1;
            } else if (ref.label[x][y] == -2) {
                // The entry has to exist before Flood, which adds to it for each ball, the first
                // one included.
                ref.size.push_back(0);
                Flood(s, ref, x, y, static_cast<int>(ref.size.size()) - 1);
            }
            ref.balls += s.Board[x][y].Occupied == kTrue;
        }
    }
    return ref;
}

// Random used area, colours, holes, leftovers and marks; random junk outside.
void RandomBoard(GameInProgress& s, std::mt19937& rng) {
    // Both bounds are included.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    s.MaxX = pick(0, 19);
    s.MaxY = pick(0, 19);
    const int colours = pick(1, 7);
    const int holes = pick(0, 60);  // percent
    for (int x = 0; x < kBoardColumns; ++x) {
        for (int y = 0; y < kBoardRows; ++y) {
            const bool inside = Inside(s, x, y);
            BoardCell& c = s.Board[x][y];
            // Inside, the share of balls is 100 - holes percent: with 60 holes, the values 60 to
            // 99 give a ball, which is 40 percent. Outside it is one in two, so the surroundings
            // hold plenty of balls that could wrongly join.
            c.Occupied = (inside ? pick(0, 99) >= holes : pick(0, 1)) ? kTrue : kFalse;
            c.Mark = pick(0, 1) ? kTrue : kFalse;
            c.Anim = static_cast<int16_t>(pick(0, 2));
            c.Stage = static_cast<int16_t>(pick(0, 4));
            c.Colour = static_cast<int16_t>(inside ? pick(0, colours - 1) : pick(0, 6));
        }
    }
}

// Compares CountBalls, CountGroups, FindGroup and CollapseBoard with results worked out
// separately. The checks are ASSERTs, so the test stops at the first board that differs and the
// trace gives its number.
TEST(GroupRules, MatchReferenceOnRandomBoards) {
    // The fixed seed repeats the same boards from run to run. The distributions are not laid down
    // by the standard, so another standard library may produce other boards.
    std::mt19937 rng(20250101);
    GameInProgress s;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("board " + std::to_string(round));
        RandomBoard(s, rng);
        const BoardGrid before = s.Board;
        const Reference ref = Components(s);
        // A group can be removed from two balls up; the lone ones in ref.size are passed over.
        int removable = 0;
        for (int size : ref.size) removable += size >= 2;

        // The expected board after CountGroups: marks gone in the used area, random marks outside
        // still there.
        BoardGrid cleared = before;
        for (int x = 0; x <= s.MaxX; ++x)
            for (int y = 0; y <= s.MaxY; ++y) cleared[x][y].Mark = kFalse;

        int16_t n = -7;
        CountBalls(s, n);
        ASSERT_EQ(n, ref.balls);
        ASSERT_TRUE(SameBoard(s.Board, before));

        CountGroups(s, n);
        ASSERT_EQ(n, removable);
        ASSERT_TRUE(SameBoard(s.Board, cleared));

        for (int probe = 0; probe < 4; ++probe) {
            const int px = std::uniform_int_distribution<int>(0, s.MaxX)(rng);
            const int py = std::uniform_int_distribution<int>(0, s.MaxY)(rng);
            // Brings the random marks back for each probe, since CountGroups and the probe before
            // have changed them. FindGroup must cope with old marks itself.
            s.Board = before;
            FindGroup(s, static_cast<float>(px), static_cast<float>(py), n);
            const int label = ref.label[px][py];
            // An empty cell counts as 1, the same as a lone ball, and neither gets a mark.
            const int size = label < 0 ? 1 : ref.size[label];
            ASSERT_EQ(n, size) << "at (" << px << ", " << py << ")";
            BoardGrid want = cleared;
            if (size >= 2)
                for (int x = 0; x <= s.MaxX; ++x)
                    for (int y = 0; y <= s.MaxY; ++y)
                        if (ref.label[x][y] == label) want[x][y].Mark = kTrue;
            ASSERT_TRUE(SameBoard(s.Board, want)) << "at (" << px << ", " << py << ")";
        }

        // After the collapse: the non-empty columns in their old order, moved
        // to the left; in each, its balls in their old order at the bottom.
        // Everything else in the used area all fields 0, outside untouched.
        s.Board = before;
        // Starts from the random marks, sizes and animations again, because whole cells have to
        // travel with their balls.
        CollapseBoard(s);
        BoardGrid want = before;
        for (int x = 0; x <= s.MaxX; ++x)
            for (int y = 0; y <= s.MaxY; ++y) want[x][y] = BoardCell{};
        // The next column to fill. It moves on only after a column that held balls, which closes
        // the gaps.
        int to = 0;
        for (int x = 0; x <= s.MaxX; ++x) {
            std::vector<BoardCell> balls;
            for (int y = 0; y <= s.MaxY; ++y)
                if (before[x][y].Occupied == kTrue) balls.push_back(before[x][y]);
            if (balls.empty()) continue;
            // The row of the highest ball after the fall: with MaxY 4 and three balls it is 5 - 3
            // = 2, so they take rows 2 to 4.
            const int top = s.MaxY + 1 - static_cast<int>(balls.size());
            for (size_t i = 0; i < balls.size(); ++i) want[to][top + i] = balls[i];
            ++to;
        }
        ASSERT_TRUE(SameBoard(s.Board, want));
    }
}

}  // namespace
}  // namespace vorla
