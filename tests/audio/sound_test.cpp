// The sound output, the sound service and the game's sound effects.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "audio/bas_wave.h"
#include "audio_support.h"
#include "platform/assets.h"
#include "platform/sound.h"

namespace vorla {
namespace {

using platform::SND_ASYNC;
using platform::SND_MEMORY;
using platform::SND_NODEFAULT;
using platform::SND_NOSTOP;
using testing::FakeAssets;
using testing::MakeWav;
using testing::ScopedEnv;
using testing::WaitFor;

using Bytes = std::vector<uint8_t>;

// Wraps the bytes in shared ownership, which lets a test watch through a weak_ptr how long the
// service holds on to an image.
std::shared_ptr<const Bytes> Image(Bytes bytes) { return std::make_shared<const Bytes>(std::move(bytes)); }

TEST(WaveDeviceTest, TheDummyDriverIsADevice) {
    platform::AudioOutput output;
    EXPECT_FALSE(output.IsOpen()) << "opened only when asked";
    BasWave wave(output);
    // Asking for a device is what opens the output; constructing the output or the BasWave does
    // not.
    EXPECT_TRUE(wave.HasWaveDevice());
    EXPECT_TRUE(output.IsOpen());
    EXPECT_EQ(output.Frequency(), 44100);
    EXPECT_EQ(output.Channels(), 2);
    EXPECT_TRUE(wave.HasWaveDevice()) << "asked again, the open output answers";
}

TEST(WaveDeviceTest, WithoutAnyDeviceNothingPlaysAndNothingBreaks) {
    // The variable has to be set before the first open, since SDL picks its driver when audio is
    // initialized. It stays in force for the whole test.
    ScopedEnv driver("SDL_AUDIODRIVER", "nosuchdriver");
    platform::AudioOutput output;
    FakeAssets assets;
    assets.items[{101, "SOUND"}] = MakeWav(300);
    BasWave wave(output, assets.Reader());
    EXPECT_FALSE(wave.HasWaveDevice());
    EXPECT_FALSE(output.IsOpen());
    wave.PlayWaveRes(101, SND_ASYNC);
    EXPECT_FALSE(wave.IsPlaying());
    // A synchronous play waits for the end of the sound. Here none ever starts, so the wait must
    // not begin, or this line would hang.
    wave.PlayWaveRes(101);  // synchronous, and still returns
    EXPECT_FALSE(wave.IsPlaying());

    platform::SoundService service(output);
    EXPECT_FALSE(service.PlaySound(Image(MakeWav(100)), SND_ASYNC | SND_MEMORY));
}

// SDL_mixer has one device for the whole process: a second output opened on
// it would close it under the first when it went.
TEST(WaveDeviceTest, OneOutputHoldsTheMixerAtATime) {
    platform::AudioOutput first;
    ASSERT_TRUE(first.Open());
    platform::SoundService effects(first);
    // One second of sound is meant to outlast the inner block, so that IsPlaying afterwards shows
    // the device was not closed in between.
    ASSERT_TRUE(effects.PlaySound(Image(MakeWav(1000)), SND_ASYNC | SND_MEMORY));
    {
        platform::AudioOutput second;
        EXPECT_FALSE(second.Open());
        EXPECT_FALSE(second.IsOpen());
    }
    EXPECT_TRUE(first.IsOpen());
    EXPECT_TRUE(effects.IsPlaying()) << "the second output's going closed nothing";
    effects.Stop();
}

TEST(WaveDeviceTest, AFailedOpenIsTriedAgain) {
    platform::AudioOutput output;
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "nosuchdriver");
        EXPECT_FALSE(output.Open());
    }
    EXPECT_TRUE(output.Open()) << "the dummy driver is there now";
    // The failed attempt must not leave the mixer marked as taken, or the retry would be refused.
    // Once the retry succeeds the claim is real, and another output is turned away.
    platform::AudioOutput other;
    EXPECT_FALSE(other.Open());
}

class PlayWaveResTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.items[{101, "SOUND"}] = MakeWav(300, 22050, 660);
        assets.items[{102, "SOUND"}] = MakeWav(1000);
        assets.items[{103, "SOUND"}] = MakeWav(1000, 8904, 330);
        // Opens the output before any timing starts and stops the test early if there is no
        // device, where each later play would silently do nothing.
        ASSERT_TRUE(wave.HasWaveDevice());
    }

    FakeAssets assets;
    platform::AudioOutput output;
    // Built from output and assets, so it has to stay declared after both.
    BasWave wave{output, assets.Reader()};
};

TEST_F(PlayWaveResTest, FlagsDecideWhetherTheCallWaitsForTheEnd) {
    struct Case {
        const char* name;
        std::optional<uint32_t> flags;  // nothing: the default
        bool waits;
    };
    // PlayWaveRes adds the memory flag, 4, when it is missing: 1 becomes 1 + 4 = 5 and 2 becomes 2
    // + 4 = 6. Whether the call waits then depends on SND_ASYNC alone, and the default of 6 does
    // not have it.
    const Case cases[] = {
        {"no flags: 6, synchronous", std::nullopt, true},
        {"SND_ASYNC alone becomes 5", SND_ASYNC, false},
        {"5 as it is", SND_ASYNC | SND_MEMORY, false},
        {"SND_NODEFAULT alone becomes 6", SND_NODEFAULT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        if (c.flags) wave.PlayWaveRes(101, *c.flags);
        else wave.PlayWaveRes(101);
        const auto took = std::chrono::steady_clock::now() - start;
        if (c.waits) {
            EXPECT_FALSE(wave.IsPlaying());
            // The bound is 50 ms below the length of the effect, which leaves room for the mixer's
            // buffering while still ruling out a call that returns at once.
            EXPECT_GE(took, std::chrono::milliseconds(250));  // the effect lasts 300 ms
        } else {
            EXPECT_TRUE(wave.IsPlaying());
            // Let it end before the next case.
            EXPECT_TRUE(WaitFor([&] { return !wave.IsPlaying(); }, 5000));
        }
    }
}

TEST_F(PlayWaveResTest, EachCallReadsTheAssetAnewAndKeepsItsBytes) {
    wave.PlayWaveRes(102, SND_ASYNC);
    ASSERT_NE(wave.WaveData(), nullptr);
    EXPECT_EQ(*wave.WaveData(), (assets.items[{102, "SOUND"}]));
    // Changing the stored asset between the two plays makes a cached copy visible: the second
    // comparison would find the old bytes and reads would stay at 1.
    assets.items[{102, "SOUND"}] = MakeWav(500, 11025, 880);
    wave.PlayWaveRes(102, SND_ASYNC);
    EXPECT_EQ(assets.reads, 2);
    EXPECT_EQ(*wave.WaveData(), (assets.items[{102, "SOUND"}]));
}

TEST_F(PlayWaveResTest, ANewEffectCutsOffThePlayingOne) {
    wave.PlayWaveRes(102, SND_ASYNC);
    // A weak_ptr watches the bytes without keeping them alive. A shared_ptr here would make the
    // later expired() check fail regardless of what BasWave does.
    std::weak_ptr<const Bytes> first = wave.WaveData();
    ASSERT_TRUE(wave.IsPlaying());
    EXPECT_FALSE(first.expired());  // held while it plays

    wave.PlayWaveRes(103, SND_ASYNC);
    EXPECT_TRUE(wave.IsPlaying());
    // Mix_Playing(-1) counts the sounding channels of the whole mixer, so 1 shows that the new
    // effect replaced the old one instead of being mixed with it.
    EXPECT_EQ(Mix_Playing(-1), 1);  // only one effect sounds
    EXPECT_TRUE(first.expired());   // the cut-off effect's bytes are gone
    EXPECT_EQ(*wave.WaveData(), (assets.items[{103, "SOUND"}]));

    // The newest bytes stay until the next effect replaces them.
    std::weak_ptr<const Bytes> second = wave.WaveData();
    // The end of the sound does not release the bytes. BasWave keeps its own reference, so they
    // last as long as WaveData can hand them out.
    ASSERT_TRUE(WaitFor([&] { return !wave.IsPlaying(); }, 5000));
    EXPECT_FALSE(second.expired());
}

TEST_F(PlayWaveResTest, AnUnplayableEffectBreaksNothing) {
    // The bytes begin with the RIFF tag but stop inside the 4-byte size field, so the image is
    // recognizable yet cannot be decoded.
    assets.items[{104, "SOUND"}] = {'R', 'I', 'F', 'F', 0, 0};
    wave.PlayWaveRes(104, SND_ASYNC);  // not a complete WAV image
    EXPECT_FALSE(wave.IsPlaying());
    wave.PlayWaveRes(199, SND_ASYNC);  // no such asset
    EXPECT_FALSE(wave.IsPlaying());
    ASSERT_NE(wave.WaveData(), nullptr);
    // A missing asset replaces the previous bytes with an empty vector, not a null pointer.
    EXPECT_TRUE(wave.WaveData()->empty());
    wave.PlayWaveRes(101, SND_ASYNC);
    EXPECT_TRUE(wave.IsPlaying());
}

TEST(SoundServiceTest, NoStopLeavesThePlayingEffectAlone) {
    platform::AudioOutput output;
    ASSERT_TRUE(output.Open());
    platform::SoundService service(output);
    ASSERT_TRUE(service.PlaySound(Image(MakeWav(1000)), SND_ASYNC | SND_MEMORY));
    auto other = Image(MakeWav(200));
    std::weak_ptr<const Bytes> otherSeen = other;
    // The image is moved in because a reference left in this test would keep otherSeen alive. A
    // refused image has to be released at once, not queued until the playing one ends.
    EXPECT_FALSE(service.PlaySound(std::move(other), SND_ASYNC | SND_MEMORY | SND_NOSTOP));
    EXPECT_TRUE(otherSeen.expired());  // not kept: it never played
    EXPECT_TRUE(service.IsPlaying());

    service.Stop();
    EXPECT_FALSE(service.IsPlaying());
    // SND_NOSTOP refuses only while something sounds; after Stop the same flags are accepted.
    EXPECT_TRUE(service.PlaySound(Image(MakeWav(200)), SND_ASYNC | SND_MEMORY | SND_NOSTOP));
}

TEST(SoundServiceTest, PlaysOnlyImagesInMemory) {
    platform::AudioOutput output;
    ASSERT_TRUE(output.Open());
    platform::SoundService service(output);
    // The image itself is playable, so the missing SND_MEMORY is the only reason for the refusal.
    // The next two calls have the flag but bring an empty image and a null pointer.
    EXPECT_FALSE(service.PlaySound(Image(MakeWav(200)), SND_ASYNC));
    EXPECT_FALSE(service.PlaySound(Image({}), SND_ASYNC | SND_MEMORY));
    EXPECT_FALSE(service.PlaySound(nullptr, SND_ASYNC | SND_MEMORY));
    EXPECT_FALSE(service.IsPlaying());
}

// The seven effects the game carries.
TEST(ProgramSoundsTest, EveryEffectPlaysFromTheAssets) {
    platform::AudioOutput output;
    BasWave wave(output);
    ASSERT_TRUE(wave.HasWaveDevice());
    for (int16_t id = 101; id <= 107; ++id) {
        SCOPED_TRACE(id);
        const auto asset = platform::LoadResData(id, "SOUND");
        ASSERT_TRUE(asset.has_value());
        // The loop does not wait for an effect to end; each play cuts off the one before it, which
        // keeps the test short.
        wave.PlayWaveRes(id, SND_ASYNC);
        EXPECT_TRUE(wave.IsPlaying());
        ASSERT_NE(wave.WaveData(), nullptr);
        EXPECT_EQ(*wave.WaveData(), *asset);
    }
    // The shortest one, 0.15 s, played to its end.
    const auto start = std::chrono::steady_clock::now();
    // Effect 107 may still be sounding here. The default flags lack SND_NOSTOP, so 106 cuts it off
    // and the call then waits for 106 itself. The bound of 120 ms lies 30 ms under its length.
    wave.PlayWaveRes(106);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(120));
    EXPECT_FALSE(wave.IsPlaying());
}

}  // namespace
}  // namespace vorla
