// The free-mode score viewer: its lists, what "查看" shows for a board type,
// the read failure, and that the game's own table is left alone.
#include "records/form_free_table.h"

#include "platform/files.h"
#include "records/read_fault.h"
#include "records/records_support.h"
#include "records/score_files.h"
#include "support/fifo_guard.h"
#include "support/file_permissions.h"
#include "support/modal_windows.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace vorla {
namespace {

using testing::EmptyRowBytes;
using test::ExpectWindow;
using test::MessageBoxAnswerer;
using testing::ReadBytes;
using testing::RowBytes;
using testing::ScratchDir;
using testing::WriteBytes;

class FreeViewer : public ::testing::Test {
protected:
    // The viewer looks for its score files in RecordDir, so this has to be set before a test
    // clicks Cmd_Get.
    void SetUp() override { state.shell.RecordDir = dir.Path(); }

    // The boxes are not editable, so setCurrentText selects the item with that very text and
    // changes nothing if there is none. Pass "4", not "04".
    void Choose(Form_FreeTable& f, const QString& w, const QString& h, const QString& c) {
        f.Combo_BallWidth()->setCurrentText(w);
        f.Combo_BallHeight()->setCurrentText(h);
        f.Combo_ImgNum()->setCurrentText(c);
    }
    // The 09125 file: two shown rows, a row with a name but no score, a
    // negative score.
    void Write09125() {
        // Names are padded with blanks to eight characters, and the labels are later expected to
        // show that padding too.
        const testing::Bytes rows = RowBytes("Player  ", 1500, 7, 0) + RowBytes("Amy     ", 900, 0, 0) +
                                    RowBytes("Ghost   ", 0, 3, 0) + RowBytes("Minus   ", -5, 1, 0);
        testing::Bytes file = rows;
        // The remaining rows are filled with empty ones, so the file has its full kRecordRows rows
        // and is not taken for a damaged one.
        for (int r = 4; r < kRecordRows; ++r) file += EmptyRowBytes();
        WriteBytes(dir.File("09125.HST"), file);
    }
    // The order is name, score, ball, level; the expected lists in the tests below follow it.
    static QStringList Row(const Form_FreeTable& f, int r) {
        return {f.Lab_Name(r)->text(), f.Lab_Score(r)->text(), f.Lab_Ball(r)->text(), f.Lab_Level(r)->text()};
    }
    static QStringList Items(const QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }

    ScratchDir dir;
    GameState state;
};

const QStringList kBlank{"", "", "", ""};

TEST_F(FreeViewer, OpensOnTheSmallestTypeWithAnEmptyTable) {
    Form_FreeTable f(state.shell, QIcon());
    QStringList sizes;
    for (int i = 4; i <= 20; ++i) sizes << QString::number(i);
    EXPECT_EQ(Items(f.Combo_BallWidth()), sizes);
    EXPECT_EQ(Items(f.Combo_BallHeight()), sizes);
    EXPECT_EQ(Items(f.Combo_ImgNum()), (QStringList{"3", "4", "5", "6", "7"}));
    EXPECT_EQ(f.Combo_BallWidth()->currentText(), "4");
    EXPECT_EQ(f.Combo_BallHeight()->currentText(), "4");
    EXPECT_EQ(f.Combo_ImgNum()->currentText(), "3");
    EXPECT_FALSE(f.Combo_BallWidth()->isEditable());
    EXPECT_EQ(f.Frame2()->title(), "記錄排名：");
    for (int r = 0; r < kRecordRows; ++r) {
        EXPECT_EQ(f.Lab_No(r)->text(), QString::number(r + 1));
        EXPECT_EQ(Row(f, r), kBlank);
    }
}

TEST_F(FreeViewer, ATypeWithoutAFileShowsEmptyRowsAndMakesNoFile) {
    Write09125();
    Form_FreeTable f(state.shell, QIcon());
    Choose(f, "9", "12", "5");
    f.Cmd_Get()->click();
    // The rows must hold something first; otherwise the blank rows expected below could simply be
    // those the form opened with.
    ASSERT_EQ(Row(f, 0)[0], "Player  ");
    Choose(f, "4", "4", "3");
    f.Cmd_Get()->click();
    // The type is the width and height in two digits each, then the image count: 4, 4 and 3 give
    // 04043, which is also the file's name before .HST.
    EXPECT_EQ(f.Frame2()->title(), "記錄排名：04043型式");
    for (int r = 0; r < kRecordRows; ++r) EXPECT_EQ(Row(f, r), kBlank) << "row " << r;
    EXPECT_FALSE(platform::Exists(dir.File("04043.HST")));
}

TEST_F(FreeViewer, ShowsRowsWithAScoreAndLevelZero) {
    Write09125();
    Form_FreeTable f(state.shell, QIcon());
    Choose(f, "9", "12", "5");
    f.Cmd_Get()->click();
    EXPECT_EQ(f.Frame2()->title(), "記錄排名：09125型式");
    EXPECT_EQ(Row(f, 0), (QStringList{"Player  ", "1500", "7", "0"}));
    // A ball or level of 0 is shown as "0"; only the score decides whether a row is blank.
    EXPECT_EQ(Row(f, 1), (QStringList{"Amy     ", "900", "0", "0"}));
    EXPECT_EQ(Row(f, 2), kBlank);  // no score: not even the name
    // The score here is -5, so the test for showing a row is a score above zero, not merely one
    // other than zero.
    EXPECT_EQ(Row(f, 3), kBlank);
    EXPECT_EQ(Row(f, 9), kBlank);
}

// What can stand at a board type's file and cannot be read as one.
enum class Unreadable { Folder, Pipe, Link, ReadError };

struct UnreadableCase {
    const char* label;
    Unreadable kind;
};

// GoogleTest finds this by argument type and prints the label; without it a failure would show the
// raw bytes of the struct, pointer included.
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.label; }

class ViewerReadFailure : public FreeViewer, public ::testing::WithParamInterface<UnreadableCase> {};

// The failure is told, the rows keep what they showed and nothing waits.
TEST_P(ViewerReadFailure, IsToldAndTheRowsStay) {
    // A good file is shown first, so that rows left alone can be told from rows that were cleared
    // or overwritten.
    Write09125();
    const std::string path = dir.File("20207.HST");
    // Both are declared outside the switch because they must stay in force until the viewer has
    // read the file further down.
    std::optional<vorla::test::FifoGuard> fifo;
    std::optional<testing::ReadFault> fault;
    switch (GetParam().kind) {
    case Unreadable::Folder: ASSERT_EQ(::mkdir(path.c_str(), 0777), 0); break;
    // Opening a pipe for reading normally blocks until a writer comes, which would freeze the
    // window.
    case Unreadable::Pipe:
        fifo.emplace(path);
        ASSERT_TRUE(fifo->made());
        break;
    // The link leads to a perfectly good score file, so the failure told must come from the link
    // itself and not from what it leads to.
    case Unreadable::Link: ASSERT_EQ(::symlink(dir.File("09125.HST").c_str(), path.c_str()), 0); break;
    case Unreadable::ReadError: {
        testing::Bytes file;
        // Every row is valid and has a score, so if the two rows read before the fault reached the
        // labels, "Other" would appear in place of "Player" and "Amy".
        for (int r = 0; r < kRecordRows; ++r) file += RowBytes("Other   ", 800, 2, 0);
        WriteBytes(path, file);
        // A row takes 16 bytes, so the fault at byte 32 comes after two whole rows.
        fault.emplace(path, 2 * 16);  // the disk fails at the third row
        ASSERT_TRUE(fault->armed());
        break;
    }
    }
    Form_FreeTable f(state.shell, QIcon());
    Choose(f, "9", "12", "5");
    f.Cmd_Get()->click();
    Choose(f, "20", "20", "7");
    // This must exist before the click, because a modal message box keeps click() from returning
    // until it is answered.
    MessageBoxAnswerer answer;
    f.Cmd_Get()->click();
    ASSERT_EQ(answer.all().size(), 1u);
    const auto& seen = answer.seen();
    EXPECT_EQ(seen.text, "讀取成績記錄檔失敗！");
    EXPECT_EQ(seen.title, "錯誤");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    // The title already names the type asked for, although the rows below it are still those of
    // 09125.
    EXPECT_EQ(f.Frame2()->title(), "記錄排名：20207型式");
    EXPECT_EQ(Row(f, 0), (QStringList{"Player  ", "1500", "7", "0"}));
    EXPECT_EQ(Row(f, 1), (QStringList{"Amy     ", "900", "0", "0"}));
    if (fifo) {
        EXPECT_FALSE(fifo->stuck()) << "the viewer waited on the pipe";
    }
}

// The label becomes the end of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, ViewerReadFailure,
                         ::testing::Values(UnreadableCase{"folder", Unreadable::Folder},
                                           UnreadableCase{"pipe", Unreadable::Pipe},
                                           UnreadableCase{"link", Unreadable::Link},
                                           UnreadableCase{"read_error_part_way", Unreadable::ReadError}),
                         [](const auto& info) { return std::string(info.param.label); });

// A file that can be read but not written shows its rows.
TEST_F(FreeViewer, AReadOnlyFileShowsItsRows) {
    Write09125();
    // The mode is changed only after Write09125, which needs to write the file.
    ASSERT_EQ(::chmod(dir.File("09125.HST").c_str(), 0444), 0);
    vorla::test::ScopedFilePermissions permissions;
    ASSERT_TRUE(permissions.ok());
    Form_FreeTable f(state.shell, QIcon());
    Choose(f, "9", "12", "5");
    MessageBoxAnswerer answer(test::Times{0, 1});
    f.Cmd_Get()->click();
    EXPECT_TRUE(answer.all().empty()) << answer.seen().text.toStdString();
    EXPECT_EQ(Row(f, 0), (QStringList{"Player  ", "1500", "7", "0"}));
}

TEST_F(FreeViewer, LeavesTheGamesTableAndItsFileAlone) {
    Write09125();
    state.records.RecordFile = dir.File("04043.HST");
    // The file is made with empty rows before the row below is put in memory, so table and file
    // differ. Reloading the table from the file would lose "Mine", and saving it would put "Mine"
    // on disk; the checks at the end catch both.
    NewRecordFile(state.records, state.records.RecordFile);
    state.records.Record[0] = {"Mine    ", 42, 1, 0};  // a game under way, not yet saved
    const GameState before = state;
    const auto fileBefore = ReadBytes(dir.File("09125.HST"));
    // This is set up before the viewer opens, since the steps have to run while
    // ShowFreeScoreViewer is still busy; Cmd_Out at the end closes the window and lets it return.
    ExpectWindow<Form_FreeTable> player([this](Form_FreeTable& f) {
        Choose(f, "9", "12", "5");
        f.Cmd_Get()->click();
        // This is the type of the game under way, the case where the viewer reads the very file
        // that state.records belongs to.
        Choose(f, "4", "4", "3");
        f.Cmd_Get()->click();
        f.Cmd_Out()->click();
    });
    ShowFreeScoreViewer(state.shell, QIcon());
    ASSERT_EQ(player.answered(), 1);
    EXPECT_EQ(state.records.Record, before.records.Record);
    EXPECT_EQ(state.records.RecordFile, before.records.RecordFile);
    EXPECT_EQ(ReadBytes(dir.File("09125.HST")), fileBefore);
    ScoreTable onDisk;
    ASSERT_TRUE(ReadScoreFile(state.records.RecordFile, onDisk));
    // The file still holds only empty rows, so the unsaved score of 42 was not written by looking
    // at the table.
    EXPECT_EQ(onDisk, ScoreTable{});
}

}  // namespace
}  // namespace vorla
