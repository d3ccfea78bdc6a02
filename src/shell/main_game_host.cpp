/*
 * Passes the calls that arrive through GameHost on to the main form, the menu items, the wave
 * player and the modal windows. Text is turned from UTF-8 std::string into QString on the way. The
 * class keeps references only, so the objects handed to the constructor must outlive it, and the
 * windows it opens read the same GameState that the rest of the shell changes.
 */
#include "shell/main_game_host.h"

#include "alert/form_alert.h"
#include "platform/message_box.h"
#include "records/form_table.h"

namespace vorla {

MainGameHost::MainGameHost(GameState& state, Form_Main& form, const MainMenus& menus,
                           BasWave& wave, RandomSource& random, ScoreTableMemory& tableMemory)
    : state_(state),
      form_(form),
      menus_(menus),
      wave_(wave),
      random_(random),
      tableMemory_(tableMemory) {}

void MainGameHost::DrawBoard() { form_.DrawBoard(); }
void MainGameHost::Delay(int16_t ms) { form_.Delay(ms); }
void MainGameHost::ShowStatus() { form_.ShowStatus(); }
void MainGameHost::HideGameView() { form_.HideGameView(); }
void MainGameHost::PlayIntro(int16_t index) { form_.PlayIntro(index); }

void MainGameHost::UseBackground(int16_t index) {
    // An index outside Pic_Bgd leaves the current background in place. The test must precede the
    // cast to size_t, where -1 would turn into a huge index.
    if (index < 0 || index >= static_cast<int16_t>(form_.Pic_Bgd.size())) return;
    form_.Pic_Buffer->setPicture(form_.BoardBackground(static_cast<size_t>(index)));
}

void MainGameHost::SetInfo(const std::string& text) {
    form_.Lab_Info->setText(QString::fromStdString(text));
}

void MainGameHost::ClearStatus() {
    for (QLabel* label : form_.Lab_Show) label->setText(QString());
}

void MainGameHost::ShowBoardPicture() { form_.Pic_Show->show(); }
void MainGameHost::EnableBoardPicture(bool enabled) { form_.Pic_Show->setEnabled(enabled); }

void MainGameHost::EnableGameMenus(bool enabled) {
    menus_.Mem_FreeGame->setEnabled(enabled);
    menus_.Mem_LevelGame->setEnabled(enabled);
}

void MainGameHost::DoEvents() { form_.DoEvents(); }

void MainGameHost::PlayWaveRes(int16_t id, uint32_t flags) { wave_.PlayWaveRes(id, flags); }

void MainGameHost::MsgBox(const std::string& text, int style, const std::string& title) {
    platform::MsgBox(QString::fromStdString(text), style, QString::fromStdString(title), &form_);
}

void MainGameHost::ShowAlert() {
    // The vorla:: prefix is required: inside the class the plain name finds this member, which
    // takes no arguments and hides the free function.
    vorla::ShowAlert(state_.game, state_.display, random_, form_.windowIcon(), &form_);
}

void MainGameHost::ShowScoreTable() {
    vorla::ShowScoreTable(state_.records, state_.game, state_.shell, tableMemory_,
                          form_.windowIcon(), &form_);
}

}  // namespace vorla
