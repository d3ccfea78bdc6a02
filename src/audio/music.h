// The background music: one tune, loaded once from a standard MIDI file and
// played again and again. The 50 ms timer Timer_PlayMidi looks whether the
// tune still plays and starts it anew from its beginning when it has ended;
// music is on exactly while the timer runs.
//
// The engine's objects hold nothing until they are made: MusicEngine on first
// use, MusicPerf by InitMusic, MusicLoader and MusicSeg by LoadMusic,
// MusicSegState by every PlayMusic. Playing, stopping and the timer touch the
// engine only when both MusicPerf and MusicSeg exist; a failure of the engine
// leaves the music silent and the game running.
#pragma once

#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/music_engine.h"

namespace vorla {

class Music {
public:
    using EngineFactory = std::function<std::unique_ptr<platform::MusicEngine>()>;
    // Shows a message box with the application's title and no icon.
    using ShowMessage = std::function<void(const QString& text)>;

    static inline const QString kLoadError = QStringLiteral("There was an Error; music may not have been loaded correctly");

    // makeEngine makes the engine the first time it is needed (the real one:
    // platform::MakeMusicEngine on the program's sound output).
    explicit Music(EngineFactory makeEngine, ShowMessage showMessage = {});
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // Makes and sets up the performance: its output, the default port with
    // 80 channel groups, instruments downloaded by the engine, and the master
    // volume. A failing step ends it silently; what was made stays.
    void InitMusic();
    // Loads the tune at path whole into memory, as a standard MIDI file; the
    // file may go afterwards. A failing step shows kLoadError once.
    void LoadMusic(const std::string& path);
    // Plays the tune from its beginning and starts the timer.
    void PlayMusic();
    // Stops the tune at once and stops the timer.
    void StopMusic();
    // The timer's tick: a tune that has ended is played again.
    void Timer_PlayMidi_Timer();
    // The shutdown's close-down of the performance, when it exists.
    void CloseDown();
    // Master volume v * 42 - 3000 hundredths of a decibel (80 gives 360).
    void SetMusicVolume(uint8_t v);

    // Music is on: the timer runs.
    bool TimerEnabled() const { return Timer_PlayMidi.isActive(); }

    // The 50 ms timer; it runs only while the music is on.
    QTimer Timer_PlayMidi;

private:
    bool MakeEngine();

    EngineFactory makeEngine_;
    ShowMessage showMessage_;
    bool playFailed_ = false;  // the engine refused the latest play

    std::unique_ptr<platform::MusicEngine> MusicEngine;
    std::unique_ptr<platform::MusicPerformance> MusicPerf;
    std::unique_ptr<platform::MusicLoader> MusicLoader;
    std::unique_ptr<platform::MusicSegment> MusicSeg;
    std::unique_ptr<platform::MusicSegmentState> MusicSegState;
};

}  // namespace vorla
