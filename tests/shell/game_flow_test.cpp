// The whole program driven through its menus and board, as a player would:
// a free game played to its end, then level mode to its end with a score
// entered in the table, the tables and the help viewed, and the exit.
// Time runs on a fake clock, so animations take no time.
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.h"
#include "records/score_files.h"
#include "shell/startup.h"

namespace vorla::test {
namespace {

// Window events go on while the fake clock jumps ahead.
class FastPump final : public platform::EventPump {
public:
    explicit FastPump(platform::ManualTicks& ticks) : ticks_(ticks) {}
    void DoEvents() override { QCoreApplication::processEvents(); }
    void WaitEvents(uint32_t maxMs) override {
        QCoreApplication::processEvents();
        ticks_.Advance(maxMs);
    }

private:
    platform::ManualTicks& ticks_;
};

// Answers whatever modal window comes up: OK in message boxes and dialogs,
// the close box elsewhere; keeps what the message boxes said.
class Answerer {
public:
    Answerer() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start();
    }
    QStringList messages;
    QStringList windows;

private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        windows << modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages << box->text();
            box->button(QMessageBox::Ok)->click();
            return;
        }
        for (QPushButton* button : modal->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("確定")) {
                button->click();
                return;
            }
        }
        modal->close();
    }
    QTimer timer_;
};

struct Program {
    QTemporaryDir programDir, tempDir;
    GameState state;
    platform::ManualTicks ticks;
    FastPump pump{ticks};
    platform::TimeSeededRandom random{20261227};
    Form_Main form{state, ticks, pump};
    BasWave wave;
    Music music;
    std::vector<int> ended;
    ShellEnvironment env;
    std::unique_ptr<MainShell> shell;

    Program() {
        env.programDir = programDir.path().toStdString();
        env.tempPath = tempDir.path().toStdString() + "/";
        env.instanceName = "vorla2-flow-" + std::to_string(::getpid());
        env.endProgram = [this](int status) { ended.push_back(status); };
        form.TwipsSource = [] { return platform::TwipsPerPixel{15, 15}; };
        shell = std::make_unique<MainShell>(state, form, wave, music, random, env);
    }

    // Presses the left button on the centre of the first ball that has a
    // neighbour of its colour; false when there is none.
    bool PlayOneMove() {
        for (int x = 0; x <= state.MaxX; ++x)
            for (int y = 0; y <= state.MaxY; ++y) {
                const BoardCell& c = state.Board[x][y];
                if (c.Occupied != kTrue) continue;
                const bool right = x < state.MaxX && state.Board[x + 1][y].Occupied == kTrue &&
                                   state.Board[x + 1][y].Colour == c.Colour;
                const bool below = y < state.MaxY && state.Board[x][y + 1].Occupied == kTrue &&
                                   state.Board[x][y + 1].Colour == c.Colour;
                if (!right && !below) continue;
                const QPointF at(state.OrgX + x * state.CellW + 12, state.OrgY + y * state.CellH + 12);
                QMouseEvent press(QEvent::MouseButtonPress, at, form.Pic_Show->mapToGlobal(at),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(form.Pic_Show, &press);
                return true;
            }
        return false;
    }

    // Plays until the game view is hidden (the game or level mode is over).
    int PlayToTheEnd() {
        int moves = 0;
        while (!form.Pic_Show->isHidden() && moves < 5000) {
            if (!PlayOneMove()) QCoreApplication::processEvents();
            ++moves;
        }
        return moves;
    }
};

TEST(GameFlow, AFreeGameThenLevelModeFromTheMenus) {
    Program p;
    ASSERT_TRUE(p.shell->Form_Load());
    p.form.show();
    Answerer answerer;

    // Before the first game a press on the board does nothing.
    EXPECT_FALSE(p.PlayOneMove() && p.state.Score != 0);

    // A free game with the dialog's first settings: 4 x 4, three colours.
    p.shell->Menus.Mem_FreeGame->trigger();
    EXPECT_EQ(p.state.GameMode, 0);
    EXPECT_EQ(p.state.MaxX, 3);
    EXPECT_EQ(p.state.MaxY, 3);
    EXPECT_EQ(p.state.BallNum, 16);
    EXPECT_GE(p.state.GroupNum, 1);
    EXPECT_FALSE(p.form.Pic_Show->isHidden());
    EXPECT_TRUE(p.form.Pic_Show->isEnabled());
    EXPECT_TRUE(p.shell->Menus.Mem_FreeGame->isEnabled());
    EXPECT_EQ(p.form.Lab_Show[3]->text(), "16");

    p.PlayToTheEnd();
    EXPECT_EQ(p.state.GroupNum, 0);
    EXPECT_GT(p.state.Score, 0);
    EXPECT_TRUE(p.form.Pic_Show->isHidden()) << "the game view is hidden at the end";
    ASSERT_FALSE(answerer.messages.isEmpty()) << "the end of the game is told";

    // Level mode: level 1 is a 10 x 10 board of four colours.
    answerer.messages.clear();
    p.shell->Menus.Mem_LevelGame->trigger();
    EXPECT_EQ(p.state.GameMode, 1);
    EXPECT_EQ(p.state.Level, 1);
    EXPECT_EQ(p.state.MaxX, 9);
    EXPECT_EQ(p.state.ImgNum, 4);
    EXPECT_GT(p.state.GroupNum, 10);
    const std::string levelFile = p.state.RecordDir + "/LEVEL.HST";
    EXPECT_EQ(p.state.RecordFile, levelFile);
    EXPECT_TRUE(platform::Exists(levelFile));

    p.PlayToTheEnd();
    EXPECT_TRUE(p.form.Pic_Show->isHidden()) << "level mode has ended";
    EXPECT_FALSE(answerer.messages.isEmpty());
    // Any score beats an empty table: the result was entered under the
    // default name and written to the file.
    ScoreTable table;
    ASSERT_TRUE(ReadScoreFile(levelFile, table));
    EXPECT_EQ(table[0].Name, "Player  ");
    EXPECT_EQ(table[0].Score, p.state.Score);
    EXPECT_GT(table[0].Score, 0);

    // Viewing the tables and the help changes nothing of the state.
    const GameState before = p.state;
    p.shell->Menus.Mem_Rl->trigger();
    p.shell->Menus.Mem_Rf->trigger();
    p.shell->Menus.Mem_About->trigger();
    EXPECT_EQ(p.state.RecordFile, before.RecordFile);
    EXPECT_EQ(p.state.Record, before.Record);

    // Sound effects off and on again; music off and on again.
    p.shell->Menus.Mem_Sound->trigger();
    EXPECT_FALSE(p.state.SoundOn);
    p.shell->Menus.Mem_Sound->trigger();
    EXPECT_TRUE(p.state.SoundOn);
    p.shell->Menus.Mem_Music->trigger();
    EXPECT_FALSE(p.music.TimerEnabled());
    p.shell->Menus.Mem_Music->trigger();
    EXPECT_TRUE(p.music.TimerEnabled());

    p.shell->Menus.Mem_Exit->trigger();
    EXPECT_EQ(p.ended, std::vector<int>{0});
}

}  // namespace
}  // namespace vorla::test
