// Plays one of the game's sounds to its end, for tools/listen.sh, which runs
// it under SDL's disk driver to get what would have been heard. Disabled in
// the normal runs; VORLA_LISTEN names the sound: "SOUND:101" .. "SOUND:107"
// or "MIDI:201".
#include <SDL_mixer.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/bas_wave.h"
#include "audio/music.h"
#include "audio_support.h"
#include "fake_music_engine.h"
#include "platform/sound.h"

namespace vorla {
namespace {


TEST(ListenTest, DISABLED_PlayOneSoundToItsEnd) {
    const char* what = std::getenv("VORLA_LISTEN");
    ASSERT_NE(what, nullptr) << "VORLA_LISTEN names the sound";
    const std::string item = what;
    const auto colon = item.find(':');
    ASSERT_NE(colon, std::string::npos);
    const std::string type = item.substr(0, colon);
    const int id = std::stoi(item.substr(colon + 1));

    platform::AudioOutput output;
    ASSERT_TRUE(output.Open());
    // The script reads the samples in exactly this format.
    ASSERT_EQ(output.Frequency(), 44100);
    ASSERT_EQ(output.Channels(), 2);
    ASSERT_EQ(output.Format(), AUDIO_S16LSB);

    if (type == "SOUND") {
        BasWave wave(output);
        ASSERT_TRUE(wave.HasWaveDevice());
        wave.PlayWaveRes(static_cast<int16_t>(id));  // synchronous
        ASSERT_NE(wave.WaveData(), nullptr);
        ASSERT_FALSE(wave.WaveData()->empty());
        EXPECT_FALSE(wave.IsPlaying());
        return;
    }
    ASSERT_EQ(type, "MIDI");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("tempxxxx.mid").toStdString();
    ASSERT_TRUE(SaveResToFile(static_cast<int16_t>(id), "MIDI", path));
    platform::MusicPerformance* perf = nullptr;
    Music music([&] { return std::make_unique<testing::ObservedEngine>(&perf, output); },
                [](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    music.InitMusic();
    music.LoadMusic(path);
    std::filesystem::remove(path);
    ASSERT_NE(perf, nullptr);
    const uint64_t start = output.FramesMixed();
    music.PlayMusic();
    ASSERT_EQ(perf->IsPlaying(nullptr, nullptr), true);
    ASSERT_TRUE(testing::WaitFor([&] { return perf->IsPlaying(nullptr, nullptr) == false; }, 15 * 60 * 1000));
    std::printf("tune played %.3f s\n", static_cast<double>(output.FramesMixed() - start) / output.Frequency());
    music.StopMusic();
    music.CloseDown();
}

}  // namespace
}  // namespace vorla
