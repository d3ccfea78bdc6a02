#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cstdlib>

namespace vorla::platform {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;
constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

}  // namespace

std::string SoundFontPath() {
    const char* path = std::getenv("VORLA_SOUNDFONT");
    if (path != nullptr && *path != '\0') return path;
    return kDefaultSoundFont;
}

bool AudioOutput::Open() {
    if (open_) return true;
    // The mixer's one device is held by another output: opening it again
    // would only count one more user of it, and this output's closing would
    // take it from under the other.
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) return false;
    if (!sdlAudio_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        sdlAudio_ = true;
    }
    // The mixer decodes nothing but WAV images (the music engine renders the
    // tune itself), so none of its decoders is set up. No changes allowed:
    // the mixer works in exactly this format, and SDL converts for the
    // device when it has to.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, kChunkFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudio_ = false;
        return false;
    }
    open_ = true;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    frequency_ = frequency;
    format_ = format;
    channels_ = channels;
    bytesPerFrame_ = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    Mix_ReserveChannels(kEffectChannel + 1);
    Mix_SetPostMix(&AudioOutput::CountFrames, this);
    return true;
}

AudioOutput::~AudioOutput() {
    if (open_) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HookMusic(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
    }
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::CountFrames(void* self, uint8_t* /*stream*/, int len) {
    auto* output = static_cast<AudioOutput*>(self);
    if (output->bytesPerFrame_ > 0 && len > 0) {
        output->frames_.fetch_add(static_cast<uint64_t>(len / output->bytesPerFrame_),
                                  std::memory_order_relaxed);
    }
}

SoundService::SoundService(AudioOutput& output) : output_(output) {}

SoundService::~SoundService() { Release(); }

bool SoundService::PlaySound(std::shared_ptr<const std::vector<uint8_t>> image, uint32_t flags) {
    if (!output_.IsOpen()) return false;
    if ((flags & SND_MEMORY) == 0 || !image || image->empty() || image->size() > INT_MAX) return false;
    constexpr int channel = AudioOutput::kEffectChannel;
    if ((flags & SND_NOSTOP) != 0 && Mix_Playing(channel) != 0) return false;

    SDL_RWops* rw = SDL_RWFromConstMem(image->data(), static_cast<int>(image->size()));
    if (rw == nullptr) return false;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (chunk == nullptr) return false;

    // Cut off the effect playing; once the channel has stopped the mixer no
    // longer reads its samples, and they can go.
    Release();
    image_ = std::move(image);
    chunk_ = chunk;
    if (Mix_PlayChannel(channel, chunk_, 0) < 0) {
        Release();
        return false;
    }
    if ((flags & SND_ASYNC) == 0) WaitUntilDone(chunk_);
    return true;
}

bool SoundService::IsPlaying() const {
    return output_.IsOpen() && chunk_ != nullptr &&
           Mix_Playing(AudioOutput::kEffectChannel) != 0;
}

void SoundService::Stop() { Release(); }

void SoundService::WaitUntilDone(const Mix_Chunk* chunk) {
    // Sleep in short steps until the channel has played the effect out. The
    // wait is bounded by the effect's length and a second more, in case the
    // device stalls.
    const int bytesPerFrame = output_.Channels() * static_cast<int>(SDL_AUDIO_BITSIZE(output_.Format()) / 8);
    const uint64_t frames = bytesPerFrame > 0 ? chunk->alen / static_cast<uint32_t>(bytesPerFrame) : 0;
    const uint64_t lengthMs = output_.Frequency() > 0 ? frames * 1000 / static_cast<uint64_t>(output_.Frequency()) : 0;
    const uint64_t deadline = SDL_GetTicks64() + lengthMs + 1000;
    while (Mix_Playing(AudioOutput::kEffectChannel) != 0 && SDL_GetTicks64() < deadline) SDL_Delay(5);
    Mix_HaltChannel(AudioOutput::kEffectChannel);
}

void SoundService::Release() {
    if (chunk_ != nullptr) {
        Mix_HaltChannel(AudioOutput::kEffectChannel);
        Mix_FreeChunk(chunk_);
        chunk_ = nullptr;
    }
    image_.reset();
}

}  // namespace vorla::platform
