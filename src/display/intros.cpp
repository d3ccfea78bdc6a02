// The intro animations of a new deal, played from their plans
// (rules/intro_plans.h): each frame turns its cells on, sounds on a sound
// frame, draws the board and waits.
#include "display/form_main.h"
#include "rules/intro_plans.h"
#include "shared/constants.h"

namespace vorla {

void Form_Main::PlayIntro(int16_t index) {
    PlayIntroPlan(MakeIntroPlan(index, state_.game, services_.random));
}

void Form_Main::PlayIntroPlan(const IntroPlan& plan) {
    if (plan.clearFirst) ClearUsedArea(state_.game);
    for (const IntroFrame& frame : plan.frames) {
        TurnOn(state_.game, frame);
        // SoundOn is read at every sound frame, so switching sound effects
        // off or on during an intro counts from its next sound frame.
        if (frame.sound && state_.shell.SoundOn && services_.playWave)
            services_.playWave(SoundGrow, SND_ASYNC);
        DrawBoard();
        Delay(kIntroFrameMs);
    }
}

void Form_Main::IntroAll() { PlayIntro(kIntroAll); }
void Form_Main::IntroRowsUp() { PlayIntro(kIntroRowsUp); }
void Form_Main::IntroRowsDown() { PlayIntro(kIntroRowsDown); }
void Form_Main::IntroColsRight() { PlayIntro(kIntroColsRight); }
void Form_Main::IntroColsLeft() { PlayIntro(kIntroColsLeft); }
void Form_Main::IntroRandom() { PlayIntro(kIntroRandom); }
void Form_Main::IntroByColour() { PlayIntro(kIntroByColour); }
void Form_Main::IntroDiagUpRight() { PlayIntro(kIntroDiagUpRight); }
void Form_Main::IntroDiagUpLeft() { PlayIntro(kIntroDiagUpLeft); }
void Form_Main::IntroDiagDownRight() { PlayIntro(kIntroDiagDownRight); }
void Form_Main::IntroDiagDownLeft() { PlayIntro(kIntroDiagDownLeft); }

}  // namespace vorla
