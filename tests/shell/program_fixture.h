// The whole program in a test: the shell over a main window, a program folder
// and a temporary folder of its own, on a fake clock whose waits still hand
// window events on (so modal windows and menu commands work during an
// animation), and presses on the board as the player makes them.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/bas_wave.h"
#include "audio/music.h"
#include "display/form_main.h"
#include "platform/random.h"
#include "platform/ticks.h"
#include "shared/game_state.h"
#include "shell/startup.h"
#include "support/fake_pump.h"
#include "support/modal_windows.h"
#include "support/twips.h"

namespace vorla::test {

// A music engine that cannot be made: the tune stays silent and start-up
// takes no time for it.
inline std::unique_ptr<platform::MusicEngine> NoMusicEngine() { return nullptr; }

struct Program {
    QTemporaryDir programDir, tempDir;
    GameState state;
    platform::ManualTicks ticks;
    FakePump pump{ticks};
    platform::AudioOutput output;
    BasWave wave{output};
    // Hears every sound effect the main window plays, before it plays.
    std::function<void(int16_t id)> heard;
    Form_Main form;
    QStringList musicMessages;
    Music music;
    std::vector<int> ended;
    ShellEnvironment env;
    std::unique_ptr<MainShell> shell;
    StrayWindowGuard strays;

    // The real engine on the program's output, unless another is given.
    explicit Program(RandomSource& random, Music::EngineFactory engine = {})
        : form(state, ticks, pump,
               {.playWave =
                    [this](int16_t id, uint32_t flags) {
                        if (heard) heard(id);
                        wave.PlayWaveRes(id, flags);
                    },
                .random = &random,
                .twipsSource = At96Dpi}),
          music(engine ? std::move(engine) : [this] { return platform::MakeMusicEngine(output); },
                [this](const QString& text) { musicMessages << text; }) {
        pump.handleWindowEvents = true;
        env.programDir = programDir.path().toStdString();
        env.tempPath = tempDir.path().toStdString() + "/";
        static int made = 0;
        env.instanceName = "vorla2-program-" + std::to_string(::getpid()) + "-" + std::to_string(made++);
        env.endProgram = [this](int status) { ended.push_back(status); };
        shell = std::make_unique<MainShell>(state, form, wave, music, random, env);
    }

    MainMenus& menus() { return shell->Menus; }

    // A press of a mouse button on the centre of cell (x, y) of the board.
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF at(state.game.OrgX + x * state.display.CellW + state.display.CellW / 2,
                         state.game.OrgY + y * state.display.CellH + state.display.CellH / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, form.Pic_Show->mapToGlobal(at), button,
                          button, modifiers);
        QCoreApplication::sendEvent(form.Pic_Show, &press);
    }

    // Presses the left button on the first ball that has a neighbour of its
    // colour; false when there is none.
    bool PlayOneMove() {
        const GameInProgress& g = state.game;
        for (int x = 0; x <= g.MaxX; ++x)
            for (int y = 0; y <= g.MaxY; ++y) {
                const BoardCell& c = g.Board[x][y];
                if (c.Occupied != kTrue) continue;
                const bool right = x < g.MaxX && g.Board[x + 1][y].Occupied == kTrue &&
                                   g.Board[x + 1][y].Colour == c.Colour;
                const bool below = y < g.MaxY && g.Board[x][y + 1].Occupied == kTrue &&
                                   g.Board[x][y + 1].Colour == c.Colour;
                if (!right && !below) continue;
                Press(x, y);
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

}  // namespace vorla::test
