// The music engine on SDL2_mixer and FluidSynth, and the music object on it.
#include <SDL_mixer.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "audio/music.h"
#include "audio_support.h"
#include "fake_music_engine.h"
#include "platform/music_engine.h"
#include "platform/sound.h"
#include "support/fifo_guard.h"

namespace vorla {
namespace {

using testing::MakeTune;
using testing::MakeWav;
using testing::MidiFile;
using testing::ScopedEnv;
using testing::WaitFor;
using testing::WaitPlayed;
using testing::WriteBytes;
using Bytes = std::vector<uint8_t>;

TEST(MixerVolumeTest, HundredthsOfADecibelToTheMixersScale) {
    const struct {
        int32_t hundredths;
        int volume;
    } cases[] = {
        {360, 128}, {0, 128}, {INT32_MAX, 128}, {-3000, 4}, {-2000, 13}, {-602, 64}, {-10000, 0}, {INT32_MIN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::MixerVolumeFor(c.hundredths), c.volume) << c.hundredths;
}

// Track bodies for the length tests.
Bytes Track(std::initializer_list<uint8_t> events) { return Bytes(events); }

TEST(MidiFileSecondsTest, FollowsTheTicksAndTheTempo) {
    const struct {
        const char* name;
        Bytes file;
        double seconds;
    } cases[] = {
        {"one note at the default 120 beats a minute", MakeTune(500), 0.5},
        {"silence after the note counts", MakeTune(100, 1250), 1.25},
        {"60 beats a minute from the start",
         MidiFile(0, 480, {Track({0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x83, 0x60, 0xFF, 0x2F, 0x00})}), 1.0},
        {"a tempo change half-way",
         MidiFile(0, 480, {Track({0x83, 0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x83, 0x60, 0xFF, 0x2F, 0x00})}),
         1.5},
        {"format 1: tempo in the first track, the longest track decides",
         MidiFile(1, 480,
                  {Track({0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0xFF, 0x2F, 0x00}),
                   Track({0x00, 0x90, 60, 100, 0x87, 0x40, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00})}),
         2.0},
        {"running status and a program change",
         MidiFile(0, 96, {Track({0x00, 0xC0, 0x05, 0x00, 0x90, 60, 100, 0x30, 62, 100, 0x30, 60, 0, 0x30, 62, 0,
                                 0x00, 0xFF, 0x2F, 0x00})}),
         0.75},
        {"a tempo change at the very end changes nothing",
         MidiFile(1, 480, {Track({0x83, 0x60, 0xFF, 0x2F, 0x00}),
                           Track({0x87, 0x40, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0xFF, 0x2F, 0x00})}),
         1.0},
        {"time code: 25 frames of 40 ticks a second",
         MidiFile(0, 0xE728, {Track({0x93, 0x44, 0xFF, 0x2F, 0x00})}), 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto seconds = platform::MidiFileSeconds(c.file.data(), c.file.size());
        ASSERT_TRUE(seconds.has_value());
        EXPECT_NEAR(*seconds, c.seconds, 1e-9);
    }
}

TEST(MidiFileSecondsTest, NothingForWhatIsNoStandardMidiFile) {
    Bytes truncated = MakeTune(500);
    truncated.resize(truncated.size() - 5);
    Bytes tooFewTracks = MakeTune(500);
    tooFewTracks[11] = 2;  // the header promises two tracks
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"a WAV file", MakeWav(100)},
        {"cut short", truncated},
        {"a track missing", tooFewTracks},
        {"a data byte without status", MidiFile(0, 480, {Track({0x00, 0x40, 0x40, 0x00, 0xFF, 0x2F, 0x00})})},
        {"a length running past the track", MidiFile(0, 480, {Track({0x00, 0xFF, 0x01, 0x7F, 'a'})})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::MidiFileSeconds(c.file.data(), c.file.size()), std::nullopt);
    }
}

class SdlMusicEngineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string TuneFile(const Bytes& bytes, const std::string& name = "tune.mid") {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        WriteBytes(path, bytes);
        return path;
    }

    QTemporaryDir dir;
    platform::AudioOutput output;
    std::unique_ptr<platform::MusicEngine> engine = platform::MakeMusicEngine(output);
};

TEST_F(SdlMusicEngineTest, PlaysATuneHeldInMemory) {
    auto perf = engine->DirectMusicPerformanceCreate();
    ASSERT_TRUE(perf->Init());
    EXPECT_TRUE(perf->SetPort(-1, 80));
    EXPECT_TRUE(perf->SetMasterAutoDownload(true));
    EXPECT_TRUE(perf->SetMasterVolume(360));  // what it does to the sound: TheMasterVolumeScalesWhatIsHeard

    const std::string path = TuneFile(MakeTune(2000));
    auto segment = engine->DirectMusicLoaderCreate()->LoadSegment(path);
    ASSERT_NE(segment, nullptr);
    std::filesystem::remove(path);  // nothing reads the file any more
    EXPECT_TRUE(segment->SetStandardMidiFile());

    auto state = perf->PlaySegment(*segment, 0, 0);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(perf->IsPlaying(segment.get(), state.get()), true);
    EXPECT_EQ(perf->IsPlaying(nullptr, nullptr), true);
    EXPECT_TRUE(perf->Stop(segment.get(), state.get(), 0, 0));
    EXPECT_EQ(perf->IsPlaying(segment.get(), state.get()), false);
    EXPECT_TRUE(perf->CloseDown());
    EXPECT_EQ(perf->IsPlaying(segment.get(), state.get()), std::nullopt);
}

TEST_F(SdlMusicEngineTest, ATuneEndsWithItsLastTickAndPlaysAgain) {
    auto perf = engine->DirectMusicPerformanceCreate();
    ASSERT_TRUE(perf->Init());
    auto segment = engine->DirectMusicLoaderCreate()->LoadSegment(TuneFile(MakeTune(300)));
    ASSERT_NE(segment, nullptr);
    auto first = perf->PlaySegment(*segment, 0, 0);
    ASSERT_NE(first, nullptr);
    const uint64_t started = output.FramesMixed();
    ASSERT_TRUE(WaitFor([&] { return perf->IsPlaying(segment.get(), first.get()) == false; }, 20000));
    // It ends when its 0.3 s have played, not seconds later when the
    // synthesiser's player has let the last note ring out.
    EXPECT_LT(output.FramesMixed() - started, static_cast<uint64_t>(1.5 * output.Frequency()));

    auto second = perf->PlaySegment(*segment, 0, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(perf->IsPlaying(segment.get(), second.get()), true);
    EXPECT_EQ(perf->IsPlaying(segment.get(), first.get()), false);  // that play is over
}

// Stopping and asking count only for the latest play and its segment; a
// segment made after another has gone is not taken for it.
TEST_F(SdlMusicEngineTest, OnlyTheLatestPlayAndItsSegmentCount) {
    auto perf = engine->DirectMusicPerformanceCreate();
    ASSERT_TRUE(perf->Init());
    auto loader = engine->DirectMusicLoaderCreate();
    auto a = loader->LoadSegment(TuneFile(MakeTune(2000), "a.mid"));
    auto b = loader->LoadSegment(TuneFile(MakeTune(2000), "b.mid"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    auto playA = perf->PlaySegment(*a, 0, 0);
    ASSERT_NE(playA, nullptr);
    EXPECT_EQ(perf->IsPlaying(b.get(), nullptr), false);
    EXPECT_TRUE(perf->Stop(b.get(), nullptr, 0, 0));  // another segment: nothing stops
    EXPECT_EQ(perf->IsPlaying(a.get(), playA.get()), true);

    auto playB = perf->PlaySegment(*b, 0, 0);
    ASSERT_NE(playB, nullptr);
    EXPECT_EQ(perf->IsPlaying(a.get(), nullptr), false);
    EXPECT_EQ(perf->IsPlaying(nullptr, playA.get()), false);
    EXPECT_TRUE(perf->Stop(nullptr, playA.get(), 0, 0));  // an earlier play: nothing stops
    EXPECT_EQ(perf->IsPlaying(b.get(), playB.get()), true);

    playB.reset();
    b.reset();
    auto c = loader->LoadSegment(TuneFile(MakeTune(2000), "c.mid"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(perf->IsPlaying(c.get(), nullptr), false);
    EXPECT_EQ(perf->IsPlaying(nullptr, nullptr), true) << "the play of the segment that went goes on";
}

TEST_F(SdlMusicEngineTest, LoadsNothingThatIsNoTune) {
    auto loader = engine->DirectMusicLoaderCreate();
    auto perf = engine->DirectMusicPerformanceCreate();
    ASSERT_TRUE(perf->Init());
    EXPECT_EQ(loader->LoadSegment(dir.filePath("missing.mid").toStdString()), nullptr);
    EXPECT_EQ(loader->LoadSegment(TuneFile({}, "empty.mid")), nullptr);
    EXPECT_EQ(loader->LoadSegment(TuneFile(MakeWav(200), "effect.wav")), nullptr);
    EXPECT_EQ(loader->LoadSegment(dir.path().toStdString()), nullptr);

    // Only a plain file is read: the loader neither waits on a pipe put in
    // the tune's place nor follows a link.
    test::FifoGuard pipe(dir.filePath("pipe.mid").toStdString());
    ASSERT_TRUE(pipe.made());
    EXPECT_EQ(loader->LoadSegment(pipe.path()), nullptr);
    EXPECT_FALSE(pipe.stuck()) << "the loader waited on the pipe";
    const std::string link = dir.filePath("link.mid").toStdString();
    ASSERT_EQ(::symlink(TuneFile(MakeTune(300)).c_str(), link.c_str()), 0);
    EXPECT_EQ(loader->LoadSegment(link), nullptr);
}

TEST_F(SdlMusicEngineTest, WithoutADeviceEveryCallFailsQuietly) {
    const std::string path = TuneFile(MakeTune(300));
    ScopedEnv driver("SDL_AUDIODRIVER", "nosuchdriver");
    auto perf = engine->DirectMusicPerformanceCreate();
    EXPECT_FALSE(perf->Init());
    EXPECT_FALSE(perf->SetPort(-1, 80));
    EXPECT_FALSE(perf->SetMasterAutoDownload(true));
    EXPECT_FALSE(perf->SetMasterVolume(360));
    EXPECT_EQ(engine->DirectMusicLoaderCreate()->LoadSegment(path), nullptr);
    EXPECT_EQ(perf->IsPlaying(nullptr, nullptr), std::nullopt);
    EXPECT_FALSE(perf->Stop(nullptr, nullptr, 0, 0));
    EXPECT_TRUE(perf->CloseDown());
}

TEST_F(SdlMusicEngineTest, TheSoundFontComesFromTheEnvironment) {
    const std::string path = TuneFile(MakeTune(300));
    ScopedEnv soundfont("VORLA_SOUNDFONT", dir.filePath("nosuch.sf2").toStdString());
    auto perf = engine->DirectMusicPerformanceCreate();
    ASSERT_TRUE(perf->Init());  // effects would play; MIDI has no instruments
    EXPECT_EQ(engine->DirectMusicLoaderCreate()->LoadSegment(path), nullptr);
}

TEST_F(SdlMusicEngineTest, ADamagedSoundFontLeavesTheMusicSilent) {
    // It looks like a soundfont from its first bytes and is none.
    Bytes damaged = {'R', 'I', 'F', 'F', 0x20, 0, 0, 0, 's', 'f', 'b', 'k'};
    damaged.resize(44, 0xEE);
    ScopedEnv soundfont("VORLA_SOUNDFONT", TuneFile(damaged, "damaged.sf2"));
    auto perf = engine->DirectMusicPerformanceCreate();
    ASSERT_TRUE(perf->Init());
    auto segment = engine->DirectMusicLoaderCreate()->LoadSegment(TuneFile(MakeTune(2000)));
    ASSERT_NE(segment, nullptr);  // the synthesiser finds out only when it renders
    auto state = perf->PlaySegment(*segment, 0, 0);
    // The play ends at once, and a new one is refused once the render has
    // given up, so the timer stops asking.
    ASSERT_TRUE(WaitFor([&] { return perf->PlaySegment(*segment, 0, 0) == nullptr; }, 20000));
    EXPECT_TRUE(WaitFor([&] { return perf->IsPlaying(segment.get(), nullptr) == false; }, 20000));
}

// The threads of this process, by id.
std::set<std::string> Threads() {
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(entry.path().filename().string());
    return ids;
}

TEST_F(SdlMusicEngineTest, TheTuneIsRenderedOnOneThreadThatEnds) {
    auto perf = engine->DirectMusicPerformanceCreate();
    ASSERT_TRUE(perf->Init());
    const std::set<std::string> before = Threads();
    auto segment = engine->DirectMusicLoaderCreate()->LoadSegment(TuneFile(MakeTune(2000)));
    ASSERT_NE(segment, nullptr);
    // No pool of the synthesiser's own (its parallel soundfont loader makes
    // one thread a core, and they stay); the render thread goes when done.
    size_t most = 0;
    EXPECT_TRUE(WaitFor(
        [&] {
            size_t added = 0;
            for (const auto& id : Threads()) added += before.count(id) == 0 ? 1 : 0;
            most = std::max(most, added);
            return added == 0;
        },
        20000));
    EXPECT_LE(most, 1u);
    auto state = perf->PlaySegment(*segment, 0, 0);
    EXPECT_NE(state, nullptr);
    EXPECT_EQ(perf->IsPlaying(segment.get(), state.get()), true);
}

// What the output played, through SDL's disk driver: 16-bit stereo frames.
struct Recording {
    std::vector<int16_t> samples;

    // Peak of each 10 ms window.
    std::vector<int> Peaks() const {
        std::vector<int> peaks;
        const size_t window = 441 * 2;
        for (size_t i = 0; i + window <= samples.size(); i += window) {
            int peak = 0;
            for (size_t j = i; j < i + window; ++j) peak = std::max(peak, std::abs(int{samples[j]}));
            peaks.push_back(peak);
        }
        return peaks;
    }
    // Windows (10 ms each) where a note starts: loud after 200 ms without.
    std::vector<size_t> Onsets() const {
        const auto peaks = Peaks();
        std::vector<size_t> onsets;
        size_t quiet = 20;
        for (size_t i = 0; i < peaks.size(); ++i) {
            if (peaks[i] < 1500) {
                ++quiet;
                continue;
            }
            if (quiet >= 20) onsets.push_back(i);
            quiet = 0;
        }
        return onsets;
    }
};

class RecordedMusicTest : public SdlMusicEngineTest {
protected:
    // What plays through an output and an engine of its own, on SDL's disk
    // driver; both are closed again when play returns.
    Recording Record(const std::function<void(platform::MusicEngine& engine, platform::AudioOutput& output)>& play) {
        const std::string raw = dir.filePath("out.raw").toStdString();
        {
            ScopedEnv driver("SDL_AUDIODRIVER", "disk");
            ScopedEnv file("SDL_DISKAUDIOFILE", raw);
            platform::AudioOutput recorded;
            const auto recordedEngine = platform::MakeMusicEngine(recorded);
            play(*recordedEngine, recorded);
        }
        const Bytes bytes = testing::ReadBytes(raw);
        Recording rec;
        rec.samples.resize(bytes.size() / 2);
        std::memcpy(rec.samples.data(), bytes.data(), rec.samples.size() * 2);
        return rec;
    }
};

TEST_F(RecordedMusicTest, SwitchingOnAgainStartsFromTheFirstNote) {
    // A note at the start, then a second of silence.
    const std::string path = TuneFile(MakeTune(100, 1500));
    const Recording rec = Record([&](platform::MusicEngine& engine, platform::AudioOutput& output) {
        auto perf = engine.DirectMusicPerformanceCreate();
        ASSERT_TRUE(perf->Init());
        ASSERT_EQ(output.Format(), AUDIO_S16LSB);
        auto segment = engine.DirectMusicLoaderCreate()->LoadSegment(path);
        ASSERT_NE(segment, nullptr);
        auto state = perf->PlaySegment(*segment, 0, 0);
        ASSERT_TRUE(WaitPlayed(output, 0.6));
        perf->Stop(segment.get(), state.get(), 0, 0);
        state = perf->PlaySegment(*segment, 0, 0);
        ASSERT_TRUE(WaitPlayed(output, 0.6));
        perf->Stop(segment.get(), state.get(), 0, 0);
    });
    const auto onsets = rec.Onsets();
    ASSERT_EQ(onsets.size(), 2u) << "the note sounds once for each start";
    // 0.6 s apart; a little less when the first play waited for the render
    // to reach its first note, which the second one no longer does.
    EXPECT_GE(onsets[1] - onsets[0], 45u);
    EXPECT_LE(onsets[1] - onsets[0], 160u);
}

// The peak of each channel in the 10 ms windows [from, from + count).
std::pair<int, int> ChannelPeaks(const Recording& rec, size_t from, size_t count) {
    int left = 0, right = 0;
    for (size_t i = from * 882; i < (from + count) * 882 && i + 1 < rec.samples.size(); i += 2) {
        left = std::max(left, std::abs(int{rec.samples[i]}));
        right = std::max(right, std::abs(int{rec.samples[i + 1]}));
    }
    return {left, right};
}

TEST_F(RecordedMusicTest, TheNotesComeAtTheirTimesOnTheirSides) {
    // Eight short notes 0.7 s apart, by turns on the left and on the right:
    // more than five seconds, so the play goes through chunks that are
    // rendered, compressed and decoded while it plays. No piece of the tune
    // may be lost, played twice or played on the wrong side.
    std::vector<uint8_t> track = {0x00, 0xC0, 0x00, 0x00, 0xC1, 0x00,
                                  0x00, 0xB0, 10,   0,    0x00, 0xB1, 10, 127};  // pan: left, right
    for (int i = 0; i < 8; ++i) {
        const uint8_t channel = static_cast<uint8_t>(i % 2);
        testing::PutVarLen(track, i == 0 ? 0 : 576);  // 0.6 s of rest at 960 ticks a second
        track.insert(track.end(), {static_cast<uint8_t>(0x90 | channel), 72, 110});
        testing::PutVarLen(track, 96);  // 0.1 s
        track.insert(track.end(), {static_cast<uint8_t>(0x80 | channel), 72, 0});
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    const std::string path = TuneFile(MidiFile(0, 480, {track}));
    const Recording rec = Record([&](platform::MusicEngine& engine, platform::AudioOutput&) {
        auto perf = engine.DirectMusicPerformanceCreate();
        ASSERT_TRUE(perf->Init());
        auto segment = engine.DirectMusicLoaderCreate()->LoadSegment(path);
        ASSERT_NE(segment, nullptr);
        auto state = perf->PlaySegment(*segment, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return perf->IsPlaying(segment.get(), state.get()) == false; }, 30000));
    });
    const auto onsets = rec.Onsets();
    ASSERT_EQ(onsets.size(), 8u);
    for (size_t i = 0; i < onsets.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(onsets[i] - onsets[i - 1], 69u) << i;
            EXPECT_LE(onsets[i] - onsets[i - 1], 71u) << i;
        }
        const auto [left, right] = ChannelPeaks(rec, onsets[i], 10);
        if (i % 2 == 0) EXPECT_GT(left, 4 * right) << "note " << i << " on the left";
        else EXPECT_GT(right, 4 * left) << "note " << i << " on the right";
    }
}

TEST_F(RecordedMusicTest, ASecondPlaySoundsSampleForSampleAsTheFirst) {
    // Three notes in a second and a half; the first play comes as the tune is
    // rendered, the second from what was kept of it.
    std::vector<uint8_t> track = {0x00, 0xC0, 0x00};
    for (uint8_t key : {60, 64, 67}) {
        track.insert(track.end(), {0x00, 0x90, key, 100});
        testing::PutVarLen(track, 400);
        track.insert(track.end(), {0x80, key, 0});
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    const std::string path = TuneFile(MidiFile(0, 480, {track}));
    size_t secondFrom = 0;  // the samples recorded before the second play
    const Recording rec = Record([&](platform::MusicEngine& engine, platform::AudioOutput& output) {
        auto perf = engine.DirectMusicPerformanceCreate();
        ASSERT_TRUE(perf->Init());
        auto segment = engine.DirectMusicLoaderCreate()->LoadSegment(path);
        ASSERT_NE(segment, nullptr);
        for (int play = 0; play < 2; ++play) {
            if (play == 1) secondFrom = static_cast<size_t>(output.FramesMixed()) * 2;
            auto state = perf->PlaySegment(*segment, 0, 0);
            ASSERT_NE(state, nullptr);
            ASSERT_TRUE(WaitFor([&] { return perf->IsPlaying(segment.get(), state.get()) == false; }, 20000));
            perf->Stop(segment.get(), state.get(), 0, 0);
        }
    });
    const auto firstSound = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (std::abs(int{rec.samples[i]}) > 200) return i & ~size_t{1};
        return to;
    };
    ASSERT_GT(secondFrom, 0u);
    ASSERT_LE(secondFrom, rec.samples.size());
    const size_t a = firstSound(0, secondFrom);
    const size_t b = firstSound(secondFrom, rec.samples.size());
    const size_t length = 2 * 44100;  // a second of the tune, both sides
    ASSERT_LE(a + length, secondFrom);
    ASSERT_LE(b + length, rec.samples.size());
    size_t differing = 0;
    for (size_t i = 0; i < length; ++i) differing += rec.samples[a + i] != rec.samples[b + i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
}

TEST_F(RecordedMusicTest, TheMasterVolumeScalesWhatIsHeard) {
    // One long note, its first half second played at -30 dB and then at the
    // game's 3.6 dB (full volume).
    const std::string path = TuneFile(MakeTune(1000));
    const Recording rec = Record([&](platform::MusicEngine& engine, platform::AudioOutput& output) {
        auto perf = engine.DirectMusicPerformanceCreate();
        ASSERT_TRUE(perf->Init());
        auto segment = engine.DirectMusicLoaderCreate()->LoadSegment(path);
        ASSERT_NE(segment, nullptr);
        for (int32_t volume : {-3000, 360}) {
            ASSERT_TRUE(perf->SetMasterVolume(volume));
            auto state = perf->PlaySegment(*segment, 0, 0);
            ASSERT_NE(state, nullptr);
            ASSERT_TRUE(WaitPlayed(output, 0.5));
            perf->Stop(segment.get(), state.get(), 0, 0);
        }
    });
    const auto peaks = rec.Peaks();
    const auto onsets = rec.Onsets();
    ASSERT_EQ(onsets.size(), 1u) << "only the loud play passes the onset level";
    const int quiet = *std::max_element(peaks.begin(), peaks.begin() + static_cast<long>(onsets[0]));
    const int loud = *std::max_element(peaks.begin() + static_cast<long>(onsets[0]), peaks.end());
    ASSERT_GT(loud, 3000);
    // The mixer's scale: 4 of 128 for -30 dB.
    EXPECT_NEAR(static_cast<double>(quiet) / loud, 4.0 / 128, 0.004);
}

// The music object on the real engine, with a look at its performance.

class MusicOnTheEngineTest : public SdlMusicEngineTest {
protected:
    platform::MusicPerformance* perf = nullptr;
    std::vector<QString> messages;
    Music music{[this] { return std::make_unique<testing::ObservedEngine>(&perf, output); },
                [this](const QString& text) { messages.push_back(text); }};
};

TEST_F(MusicOnTheEngineTest, TheTickPlaysAnEndedTuneAgain) {
    const std::string path = TuneFile(MakeTune(250));
    music.InitMusic();
    music.LoadMusic(path);
    std::filesystem::remove(path);
    EXPECT_TRUE(messages.empty());
    ASSERT_NE(perf, nullptr);

    music.PlayMusic();
    EXPECT_EQ(perf->IsPlaying(nullptr, nullptr), true);
    ASSERT_TRUE(WaitFor([&] { return perf->IsPlaying(nullptr, nullptr) == false; }, 20000));
    EXPECT_TRUE(music.TimerEnabled());
    music.Timer_PlayMidi_Timer();
    EXPECT_EQ(perf->IsPlaying(nullptr, nullptr), true);

    music.StopMusic();
    EXPECT_EQ(perf->IsPlaying(nullptr, nullptr), false);
    EXPECT_FALSE(music.TimerEnabled());
    music.CloseDown();
}

TEST_F(MusicOnTheEngineTest, WithoutADeviceTheGameGoesOnWithoutMusic) {
    const std::string path = TuneFile(MakeTune(250));
    ScopedEnv driver("SDL_AUDIODRIVER", "nosuchdriver");
    music.InitMusic();
    music.LoadMusic(path);
    EXPECT_EQ(messages.size(), 1u);
    music.PlayMusic();
    EXPECT_TRUE(music.TimerEnabled());
    music.Timer_PlayMidi_Timer();
    music.StopMusic();
    EXPECT_FALSE(music.TimerEnabled());
    music.CloseDown();
}

}  // namespace
}  // namespace vorla
