#include "platform/music_engine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/sound.h"

namespace vorla::platform {

namespace {

// A tune file larger than this is not a tune.
constexpr std::streamoff kMaxTuneBytes = 64 << 20;

// Numbers that tell segments and plays apart, never reused in a run.
uint64_t NextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

struct FreeMusic {
    void operator()(Mix_Music* music) const {
        if (music != nullptr) Mix_FreeMusic(music);
    }
};
using MusicPtr = std::unique_ptr<Mix_Music, FreeMusic>;

// ---------------------------------------------------------------------------
// Reading a standard MIDI file far enough to know how long it plays.

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t pos() const { return pos_; }
    bool AtEnd() const { return pos_ >= size_; }
    bool Byte(uint8_t& out) {
        if (pos_ >= size_) return false;
        out = data_[pos_++];
        return true;
    }
    bool Skip(size_t n) {
        if (n > size_ - pos_) return false;
        pos_ += n;
        return true;
    }
    bool Big(int bytes, uint32_t& out) {
        out = 0;
        for (int i = 0; i < bytes; ++i) {
            uint8_t b = 0;
            if (!Byte(b)) return false;
            out = (out << 8) | b;
        }
        return true;
    }
    // A variable-length quantity: at most four bytes, seven bits each.
    bool VarLen(uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!Byte(b)) return false;
            out = (out << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return true;
        }
        return false;
    }
    bool Tag(const char (&tag)[5]) {
        if (size_ - pos_ < 4 || !std::equal(tag, tag + 4, data_ + pos_)) return false;
        pos_ += 4;
        return true;
    }
    const uint8_t* at() const { return data_ + pos_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

struct TempoChange {
    uint64_t tick;
    uint32_t microsPerQuarter;
};

// Walks one track's events; false when they are malformed. endTick is the
// tick of its end of track (or of its last event, lacking one).
bool ReadTrack(const uint8_t* data, size_t size, uint64_t& endTick, std::vector<TempoChange>& tempos) {
    ByteReader in(data, size);
    uint64_t tick = 0;
    uint8_t running = 0;
    while (!in.AtEnd()) {
        uint32_t delta = 0;
        if (!in.VarLen(delta)) return false;
        tick += delta;
        uint8_t status = 0;
        if (!in.Byte(status)) return false;
        if (status < 0x80) {
            if (running == 0) return false;
            // Running status: this byte is the first data byte.
            const int dataBytes = ((running & 0xF0) == 0xC0 || (running & 0xF0) == 0xD0) ? 1 : 2;
            if (!in.Skip(static_cast<size_t>(dataBytes - 1))) return false;
        } else if (status < 0xF0) {
            running = status;
            const int dataBytes = ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 1 : 2;
            if (!in.Skip(static_cast<size_t>(dataBytes))) return false;
        } else if (status == 0xF0 || status == 0xF7) {
            running = 0;
            uint32_t length = 0;
            if (!in.VarLen(length) || !in.Skip(length)) return false;
        } else if (status == 0xFF) {
            running = 0;
            uint8_t type = 0;
            uint32_t length = 0;
            if (!in.Byte(type) || !in.VarLen(length)) return false;
            const uint8_t* body = in.at();
            if (!in.Skip(length)) return false;
            if (type == 0x51 && length == 3) {
                const uint32_t micros = (uint32_t{body[0]} << 16) | (uint32_t{body[1]} << 8) | body[2];
                if (micros > 0) tempos.push_back({tick, micros});
            } else if (type == 0x2F) {
                endTick = tick;
                return true;
            }
        } else {
            return false;  // system messages have no place in a file
        }
    }
    endTick = tick;
    return true;
}

// ---------------------------------------------------------------------------
// The engine on SDL2_mixer.

MusicPtr LoadMidi(const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > INT_MAX) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) return nullptr;
    return MusicPtr(Mix_LoadMUSType_RW(rw, MUS_MID, 1));
}

class SdlSegment final : public MusicSegment {
public:
    SdlSegment(std::shared_ptr<AudioOutput> output, std::vector<uint8_t> bytes)
        : output_(std::move(output)), bytes_(std::move(bytes)),
          seconds_(MidiFileSeconds(bytes_.data(), bytes_.size())) {}

    bool Load() {
        music_ = LoadMidi(bytes_);
        return music_ != nullptr;
    }

    bool SetStandardMidiFile() override { return music_ != nullptr; }

    // The tune ready to play from its first tick. The synthesiser's player
    // resumes where it stopped, so a tune that has played once is made anew
    // from its bytes; the new one is made before the old one goes, so the
    // instruments already in memory are shared.
    Mix_Music* FromTheBeginning() {
        if (played_) {
            MusicPtr fresh = LoadMidi(bytes_);
            if (!fresh) return nullptr;
            music_ = std::move(fresh);
            played_ = false;
        }
        return music_.get();
    }
    void MarkPlayed() { played_ = true; }

    uint64_t id() const { return id_; }
    const std::optional<double>& seconds() const { return seconds_; }

private:
    std::shared_ptr<AudioOutput> output_;  // outlives the mixer objects below
    std::vector<uint8_t> bytes_;
    std::optional<double> seconds_;
    MusicPtr music_;  // freeing it stops it when it plays
    bool played_ = false;
    uint64_t id_ = NextSerial();
};

class SdlSegmentState final : public MusicSegmentState {
public:
    explicit SdlSegmentState(uint64_t serial) : serial_(serial) {}
    uint64_t serial() const { return serial_; }

private:
    uint64_t serial_;
};

class SdlPerformance final : public MusicPerformance {
public:
    ~SdlPerformance() override {
        if (Ready()) Mix_HaltMusic();
    }

    bool Init() override {
        if (closed_) return false;
        if (!output_) output_ = SharedAudioOutput();
        return output_->IsOpen();
    }
    bool SetPort(int32_t port, int32_t channelGroups) override {
        // One synthesiser of sixteen channels on the default output: any
        // other port does not exist, and more channel groups go unused.
        return Ready() && port == -1 && channelGroups > 0;
    }
    bool SetMasterAutoDownload(bool) override {
        return Ready();  // the synthesiser holds the whole soundfont anyway
    }
    bool SetMasterVolume(int32_t hundredthsDb) override {
        if (!Ready()) return false;
        Mix_VolumeMusic(MixerVolumeFor(hundredthsDb));
        return true;
    }

    std::unique_ptr<MusicSegmentState> PlaySegment(MusicSegment& segment, int32_t /*flags*/,
                                                   int64_t /*startTime*/) override {
        auto* tune = dynamic_cast<SdlSegment*>(&segment);
        if (!Ready() || tune == nullptr) return nullptr;
        Mix_Music* music = tune->FromTheBeginning();
        if (music == nullptr) return nullptr;
        // 0: play once and stop.
        if (Mix_PlayMusic(music, 0) != 0) return nullptr;
        tune->MarkPlayed();
        segment_ = tune->id();
        serial_ = NextSerial();
        startFrame_ = output_->FramesMixed();
        lengthFrames_.reset();
        if (tune->seconds()) {
            lengthFrames_ = static_cast<uint64_t>(std::llround(*tune->seconds() * output_->Frequency()));
        }
        return std::make_unique<SdlSegmentState>(serial_);
    }

    bool Stop(MusicSegment* segment, MusicSegmentState* state, int64_t /*endTime*/, int32_t /*flags*/) override {
        if (!Ready()) return false;
        if (Current(segment, state)) Mix_HaltMusic();
        return true;
    }

    std::optional<bool> IsPlaying(MusicSegment* segment, MusicSegmentState* state) override {
        if (!Ready()) return std::nullopt;
        if (segment != nullptr && dynamic_cast<SdlSegment*>(segment) == nullptr) return std::nullopt;
        if (state != nullptr && dynamic_cast<SdlSegmentState*>(state) == nullptr) return std::nullopt;
        if (!Current(segment, state) || Mix_PlayingMusic() == 0) return false;
        // The synthesiser lets the last notes ring out and keeps its player
        // going for a while after the end of the tune; the tune itself has
        // ended once its length has been played.
        if (lengthFrames_ && output_->FramesMixed() - startFrame_ >= *lengthFrames_) return false;
        return true;
    }

    bool CloseDown() override {
        if (Ready()) Mix_HaltMusic();
        output_.reset();
        closed_ = true;
        return true;
    }

private:
    bool Ready() const { return !closed_ && output_ && output_->IsOpen(); }

    // The latest play, when it is of this segment and this state (null: any).
    bool Current(MusicSegment* segment, MusicSegmentState* state) const {
        if (serial_ == 0) return false;
        if (segment != nullptr) {
            auto* tune = dynamic_cast<SdlSegment*>(segment);
            if (tune == nullptr || tune->id() != segment_) return false;
        }
        if (state != nullptr) {
            auto* play = dynamic_cast<SdlSegmentState*>(state);
            if (play == nullptr || play->serial() != serial_) return false;
        }
        return true;
    }

    std::shared_ptr<AudioOutput> output_;
    bool closed_ = false;
    uint64_t segment_ = 0;  // the segment of the latest play
    uint64_t serial_ = 0;   // the latest play
    uint64_t startFrame_ = 0;
    std::optional<uint64_t> lengthFrames_;
};

class SdlLoader final : public MusicLoader {
public:
    std::unique_ptr<MusicSegment> LoadSegment(const std::string& path) override {
        auto output = SharedAudioOutput();
        if (!output->IsOpen()) return nullptr;
        std::ifstream file(path, std::ios::binary | std::ios::ate);
        if (!file) return nullptr;
        const std::streamoff size = file.tellg();
        if (size <= 0 || size > kMaxTuneBytes) return nullptr;
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        file.seekg(0);
        if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) return nullptr;
        // The synthesiser takes any bytes and finds out only when it plays
        // them; a tune must be a well-formed standard MIDI file.
        if (!MidiFileSeconds(bytes.data(), bytes.size())) return nullptr;
        auto segment = std::make_unique<SdlSegment>(std::move(output), std::move(bytes));
        if (!segment->Load()) return nullptr;
        return segment;
    }
};

class SdlEngine final : public MusicEngine {
public:
    std::unique_ptr<MusicPerformance> DirectMusicPerformanceCreate() override {
        return std::make_unique<SdlPerformance>();
    }
    std::unique_ptr<MusicLoader> DirectMusicLoaderCreate() override { return std::make_unique<SdlLoader>(); }
};

}  // namespace

std::unique_ptr<MusicEngine> MakeMusicEngine() { return std::make_unique<SdlEngine>(); }

int MixerVolumeFor(int32_t hundredthsDb) {
    const double volume = MIX_MAX_VOLUME * std::pow(10.0, hundredthsDb / 2000.0);
    if (!(volume > 0.0)) return 0;
    return static_cast<int>(std::lround(std::min<double>(volume, MIX_MAX_VOLUME)));
}

std::optional<double> MidiFileSeconds(const uint8_t* data, size_t size) {
    if (data == nullptr) return std::nullopt;
    ByteReader in(data, size);
    uint32_t headerLength = 0, format = 0, tracks = 0, division = 0;
    if (!in.Tag("MThd") || !in.Big(4, headerLength) || headerLength < 6) return std::nullopt;
    if (!in.Big(2, format) || !in.Big(2, tracks) || !in.Big(2, division)) return std::nullopt;
    if (!in.Skip(headerLength - 6) || format > 2 || tracks == 0 || division == 0) return std::nullopt;

    uint64_t endTick = 0;
    std::vector<TempoChange> tempos;
    uint32_t found = 0;
    while (found < tracks && !in.AtEnd()) {
        const bool isTrack = in.Tag("MTrk");
        if (!isTrack && !in.Skip(4)) return std::nullopt;  // a chunk of another kind
        uint32_t length = 0;
        if (!in.Big(4, length)) return std::nullopt;
        const uint8_t* body = in.at();
        if (!in.Skip(length)) return std::nullopt;
        if (!isTrack) continue;
        uint64_t trackEnd = 0;
        if (!ReadTrack(body, length, trackEnd, tempos)) return std::nullopt;
        endTick = std::max(endTick, trackEnd);
        ++found;
    }
    if (found != tracks) return std::nullopt;

    if ((division & 0x8000) != 0) {
        // Time code: frames a second (29 stands for 29.97) and ticks a frame.
        const int frames = -static_cast<int8_t>(division >> 8);
        const uint32_t ticksPerFrame = division & 0xFF;
        if (frames <= 0 || ticksPerFrame == 0) return std::nullopt;
        const double framesPerSecond = frames == 29 ? 29.97 : frames;
        return static_cast<double>(endTick) / (framesPerSecond * ticksPerFrame);
    }

    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    double micros = 0.0;
    uint64_t tick = 0;
    uint32_t tempo = 500000;  // 120 beats a minute until the file says otherwise
    for (const TempoChange& change : tempos) {
        if (change.tick >= endTick) break;
        micros += static_cast<double>(change.tick - tick) * tempo / division;
        tick = change.tick;
        tempo = change.microsPerQuarter;
    }
    micros += static_cast<double>(endTick - tick) * tempo / division;
    return micros / 1e6;
}

}  // namespace vorla::platform
