// The seven sound effects, synthesised from oscillators, envelopes, filters
// and seeded noise, written as 8-bit mono PCM WAV files.
#include "assetgen.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace vorla::assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Signal = std::vector<double>;

double Smoothish(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Additive tone with harmonic weights 1/n^tilt, only below the Nyquist
// limit (no aliasing), odd harmonics only when oddOnly.
double Harmonics(double phase, double freq, double rate, double tilt, bool oddOnly, int maxCount = 24) {
    double sum = 0.0;
    const double limit = rate * 0.45;
    for (int n = 1; n <= maxCount; n += oddOnly ? 2 : 1) {
        if (n * freq >= limit) break;
        sum += std::sin(phase * n) / std::pow(static_cast<double>(n), tilt);
    }
    return sum;
}

// Exponential attack/decay envelope.
double AttackDecay(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// One-pole low-pass, cutoff in Hz.
class LowPass {
public:
    double process(double x, double cutoff, double rate) {
        const double a = 1.0 - std::exp(-kTwoPi * cutoff / rate);
        y_ += a * (x - y_);
        return y_;
    }

private:
    double y_ = 0.0;
};

// Resonant state-variable filter; returns the band-pass output.
class BandPass {
public:
    double process(double x, double cutoff, double q, double rate) {
        const double f = 2.0 * std::sin(kPi * std::min(cutoff, rate * 0.2) / rate);
        low_ += f * band_;
        const double high = x - low_ - band_ / q;
        band_ += f * high;
        return band_;
    }

private:
    double low_ = 0.0, band_ = 0.0;
};

// A note of a brass-like voice: harmonics whose brightness opens with the
// attack, a slight fall into pitch and a vibrato that grows as it is held.
void AddBrass(Signal& out, double rate, double start, double length, double freq, double gain,
              double vibratoDepth, double release = 0.06) {
    const int first = static_cast<int>(start * rate);
    const int count = static_cast<int>((length + release) * rate);
    double phase = 0.0;
    LowPass lp1, lp2;
    for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
        const double t = i / rate;
        const double scoop = 1.0 - 0.025 * std::exp(-t / 0.03);
        const double vib = 1.0 + vibratoDepth * std::min(1.0, t / 0.35) * std::sin(kTwoPi * 5.5 * t);
        const double f = freq * scoop * vib;
        phase += kTwoPi * f / rate;
        double amp = std::min(1.0, t / 0.015);
        if (t > length) amp *= std::max(0.0, 1.0 - (t - length) / release);
        amp *= 0.75 + 0.25 * std::exp(-t / 0.12);
        const double bright = freq * 1.5 + 2400.0 * std::exp(-t / 0.16) * std::min(1.0, t / 0.02);
        const double raw = Harmonics(phase, f, rate, 1.0, false);
        out[first + i] += gain * amp * lp2.process(lp1.process(raw, bright, rate), bright, rate);
    }
}

// A bell-like ping: a few inharmonic partials with their own decays.
void AddPing(Signal& out, double rate, double start, double freq, double gain, double decay) {
    const int first = static_cast<int>(start * rate);
    const double ratios[] = {1.0, 2.76, 5.4};
    const double weights[] = {1.0, 0.35, 0.12};
    for (int i = 0; first + i < static_cast<int>(out.size()); ++i) {
        const double t = i / rate;
        if (t > decay * 8) break;
        double v = 0;
        for (int k = 0; k < 3; ++k) {
            if (freq * ratios[k] >= rate * 0.45) continue;
            v += weights[k] * std::sin(kTwoPi * freq * ratios[k] * t) * std::exp(-t * (1.0 + k) / decay);
        }
        out[first + i] += gain * v * std::min(1.0, t / 0.002);
    }
}

Signal Grow(double rate, int n) {
    // A rising "bloop" with a bright tick at the start.
    Signal s(n, 0.0);
    Rng rng(101);
    double phase = 0.0;
    LowPass tick;
    for (int i = 0; i < n; ++i) {
        const double t = i / rate;
        const double rise = std::min(1.0, t / 0.11);
        const double f = 320.0 * std::pow(4.2, rise * (2.0 - rise));
        phase += kTwoPi * f / rate;
        const double env = AttackDecay(t, 0.004, 0.055);
        s[i] += env * (std::sin(phase) + 0.28 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase));
        const double noise = rng.signedUniform();
        s[i] += 0.35 * (noise - tick.process(noise, 2500, rate)) * std::exp(-t / 0.004);
    }
    AddPing(s, rate, 0.045, 2093.0, 0.22, 0.035);
    return s;
}

Signal Remove(double rate, int n) {
    // A falling swept tone and a whoosh that follows it, with sparkles.
    Signal s(n, 0.0);
    Rng rng(102);
    double phase = 0.0;
    BandPass whoosh;
    for (int i = 0; i < n; ++i) {
        const double t = i / rate;
        const double f = 1900.0 * std::pow(220.0 / 1900.0, std::min(1.0, t / 0.44));
        phase += kTwoPi * f / rate;
        const double env = std::min(1.0, t / 0.006) * std::pow(std::max(0.0, 1.0 - t / 0.5), 1.4);
        s[i] += 0.55 * env * Harmonics(phase, f, rate, 2.0, true, 7);
        s[i] += 0.25 * env * whoosh.process(rng.signedUniform(), f * 1.5, 4.0, rate);
    }
    for (int k = 0; k < 28; ++k) {
        const double start = rng.uniform() * 0.36;
        const double freq = 2200.0 + rng.uniform() * 2600.0;
        AddPing(s, rate, start, freq, 0.3 * (1.0 - start / 0.5), 0.02);
    }
    return s;
}

Signal Miss(double rate, int n) {
    // A dull, low thunk with a short buzz behind it.
    Signal s(n, 0.0);
    Rng rng(103);
    double phase = 0.0;
    LowPass tone, thump;
    for (int i = 0; i < n; ++i) {
        const double t = i / rate;
        const double f = 72.0 + 60.0 * std::exp(-t / 0.03);
        phase += kTwoPi * f / rate;
        const double square = Harmonics(phase, f, rate, 1.0, true, 31);
        const double body = tone.process(square, 380.0 + 500.0 * std::exp(-t / 0.04), rate);
        const double env = AttackDecay(t, 0.003, 0.11) * 0.8 + 0.2 * std::exp(-t / 0.25) * std::min(1.0, t / 0.01);
        const double buzz = 1.0 + 0.35 * std::sin(kTwoPi * 36.0 * t);
        s[i] += 1.4 * env * buzz * body;
        s[i] += 1.2 * thump.process(rng.signedUniform(), 260.0, rate) * std::exp(-t / 0.018);
    }
    return s;
}

Signal Alarm(double rate, int n) {
    // High, low, high, low: a two-tone alert.
    Signal s(n, 0.0);
    const double seg = n / rate / 4.0;
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = i / rate;
        const int k = std::min(3, static_cast<int>(t / seg));
        const double local = t - k * seg;
        const double f = (k % 2 == 0 ? 987.77 : 739.99) * (1.0 + 0.004 * std::sin(kTwoPi * 18.0 * t));
        phase += kTwoPi * f / rate;
        double env = std::min(1.0, local / 0.006) * std::min(1.0, (seg - local) / 0.012);
        env *= 0.85 + 0.15 * std::exp(-local / 0.04);
        s[i] = env * Harmonics(phase, f, rate, 1.0, true, 9);
    }
    return s;
}

Signal Cheer(double rate, int n) {
    // Ta-ta-ta-taa, ta-taaa: a bright arpeggio fanfare ending on a held chord.
    Signal s(n, 0.0);
    struct Note {
        double start, length;
        int key;
        double gain;
    };
    const Note notes[] = {
        {0.00, 0.10, 67, 0.8}, {0.11, 0.10, 72, 0.8}, {0.22, 0.10, 76, 0.85}, {0.33, 0.22, 79, 0.9},
        {0.57, 0.10, 76, 0.8}, {0.68, 1.02, 84, 0.95},
        // The chord under the last note.
        {0.68, 1.02, 72, 0.45}, {0.68, 1.02, 76, 0.4}, {0.68, 1.02, 79, 0.4},
    };
    for (const Note& note : notes) {
        AddBrass(s, rate, note.start, note.length, NoteHz(note.key), note.gain, note.length > 0.5 ? 0.006 : 0.0, 0.14);
    }
    Rng rng(105);
    for (int k = 0; k < 10; ++k) {
        AddPing(s, rate, 0.7 + k * 0.085 + rng.uniform() * 0.03, NoteHz(84 + (k % 3) * 4 + 12), 0.12, 0.05);
    }
    return s;
}

Signal Change(double rate, int n) {
    // A quick upward zap into a short chime.
    Signal s(n, 0.0);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = i / rate;
        const double f = 500.0 * std::pow(5.0, std::min(1.0, t / 0.05));
        phase += kTwoPi * f / rate;
        const double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.04);
        s[i] += 0.7 * env * (std::sin(phase) + 0.3 * std::sin(phase * 1.5 + std::sin(phase * 0.5)));
    }
    AddPing(s, rate, 0.035, 1568.0, 0.55, 0.03);
    AddPing(s, rate, 0.035, 2349.3, 0.3, 0.025);
    return s;
}

Signal Fail(double rate, int n) {
    // Wah, wah, wah, waaah: four falling steps, the last one held and sagging.
    Signal s(n, 0.0);
    const int keys[] = {67, 66, 65, 64};
    for (int k = 0; k < 3; ++k) AddBrass(s, rate, k * 0.42, 0.34, NoteHz(keys[k]), 0.9, 0.0, 0.06);
    // The last note: long, with a widening vibrato and a slow sag in pitch.
    const int first = static_cast<int>(1.26 * rate);
    double phase = 0.0;
    LowPass lp1, lp2;
    for (int i = 0; first + i < n; ++i) {
        const double t = i / rate;
        const double len = 0.84;
        const double sag = 1.0 - 0.05 * Smoothish(t / len);
        const double vib = 1.0 + 0.012 * std::min(1.0, t / 0.3) * std::sin(kTwoPi * 5.0 * t);
        const double f = NoteHz(keys[3]) * sag * vib * (1.0 - 0.025 * std::exp(-t / 0.03));
        phase += kTwoPi * f / rate;
        double amp = std::min(1.0, t / 0.02) * std::max(0.0, 1.0 - std::pow(t / len, 3.0));
        const double wah = 500.0 + 1300.0 * std::sin(kPi * std::min(1.0, t / 0.5)) * std::exp(-t / 0.6);
        const double raw = Harmonics(phase, f, rate, 1.0, false);
        s[first + i] += 0.95 * amp * lp2.process(lp1.process(raw, wah, rate), wah, rate);
    }
    return s;
}

// Scales to the target peak (0.87 of full scale, -1.2 dBFS, for most
// effects), or lower so that no effect is much louder than the others; fades
// both ends to silence and writes the 8-bit samples (128 is silence) into a
// RIFF WAVE image.
std::vector<uint8_t> ToWave(Signal s, int rate, double drive, double target) {
    const int n = static_cast<int>(s.size());
    // Gentle soft clipping brings the level up without hard edges.
    double peak = 0.0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    for (double& v : s) v = std::tanh(drive * v / peak) / std::tanh(drive);
    const int fadeIn = std::max(2, rate / 500), fadeOut = std::max(4, rate / 100);
    for (int i = 0; i < fadeIn && i < n; ++i) s[i] *= 0.5 - 0.5 * std::cos(kPi * i / fadeIn);
    for (int i = 0; i < fadeOut && i < n; ++i) s[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / fadeOut);
    peak = 0.0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    double power = 0.0;
    for (double v : s) power += v * v;
    const double rms = std::sqrt(power / n) / peak;
    constexpr double kMaxRms = 0.34;
    const double scale = target * 127.0 / peak * std::min(1.0, kMaxRms / (target * rms));

    std::vector<uint8_t> out;
    out.reserve(44 + n + 1);
    auto put32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(t[k]));
    };
    const uint32_t pad = n % 2;
    tag("RIFF");
    put32(36 + n + pad);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(rate);
    put32(rate);  // bytes per second
    put16(1);     // block align
    put16(8);     // bits per sample
    tag("data");
    put32(n);
    for (double v : s) out.push_back(static_cast<uint8_t>(std::clamp(128L + std::lround(v * scale), 1L, 255L)));
    if (pad) out.push_back(128);
    return out;
}

}  // namespace

bool WriteSounds(const QString& dir) {
    struct Effect {
        int id;
        int rate;
        double seconds;
        Signal (*make)(double, int);
        double drive;  // soft clipping: 1 barely any, 2 much
        double peak = 0.87;  // of full scale; lower where resampling to the
                             // output rate overshoots (bright, noisy effects)
    };
    const Effect effects[] = {
        {101, 22050, 0.22, Grow, 1.4}, {102, 11025, 0.50, Remove, 1.6, 0.72}, {103, 8904, 0.36, Miss, 1.6},
        {104, 11025, 0.57, Alarm, 0.8}, {105, 11025, 1.87, Cheer, 1.3}, {106, 11025, 0.15, Change, 1.4},
        {107, 11025, 2.14, Fail, 1.2},
    };
    for (const Effect& e : effects) {
        const int n = static_cast<int>(std::lround(e.rate * e.seconds));
        const std::vector<uint8_t> wave = ToWave(e.make(e.rate, n), e.rate, e.drive, e.peak);
        if (!WriteBytes(dir + QStringLiteral("/snd%1.wav").arg(e.id), wave)) return false;
    }
    return true;
}

}  // namespace vorla::assetgen
