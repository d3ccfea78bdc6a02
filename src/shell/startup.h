// The application shell: start-up and shutdown (the main window's load and
// query-unload handlers), the menu bar with its handlers, and the dispatch of
// a press on the board to the move of the mode being played.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <QObject>

#include "audio/bas_wave.h"
#include "audio/music.h"
#include "display/form_main.h"
#include "platform/system.h"
#include "shared/game_state.h"
#include "shared/random.h"
#include "shell/main_game_host.h"
#include "records/form_table.h"
#include "shell/menus.h"

namespace vorla {

// The score folder beside the program: folder + "/RECORD", without a doubled
// separator when the folder already ends in one.
std::string RecordDirFor(const std::string& programDir);

// Where the start-up finds things, and how the program ends.
struct ShellEnvironment {
    std::string programDir = platform::ProgramDir();
    std::string tempPath = platform::TempPath();
    std::string instanceName = "vorla2";
    // Seeds the random source from the time of day.
    std::function<void()> seedRandom = [] {};
    // Ends the process at once with the status given.
    std::function<void(int)> endProgram = [](int status) {
        std::fflush(nullptr);
        std::_Exit(status);
    };
};

class MainShell {
public:
    MainShell(GameState& state, Form_Main& form, BasWave& wave, Music& music,
              RandomSource& random, ShellEnvironment env = {});

    // The start-up. False when another copy of the program is running: the
    // program then ends at once, silently, without showing its window.
    bool Form_Load();
    // The shutdown: music closed down, temporary tune deleted, pictures
    // released, and the program ends at once. Closing is never refused.
    void Form_QueryUnload();

    // The menu items' handlers.
    void Mem_FreeGame_Click();
    void Mem_LevelGame_Click();
    void Mem_Exit_Click();
    void Mem_Music_Click();
    void Mem_Sound_Click();
    void Mem_Rf_Click();
    void Mem_Rl_Click();
    void Mem_About_Click();
    // A press on the board: button 1 is the left button.
    void Pic_Show_MouseDown(int button, int shift, float x, float y);

    MainMenus Menus;

private:
    // Record := the score file RecordFile, made with ten empty rows first
    // when there is none.
    void CreateOrLoadRecordFile();

    GameState& state_;
    Form_Main& form_;
    BasWave& wave_;
    Music& music_;
    RandomSource& random_;
    ShellEnvironment env_;
    // The score table window's memory, kept from one showing to the next
    // for the whole run.
    ScoreTableMemory tableMemory_;
    MainGameHost host_;
    std::unique_ptr<platform::SingleInstance> instance_;
    // The context of the connections to the window's menus, board and close
    // box: it goes first when the shell goes, and takes them with it, so no
    // handler of a shell that is gone can run.
    QObject connections_;
};

}  // namespace vorla
