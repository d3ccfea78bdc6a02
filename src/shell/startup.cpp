/*
 * Wires the application shell together and runs its start-up and shutdown. The constructor builds
 * the menus and connects the signals of form, menus and board to the handlers. Form_Load then
 * takes the instance lock before it touches anything else, fills the shared shell state, starts
 * the sound side if there is a wave device, and lays out the form last. Form_QueryUnload stops the
 * music, releases the pictures and ends the process.
 */
#include "shell/startup.h"

#include "platform/files.h"
#include "shared/constants.h"

namespace vorla {

std::string RecordDirFor(const std::string& programDir) {
    // The empty test comes first because back() on an empty string is undefined.
    if (!programDir.empty() && programDir.back() == platform::kSeparator)
        return programDir + "RECORD";
    return programDir + platform::kSeparator + "RECORD";
}

// Members are initialised in the order of their declaration, so Menus and tableMemory_ exist
// before host_ binds to them.
MainShell::MainShell(GameState& state, Form_Main& form, BasWave& wave, Music& music,
                     RandomSource& random, ShellEnvironment env)
    : Menus(BuildMenuBar(form.menuBar())),
      state_(state),
      form_(form),
      wave_(wave),
      music_(music),
      random_(random),
      env_(std::move(env)),
      host_(state_, form_, Menus, wave_, random_, tableMemory_) {
    QObject::connect(&form_, &Form_Main::QueryUnload, &connections_,
                     [this] { Form_QueryUnload(); });
    // The checked flag that triggered carries is dropped; the music and sound handlers read it
    // from the item.
    const auto onTrigger = [this](QAction* item, void (MainShell::*handler)()) {
        QObject::connect(item, &QAction::triggered, &connections_,
                         [this, handler] { (this->*handler)(); });
    };
    onTrigger(Menus.Mem_FreeGame, &MainShell::Mem_FreeGame_Click);
    onTrigger(Menus.Mem_LevelGame, &MainShell::Mem_LevelGame_Click);
    onTrigger(Menus.Mem_Exit, &MainShell::Mem_Exit_Click);
    onTrigger(Menus.Mem_Music, &MainShell::Mem_Music_Click);
    onTrigger(Menus.Mem_Sound, &MainShell::Mem_Sound_Click);
    onTrigger(Menus.Mem_Rf, &MainShell::Mem_Rf_Click);
    onTrigger(Menus.Mem_Rl, &MainShell::Mem_Rl_Click);
    onTrigger(Menus.Mem_About, &MainShell::Mem_About_Click);
    QObject::connect(form_.Pic_Show, &platform::PictureBox::mouseDown, &connections_,
                     [this](int button, int shift, float x, float y) {
                         Pic_Show_MouseDown(button, shift, x, y);
                     });
}

bool MainShell::Form_Load() {
    // One copy only: a second start ends here, silently. The score folder is
    // locked too, so two copies never share it.
    const std::string recordDir = RecordDirFor(env_.programDir);
    instance_ = std::make_unique<platform::SingleInstance>(env_.instanceName);
    if (!instance_->Acquire(recordDir)) return false;

    // The score folder; a plain file of that name counts as present. When the
    // folder cannot be made the game goes on, and its score files fail quietly.
    // A folder made just now is locked at once.
    state_.shell.RecordDir = recordDir;
    if (!platform::Exists(state_.shell.RecordDir) && platform::MakeDir(state_.shell.RecordDir) &&
        !instance_->Acquire(recordDir))
        return false;

    state_.shell.TempDir = env_.tempPath;

    state_.shell.HasWave = wave_.HasWaveDevice();
    if (state_.shell.HasWave) {
        state_.shell.SoundOn = true;
        Menus.Mem_Sound->setChecked(true);
        // The name is appended directly, so tempPath has to end in a separator.
        state_.shell.MidiPath = state_.shell.TempDir + "tempxxxx.mid";
        if (SaveResToFile(MusicTune, "MIDI", state_.shell.MidiPath)) {
            music_.InitMusic();
            music_.LoadMusic(state_.shell.MidiPath);
            music_.PlayMusic();
            // setChecked does not emit triggered, so Mem_Music_Click does not run and start the
            // tune again.
            Menus.Mem_Music->setChecked(true);
            if (platform::Exists(state_.shell.MidiPath))
                platform::DeleteFile(state_.shell.MidiPath);
        }
    } else {
        Menus.Mem_Option->setEnabled(false);
        Menus.Mem_Option->menuAction()->setEnabled(false);
    }

    env_.seedRandom();
    form_.InitLayout();
    return true;
}

void MainShell::Form_QueryUnload() {
    music_.CloseDown();
    if (state_.shell.HasWave) {
        if (music_.TimerEnabled()) music_.Timer_PlayMidi.stop();
        // Catches a tune file that the deletion in Form_Load left behind. MidiPath is set only
        // with a wave device, hence the enclosing test.
        if (platform::Exists(state_.shell.MidiPath)) platform::DeleteFile(state_.shell.MidiPath);
    }
    form_.Pic_Buffer->setPicture(QImage());
    form_.Pic_Buffer->clear();
    form_.Pic_Mode->clear();
    form_.Pic_Show->clear();
    // The default endProgram calls _Exit, which runs no destructors, so all clean-up has to come
    // before it.
    env_.endProgram(0);
}

}  // namespace vorla
