// The background music over a fake engine: the order of the engine's calls,
// the failures, and the 50 ms timer that makes the tune loop.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>

#include "audio/music.h"
#include "fake_music_engine.h"

namespace vorla {
namespace {

using testing::EngineScript;
using testing::FakeEngineFactory;
using Calls = std::vector<std::string>;

// The log of a successful InitMusic, arguments included. The failing-step test compares against
// the first callsMade entries of this list, so a reordered or added step here also shifts the
// counts in that test's table.
const Calls kInitCalls = {"CreateEngine", "CreatePerformance", "Init", "SetPort -1 80",
                          "SetMasterAutoDownload on", "SetMasterVolume 360"};
const Calls kLoadCalls = {"CreateLoader", "LoadSegment /tmp/tempxxxx.mid", "SetStandardMidiFile"};

class MusicTest : public ::testing::Test {
protected:
    // InitMusic and LoadMusic as the start-up runs them, then a clean log.
    void SetUpMusic() {
        music.InitMusic();
        music.LoadMusic("/tmp/tempxxxx.mid");
        script.calls.clear();
    }

    // The script and the message list are declared before music because members are destroyed in
    // reverse order: the engine factory works on script and the callback writes to messages, so
    // both have to outlive music. The tests change script after construction and the engine
    // follows.
    EngineScript script;
    std::vector<QString> messages;
    Music music{FakeEngineFactory(script), [this](const QString& text) { messages.push_back(text); }};
};

TEST_F(MusicTest, InitAndLoadSetUpTheEngineInOrder) {
    music.InitMusic();
    EXPECT_EQ(script.calls, kInitCalls);
    script.calls.clear();
    music.LoadMusic("/tmp/tempxxxx.mid");
    EXPECT_EQ(script.calls, kLoadCalls);  // the root object is made once
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(music.TimerEnabled());  // loading does not start the music
}

TEST_F(MusicTest, SetMusicVolumeComputesHundredthsOfADecibel) {
    music.InitMusic();
    script.calls.clear();
    // The expected values follow v * 42 - 3000: 0 gives -3000, 80 gives 3360 - 3000 = 360 and 255
    // gives 10710 - 3000 = 7710. The top value is passed on as it is, not clamped to 0.
    for (uint8_t v : {uint8_t{0}, uint8_t{80}, uint8_t{255}}) music.SetMusicVolume(v);
    EXPECT_EQ(script.calls, (Calls{"SetMasterVolume -3000", "SetMasterVolume 360", "SetMasterVolume 7710"}));
}

TEST(MusicInitTest, AFailingStepEndsInitMusicSilently) {
    const struct {
        const char* failing;
        // The fake logs a call before failing it, so the failing step counts. With "Init" failing
        // the log holds CreateEngine, CreatePerformance and Init, which makes 3, and SetPort is
        // not reached.
        size_t callsMade;  // of kInitCalls, the failing one included
    } cases[] = {
        {"CreateEngine", 1}, {"CreatePerformance", 2}, {"Init", 3}, {"SetPort", 4}, {"SetMasterAutoDownload", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        EngineScript script;
        script.failing = {c.failing};
        // The callback itself fails the test when it is called, since a failed InitMusic reports
        // nothing to the player; LoadMusic is the one that shows a message.
        Music music(FakeEngineFactory(script), [](const QString&) { ADD_FAILURE() << "no message"; });
        music.InitMusic();
        EXPECT_EQ(script.calls, Calls(kInitCalls.begin(), kInitCalls.begin() + c.callsMade));
    }
}

TEST(MusicLoadTest, AFailingStepShowsTheMessageOnce) {
    const struct {
        const char* failing;
        // True only for SetStandardMidiFile, because that call comes after LoadSegment has already
        // delivered the tune. The message still appears, yet PlayMusic can play what was loaded.
        bool tuneKept;  // MusicSeg holds the tune afterwards
    } cases[] = {
        {"CreateEngine", false},
        {"CreateLoader", false},
        {"LoadSegment", false},
        {"SetStandardMidiFile", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        EngineScript script;
        std::vector<QString> messages;
        Music music(FakeEngineFactory(script), [&](const QString& text) { messages.push_back(text); });
        // LoadMusic makes the root object itself when InitMusic has not, so skipping InitMusic is
        // what lets CreateEngine fail inside LoadMusic. The other rows need a working performance
        // first; without one, PlaySegment would be absent whatever happened to the tune. For the
        // same reason the failure is set only after this line.
        if (std::string(c.failing) != "CreateEngine") music.InitMusic();
        script.failing = {c.failing};
        music.LoadMusic("/tmp/tempxxxx.mid");
        EXPECT_EQ(messages, std::vector<QString>{"There was an Error; music may not have been loaded correctly"});

        script.calls.clear();
        music.PlayMusic();
        EXPECT_EQ(script.Count("PlaySegment"), c.tuneKept ? 1 : 0);
        EXPECT_TRUE(music.TimerEnabled());
    }
}

// Without a performance or without a tune the music item is a plain switch:
// the timer follows it, the engine hears nothing.
TEST(MusicSwitchTest, WithoutPerformanceOrTuneTheEngineIsLeftAlone) {
    const struct {
        const char* name;
        bool init;
        // The first row loads a tune but has no performance, the second loses the performance in
        // InitMusic, and the third has a performance but no tune.
        std::set<std::string> failing;
    } cases[] = {
        {"never set up", false, {}},
        {"the performance could not be made", true, {"CreatePerformance"}},
        {"the tune did not load", true, {"LoadSegment"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScript script;
        script.failing = c.failing;
        // With the engine reporting an ended tune, a tick that wrongly asked it would log
        // IsPlaying and then PlaySegment, so the empty log at the end covers both calls.
        script.playing = false;
        Music music(FakeEngineFactory(script), [](const QString&) {});
        if (c.init) music.InitMusic();
        music.LoadMusic("/tmp/tempxxxx.mid");
        script.calls.clear();

        music.PlayMusic();
        EXPECT_TRUE(music.TimerEnabled());
        music.Timer_PlayMidi_Timer();
        music.StopMusic();
        EXPECT_FALSE(music.TimerEnabled());
        EXPECT_EQ(script.calls, Calls{});
    }
}

TEST_F(MusicTest, TheTimerRunsExactlyWhileTheMusicIsOn) {
    SetUpMusic();
    EXPECT_EQ(music.Timer_PlayMidi.interval(), 50);
    EXPECT_FALSE(music.TimerEnabled());
    music.PlayMusic();
    EXPECT_TRUE(music.TimerEnabled());
    music.StopMusic();
    EXPECT_FALSE(music.TimerEnabled());
    // The number after "play#" identifies one start of the tune. StopMusic has to hand back the
    // play that PlayMusic received.
    EXPECT_EQ(script.calls, (Calls{"PlaySegment 0 0", "Stop tune play#1"}));
}

TEST_F(MusicTest, TheTickPlaysAnEndedTuneAgain) {
    SetUpMusic();
    music.PlayMusic();
    music.Timer_PlayMidi_Timer();  // still playing: nothing
    // The flag stays false from here on, so the third tick finds play#2 ended as well and starts
    // the tune once more. That is why the log ends with a third PlaySegment.
    script.playing = false;
    music.Timer_PlayMidi_Timer();  // ended: from the beginning
    music.Timer_PlayMidi_Timer();  // asks about the new play
    EXPECT_EQ(script.calls, (Calls{"PlaySegment 0 0", "IsPlaying tune play#1", "IsPlaying tune play#1",
                                   "PlaySegment 0 0", "IsPlaying tune play#2", "PlaySegment 0 0"}));
    EXPECT_TRUE(music.TimerEnabled());
}

TEST_F(MusicTest, SwitchingOffAndOnPlaysFromTheBeginning) {
    SetUpMusic();
    music.PlayMusic();
    music.StopMusic();
    music.PlayMusic();
    // The tick shows which play is remembered after the restart: it has to ask about play#2, not
    // the stopped play#1.
    music.Timer_PlayMidi_Timer();
    EXPECT_EQ(script.calls,
              (Calls{"PlaySegment 0 0", "Stop tune play#1", "PlaySegment 0 0", "IsPlaying tune play#2"}));
}

TEST_F(MusicTest, EngineFailuresLeaveTheMusicSilent) {
    SetUpMusic();
    music.PlayMusic();
    script.failing = {"IsPlaying"};
    music.Timer_PlayMidi_Timer();  // the engine cannot tell: nothing is started
    EXPECT_EQ(script.Count("PlaySegment"), 1);

    // Stop fails too, so this also checks that a refused Stop does not keep the later PlayMusic
    // from switching the timer on.
    script.failing = {"PlaySegment", "Stop"};
    script.playing = false;
    music.StopMusic();
    music.PlayMusic();
    EXPECT_TRUE(music.TimerEnabled());
    script.calls.clear();
    // After the refused start there is no current play, so the tick does not even ask IsPlaying.
    // Had the old play been kept, playing = false would have led to another PlaySegment.
    music.Timer_PlayMidi_Timer();  // a refused play is not asked for again each tick
    EXPECT_EQ(script.calls, Calls{});

    script.failing.clear();
    music.PlayMusic();  // switching on again tries again
    EXPECT_EQ(script.calls, Calls{"PlaySegment 0 0"});
}

TEST_F(MusicTest, CloseDownOnlyWithAPerformance) {
    music.CloseDown();
    EXPECT_EQ(script.calls, Calls{});
    SetUpMusic();
    music.CloseDown();
    EXPECT_EQ(script.calls, Calls{"CloseDown"});
}

TEST_F(MusicTest, TheTimerTicksInTheEventLoop) {
    SetUpMusic();
    // Every tick now finds the tune ended and starts it again. The first PlaySegment comes from
    // PlayMusic, so reaching three takes two real ticks, about 100 ms; the five-second deadline
    // only bounds a failing run.
    script.playing = false;
    music.PlayMusic();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (script.Count("PlaySegment") < 3 && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    EXPECT_GE(script.Count("PlaySegment"), 3);
    music.StopMusic();
    const int played = script.Count("PlaySegment");
    // 150 ms spans about three timer periods, long enough for a timer left running to add a play.
    const auto quiet = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    while (std::chrono::steady_clock::now() < quiet) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(script.Count("PlaySegment"), played);  // off means no more ticks
}

}  // namespace
}  // namespace vorla
