// The menu items' handlers and the board's mouse-down.
#include <QIcon>

#include "platform/files.h"
#include "records/form_free_table.h"
#include "records/form_table.h"
#include "records/score_files.h"
#include "rules/deal.h"
#include "rules/moves.h"
#include "shell/form_about.h"
#include "shell/form_free_mode.h"
#include "shell/startup.h"

namespace vorla {

void MainShell::CreateOrLoadRecordFile() {
    RecordsState& records = state_.records;
    if (!platform::Exists(records.RecordFile))
        NewRecordFile(records, records.RecordFile);
    else
        LoadRecordFile(records, records.RecordFile);
}

void MainShell::Mem_FreeGame_Click() {
    state_.shell.FreeOk = false;
    ShowFreeModeDialog(state_.shell, state_.records, form_.windowIcon(), &form_);
    if (!state_.shell.FreeOk) return;  // cancelled: a game in progress goes on
    state_.game.Level = 0;
    form_.Pic_Buffer->setPicture(form_.BoardBackground(0));
    if (state_.shell.GameMode != 0) {
        state_.shell.GameMode = 0;
        form_.DrawModeBanner(0);
    }
    if (state_.shell.ChkRecord) CreateOrLoadRecordFile();
    if (form_.Pic_Mode->isHidden()) form_.Pic_Mode->show();
    form_.Lab_Info->show();
    state_.records.NewRecord = false;
    NewFreeGame(state_, host_, random_);
}

void MainShell::Mem_LevelGame_Click() {
    if (state_.shell.GameMode != 1) {
        state_.shell.GameMode = 1;
        form_.DrawModeBanner(1);
    }
    if (form_.Pic_Mode->isHidden()) form_.Pic_Mode->show();
    state_.game.Level = 0;
    state_.game.Score = 0;
    form_.Lab_Info->show();
    state_.records.RecordFile = LevelRecordPath(state_.shell.RecordDir);
    CreateOrLoadRecordFile();
    state_.records.NewRecord = false;
    NextLevel(state_, host_, random_);
}

void MainShell::Mem_Exit_Click() { form_.close(); }

void MainShell::Mem_Music_Click() {
    // The item's check mark has just been toggled by the menu.
    if (Menus.Mem_Music->isChecked()) {
        music_.PlayMusic();  // from the beginning; starts the timer
    } else {
        music_.Timer_PlayMidi.stop();
        music_.StopMusic();
    }
}

void MainShell::Mem_Sound_Click() { state_.shell.SoundOn = Menus.Mem_Sound->isChecked(); }

void MainShell::Mem_Rf_Click() { ShowFreeScoreViewer(state_.shell, form_.windowIcon(), &form_); }

void MainShell::Mem_Rl_Click() {
    // The level-mode table is shown from its own file; a game in progress
    // (this may run inside one of its animations) keeps its table and file.
    RecordsState& records = state_.records;
    const std::string recordFile = records.RecordFile;
    const ScoreTable record = records.Record;
    records.RecordFile = LevelRecordPath(state_.shell.RecordDir);
    CreateOrLoadRecordFile();
    records.NewRecord = false;
    records.TableKind = 1;
    ShowScoreTable(records, state_.game, state_.shell, tableMemory_, form_.windowIcon(), &form_);
    records.RecordFile = recordFile;
    records.Record = record;
}

void MainShell::Mem_About_Click() { ShowAbout(form_.windowIcon(), &form_); }

void MainShell::Pic_Show_MouseDown(int button, int /*shift*/, float x, float y) {
    if (button != 1) return;
    if (state_.shell.GameMode == 0)
        FreeGameMove(state_, host_, x, y);
    else if (state_.shell.GameMode == 1)
        LevelGameMove(state_, host_, random_, x, y);
}

}  // namespace vorla
