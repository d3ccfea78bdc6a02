// The whole program driven through its menus and board, as a player would:
// a free game played to its end, then level mode to its end with a score
// entered in the table, the tables and the help viewed, and the exit.
// Time runs on a fake clock, so animations take no time.
#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "alert/form_alert.h"
#include "platform/files.h"
#include "records/form_free_table.h"
#include "records/form_table.h"
#include "records/records_support.h"
#include "records/score_files.h"
#include "shell/form_about.h"
#include "shell/form_free_mode.h"
#include "shell/program_fixture.h"
#include "support/fifo_guard.h"
#include "support/file_permissions.h"
#include "support/modal_windows.h"

namespace vorla::test {
namespace {

// Answers as the player does: OK where there is one ("確定" in the game's
// windows), the close box elsewhere.
void AnswerOk(QWidget& window) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("確定")) {
            button->click();
            return;
        }
    }
    window.close();
}

TEST(GameFlow, AFreeGameThenLevelModeFromTheMenus) {
    platform::TimeSeededRandom random{20261227};
    Program p(random);
    ASSERT_TRUE(p.shell->Form_Load());
    p.form.show();

    // Before the first game a press on the board does nothing, not even on a
    // pair of balls.
    p.state.game.MaxX = p.state.game.MaxY = 1;
    p.state.game.Board[0][0] = p.state.game.Board[0][1] = BoardCell{kTrue, kFalse, 0, 4, 0};
    const BoardGrid untouched = p.state.game.Board;
    p.Press(0, 0);
    EXPECT_EQ(p.state.game.Board, untouched);
    // Nor would the handler move, had the press come through.
    p.shell->Pic_Show_MouseDown(1, 0, static_cast<float>(p.state.game.OrgX + 12),
                                static_cast<float>(p.state.game.OrgY + 12));
    EXPECT_EQ(p.state.game.Board, untouched);
    EXPECT_EQ(p.state.game.Score, 0);

    // A free game with the dialog's first settings: 4 x 4, three colours.
    {
        ExpectWindow<Form_FreeMode> dialog([](Form_FreeMode& d) { d.Cmd_OK->click(); });
        p.menus().Mem_FreeGame->trigger();
    }
    EXPECT_EQ(p.state.shell.GameMode, 0);
    EXPECT_EQ(p.state.game.MaxX, 3);
    EXPECT_EQ(p.state.game.MaxY, 3);
    EXPECT_EQ(p.state.game.BallNum, 16);
    EXPECT_GE(p.state.game.GroupNum, 1);
    EXPECT_FALSE(p.form.Pic_Show->isHidden());
    EXPECT_TRUE(p.form.Pic_Show->isEnabled());
    EXPECT_TRUE(p.menus().Mem_FreeGame->isEnabled());
    EXPECT_EQ(p.form.Lab_Show[3]->text(), "16");

    {
        MessageBoxAnswerer end;  // the end of the game is told
        p.PlayToTheEnd();
    }
    EXPECT_EQ(p.state.game.GroupNum, 0);
    EXPECT_GT(p.state.game.Score, 0);
    EXPECT_TRUE(p.form.Pic_Show->isHidden()) << "the game view is hidden at the end";

    // Level mode: level 1 is a 10 x 10 board of four colours.
    {
        MessageBoxAnswerer messages(AtLeast(1));
        ExpectWindow<Form_Alert> alerts(AnswerOk, AnyNumber);
        ExpectWindow<Form_Table> table(AnswerOk);  // any score beats an empty table
        p.menus().Mem_LevelGame->trigger();
        EXPECT_EQ(p.state.shell.GameMode, 1);
        EXPECT_EQ(p.state.game.Level, 1);
        EXPECT_EQ(p.state.game.MaxX, 9);
        EXPECT_EQ(p.state.game.ImgNum, 4);
        EXPECT_GT(p.state.game.GroupNum, 10);
        EXPECT_EQ(p.state.records.RecordFile, p.state.shell.RecordDir + "/LEVEL.HST");
        EXPECT_TRUE(platform::Exists(p.state.records.RecordFile));

        p.PlayToTheEnd();
    }
    EXPECT_TRUE(p.form.Pic_Show->isHidden()) << "level mode has ended";
    // The result was entered under the default name and written to the file.
    const std::string levelFile = p.state.shell.RecordDir + "/LEVEL.HST";
    ScoreTable table;
    ASSERT_TRUE(ReadScoreFile(levelFile, table));
    EXPECT_EQ(table[0].Name, "Player  ");
    EXPECT_EQ(table[0].Score, p.state.game.Score);
    EXPECT_GT(table[0].Score, 0);

    // Viewing the tables and the help changes nothing of the state.
    const GameState before = p.state;
    {
        ExpectWindow<Form_Table> levelTable(AnswerOk);
        p.menus().Mem_Rl->trigger();
    }
    {
        ExpectWindow<Form_FreeTable> freeTable([](Form_FreeTable& f) { f.Cmd_Out()->click(); });
        p.menus().Mem_Rf->trigger();
    }
    {
        ExpectWindow<Form_About> help(AnswerOk);
        p.menus().Mem_About->trigger();
    }
    EXPECT_EQ(p.state.records.RecordFile, before.records.RecordFile);
    EXPECT_EQ(p.state.records.Record, before.records.Record);

    // Sound effects off and on again; music off and on again.
    p.menus().Mem_Sound->trigger();
    EXPECT_FALSE(p.state.shell.SoundOn);
    p.menus().Mem_Sound->trigger();
    EXPECT_TRUE(p.state.shell.SoundOn);
    p.menus().Mem_Music->trigger();
    EXPECT_FALSE(p.music.TimerEnabled());
    p.menus().Mem_Music->trigger();
    EXPECT_TRUE(p.music.TimerEnabled());

    p.menus().Mem_Exit->trigger();
    EXPECT_EQ(p.ended, std::vector<int>{0});
}

// A pipe, a folder or a link at LEVEL.HST: viewing the level-mode table and
// starting level mode neither wait nor write through, a new entry is told as
// a failed save, and the game still closes at once.
TEST(GameFlow, OddLevelFilesNeitherStopTheGameNorItsClose) {
    for (const char* kind : {"pipe", "folder", "link"}) {
        SCOPED_TRACE(kind);
        platform::TimeSeededRandom random{20261227};
        Program p(random);
        ASSERT_TRUE(p.shell->Form_Load());
        const std::string levelFile = p.state.shell.RecordDir + "/LEVEL.HST";
        const std::string target = p.tempDir.path().toStdString() + "/elsewhere";
        std::ofstream(target) << "elsewhere";
        std::optional<FifoGuard> fifo;
        if (std::string(kind) == "pipe") {
            fifo.emplace(levelFile);
            ASSERT_TRUE(fifo->made());
        } else if (std::string(kind) == "folder") {
            ASSERT_TRUE(platform::MakeDir(levelFile));
        } else {
            ASSERT_EQ(::symlink(target.c_str(), levelFile.c_str()), 0);
        }
        p.form.show();

        QString caption;
        {
            ExpectWindow<Form_Table> levelTable([&](Form_Table& f) {
                caption = f.windowTitle();
                AnswerOk(f);
            });
            p.menus().Mem_Rl->trigger();
        }
        EXPECT_EQ(caption, "闖關模式：記錄表單");
        {
            MessageBoxAnswerer messages(AtLeast(1));
            ExpectWindow<Form_Alert> alerts(AnswerOk, AnyNumber);
            ExpectWindow<Form_Table> table(AnswerOk);  // the table read nothing: any score enters
            p.menus().Mem_LevelGame->trigger();
            EXPECT_EQ(p.state.game.Level, 1);
            p.PlayToTheEnd();
            EXPECT_TRUE(messages.texts().contains("成績記錄檔儲存失敗！"))
                << messages.texts().join(" / ").toStdString();
        }

        p.menus().Mem_Exit->trigger();
        EXPECT_EQ(p.ended, std::vector<int>{0});
        if (fifo) {
            EXPECT_FALSE(fifo->stuck()) << "the game waited on the pipe";
        }
        std::ifstream in(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "elsewhere");
    }
}

// A level table that can be read but not written is the one level mode
// ranks against, not the table of the game before.
TEST(GameFlow, AReadOnlyLevelFileIsTheTableOfLevelMode) {
    platform::TimeSeededRandom random{20261227};
    Program p(random);
    ASSERT_TRUE(p.shell->Form_Load());
    const std::string levelFile = p.state.shell.RecordDir + "/LEVEL.HST";
    ScoreTable level;
    level[0] = {"Amy     ", 99999, 1, 6};
    ASSERT_TRUE(WriteScoreFile(levelFile, level));
    ASSERT_EQ(::chmod(levelFile.c_str(), 0444), 0);
    ScopedFilePermissions permissions;
    ASSERT_TRUE(permissions.ok());
    for (ScoreRecord& row : p.state.records.Record) row = {"free    ", 5, 0, 0};  // a free game's table

    p.form.show();
    p.menus().Mem_LevelGame->trigger();
    EXPECT_EQ(p.state.records.Record, level);
}

}  // namespace
}  // namespace vorla::test
