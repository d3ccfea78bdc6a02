// Not a check: shows the main window with a dealt board so that a person can
// look at it. Run by tools/screenshot under Xvfb, which saves the screen.
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QElapsedTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <random>

#include "display/form_main.h"

namespace vorla::test {
namespace {

TEST(Screenshot, DISABLED_DealtBoard) {
    const QByteArray out = qgetenv("VORLA_SCREENSHOT");
    ASSERT_FALSE(out.isEmpty()) << "set VORLA_SCREENSHOT to the file to write";
    GameState state;
    platform::SteadyTicks ticks;
    platform::QtEventPump pump;
    Form_Main form(state, ticks, pump);
    for (const char* title : {"遊戲選擇", "聲音設定", "成績記錄", "說明"})
        form.menuBar()->addMenu(title);
    form.InitLayout();
    form.show();

    const int level = 3;
    state.GameMode = 1;
    state.Level = level;
    state.MaxX = state.MaxY = (level - 1) * 2 + 9;
    state.OrgX = ((state.BoardMaxX - state.MaxX) * state.CellW) / 2;
    state.OrgY = ((state.BoardMaxY - state.MaxY) * state.CellH) / 2;
    std::mt19937 rng(11);
    for (int x = 0; x <= state.MaxX; ++x)
        for (int y = 0; y <= state.MaxY; ++y)
            state.Board[x][y] = BoardCell{kTrue, 0, 0, 4, static_cast<int16_t>(rng() % 6)};
    // A few holes and growing balls, as in the middle of a game.
    state.Board[13][0].Occupied = kFalse;
    state.Board[13][1].Occupied = kFalse;
    for (int16_t s = 0; s < 4; ++s) state.Board[s][0].Stage = s;
    state.Score = 1234;
    state.GroupNum = 37;
    state.BallNum = 194;
    form.Pic_Buffer->setPicture(form.Pic_Bgd[level]->picture());
    form.DrawModeBanner(1);
    form.Pic_Mode->show();
    form.Lab_Info->setText(QString::fromUtf8("本關過關條件：\n剩餘球數 20 顆以下"));
    form.Lab_Info->show();
    form.Pic_Show->show();
    form.Pic_Show->setEnabled(true);
    form.DrawBoard();
    form.ShowStatus();
    // Wait until the window is on the screen, then paint it there at once.
    QElapsedTimer clock;
    clock.start();
    while (!(form.windowHandle() && form.windowHandle()->isExposed()) && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_TRUE(form.windowHandle() && form.windowHandle()->isExposed()) << "never shown";
    form.repaint();
    QApplication::processEvents();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    ASSERT_TRUE(shot.save(QString::fromUtf8(out)));
}

}  // namespace
}  // namespace vorla::test
