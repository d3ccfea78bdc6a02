#include "platform/music_engine.h"

#include <FLAC/stream_decoder.h>
#include <FLAC/stream_encoder.h>
#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/sound.h"

namespace vorla::platform {

namespace {

// A tune file larger than this is not a tune.
constexpr off_t kMaxTuneBytes = 64 << 20;
// Nor is one that plays longer than this: it is held in memory as sound.
constexpr double kMaxTuneSeconds = 10 * 60;

// Two handles of the same object. A weak handle keeps the object's place
// taken after the object is gone, so no other object can come to stand
// there while it is held: this tells segments and plays apart without a
// count of them.
template <typename A, typename B>
bool SameObject(const A& a, const B& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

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
// The tune, rendered once and kept.
//
// FluidSynth renders the tune on a thread of its own, at a lower priority
// than the game's, chunk by chunk from the start, some thirty times faster
// than it plays: the first chunk is there within a few hundredths of a second,
// and the whole minute of the tune within about two seconds of one core.
// Then the synthesiser and the soundfont (some ten megabytes while they
// work) are deleted and their memory given back (malloc_trim), and the thread
// ends; every play is a decoding from memory. A play that catches up with the
// render (on a machine too busy to give the render its time) is silent until
// the render is ahead again.
//
// Rendering just ahead of the play instead spreads those two seconds over
// the tune's first minute, but then the synthesiser costs what it did when
// it played live (4.5 % of a core against the idle game's 0.6 %) and holds
// its memory for that whole minute.
//
// Each chunk is kept losslessly compressed with FLAC (libFLAC, which the
// mixer links already): about 5.8 MB for the minute of the tune instead of
// 10.6 MB of plain samples. Decoding a chunk when the play reaches it costs
// about half a millisecond, some 0.08 % of one core while the tune plays. (Kept
// with Vorbis the tune took 1.2 MB, but decoding it cost ten times as much,
// and it was no longer the same samples.)
//
// The synthesiser is set up as the mixer sets it up for MIDI at full music
// volume (the mixer's rate, a gain of 1.2, FluidSynth's own reverb, chorus
// and interpolation), so the tune sounds as it did when the mixer played it
// live; only fewer voices are kept ready, as many as the tune needs. The
// soundfont's samples are loaded as the tune's programs ask for them: loading
// them all at once runs FluidSynth's parallel loader, whose pool of threads
// spins while it waits.

// What the mixer gives FluidSynth at full music volume.
constexpr double kSynthGain = 1.2;
// Frames rendered at a time; the mixer takes 1024 at a time.
constexpr int kRenderBlock = 1024;
// The notes ring out for this long after the tune's end: the 50 ms timer
// starts the tune again in between, and until it does, the tune fades as it
// would have.
constexpr double kRingOutSeconds = 0.5;
// Frames of a chunk: rendered, compressed and decoded as one.
constexpr uint64_t kChunkFrames = 32768;
// Frames handed to the encoder at a time.
constexpr uint64_t kEncodeBlock = 4096;
// FLAC's compression level: 4 of 0..8 gives nearly the smallest chunks (8
// saves another 0.5 %) at a third of the cost of the higher levels.
constexpr uint32_t kFlacLevel = 4;
// The render thread's niceness: below the game and the mixer.
constexpr int kRenderNiceness = 10;
// Voices the synthesiser keeps ready. The tune sounds at most 128 at once,
// and with 160 its render is sample for sample the one with FluidSynth's own
// 256, which take another megabyte for the tune's first minute.
constexpr int kPolyphony = 160;

struct FluidDeleter {
    void operator()(fluid_settings_t* p) const { delete_fluid_settings(p); }
    void operator()(fluid_synth_t* p) const { delete_fluid_synth(p); }
    void operator()(fluid_player_t* p) const { delete_fluid_player(p); }
};
template <typename T>
using FluidPtr = std::unique_ptr<T, FluidDeleter>;

struct FlacDeleter {
    void operator()(FLAC__StreamEncoder* p) const { FLAC__stream_encoder_delete(p); }
    void operator()(FLAC__StreamDecoder* p) const { FLAC__stream_decoder_delete(p); }
};
template <typename T>
using FlacPtr = std::unique_ptr<T, FlacDeleter>;

using Bytes = std::vector<uint8_t>;

// Compresses stereo frames of 16-bit samples into one FLAC stream of its own.
class ChunkEncoder {
public:
    explicit ChunkEncoder(int rate) : rate_(rate), encoder_(FLAC__stream_encoder_new()) {}

    bool Encode(const int16_t* samples, uint64_t frames, Bytes& out) {
        FLAC__StreamEncoder* e = encoder_.get();
        if (e == nullptr || frames == 0 || frames > kChunkFrames) return false;
        // finish() puts every setting back, so each stream sets them anew.
        bool ok = FLAC__stream_encoder_set_channels(e, 2) && FLAC__stream_encoder_set_bits_per_sample(e, 16) &&
                  FLAC__stream_encoder_set_sample_rate(e, static_cast<uint32_t>(rate_)) &&
                  FLAC__stream_encoder_set_compression_level(e, kFlacLevel) &&
                  FLAC__stream_encoder_set_total_samples_estimate(e, frames);
        written_.clear();
        ok = ok && FLAC__stream_encoder_init_stream(e, &ChunkEncoder::Write, nullptr, nullptr, nullptr, this) ==
                       FLAC__STREAM_ENCODER_INIT_STATUS_OK;
        if (!ok) return false;
        for (uint64_t done = 0; ok && done < frames; done += kEncodeBlock) {
            const uint64_t block = std::min(kEncodeBlock, frames - done);
            for (uint64_t i = 0; i < 2 * block; ++i) wide_[i] = samples[2 * done + i];
            ok = FLAC__stream_encoder_process_interleaved(e, wide_, static_cast<uint32_t>(block));
        }
        ok = FLAC__stream_encoder_finish(e) && ok;
        if (ok) out.assign(written_.begin(), written_.end());  // no spare capacity kept
        return ok;
    }

private:
    static FLAC__StreamEncoderWriteStatus Write(const FLAC__StreamEncoder*, const FLAC__byte buffer[], size_t bytes,
                                                uint32_t, uint32_t, void* self) {
        auto& written = static_cast<ChunkEncoder*>(self)->written_;
        written.insert(written.end(), buffer, buffer + bytes);
        return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    }

    const int rate_;
    FlacPtr<FLAC__StreamEncoder> encoder_;
    FLAC__int32 wide_[2 * kEncodeBlock];
    Bytes written_;
};

// Decodes one chunk's FLAC stream back into stereo frames of 16-bit samples.
class ChunkDecoder {
public:
    ChunkDecoder() : decoder_(FLAC__stream_decoder_new()) {}

    // True when the stream gave exactly the frames expected; whatever it did
    // not give is silence.
    bool Decode(const Bytes& in, int16_t* out, uint64_t frames) {
        in_ = &in;
        read_ = 0;
        out_ = out;
        frames_ = frames;
        decoded_ = 0;
        bool ok = decoder_ != nullptr &&
                  FLAC__stream_decoder_init_stream(decoder_.get(), &ChunkDecoder::Read, nullptr, nullptr, nullptr,
                                                   nullptr, &ChunkDecoder::Write, nullptr, &ChunkDecoder::Error,
                                                   this) == FLAC__STREAM_DECODER_INIT_STATUS_OK;
        if (ok) {
            ok = FLAC__stream_decoder_process_until_end_of_stream(decoder_.get());
            FLAC__stream_decoder_finish(decoder_.get());
        }
        if (decoded_ < frames) std::fill(out + 2 * decoded_, out + 2 * frames, int16_t{0});
        return ok && decoded_ == frames;
    }

private:
    static FLAC__StreamDecoderReadStatus Read(const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes,
                                              void* self) {
        auto* d = static_cast<ChunkDecoder*>(self);
        const size_t n = std::min(*bytes, d->in_->size() - d->read_);
        *bytes = n;
        if (n == 0) return FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
        std::memcpy(buffer, d->in_->data() + d->read_, n);
        d->read_ += n;
        return FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
    }
    static FLAC__StreamDecoderWriteStatus Write(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                const FLAC__int32* const channels[], void* self) {
        auto* d = static_cast<ChunkDecoder*>(self);
        if (frame->header.channels != 2 || frame->header.bits_per_sample != 16 ||
            frame->header.blocksize > d->frames_ - d->decoded_)
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
        int16_t* out = d->out_ + 2 * d->decoded_;
        for (uint32_t i = 0; i < frame->header.blocksize; ++i) {
            out[2 * i] = static_cast<int16_t>(channels[0][i]);
            out[2 * i + 1] = static_cast<int16_t>(channels[1][i]);
        }
        d->decoded_ += frame->header.blocksize;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }
    static void Error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

    FlacPtr<FLAC__StreamDecoder> decoder_;
    const Bytes* in_ = nullptr;
    size_t read_ = 0;
    int16_t* out_ = nullptr;
    uint64_t frames_ = 0;
    uint64_t decoded_ = 0;
};

class RenderedTune {
public:
    // Stereo frames of 16-bit samples at rate frames a second.
    RenderedTune(Bytes midi, double seconds, int rate, std::string soundFont)
        : midi_(std::move(midi)),
          soundFont_(std::move(soundFont)),
          rate_(rate),
          lengthFrames_(static_cast<uint64_t>(std::llround(seconds * rate))),
          end_(lengthFrames_ + static_cast<uint64_t>(std::llround(kRingOutSeconds * rate))),
          chunkCount_((end_.load() + kChunkFrames - 1) / kChunkFrames),
          chunks_(new Bytes[chunkCount_]) {}

    ~RenderedTune() {
        cancel_.store(true, std::memory_order_relaxed);
        if (thread_.joinable()) thread_.join();
    }
    RenderedTune(const RenderedTune&) = delete;
    RenderedTune& operator=(const RenderedTune&) = delete;

    // Starts the render; false when no thread can be had.
    bool Start() {
        try {
            thread_ = std::thread([this] { Render(); });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    // Frames ready to play, in whole chunks; they do not change any more.
    uint64_t Rendered() const { return rendered_.load(std::memory_order_acquire); }
    // Frames there will be: the tune and its ring-out, or what was rendered
    // when the synthesiser failed.
    uint64_t End() const { return end_.load(std::memory_order_acquire); }
    // The tune's own length in frames, up to its last tick.
    uint64_t LengthFrames() const { return lengthFrames_; }
    // The render has ended and gave nothing to play.
    bool FailedWhole() const { return End() == 0; }

    // The compressed frames of chunk index, from frame index * kChunkFrames;
    // to be read once Rendered() has reached the chunk's end.
    const Bytes& Chunk(uint64_t index) const { return chunks_[index]; }

private:
    void Render() {
        // Below the game's own threads: the render is never in a hurry.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kRenderNiceness);
        const uint64_t rendered = RenderChunks();
        if (rendered < end_.load(std::memory_order_relaxed)) end_.store(rendered, std::memory_order_release);
        // The soundfont, the synthesiser and the encoder are gone; give their
        // memory back.
        malloc_trim(0);
    }

    // Renders the tune chunk by chunk; the frames it got to.
    uint64_t RenderChunks() {
        FluidPtr<fluid_settings_t> settings(new_fluid_settings());
        if (!settings) return 0;
        fluid_settings_setnum(settings.get(), "synth.sample-rate", rate_);
        fluid_settings_setnum(settings.get(), "synth.gain", kSynthGain);
        fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
        fluid_settings_setint(settings.get(), "synth.polyphony", kPolyphony);
        fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
        fluid_settings_setint(settings.get(), "synth.threadsafe-api", 0);  // one thread uses it
        FluidPtr<fluid_synth_t> synth(new_fluid_synth(settings.get()));
        if (!synth || fluid_synth_sfload(synth.get(), soundFont_.c_str(), 1) == FLUID_FAILED) return 0;
        FluidPtr<fluid_player_t> player(new_fluid_player(synth.get()));
        if (!player || fluid_player_add_mem(player.get(), midi_.data(), midi_.size()) != FLUID_OK ||
            fluid_player_play(player.get()) != FLUID_OK)
            return 0;
        ChunkEncoder encoder(rate_);
        const std::unique_ptr<int16_t[]> samples(new int16_t[2 * kChunkFrames]);

        const uint64_t end = end_.load(std::memory_order_relaxed);
        for (uint64_t index = 0; index < chunkCount_; ++index) {
            const uint64_t first = index * kChunkFrames;
            const uint64_t frames = std::min(kChunkFrames, end - first);
            for (uint64_t done = 0; done < frames; done += kRenderBlock) {
                if (cancel_.load(std::memory_order_relaxed)) return first;
                const int block = static_cast<int>(std::min<uint64_t>(kRenderBlock, frames - done));
                int16_t* out = samples.get() + 2 * done;
                if (fluid_synth_write_s16(synth.get(), block, out, 0, 2, out, 1, 2) != FLUID_OK) return first;
            }
            if (!encoder.Encode(samples.get(), frames, chunks_[index])) return first;
            rendered_.store(first + frames, std::memory_order_release);
        }
        return end;
    }

    const Bytes midi_;
    const std::string soundFont_;
    const int rate_;
    const uint64_t lengthFrames_;
    std::atomic<uint64_t> end_;
    const uint64_t chunkCount_;
    const std::unique_ptr<Bytes[]> chunks_;  // each written once, before rendered_ passes it
    std::atomic<uint64_t> rendered_{0};
    std::atomic<bool> cancel_{false};  // the tune goes: the render stops
    std::thread thread_;
};

// The mixer's music: the tune playing, decoded chunk by chunk and copied
// into each block of the mixer's output before the effects are mixed in. One
// play at a time. The game changes the play only while the player is out of
// the mixer: taking it out and putting it in go through the mixer's lock, so
// the audio thread is never inside it meanwhile.
class TunePlayer {
public:
    TunePlayer() : samples_(new int16_t[2 * kChunkFrames]) {}

    // Plays the tune from its beginning, cutting off what this player or
    // any other played.
    void Play(std::shared_ptr<RenderedTune> tune) {
        Mix_HookMusic(nullptr, nullptr);
        tune_ = std::move(tune);
        frame_ = 0;
        decoded_ = kNone;
        played_.store(0, std::memory_order_relaxed);
        playing_.store(true, std::memory_order_relaxed);
        Mix_HookMusic(&TunePlayer::Mix, this);
    }
    // Stops at once.
    void Halt() {
        if (Installed()) Mix_HookMusic(nullptr, nullptr);
        playing_.store(false, std::memory_order_relaxed);
    }
    // Stops, and lets the tune go.
    void Release() {
        Halt();
        tune_.reset();
    }

    // Whether the tune itself still plays: its last notes ring out after its
    // end, but it has ended once its own length has been played.
    bool TuneSounding() const {
        return tune_ && playing_.load(std::memory_order_relaxed) && Installed() &&
               played_.load(std::memory_order_relaxed) < tune_->LengthFrames();
    }

    // The mixer's volume, 0..128.
    void SetVolume(int volume) { volume_.store(volume, std::memory_order_relaxed); }

private:
    static constexpr uint64_t kNone = UINT64_MAX;
    static constexpr uint64_t kBytesPerFrame = 2 * sizeof(int16_t);

    bool Installed() const { return Mix_GetMusicHookData() == this; }

    static void Mix(void* self, Uint8* stream, int len) { static_cast<TunePlayer*>(self)->MixInto(stream, len); }

    void MixInto(Uint8* stream, int len) {
        if (!playing_.load(std::memory_order_relaxed) || !tune_ || len <= 0) return;
        const uint64_t end = tune_->End();
        if (frame_ >= end) {
            playing_.store(false, std::memory_order_relaxed);
            return;
        }
        const int volume = volume_.load(std::memory_order_relaxed);
        uint64_t wanted = static_cast<uint64_t>(len) / kBytesPerFrame;
        Uint8* out = stream;
        while (wanted > 0 && frame_ < end) {
            const uint64_t index = frame_ / kChunkFrames;
            const uint64_t first = index * kChunkFrames;
            const uint64_t frames = std::min(kChunkFrames, end - first);
            if (decoded_ != index) {
                // Only what has been rendered; the rest of this block stays
                // silent and the tune goes on from here next time. A chunk
                // that does not decode plays as silence.
                if (tune_->Rendered() < first + frames) break;
                decoder_.Decode(tune_->Chunk(index), samples_.get(), frames);
                decoded_ = index;
            }
            const uint64_t offset = frame_ - first;
            const uint64_t n = std::min(wanted, frames - offset);
            SDL_MixAudioFormat(out, reinterpret_cast<const Uint8*>(samples_.get() + 2 * offset), AUDIO_S16SYS,
                               static_cast<Uint32>(n * kBytesPerFrame), volume);
            out += n * kBytesPerFrame;
            wanted -= n;
            frame_ += n;
        }
        played_.store(frame_, std::memory_order_relaxed);
    }

    std::shared_ptr<RenderedTune> tune_;  // changed only while out of the mixer
    // The audio thread's while in the mixer:
    uint64_t frame_ = 0;
    uint64_t decoded_ = kNone;  // the chunk in samples_
    ChunkDecoder decoder_;
    const std::unique_ptr<int16_t[]> samples_;
    std::atomic<uint64_t> played_{0};
    std::atomic<bool> playing_{false};
    std::atomic<int> volume_{MIX_MAX_VOLUME};
};

// ---------------------------------------------------------------------------
// The engine on SDL2_mixer and FluidSynth.

class SdlSegment final : public MusicSegment {
public:
    explicit SdlSegment(std::shared_ptr<RenderedTune> tune) : tune_(std::move(tune)) {}

    bool SetStandardMidiFile() override { return tune_ != nullptr; }

    // The segment's own tune: no other segment has it.
    const std::shared_ptr<RenderedTune>& tune() const { return tune_; }

private:
    std::shared_ptr<RenderedTune> tune_;
};

class SdlSegmentState final : public MusicSegmentState {
public:
    struct Mark {};  // one per play
    SdlSegmentState() = default;
    const std::shared_ptr<const Mark>& mark() const { return mark_; }

private:
    std::shared_ptr<const Mark> mark_ = std::make_shared<const Mark>();
};

class SdlPerformance final : public MusicPerformance {
public:
    explicit SdlPerformance(AudioOutput& output) : output_(output) {}
    ~SdlPerformance() override { player_.Release(); }

    bool Init() override { return !closed_ && output_.Open(); }
    bool SetPort(int32_t port, int32_t channelGroups) override {
        // One synthesiser of sixteen channels on the default output: any
        // other port does not exist, and more channel groups go unused.
        return Ready() && port == -1 && channelGroups > 0;
    }
    bool SetMasterAutoDownload(bool) override {
        return Ready();  // the synthesiser loads the instruments the tune asks for
    }
    bool SetMasterVolume(int32_t hundredthsDb) override {
        if (!Ready()) return false;
        player_.SetVolume(MixerVolumeFor(hundredthsDb));
        return true;
    }

    std::unique_ptr<MusicSegmentState> PlaySegment(MusicSegment& segment, int32_t /*flags*/,
                                                   int64_t /*startTime*/) override {
        auto* tune = dynamic_cast<SdlSegment*>(&segment);
        if (!Ready() || tune == nullptr || !tune->tune() || tune->tune()->FailedWhole()) return nullptr;
        player_.Play(tune->tune());
        auto play = std::make_unique<SdlSegmentState>();
        latestTune_ = tune->tune();
        latestPlay_ = play->mark();
        return play;
    }

    bool Stop(MusicSegment* segment, MusicSegmentState* state, int64_t /*endTime*/, int32_t /*flags*/) override {
        if (!Ready()) return false;
        if (Current(segment, state)) player_.Halt();
        return true;
    }

    std::optional<bool> IsPlaying(MusicSegment* segment, MusicSegmentState* state) override {
        if (!Ready()) return std::nullopt;
        if (segment != nullptr && dynamic_cast<SdlSegment*>(segment) == nullptr) return std::nullopt;
        if (state != nullptr && dynamic_cast<SdlSegmentState*>(state) == nullptr) return std::nullopt;
        return Current(segment, state) && player_.TuneSounding();
    }

    bool CloseDown() override {
        // The output is the program's: the effects may go on using it.
        if (Ready()) player_.Release();
        closed_ = true;
        return true;
    }

private:
    bool Ready() const { return !closed_ && output_.IsOpen(); }

    // The latest play, when it is of this segment and this state (null: any).
    // Before the first play there is none: the player plays nothing.
    bool Current(MusicSegment* segment, MusicSegmentState* state) const {
        if (segment != nullptr) {
            auto* tune = dynamic_cast<SdlSegment*>(segment);
            if (tune == nullptr || !SameObject(tune->tune(), latestTune_)) return false;
        }
        if (state != nullptr) {
            auto* play = dynamic_cast<SdlSegmentState*>(state);
            if (play == nullptr || !SameObject(play->mark(), latestPlay_)) return false;
        }
        return true;
    }

    AudioOutput& output_;
    TunePlayer player_;
    bool closed_ = false;
    std::weak_ptr<RenderedTune> latestTune_;                 // the tune of the latest play
    std::weak_ptr<const SdlSegmentState::Mark> latestPlay_;  // and the play itself
};

class SdlLoader final : public MusicLoader {
public:
    explicit SdlLoader(AudioOutput& output) : output_(output) {}

    std::unique_ptr<MusicSegment> LoadSegment(const std::string& path) override {
        if (!output_.Open() || output_.Format() != AUDIO_S16SYS || output_.Channels() != 2) return nullptr;
        // A plain file only: never a wait on a pipe put in the tune's place.
        struct stat info {};
        const int fd = OpenPlainFile(path, O_RDONLY, 0, &info);
        if (fd < 0) return nullptr;
        Bytes bytes;
        bool read = false;
        if (info.st_size > 0 && info.st_size <= kMaxTuneBytes) {
            bytes.resize(static_cast<size_t>(info.st_size));
            read = ReadAll(fd, bytes.data(), bytes.size()) == BinaryFile::ReadResult::Complete;
        }
        ::close(fd);
        if (!read) return nullptr;
        // The synthesiser takes any bytes and finds out only when it plays
        // them; a tune must be a well-formed standard MIDI file, and there
        // must be a soundfont to play it with.
        const std::optional<double> seconds = MidiFileSeconds(bytes.data(), bytes.size());
        if (!seconds || *seconds > kMaxTuneSeconds) return nullptr;
        const std::string soundFont = SoundFontPath();
        if (fluid_is_soundfont(soundFont.c_str()) == 0) return nullptr;
        auto tune = std::make_shared<RenderedTune>(std::move(bytes), *seconds, output_.Frequency(), soundFont);
        if (!tune->Start()) return nullptr;
        return std::make_unique<SdlSegment>(std::move(tune));
    }

private:
    AudioOutput& output_;
};

class SdlEngine final : public MusicEngine {
public:
    explicit SdlEngine(AudioOutput& output) : output_(output) {}
    std::unique_ptr<MusicPerformance> DirectMusicPerformanceCreate() override {
        return std::make_unique<SdlPerformance>(output_);
    }
    std::unique_ptr<MusicLoader> DirectMusicLoaderCreate() override { return std::make_unique<SdlLoader>(output_); }

private:
    AudioOutput& output_;
};

}  // namespace

std::unique_ptr<MusicEngine> MakeMusicEngine(AudioOutput& output) { return std::make_unique<SdlEngine>(output); }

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
