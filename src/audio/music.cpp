/*
 * Keeps one tune sounding by polling. InitMusic prepares the performance and LoadMusic the
 * segment, in either order, since whichever runs first makes the shared engine; PlayMusic then
 * joins the two and starts the timer, whose tick calls PlayMusic again once the tune has ended.
 */
#include "audio/music.h"

#include "platform/message_box.h"

namespace vorla {

namespace {

constexpr int kTimerIntervalMs = 50;
constexpr int32_t kDefaultPort = -1;
constexpr int32_t kChannelGroups = 80;
constexpr uint8_t kMusicVolume = 80;

}  // namespace

Music::Music(EngineFactory makeEngine, ShowMessage showMessage)
    : makeEngine_(std::move(makeEngine)), showMessage_(std::move(showMessage)) {
    if (!showMessage_) showMessage_ = [](const QString& text) { platform::MsgBox(text); };
    Timer_PlayMidi.setInterval(kTimerIntervalMs);
    QObject::connect(&Timer_PlayMidi, &QTimer::timeout, [this] { Timer_PlayMidi_Timer(); });
}

Music::~Music() { Timer_PlayMidi.stop(); }

bool Music::MakeEngine() {
    // A factory that returned null is asked again on the next call.
    if (!MusicEngine && makeEngine_) MusicEngine = makeEngine_();
    return MusicEngine != nullptr;
}

void Music::InitMusic() {
    if (!MakeEngine()) return;
    auto perf = MusicEngine->DirectMusicPerformanceCreate();
    if (!perf) return;
    // Stored before Init, so the performance remains even if a later step fails.
    MusicPerf = std::move(perf);
    if (!MusicPerf->Init()) return;
    if (!MusicPerf->SetPort(kDefaultPort, kChannelGroups)) return;
    if (!MusicPerf->SetMasterAutoDownload(true)) return;
    SetMusicVolume(kMusicVolume);
}

// The range runs from -3000 at 0 to 255 * 42 - 3000 = 7710 at 255.
void Music::SetMusicVolume(uint8_t v) {
    if (!MusicPerf) return;
    // 16-bit arithmetic as the game always did it; 0..255 cannot overflow.
    const int16_t hundredths = static_cast<int16_t>(static_cast<int16_t>(v) * 42 - 3000);
    MusicPerf->SetMasterVolume(static_cast<int32_t>(hundredths));
}

void Music::LoadMusic(const std::string& path) {
    const auto fail = [this] { showMessage_(kLoadError); };
    MusicLoader.reset();
    if (!MakeEngine()) return fail();
    MusicLoader = MusicEngine->DirectMusicLoaderCreate();
    if (!MusicLoader) return fail();
    auto segment = MusicLoader->LoadSegment(path);
    if (!segment) return fail();
    // The earlier segment is replaced only once a new one has loaded, so a failed load leaves it
    // playable.
    MusicSeg = std::move(segment);
    if (!MusicSeg->SetStandardMidiFile()) return fail();
}

void Music::PlayMusic() {
    if (MusicPerf && MusicSeg) {
        auto state = MusicPerf->PlaySegment(*MusicSeg, 0, 0);
        playFailed_ = state == nullptr;
        // A refused play keeps the previous state object.
        if (state) MusicSegState = std::move(state);
    }
    // Started even when nothing could be played, so the music still counts as switched on.
    Timer_PlayMidi.start();
}

void Music::StopMusic() {
    if (MusicPerf && MusicSeg) MusicPerf->Stop(MusicSeg.get(), MusicSegState.get(), 0, 0);
    Timer_PlayMidi.stop();
}

void Music::Timer_PlayMidi_Timer() {
    // After a refused play the tick does not ask again twenty times a
    // second; switching the music on again tries anew.
    if (!MusicPerf || !MusicSeg || playFailed_) return;
    const std::optional<bool> playing = MusicPerf->IsPlaying(MusicSeg.get(), MusicSegState.get());
    // An empty answer means the engine could not tell; only a definite false restarts the tune.
    if (playing.has_value() && !*playing) PlayMusic();
}

void Music::CloseDown() {
    if (MusicPerf) MusicPerf->CloseDown();
}

}  // namespace vorla
