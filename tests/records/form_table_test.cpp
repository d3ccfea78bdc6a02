// The score table window: where a new result goes, the name box, the caption,
// and what is saved when the window closes.
#include "records/form_table.h"

#include "records/insert_cases.h"
#include "records/records_support.h"
#include "records/score_files.h"
#include "support/fifo_guard.h"
#include "support/file_permissions.h"
#include "support/modal_windows.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorla {
namespace {

using testing::Bytes;
using testing::InsertCase;
using testing::TableOf;
using testing::EmptyRowBytes;
using test::ExpectWindow;
using test::MessageBoxAnswerer;
using testing::PressKey;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::TypeText;
using testing::WriteBytes;

const QColor kRgbRed(255, 0, 0);

// A label paints its palette's background only when autoFillBackground is on, so a red palette
// alone does not count as a red row.
bool IsRed(const QLabel* label) {
    return label->autoFillBackground() && label->palette().color(QPalette::Window) == kRgbRed;
}

class TableWindow : public ::testing::Test {
protected:
    // Both the folder and the file name lie in the test's own scratch folder. No file is made
    // here: a test that needs one first calls NewRecordFile or WriteBytes, and in the others the
    // path is empty until a save.
    void SetUp() override {
        state.shell.RecordDir = dir.Path();
        state.records.RecordFile = dir.File("LEVEL.HST");
    }
    // A result of the game that just ended, for insert mode.
    void Result(int32_t score, int16_t balls, int16_t level) {
        // This flag selects insert mode; a test that does not call Result gets view mode. The call
        // must come before the form is built, because the constructor enters the result into the
        // table.
        state.records.NewRecord = true;
        state.game.Score = score;
        state.game.BallNum = balls;
        state.game.Level = level;
    }

    ScratchDir dir;
    GameState state;
    ScoreTableMemory memory;
};

class InsertPlacement : public TableWindow, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertPlacement, EntersTheResultBelowEqualScoresAndPaintsItsNameRed) {
    const InsertCase& c = GetParam();
    state.records.Record = TableOf(c.before);
    const ScoreTable before = state.records.Record;
    Result(c.score, 4, 3);
    Form_Table form(state.records, state.game, state.shell, memory, QIcon());

    // One comparison covers both outcomes. With 400 entered below two equal 400s the row is 3 and
    // only that label may be red, while a row of -1 matches no r, so a result without a place must
    // leave all the labels plain.
    for (int r = 0; r < kRecordRows; ++r) EXPECT_EQ(IsRed(form.Lab_Name(r)), r == c.row) << "row " << r;
    if (c.row >= 0) {
        EXPECT_EQ(memory.HighlightRow, c.row);
    }
    testing::ExpectEntered(c, before, state.records.Record, ScoreRecord{"Player  ", c.score, 4, 3});
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertPlacement, ::testing::ValuesIn(testing::kInsertCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TableWindow, InsertModeHidesEmptyFiguresAndAFreeTablesLevels) {
    state.records.Record = TableOf({300});
    state.records.Record[0].Level = 0;  // a free-mode table
    // A score with no balls and level 0: the balls must still show as 0, because the row has a
    // score, whereas the level is left blank in both rows of this table.
    Result(200, 0, 0);
    Form_Table form(state.records, state.game, state.shell, memory, QIcon());
    EXPECT_EQ(form.Lab_Name(1)->text(), "Player  ");
    EXPECT_EQ(form.Lab_Time(1)->text(), "200");
    EXPECT_EQ(form.Lab_ball(1)->text(), "0");
    EXPECT_EQ(form.Lab_Level(0)->text(), "");
    EXPECT_EQ(form.Lab_Level(1)->text(), "");
    for (QLabel* l : {form.Lab_Name(2), form.Lab_Time(2), form.Lab_ball(2), form.Lab_Level(2)})
        EXPECT_EQ(l->text().trimmed(), "");
}

TEST_F(TableWindow, ViewModeShowsLevelZeroAndBlanksEmptyRows) {
    state.records.Record = TableOf({300, 200});
    // Outside insert mode a level of zero is printed when the row has a score, so row 1 shows 0
    // where row 2, without a score, shows nothing.
    state.records.Record[1].Level = 0;
    Form_Table form(state.records, state.game, state.shell, memory, QIcon());
    EXPECT_EQ(form.Lab_Name(0)->text(), "r0      ");
    EXPECT_EQ(form.Lab_Time(0)->text(), "300");
    EXPECT_EQ(form.Lab_ball(1)->text(), "1");
    EXPECT_EQ(form.Lab_Level(1)->text(), "0");
    EXPECT_EQ(form.Lab_Time(2)->text(), "");
    EXPECT_EQ(form.Lab_Level(2)->text(), "");
    for (int r = 0; r < kRecordRows; ++r) EXPECT_FALSE(IsRed(form.Lab_Name(r)));
}

TEST_F(TableWindow, CaptionFollowsTheTableKind) {
    // The free-mode caption carries the type code: each maximum plus one in two digits, then the
    // third number, so 8, 11 and 5 give 09, 12 and 5. The other two captions leave these values
    // out.
    state.shell.FreeMaxX = 8;
    state.shell.FreeMaxY = 11;
    state.shell.FreeImgNum = 5;
    const std::pair<int16_t, QString> cases[] = {{0, "自由模式：09125型式記錄表單"},
                                                 {1, "闖關模式：記錄表單"},
                                                 {2, "成績單"}};
    for (const auto& [kind, caption] : cases) {
        state.records.TableKind = kind;
        Form_Table form(state.records, state.game, state.shell, memory, QIcon());
        EXPECT_EQ(form.windowTitle(), caption) << "kind " << kind;
    }
}

// start and caret put the box in a known state, each character of keys is then one key press, and
// text and caretAfter are what must be left. Carets count characters, not bytes: abcdef陳 fills
// eight bytes but ends at 7.
struct NameCase {
    const char* label;
    QString start;
    int caret;
    QString keys;
    QString text;
    int caretAfter;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class NameLimit : public TableWindow, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameLimit, TheBoxHoldsAtMostEightCodePageBytes) {
    const NameCase& c = GetParam();
    state.records.Record = TableOf({});
    Result(100, 1, 1);
    Form_Table form(state.records, state.game, state.shell, memory, QIcon());
    QLineEdit* box = form.Text_Name();
    box->setText(c.start);
    box->setCursorPosition(c.caret);
    TypeText(box, c.keys);
    EXPECT_EQ(box->text(), c.text);
    EXPECT_EQ(box->cursorPosition(), c.caretAfter);
    // PlayerName holds UTF-8 without padding, and it must match the box even when the last key was
    // refused.
    EXPECT_EQ(state.records.PlayerName, c.text.toStdString());
    EXPECT_EQ(form.Lab_Name(0)->text(), c.text);  // the new row shows the name as typed
}

// Chinese characters take two bytes each, so 陳 after seven letters would make nine and is refused
// whole, while after six it just fits. 陳大文 uses six and leaves room for ab but not for c. A key
// refused inside the text still moves the caret on, from 3 to 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameLimit,
    ::testing::Values(
        NameCase{"ninth_ascii_at_the_end", "abcdefgh", 8, "i", "abcdefgh", 8},
        NameCase{"ninth_ascii_inside_keeps_the_caret_moved", "abcdefgh", 3, "x", "abcdefgh", 4},
        NameCase{"chinese_after_seven_ascii", "abcdefg", 7, "陳", "abcdefg", 7},
        NameCase{"chinese_after_six_ascii", "abcdef", 6, "陳", "abcdef陳", 7},
        NameCase{"four_chinese_then_no_more", "", 0, "歐陽小明a陳", "歐陽小明", 4},
        NameCase{"mixed_up_to_eight_bytes", "", 0, "陳大文abc", "陳大文ab", 5},
        NameCase{"eight_ascii", "", 0, "abcdefghij", "abcdefgh", 8}),
    [](const auto& info) { return std::string(info.param.label); });

// --- shown modally -------------------------------------------------------

using CloseAction = void (*)(Form_Table&);

struct CloseCase {
    const char* label;
    CloseAction close;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.label; }

void ClickOk(Form_Table& f) { f.Cmd_OK()->click(); }
void PressEnter(Form_Table& f) { PressKey(f.Text_Name(), Qt::Key_Return, "\r"); }
void CloseBox(Form_Table& f) { f.close(); }

class ClosingSaves : public TableWindow, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingSaves, InsertModeWritesTheTableWithTheTypedName) {
    // NewRecordFile also empties the table in memory, so the rows are filled in only after it.
    NewRecordFile(state.records, state.records.RecordFile);
    state.records.Record = TableOf({900, 500});
    Result(700, 3, 2);
    QString selected;
    // The callback must be set up before ShowScoreTable, which returns only when the window has
    // closed. It runs while the window is open, and the count checked afterwards shows that it
    // did.
    ExpectWindow<Form_Table> player([&](Form_Table& f) {
        selected = f.Text_Name()->selectedText();
        TypeText(f.Text_Name(), "陳大文");  // the first key replaces the whole name
        GetParam().close(f);
    });
    ShowScoreTable(state.records, state.game, state.shell, memory, QIcon());
    ASSERT_EQ(player.answered(), 1);

    EXPECT_EQ(selected, "Player");
    // If the flag stayed set, the next table window would enter the same result a second time.
    EXPECT_FALSE(state.records.NewRecord);
    EXPECT_EQ(state.records.PlayerName, "陳大文");
    // Padding counts characters in memory but bytes on disk: 陳大文 gets five spaces here and two in
    // the file, where its three characters take six of the eight bytes.
    EXPECT_EQ(state.records.Record[1], (ScoreRecord{"陳大文     ", 700, 3, 2}));
    ScoreTable onDisk;
    ASSERT_TRUE(ReadScoreFile(state.records.RecordFile, onDisk));
    EXPECT_EQ(onDisk, state.records.Record);
    EXPECT_EQ(ReadBytes(state.records.RecordFile).substr(16, 8), "\xb3\xaf\xa4\x6a\xa4\xe5  ");
}

INSTANTIATE_TEST_SUITE_P(Closes, ClosingSaves,
                         ::testing::Values(CloseCase{"ok_button", ClickOk},
                                           CloseCase{"enter_in_the_name_box", PressEnter},
                                           CloseCase{"close_box", CloseBox}),
                         [](const auto& info) { return std::string(info.param.label); });

// A table out of order (a damaged or edited file): the red row, the name as
// it is typed and the name saved are the new result's, and the other
// players' rows keep their names.
TEST_F(TableWindow, OnATableOutOfOrderTheTypedNameGoesToTheNewRow) {
    NewRecordFile(state.records, state.records.RecordFile);
    // Entering 60 here gives 100, 80, 50, 60: the result takes row 3 and the two rows above it
    // change places. Row 1, the first that held less than 60, is therefore not the new row, and
    // code that looked for it by score alone would rename another player.
    state.records.Record = TableOf({100, 50, 80});
    Result(60, 3, 2);
    ExpectWindow<Form_Table> player([](Form_Table& f) {
        TypeText(f.Text_Name(), "Amy");
        EXPECT_TRUE(IsRed(f.Lab_Name(3)));
        EXPECT_FALSE(IsRed(f.Lab_Name(1)));
        EXPECT_EQ(f.Lab_Name(3)->text(), "Amy");
        f.Cmd_OK()->click();
    });
    ShowScoreTable(state.records, state.game, state.shell, memory, QIcon());
    ASSERT_EQ(player.answered(), 1);

    EXPECT_EQ(state.records.Record[3], (ScoreRecord{"Amy     ", 60, 3, 2}));
    EXPECT_EQ(state.records.Record[1], (ScoreRecord{PaddedName("r2"), 80, 2, 2}));
    EXPECT_EQ(state.records.Record[2], (ScoreRecord{PaddedName("r1"), 50, 1, 2}));
    ScoreTable onDisk;
    ASSERT_TRUE(ReadScoreFile(state.records.RecordFile, onDisk));
    EXPECT_EQ(onDisk, state.records.Record);
}

TEST_F(TableWindow, AnEmptyNameIsEightSpaces) {
    // No file is made first, so this save also has to create it.
    state.records.Record = TableOf({});
    Result(10, 0, 1);
    ExpectWindow<Form_Table> player([](Form_Table& f) {
        PressKey(f.Text_Name(), Qt::Key_Backspace);  // the selected name goes
        f.Cmd_OK()->click();
    });
    ShowScoreTable(state.records, state.game, state.shell, memory, QIcon());
    ASSERT_EQ(player.answered(), 1);
    // The stored name stays empty and is not turned back into Player; only the row is padded to
    // eight spaces.
    EXPECT_EQ(state.records.PlayerName, "");
    EXPECT_EQ(ReadBytes(state.records.RecordFile).substr(0, 16),
              testing::RowBytes("        ", 10, 0, 1));
}

TEST_F(TableWindow, ViewModeOnlyChangesThePlayerName) {
    NewRecordFile(state.records, state.records.RecordFile);
    state.records.Record = TableOf({900, 500});  // differs from the file: a write would show
    const ScoreTable before = state.records.Record;
    state.records.TableKind = 1;
    ExpectWindow<Form_Table> player([](Form_Table& f) {
        // The name box still sets PlayerName in view mode, but no row takes the name and nothing
        // is saved.
        TypeText(f.Text_Name(), "Amy");
        f.Cmd_OK()->click();
    });
    ShowScoreTable(state.records, state.game, state.shell, memory, QIcon());
    ASSERT_EQ(player.answered(), 1);
    EXPECT_EQ(state.records.PlayerName, "Amy");
    EXPECT_EQ(state.records.Record, before);
    Bytes empty;
    for (int r = 0; r < kRecordRows; ++r) empty += EmptyRowBytes();
    EXPECT_EQ(ReadBytes(state.records.RecordFile), empty);
}

TEST_F(TableWindow, AResultThatEarnsNoPlaceWritesNothing) {
    WriteBytes(state.records.RecordFile, "unchanged");
    state.records.Record = TableOf(testing::kFullTable);
    const ScoreTable before = state.records.Record;
    // Equal scores rank below the ones already there, so 50 would need row 10, one past the last.
    Result(50, 0, 1);  // equal to row 9
    ExpectWindow<Form_Table> player([](Form_Table& f) { f.Cmd_OK()->click(); });
    ShowScoreTable(state.records, state.game, state.shell, memory, QIcon());
    ASSERT_EQ(player.answered(), 1);
    EXPECT_FALSE(state.records.NewRecord);
    EXPECT_EQ(state.records.Record, before);
    EXPECT_EQ(ReadBytes(state.records.RecordFile), "unchanged");
}

// What can stand where the score file should be, and cannot take a save.
enum class Unwritable { MissingFolder, Pipe, Folder, Link, ReadOnly };

struct UnwritableCase {
    const char* label;
    Unwritable kind;
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.label; }

class FailedSave : public TableWindow, public ::testing::WithParamInterface<UnwritableCase> {};

// The window closes all the same, tells the player, and the new row stays in
// the table so the game goes on; nothing waits on a pipe and nothing is
// written through a link.
TEST_P(FailedSave, IsToldAndTheRowStays) {
    // The target is written in every case, so the check at the end that it is untouched needs no
    // condition, though only the link case points at it.
    const std::string target = dir.File("target.HST");
    WriteBytes(target, "target");
    // Declared outside the switch so that the pipe guard and the permissions last through the save
    // and the checks after it.
    std::optional<vorla::test::FifoGuard> fifo;
    std::optional<vorla::test::ScopedFilePermissions> permissions;
    switch (GetParam().kind) {
    case Unwritable::MissingFolder: state.records.RecordFile = dir.File("missing/LEVEL.HST"); break;
    case Unwritable::Pipe:
        fifo.emplace(state.records.RecordFile);
        ASSERT_TRUE(fifo->made());
        break;
    case Unwritable::Folder: ASSERT_EQ(::mkdir(state.records.RecordFile.c_str(), 0777), 0); break;
    case Unwritable::Link:
        ASSERT_EQ(::symlink(target.c_str(), state.records.RecordFile.c_str()), 0);
        break;
    case Unwritable::ReadOnly:
        WriteBytes(state.records.RecordFile, "read-only");
        ASSERT_EQ(::chmod(state.records.RecordFile.c_str(), 0444), 0);
        permissions.emplace();
        ASSERT_TRUE(permissions->ok());
        break;
    }
    state.records.Record = TableOf({});
    Result(300, 2, 4);
    // OK starts the save, and the failure message opens inside the same ShowScoreTable call, so
    // the answers to both windows must stand ready before it.
    ExpectWindow<Form_Table> player([&](Form_Table& f) { f.Cmd_OK()->click(); });
    MessageBoxAnswerer answer;  // over the table, once OK is pressed
    ShowScoreTable(state.records, state.game, state.shell, memory, QIcon());
    ASSERT_EQ(player.answered(), 1);
    ASSERT_EQ(answer.all().size(), 1u);
    const auto& seen = answer.seen();
    EXPECT_EQ(seen.text, "成績記錄檔儲存失敗！");
    EXPECT_EQ(seen.title, "錯誤");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_FALSE(state.records.NewRecord);
    EXPECT_EQ(state.records.Record[0], (ScoreRecord{"Player  ", 300, 2, 4}));
    if (fifo) {
        EXPECT_FALSE(fifo->stuck()) << "the save waited on the pipe";
    }
    EXPECT_EQ(ReadBytes(target), "target");
    if (GetParam().kind == Unwritable::ReadOnly) {
        EXPECT_EQ(ReadBytes(state.records.RecordFile), "read-only");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailedSave,
    ::testing::Values(UnwritableCase{"missing_folder", Unwritable::MissingFolder},
                      UnwritableCase{"pipe", Unwritable::Pipe}, UnwritableCase{"folder", Unwritable::Folder},
                      UnwritableCase{"link", Unwritable::Link},
                      UnwritableCase{"read_only_file", Unwritable::ReadOnly}),
    [](const auto& info) { return std::string(info.param.label); });

// Saving a new entry writes every row; the other players' names keep the
// bytes they had, also where the code page has two codes for a character
// (A2CC and A451 are both 十, F9F9 and A2A4 both ═).
TEST_F(TableWindow, ASaveKeepsTheOtherRowsNameBytes) {
    const Bytes shi = "\xA2\xCC";
    const Bytes line = "\xF9\xF9";
    Bytes file = testing::RowBytes(shi + "Amy   ", 900, 1, 3) + testing::RowBytes("ab" + line + "cd  ", 500, 2, 2);
    for (int r = 2; r < kRecordRows; ++r) file += EmptyRowBytes();
    WriteBytes(state.records.RecordFile, file);
    // The table is loaded from the file, not built with TableOf, because a row can only keep its
    // original name bytes if it was read with them.
    LoadRecordFile(state.records, state.records.RecordFile);
    Result(700, 3, 2);
    ExpectWindow<Form_Table> player([](Form_Table& f) {
        // The same character that starts row 0, but typed here, so it takes the code page's own
        // code, A451, instead of A2CC.
        TypeText(f.Text_Name(), "十");
        f.Cmd_OK()->click();
    });
    ShowScoreTable(state.records, state.game, state.shell, memory, QIcon());
    ASSERT_EQ(player.answered(), 1);
    const Bytes saved = ReadBytes(state.records.RecordFile);
    EXPECT_EQ(saved.substr(0, 16), file.substr(0, 16));
    EXPECT_EQ(saved.substr(16, 16), testing::RowBytes("\xA4\x51      ", 700, 3, 2));
    EXPECT_EQ(saved.substr(32, 16), file.substr(16, 16));
    // 700 enters at row 1, so the rows from old row 1 on move down by 16 bytes. From byte 48 the
    // file holds old rows 2 to 8, and old row 9, which was empty, has dropped out.
    EXPECT_EQ(saved.substr(48), file.substr(32, 7 * 16));
}

}  // namespace
}  // namespace vorla
