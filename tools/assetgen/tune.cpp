// The game's tune: a light, looping tune in C major at 128 beats a minute,
// 32 bars of 4/4 (one minute), written as a standard MIDI file of format 1:
// a conductor track and eleven instrument tracks, 240 ticks a quarter note.
//
// Form: A (bars 1-8) theme on flute; A' (9-16) theme with counter-line;
// B (17-24) a calmer middle with the tune on vibraphone; A'' (25-32) the
// theme in full, ending on the dominant so that the loop falls back into
// bar 1.
#include "assetgen.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace vorla::assetgen {
namespace {

constexpr int kDivision = 240;
constexpr int kEighth = kDivision / 2;
constexpr int kBar = kDivision * 4;
constexpr int kBars = 32;
constexpr int kEnd = kBar * kBars;
constexpr int kBpm = 128;

struct Event {
    int tick;
    int order;  // at one tick: meta, program, controllers, note-offs, note-ons
    std::vector<uint8_t> bytes;
};

class Track {
public:
    Track(std::string name, int channel) : channel_(channel) { meta(0, 0x03, std::vector<uint8_t>(name.begin(), name.end())); }

    void meta(int tick, uint8_t type, std::vector<uint8_t> data) {
        std::vector<uint8_t> b = {0xFF, type};
        PutVarLen(b, static_cast<uint32_t>(data.size()));
        b.insert(b.end(), data.begin(), data.end());
        events_.push_back({tick, 0, b});
    }
    void program(int prog) {
        events_.push_back({0, 1, {static_cast<uint8_t>(0xC0 | channel_), static_cast<uint8_t>(prog)}});
    }
    void control(int tick, int number, int value) {
        events_.push_back({tick, 2, {static_cast<uint8_t>(0xB0 | channel_), static_cast<uint8_t>(number), static_cast<uint8_t>(value)}});
    }
    // A note from tick for length ticks, never sounding past the end of the tune.
    void note(int tick, int length, int key, int velocity) {
        const int off = std::min(tick + std::max(1, length), kEnd);
        if (tick >= off) return;
        velocity = std::clamp(velocity, 1, 127);
        events_.push_back({tick, 4, {static_cast<uint8_t>(0x90 | channel_), static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)}});
        events_.push_back({off, 3, {static_cast<uint8_t>(0x80 | channel_), static_cast<uint8_t>(key), 0}});
    }

    std::vector<uint8_t> chunk() const {
        std::vector<Event> sorted = events_;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        std::vector<uint8_t> body;
        int now = 0;
        for (const Event& e : sorted) {
            PutVarLen(body, static_cast<uint32_t>(e.tick - now));
            body.insert(body.end(), e.bytes.begin(), e.bytes.end());
            now = e.tick;
        }
        PutVarLen(body, static_cast<uint32_t>(kEnd - now));
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        std::vector<uint8_t> out = {'M', 'T', 'r', 'k'};
        Put32(out, static_cast<uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }

    static void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
        uint8_t buf[5];
        int n = 0;
        buf[n++] = v & 0x7F;
        while (v >>= 7) buf[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
        while (n) out.push_back(buf[--n]);
    }
    static void Put32(std::vector<uint8_t>& out, uint32_t v) {
        for (int k = 3; k >= 0; --k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
    }

private:
    int channel_;
    std::vector<Event> events_;
};

// One bar's harmony: the bass note, the root in the bass octave (for the
// fifth and octave of the bass line), and the chord tones for the middle
// voices, close voiced around middle C.
struct Chord {
    int bass;
    int root;
    std::vector<int> tones;
};

const std::map<std::string, Chord>& ChordTable() {
    static const std::map<std::string, Chord> table = {
        {"C", {36, 36, {60, 64, 67}}},          {"G/B", {47, 43, {59, 62, 67}}},
        {"Am", {45, 45, {60, 64, 69}}},         {"Em/G", {43, 40, {59, 64, 67}}},
        {"F", {41, 41, {60, 65, 69}}},          {"C/E", {40, 36, {60, 64, 67}}},
        {"Dm7", {38, 38, {60, 62, 65, 69}}},    {"G7", {43, 43, {59, 62, 65, 67}}},
        {"G", {43, 43, {59, 62, 67}}},          {"C7", {36, 36, {58, 60, 64, 67}}},
        {"Fmaj7", {41, 41, {57, 60, 64, 69}}},  {"Em7", {40, 40, {59, 62, 64, 67}}},
        {"Cmaj7", {36, 36, {55, 59, 64, 67}}},
    };
    return table;
}

const std::array<const char*, kBars> kProgression = {
    "C", "G/B", "Am", "Em/G", "F", "C/E", "Dm7", "G7",      // A
    "C", "G/B", "Am", "Em/G", "F", "G", "C", "C7",          // A'
    "Fmaj7", "Em7", "Dm7", "Cmaj7", "Fmaj7", "Em7", "Dm7", "G7",  // B
    "C", "G/B", "Am", "Em/G", "F", "G", "Dm7", "G7",        // A''
};

// The tune, bar by bar: note name and octave, "/" length in eighths; "r" a rest.
const std::array<const char*, kBars> kMelody = {
    "G5/2 E5/1 G5/1 C6/2 G5/2", "B5/2 A5/1 G5/1 D5/4", "A5/2 G5/1 A5/1 C6/2 A5/2", "G5/4 r/2 E5/1 G5/1",
    "A5/2 G5/1 F5/1 A5/2 C6/2", "G5/2 E5/1 C5/1 E5/2 G5/2", "F5/2 E5/1 D5/1 A5/2 F5/2", "G5/4 F5/1 E5/1 D5/2",
    "G5/2 E5/1 G5/1 C6/2 G5/2", "B5/2 A5/1 G5/1 D6/4", "C6/2 B5/1 A5/1 E6/2 C6/2", "B5/4 r/2 G5/1 B5/1",
    "A5/2 C6/1 A5/1 F5/2 A5/2", "G5/2 B5/1 G5/1 D5/2 F5/2", "E5/3 D5/1 E5/2 G5/2", "C6/4 Bb5/2 G5/2",
    "C5/2 F5/2 A5/3 G5/1", "G5/4 E5/2 D5/1 E5/1", "F5/2 A5/2 C6/3 B5/1", "B5/4 G5/2 E5/2",
    "A5/2 C6/2 F6/3 E6/1", "D6/2 B5/2 G5/3 A5/1", "F5/2 E5/1 D5/1 A5/2 C6/2", "D6/3 C6/1 B5/2 G5/2",
    "G5/2 E5/1 G5/1 C6/2 G5/2", "B5/2 A5/1 G5/1 D6/4", "C6/2 B5/1 A5/1 E6/2 C6/2", "B5/4 r/2 G5/1 B5/1",
    "A5/2 C6/1 A5/1 F5/2 A5/2", "B5/2 C6/1 D6/1 G5/4", "F5/2 A5/1 C6/1 D6/2 C6/2", "B5/2 A5/1 G5/1 F5/2 D5/2",
};

struct MelodyNote {
    int tick, length, key;  // key -1: rest
};

int ParseKey(const std::string& name) {
    static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    size_t i = 0;
    int key = steps.at(name[i++]);
    if (name[i] == '#') ++key, ++i;
    else if (name[i] == 'b') --key, ++i;
    const int octave = name[i] - '0';
    return 12 * (octave + 1) + key;
}

std::vector<MelodyNote> Melody() {
    std::vector<MelodyNote> notes;
    for (int bar = 0; bar < kBars; ++bar) {
        std::istringstream in(kMelody[bar]);
        std::string token;
        int tick = bar * kBar;
        while (in >> token) {
            const size_t slash = token.find('/');
            const std::string name = token.substr(0, slash);
            const int length = std::stoi(token.substr(slash + 1)) * kEighth;
            notes.push_back({tick, length, name == "r" ? -1 : ParseKey(name)});
            tick += length;
        }
        if (tick != (bar + 1) * kBar) {
            std::fprintf(stderr, "assetgen: bar %d of the tune does not add up\n", bar + 1);
            std::abort();
        }
    }
    return notes;
}

// A harmony note under a melody note: the highest chord tone a third to a
// sixth below it, or -1 when there is none.
int HarmonyBelow(int key, const std::vector<int>& tones) {
    int best = -1;
    for (const int tone : tones) {
        for (int octave = -2; octave <= 3; ++octave) {
            const int cand = tone + 12 * octave;
            const int gap = key - cand;
            if (gap >= 3 && gap <= 9) best = std::max(best, cand);
        }
    }
    return best;
}

// The scale step of C major next to a key, above (+1) or below (-1).
int ScaleStep(int key, int direction) {
    static const bool inScale[12] = {true, false, true, false, true, true, false, true, false, true, false, true};
    int k = key + direction;
    while (!inScale[((k % 12) + 12) % 12]) k += direction;
    return k;
}

// Small, repeatable variations of loudness, so the parts breathe.
int Humanise(Rng& rng, int velocity, int spread = 6) {
    return velocity + static_cast<int>(rng.uniform() * (2 * spread + 1)) - spread;
}

enum Section { kA, kA2, kB, kA3 };
Section SectionOf(int bar) { return static_cast<Section>(bar / 8); }

void SetupTrack(Track& t, int program, int volume, int pan, int reverb, int chorus = 0) {
    t.program(program);
    // Four fifths of the mix level (about -2 dB) leaves headroom, so the
    // synthesiser at full master volume never clips.
    t.control(0, 7, volume * 4 / 5);
    t.control(0, 10, pan);
    t.control(0, 91, reverb);
    t.control(0, 93, chorus);
}

std::vector<uint8_t> Compose() {
    const auto& chords = ChordTable();
    auto chordAt = [&](int bar) -> const Chord& { return chords.at(kProgression[bar]); };
    const std::vector<MelodyNote> melody = Melody();
    Rng rng(201);

    // Conductor: tempo, metre, key.
    Track conductor("Vorla 2", 0);
    const uint32_t usPerQuarter = 60000000u / kBpm;
    conductor.meta(0, 0x51, {static_cast<uint8_t>(usPerQuarter >> 16), static_cast<uint8_t>(usPerQuarter >> 8), static_cast<uint8_t>(usPerQuarter)});
    conductor.meta(0, 0x58, {4, 2, 24, 8});
    conductor.meta(0, 0x59, {0, 0});

    // 1: flute, the tune in the A sections.
    Track flute("Flute", 0);
    SetupTrack(flute, 73, 100, 58, 50, 10);
    // 2: clarinet, a counter-line of guide tones, the tune an octave down in B.
    Track clarinet("Clarinet", 1);
    SetupTrack(clarinet, 71, 78, 40, 45);
    // 3: marimba, broken chords.
    Track marimba("Marimba", 2);
    SetupTrack(marimba, 12, 82, 80, 35);
    // 4: bass.
    Track bass("Bass", 3);
    SetupTrack(bass, 33, 100, 64, 20);
    // 5: piano, light off-beat chords.
    Track piano("Piano", 4);
    SetupTrack(piano, 0, 72, 70, 40);
    // 6: strings, a soft bed.
    Track strings("Strings", 5);
    SetupTrack(strings, 48, 70, 52, 70, 30);
    // 7: pizzicato strings in the middle section.
    Track pizz("Pizzicato", 6);
    SetupTrack(pizz, 45, 80, 84, 45);
    // 8: glockenspiel sparkles at the ends of phrases.
    Track glock("Glockenspiel", 7);
    SetupTrack(glock, 9, 62, 90, 60);
    // 9: nylon guitar strums.
    Track guitar("Guitar", 8);
    SetupTrack(guitar, 24, 72, 36, 40);
    // 10: drums, on the percussion channel.
    Track drums("Drums", 9);
    SetupTrack(drums, 0, 88, 64, 40);
    // 11: vibraphone, the tune in B and a third below it in A''.
    Track vibes("Vibraphone", 10);
    SetupTrack(vibes, 11, 84, 76, 55, 20);

    for (const MelodyNote& n : melody) {
        if (n.key < 0) continue;
        const int bar = n.tick / kBar;
        const bool onBeat = n.tick % kDivision == 0;
        const int length = n.length <= kEighth ? n.length * 8 / 10 : n.length - 24;
        const int vel = Humanise(rng, onBeat ? 96 : 84, 4);
        switch (SectionOf(bar)) {
        case kA:
        case kA2:
            flute.note(n.tick, length, n.key, vel);
            break;
        case kB:
            vibes.note(n.tick, n.length, n.key, vel);
            clarinet.note(n.tick, length, n.key - 12, vel - 26);
            break;
        case kA3: {
            flute.note(n.tick, length, n.key, vel + 4);
            const int below = HarmonyBelow(n.key, chordAt(bar).tones);
            if (below >= 0) vibes.note(n.tick, length, below, vel - 30);
            break;
        }
        }
    }

    int guide = 64;  // the counter-line's last note
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = chordAt(bar);
        const Chord& next = chordAt((bar + 1) % kBars);
        const int t0 = bar * kBar;
        const Section sec = SectionOf(bar);
        const bool phraseEnd = bar % 4 == 3;

        // Bass: root, a push on the "and" of two, fifth, octave, and a
        // scale step into the next bar's bass note.
        {
            const int fifth = c.root + 7, octave = c.root + 12;
            const int approach = ScaleStep(next.bass, next.bass > c.bass ? -1 : 1);
            const bool walk = bar % 2 == 1 || next.bass != c.bass;
            bass.note(t0, kEighth * 2 - 20, c.bass, Humanise(rng, 100));
            bass.note(t0 + 3 * kEighth, kEighth - 16, c.bass, Humanise(rng, 80));
            bass.note(t0 + 4 * kEighth, kEighth * 2 - 20, fifth, Humanise(rng, 92));
            bass.note(t0 + 6 * kEighth, kEighth - 16, octave, Humanise(rng, 78));
            bass.note(t0 + 7 * kEighth, kEighth - 12, walk ? approach : fifth, Humanise(rng, 84));
        }

        // Marimba: broken chord in eighths, an octave above the voicing;
        // it rests in B, where the pizzicato takes over.
        std::vector<int> arp = c.tones;
        if (arp.size() == 3) arp.push_back(arp[0] + 12);
        if (sec != kB) {
            static const int pattern[] = {0, 2, 1, 2, 3, 2, 1, 2};
            for (int k = 0; k < 8; ++k) {
                const int vel = (k % 2 == 0 ? 74 : 60) + (k == 0 ? 8 : 0);
                marimba.note(t0 + k * kEighth, kEighth - 10, arp[pattern[k]] + 12, Humanise(rng, vel - (sec == kA3 ? 6 : 0)));
            }
        }

        // Piano: short chords on two and four; whole chords rolled in B.
        if (sec == kB) {
            for (size_t k = 0; k < c.tones.size(); ++k) piano.note(t0 + 14 * static_cast<int>(k), kBar - 40, c.tones[k], Humanise(rng, 58));
        } else {
            for (const int beat : {1, 3}) {
                for (const int key : c.tones) piano.note(t0 + beat * kDivision, kEighth - 20, key, Humanise(rng, sec == kA ? 66 : 72));
            }
            if (bar % 2 == 1) {
                for (const int key : c.tones) piano.note(t0 + 7 * kEighth, kEighth - 30, key, Humanise(rng, 56));
            }
        }

        // Strings: the chord held through the bar, fuller in B.
        {
            const int vel = sec == kA ? 44 : sec == kA2 ? 54 : sec == kB ? 70 : 58;
            for (const int key : c.tones) strings.note(t0, kBar - 8, key, vel);
            if (sec == kB) strings.note(t0, kBar - 8, c.root + 12, vel - 8);
        }

        // Pizzicato in B: a walking figure in quarters.
        if (sec == kB) {
            const int keys[] = {c.root + 12, arp[1], arp[2], arp[1]};
            for (int k = 0; k < 4; ++k) pizz.note(t0 + k * kDivision, kEighth, keys[k], Humanise(rng, k == 0 ? 84 : 70));
        }

        // Glockenspiel: a rising sparkle where the tune takes a breath at
        // the end of a phrase, and a bell on the first note of each bar
        // from the middle section on.
        if (phraseEnd) {
            for (int k = 0; k < 3; ++k) {
                const int t = t0 + (4 + k) * kEighth;
                const bool tuneRests = std::any_of(melody.begin(), melody.end(), [&](const MelodyNote& m) {
                    return m.key < 0 && m.tick <= t && t < m.tick + m.length;
                });
                if (tuneRests) glock.note(t, kEighth, arp[k + 1] + 24, Humanise(rng, 60 + 6 * k));
            }
        }
        if (sec == kB || sec == kA3) {
            for (const MelodyNote& m : melody) {
                if (m.tick == t0 && m.key >= 0) glock.note(t0, kDivision, m.key + 12, Humanise(rng, 46));
            }
        }

        // Guitar: strums on one and three from A' on, each chord rolled.
        if (sec != kA) {
            std::vector<int> strum = {c.bass + 12};
            for (const int key : c.tones) {
                if (key != strum.front()) strum.push_back(key);
            }
            for (const int beat : {0, 2}) {
                for (size_t k = 0; k < strum.size(); ++k) {
                    guitar.note(t0 + beat * kDivision + 10 * static_cast<int>(k), kDivision * 2 - 40, strum[k],
                                Humanise(rng, beat == 0 ? 64 : 54));
                }
            }
        }

        // Clarinet counter-line in A' and A'': two half notes a bar, moving
        // to the nearest chord tone for smooth voice leading.
        if (sec == kA2 || sec == kA3) {
            for (int half = 0; half < 2; ++half) {
                int best = guide, bestDist = 99;
                for (const int tone : c.tones) {
                    for (const int key : {tone - 12, tone}) {
                        if (key < 55 || key > 70) continue;
                        const int dist = std::abs(key - guide) + (key == guide ? (half ? 3 : 0) : 0);
                        if (dist < bestDist) best = key, bestDist = dist;
                    }
                }
                guide = best;
                clarinet.note(t0 + half * 2 * kDivision, 2 * kDivision - 30, guide, Humanise(rng, 62));
            }
        }

        // Drums.
        {
            const bool fill = bar % 8 == 7;
            // Crash at the head of each section but the very first, so the
            // loop joins without a jolt.
            if (bar % 8 == 0 && bar > 0) drums.note(t0, kDivision, 49, 92);
            for (int k = 0; k < 8; ++k) {
                const int t = t0 + k * kEighth;
                if (fill && k >= 6) continue;
                if (sec == kB) {
                    if (k % 2 == 0) drums.note(t, kEighth, 51, Humanise(rng, k == 0 ? 70 : 58));
                } else {
                    drums.note(t, kEighth / 2, 42, Humanise(rng, k % 2 == 0 ? 72 : 52));
                }
            }
            // Kick on one and three, with a push before three in odd bars.
            drums.note(t0, kEighth, 36, Humanise(rng, 100, 3));
            if (bar % 2 == 1 && sec != kB) drums.note(t0 + 3 * kEighth, kEighth, 36, Humanise(rng, 80));
            if (!(fill && sec == kA3)) drums.note(t0 + 4 * kEighth, kEighth, 36, Humanise(rng, 94, 3));
            // Back beat: side stick early on, snare in the last section.
            const int back = sec == kA3 ? 38 : 37;
            drums.note(t0 + 2 * kEighth, kEighth, back, Humanise(rng, sec == kB ? 62 : 80));
            if (!fill) drums.note(t0 + 6 * kEighth, kEighth, back, Humanise(rng, sec == kB ? 62 : 80));
            if (sec == kA2 || sec == kA3) {
                drums.note(t0 + 2 * kEighth + kEighth, kEighth / 2, 54, Humanise(rng, 50));
                drums.note(t0 + 6 * kEighth + kEighth, kEighth / 2, 54, Humanise(rng, 50));
            }
            if (fill) {
                // The last two beats: a short run down the toms, or, at the
                // end of the tune, a soft snare roll that leads into bar 1.
                const int q = kEighth / 2;
                if (bar == kBars - 1) {
                    for (int k = 0; k < 8; ++k) drums.note(t0 + 6 * kEighth + k * q, q, 38, 44 + k * 5);
                } else {
                    const int toms[] = {50, 50, 48, 48, 47, 47, 45, 45};
                    for (int k = 0; k < 8; ++k) drums.note(t0 + 6 * kEighth + k * q, q, toms[k], 66 + k * 3);
                }
            }
        }
    }

    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 12,
                                 static_cast<uint8_t>(kDivision >> 8), static_cast<uint8_t>(kDivision & 0xFF)};
    for (const Track* t : {&conductor, &flute, &clarinet, &marimba, &bass, &piano, &strings, &pizz, &glock, &guitar, &drums, &vibes}) {
        const std::vector<uint8_t> chunk = t->chunk();
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

}  // namespace

bool WriteTune(const QString& dir) { return WriteBytes(dir + QStringLiteral("/tune.mid"), Compose()); }

}  // namespace vorla::assetgen
