// Vorla 2: the program. One state, one main window, one copy running.
#include <QApplication>
#include <QThreadPool>
#include <cstdlib>

#include "audio/bas_wave.h"
#include "audio/music.h"
#include "display/form_main.h"
#include "platform/application.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/ticks.h"
#include "shared/game_state.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    // The game handles the system's requests to end itself (below), not the
    // sound library.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    // The system's font configuration is read meanwhile: the window's first
    // text needs it.
    vorla::platform::FontConfigurationReader fontConfiguration;
    vorla::platform::PrepareApplication();
    QApplication app(argc, argv);
    fontConfiguration.Wait();
    QApplication::setApplicationName("Vorla");
    vorla::platform::SetUpApplication();
    // Qt fills large areas (the window's background picture) on its thread
    // pool, one thread a core; they wait 30 s for more work by default. The
    // game fills such areas rarely: let them go after a second.
    QThreadPool::globalInstance()->setExpiryTimeout(1000);

    vorla::GameState state;
    vorla::platform::SteadyTicks ticks;
    vorla::platform::QtEventPump pump;
    vorla::platform::TimeSeededRandom random;
    // The one sound output, for the effects and the music; it is opened when
    // the start-up asks for a wave device.
    vorla::platform::AudioOutput output;
    vorla::BasWave wave(output);
    const auto playWave = [&wave](int16_t id, uint32_t flags) { wave.PlayWaveRes(id, flags); };
    vorla::Form_Main form(state, ticks, pump, {.playWave = playWave, .random = &random});
    vorla::Music music([&output] { return vorla::platform::MakeMusicEngine(output); },
                       [](const QString& text) { vorla::platform::MsgBox(text); });

    vorla::ShellEnvironment env;
    env.seedRandom = [&random] { random.SeedFromTimeOfDay(); };
    vorla::MainShell shell(state, form, wave, music, random, env);
    if (!shell.Form_Load()) return 0;

    vorla::platform::OnTerminationRequest([&form] { form.close(); });
    // The window destroyed by another program, or the display lost, ends the
    // game as its close box does.
    const vorla::platform::WindowLossWatch watch(form, [&form] { form.close(); });
    form.show();
    return app.exec();
}
