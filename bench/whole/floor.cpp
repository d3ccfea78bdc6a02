// The floor that the whole game is measured against: one window with a client
// area of 630 x 530 showing a picture, and a short PCM loop mixed by SDL2_mixer
// in the format the game opens its sound output with (44.1 kHz, 16-bit,
// stereo, 1024 frames a chunk). Nothing else: no menus, no fonts of its own,
// no music engine.
//
//   bench_floor [picture.png]
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

int main(int argc, char** argv) {
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    QApplication app(argc, argv);

    QImage picture;
    if (argc > 1) picture.load(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull()) {
        picture = QImage(630, 530, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 127));
    }
    QLabel window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.setFixedSize(630, 530);
    window.setPixmap(QPixmap::fromImage(picture));
    window.show();

    // One second of a soft chord, looped for ever on one channel.
    constexpr int kRate = 44100;
    std::vector<int16_t> samples(2 * kRate);
    for (int i = 0; i < kRate; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double v = 0.1 * (std::sin(2 * std::numbers::pi * 220 * t) + std::sin(2 * std::numbers::pi * 330 * t));
        samples[2 * i] = samples[2 * i + 1] = static_cast<int16_t>(std::lround(v * 32767));
    }
    Mix_Chunk* chunk = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
        Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0) {
        chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()),
                                  static_cast<Uint32>(samples.size() * sizeof(int16_t)));
        if (chunk != nullptr) Mix_PlayChannel(-1, chunk, -1);
    }

    const int code = app.exec();
    if (chunk != nullptr) {
        Mix_HaltChannel(-1);
        Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return code;
}
