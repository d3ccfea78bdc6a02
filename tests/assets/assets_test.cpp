// Every asset compiled into the game, read back through its resource path
// and checked against the format rules the game's drawing, sound and music
// code rely on.
#include <QColor>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// The resources live in a static library; this pulls them into the test.
static void InitAssetResources() { Q_INIT_RESOURCE(assets); }

namespace vorla {
namespace {

// Registers the resources once for the whole suite and gives its tests two readers. Neither reader
// reports a failure itself: a missing file comes back as an empty array and a missing picture as a
// null image, so each test has to check size or null before it looks inside.
class AssetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitAssetResources(); }

    static QByteArray Read(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }
    static QImage Picture(const char* name) {
        // In RGB32 pixel() returns alpha 0xFF, which lets whole values be compared with kBlack and
        // kWhite.
        return QImage(QStringLiteral(":/PICTURE/") + QLatin1String(name)).convertToFormat(QImage::Format_RGB32);
    }
};

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
// Side of a sprite tile in pixels. The 120 by 240 sheet is thus 5 tiles across and 10 down: rows 0
// to 6 hold the ball colours, row 7 the masks, and rows 8 and 9 the two mode banners.
constexpr int kTile = 24;

// Forces the alpha bits on first, so only the colour decides.
bool IsBlack(QRgb p) { return (p | 0xFF000000) == kBlack; }
// Brightness from 0 to 255 in whole numbers. The weights add up to 1000, so white gives exactly
// 255.
int Luma(QRgb p) { return (qRed(p) * 299 + qGreen(p) * 587 + qBlue(p) * 114) / 1000; }

TEST_F(AssetsTest, EveryPictureHasItsSize) {
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {
        {"sprites", 120, 240}, {"main", 630, 530},   {"board0", 480, 480}, {"board1", 480, 480},
        {"board2", 480, 480},  {"board3", 480, 480}, {"board4", 480, 480}, {"board5", 480, 480},
        {"board6", 480, 480},  {"alert", 240, 150},  {"icon32", 32, 32},   {"icon16", 16, 16},
    };
    for (const Case& c : cases) {
        const QImage img = Picture(c.name);
        ASSERT_FALSE(img.isNull()) << c.name;
        EXPECT_EQ(img.width(), c.width) << c.name;
        EXPECT_EQ(img.height(), c.height) << c.name;
    }
}

// The board is drawn with "destination AND mask, then OR ball": each ball
// tile must be non-black exactly where its mask is black, or balls get holes
// or dirty fringes.
TEST_F(AssetsTest, BallTilesMatchTheirMasks) {
    const QImage sheet = Picture("sprites");
    ASSERT_EQ(sheet.size(), QSize(120, 240));
    // Starting from 0 means that even the smallest ball needs at least one pixel.
    int previousArea = 0;
    for (int s = 0; s < 5; ++s) {
        // The bounds start outside the tile on the wrong sides, so the first pixel inside the mask
        // sets all four.
        int area = 0, left = kTile, right = -1, top = kTile, bottom = -1;
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x) {
                // One mask per size, in the row below the seven colours; black marks the ball.
                const QRgb m = sheet.pixel(s * kTile + x, 7 * kTile + y);
                ASSERT_TRUE(m == kBlack || m == kWhite) << "mask " << s << " at " << x << "," << y;
                const bool inside = m == kBlack;
                if (inside) {
                    ++area;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
                // All seven colours of a size are drawn through the same mask, so each has to
                // match it pixel by pixel.
                for (int c = 0; c < 7; ++c) {
                    const QRgb p = sheet.pixel(s * kTile + x, c * kTile + y);
                    ASSERT_EQ(!IsBlack(p), inside) << "size " << s << " colour " << c << " at " << x << "," << y;
                    if (inside) {
                        // Keeps ball pixels clearly off black. A sum of 1 would pass the test
                        // above and still look like a hole.
                        EXPECT_GE(qRed(p) + qGreen(p) + qBlue(p), 30) << "size " << s << " colour " << c;
                    }
                }
            }
        }
        EXPECT_GT(area, previousArea) << "size " << s << " is not larger than the one before";
        previousArea = area;
        // With 24 pixels to a side, the bounds ask for at most 1 on the left and top and at least
        // 22 on the right and bottom.
        if (s == 4) {  // the full-size ball fills its tile
            EXPECT_LE(left, 1);
            EXPECT_LE(top, 1);
            EXPECT_GE(right, kTile - 2);
            EXPECT_GE(bottom, kTile - 2);
        }
    }
}

TEST_F(AssetsTest, BallRowsHaveTheColoursOfTheirCodes) {
    const QImage sheet = Picture("sprites");
    // Hue of red, blue, yellow, green, orange, cyan-blue, purple.
    const int hues[7] = {0, 228, 52, 125, 28, 195, 278};
    for (int c = 0; c < 7; ++c) {
        double r = 0, g = 0, b = 0;
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x) {
                // Column 4 holds the largest ball. The black around it adds nothing to the sums,
                // so no mask is needed.
                const QRgb p = sheet.pixel(4 * kTile + x, c * kTile + y);
                r += qRed(p), g += qGreen(p), b += qBlue(p);
            }
        }
        // Dividing by the largest channel brings the values into the 0 to 1 that fromRgbF takes,
        // and leaves the hue as it is because the ratios stay the same.
        const double peak = std::max({r, g, b});
        const QColor mean = QColor::fromRgbF(r / peak, g / peak, b / peak);
        const int diff = std::abs(mean.hue() - hues[c]);
        // Hue is an angle, so the shorter way round counts: 350 against 0 differs by 350 one way
        // and 10 the other, and passes.
        EXPECT_LE(std::min(diff, 360 - diff), 20) << "colour " << c << " has hue " << mean.hue();
    }
}

TEST_F(AssetsTest, BannersFillTheirBlockInTheirColour) {
    const QImage sheet = Picture("sprites");
    struct Case {
        const char* mode;
        // First pixel row of the banner: 192 = 8 * 24 and 216 = 9 * 24.
        int top;
        bool green;  // else red
    };
    for (const Case& c : {Case{"free", 192, true}, Case{"level", 216, false}}) {
        double r = 0, g = 0, b = 0;
        int light = 0;
        for (int y = c.top; y < c.top + kTile; ++y) {
            for (int x = 0; x < 120; ++x) {
                const QRgb p = sheet.pixel(x, y);
                // The banner takes 81 of the 120 columns. The rest must be black and is skipped,
                // so it stays out of the sums.
                if (x >= 81) {
                    ASSERT_TRUE(IsBlack(p)) << c.mode << " banner row is not black past the banner at " << x;
                    continue;
                }
                ASSERT_FALSE(IsBlack(p)) << c.mode << " banner has a black pixel at " << x << "," << y;
                r += qRed(p), g += qGreen(p), b += qBlue(p);
                // Counts near-white pixels, which stand for the lettering; a plain coloured block
                // would pass the colour test but not the count.
                if (qRed(p) >= 200 && qGreen(p) >= 200 && qBlue(p) >= 200) ++light;
            }
        }
        if (c.green) {
            EXPECT_GT(g, r * 1.3) << c.mode;
            EXPECT_GT(g, b * 1.3) << c.mode;
        } else {
            EXPECT_GT(r, g * 1.3) << c.mode;
            EXPECT_GT(r, b * 1.3) << c.mode;
        }
        EXPECT_GE(light, 60) << c.mode << " banner has too little light lettering";
    }
}

// Yellow figures stand on the background picture under the transparent
// status labels, and the information label sits on it too: those places
// must be dark.
TEST_F(AssetsTest, MainBackgroundIsDarkUnderTheLabels) {
    const QImage img = Picture("main");
    std::vector<QRect> places;
    // Four status fields, 55 pixels apart, with tops at 85, 140, 195 and 250.
    for (int i = 0; i < 4; ++i) places.emplace_back(498, 85 + 55 * i, 120, 22);
    places.emplace_back(501, 312, 114, 90);
    for (const QRect& r : places) {
        long sum = 0;
        int brightest = 0;
        // QRect's right() and bottom() are the last pixels inside, hence <=. A field at 498 with
        // width 120 ends at 617.
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const int l = Luma(img.pixel(x, y));
                sum += l;
                brightest = std::max(brightest, l);
            }
        }
        // Two limits, because a small bright spot hardly moves the mean and could still swallow a
        // figure.
        EXPECT_LT(sum / (r.width() * r.height()), 40) << "field at " << r.left() << "," << r.top();
        EXPECT_LT(brightest, 100) << "field at " << r.left() << "," << r.top();
    }
}

TEST_F(AssetsTest, BoardBackgroundsAreDarkAndDistinct) {
    std::vector<QImage> boards;
    for (int i = 0; i < 7; ++i) {
        const QByteArray name = "board" + QByteArray::number(i);
        boards.push_back(Picture(name.constData()));
        const QImage& img = boards.back();
        ASSERT_EQ(img.size(), QSize(480, 480)) << name.constData();
        long sum = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 480; ++x) sum += Luma(img.pixel(x, y));
        }
        EXPECT_LT(sum / (480 * 480), 70) << name.constData() << " is too bright for the balls to stand out";
    }
    for (int i = 0; i < 7; ++i) {
        // Starting at i + 1 compares each pair once and no board with itself: 21 comparisons for 7
        // boards.
        for (int j = i + 1; j < 7; ++j) EXPECT_NE(boards[i], boards[j]) << "boards " << i << " and " << j;
    }
}

TEST_F(AssetsTest, AlertPanelIsBlackUnderTheLabel) {
    const QImage img = Picture("alert");
    ASSERT_EQ(img.size(), QSize(240, 150));
    // Starts and extents are those of the label in the alert window, 226 by 104 at 7,28.
    for (int y = 28; y < 28 + 104; ++y) {
        for (int x = 7; x < 7 + 226; ++x) ASSERT_TRUE(IsBlack(img.pixel(x, y))) << x << "," << y;
    }
}

// Reads four bytes, lowest first; the caller makes sure they exist. Each goes through uint8_t
// because char may be signed and would smear its sign over the higher bytes. The top byte is
// widened before the shift so that values from 0x80 up do not overflow int. Example: 22 56 00 00
// in hex gives 0x5622 = 22050.
uint32_t Le32(const QByteArray& b, int at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t Le16(const QByteArray& b, int at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

TEST_F(AssetsTest, SoundEffectsAreMono8BitPcmOfTheirRateAndLength) {
    struct Case {
        int id;
        uint32_t rate;
        double seconds;
    };
    const Case cases[] = {
        {101, 22050, 0.22}, {102, 11025, 0.50}, {103, 8904, 0.36}, {104, 11025, 0.57},
        {105, 11025, 1.87}, {106, 11025, 0.15}, {107, 11025, 2.14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QByteArray w = Read(QStringLiteral(":/SOUND/%1").arg(c.id));
        // The smallest file with both chunks: 12 bytes of RIFF header, 8 + 16 for the format chunk
        // and 8 for the data header.
        ASSERT_GE(w.size(), 44);
        ASSERT_EQ(w.left(4), "RIFF");
        // The RIFF size leaves out the first 8 bytes, its own tag and size field.
        EXPECT_EQ(Le32(w, 4), static_cast<uint32_t>(w.size() - 8));
        ASSERT_EQ(w.mid(8, 4), "WAVE");
        // Walk the chunks: "fmt " first, then "data".
        int at = 12, dataAt = -1;
        uint32_t dataSize = 0;
        bool fmtSeen = false;
        // Goes on only while a full 8-byte chunk header is left.
        while (at + 8 <= w.size()) {
            const QByteArray id = w.mid(at, 4);
            const uint32_t size = Le32(w, at + 4);
            // Must hold before the body is read. The sum is made in 64 bits so that a huge size
            // cannot wrap round and pass.
            ASSERT_LE(at + 8 + static_cast<qint64>(size), w.size()) << "chunk " << id.constData() << " overruns";
            if (id == "fmt ") {
                ASSERT_GE(size, 16u);
                EXPECT_EQ(Le16(w, at + 8), 1) << "not PCM";
                EXPECT_EQ(Le16(w, at + 10), 1) << "not mono";
                EXPECT_EQ(Le32(w, at + 12), c.rate);
                // With one channel of one byte per sample, bytes per second equal the sample rate.
                EXPECT_EQ(Le32(w, at + 16), c.rate) << "bytes per second";
                EXPECT_EQ(Le16(w, at + 20), 1) << "block align";
                EXPECT_EQ(Le16(w, at + 22), 8) << "bits per sample";
                fmtSeen = true;
            } else if (id == "data") {
                EXPECT_TRUE(fmtSeen) << "data before fmt";
                dataAt = at + 8, dataSize = size;
            }
            // Chunks start on even offsets, so an odd size is followed by a padding byte: size 5
            // moves on by 8 + 6 = 14.
            at += 8 + static_cast<int>(size + (size & 1));
        }
        ASSERT_TRUE(fmtSeen);
        ASSERT_GE(dataAt, 0);
        // One byte is one sample, so the size is rate times seconds, rounded: 11025 * 1.87 =
        // 20616.75 gives 20617.
        EXPECT_EQ(dataSize, static_cast<uint32_t>(std::lround(c.rate * c.seconds)));
        int peak = 0;
        double power = 0;
        for (uint32_t i = 0; i < dataSize; ++i) {
            // 8-bit PCM is unsigned with silence at 128, so the bytes 0 to 255 become -128 to 127.
            const int v = static_cast<uint8_t>(w[dataAt + static_cast<int>(i)]) - 128;
            peak = std::max(peak, std::abs(v));
            power += v * v;
        }
        EXPECT_LE(peak, 120) << "peak at or near full scale";
        // Root mean square as a share of full scale; it has to exceed 12.8 of 128.
        EXPECT_GT(std::sqrt(power / dataSize) / 128.0, 0.1) << "too quiet";
        // Faded in and out: no click at either end.
        EXPECT_LE(std::abs(static_cast<uint8_t>(w[dataAt]) - 128), 4);
        EXPECT_LE(std::abs(static_cast<uint8_t>(w[dataAt + static_cast<int>(dataSize) - 1]) - 128), 4);
    }
}

// A reader of standard MIDI file tracks, enough to follow every event.
struct MidiTrack {
    // Turns false on malformed data and stays so; the values gathered up to then are kept.
    bool ok = true;
    bool endsWithEndOfTrack = false;
    // Sum of all delta times, the position of the last event read.
    uint32_t endTick = 0;
    std::set<int> channels;
    bool programChange = false;
    // Notes switched on and not switched off again by the end of the track.
    int hangingNotes = 0;
    std::vector<std::pair<uint32_t, uint32_t>> tempos;  // tick, microseconds per quarter
};

// Reads the events between at and end, which the caller has checked to lie inside d. It keeps the
// running status and a count per sounding note, and stops at the first sign of malformed data.
MidiTrack ReadTrack(const QByteArray& d, int at, int end) {
    MidiTrack t;
    // Past the end it clears ok and returns 0 instead of reading on, which also ends the main
    // loop.
    auto byte = [&]() -> int {
        if (at >= end) {
            t.ok = false;
            return 0;
        }
        return static_cast<uint8_t>(d[at++]);
    };
    // Variable-length number: seven bits per byte, highest first, with the top bit set while more
    // follow. The bytes 83 60 in hex give 3 * 128 + 96 = 480. Four bytes are the most the format
    // allows.
    auto varLen = [&]() {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const int b = byte();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) break;
        }
        return v;
    };
    std::map<int, int> sounding;  // channel * 128 + key -> count
    uint32_t tick = 0;
    int status = 0;
    while (t.ok && at < end) {
        // Tested at the top, where it is reached only if bytes are left after the end-of-track
        // event.
        if (t.endsWithEndOfTrack) {
            t.ok = false;  // events after the end of track
            break;
        }
        tick += varLen();
        int first = byte();
        if (first == 0xFF) {
            const int type = byte();
            const uint32_t len = varLen();
            // Checked before the tempo bytes are read or the event is skipped.
            if (at + static_cast<int64_t>(len) > end) {
                t.ok = false;
                break;
            }
            if (type == 0x51 && len == 3) {
                // Three bytes, highest first: 07 A1 20 in hex is 500000 microseconds per quarter
                // note, or 120 beats a minute.
                const uint32_t us = static_cast<uint8_t>(d[at]) << 16 | static_cast<uint8_t>(d[at + 1]) << 8 | static_cast<uint8_t>(d[at + 2]);
                t.tempos.emplace_back(tick, us);
            }
            if (type == 0x2F) t.endsWithEndOfTrack = true;
            at += static_cast<int>(len);
            continue;
        }
        if (first == 0xF0 || first == 0xF7) {
            at += static_cast<int>(varLen());
            continue;
        }
        int data1;
        // A byte with the top bit set is a new status. Otherwise the last status still applies and
        // this byte is already the first data byte, so it must not be thrown away.
        if (first & 0x80) {
            status = first;
            data1 = byte();
        } else {
            // A data byte before any status has no meaning.
            if (!status) {
                t.ok = false;
                break;
            }
            data1 = first;
        }
        const int kind = status & 0xF0, channel = status & 0x0F;
        t.channels.insert(channel);
        // Program change and channel pressure carry one data byte; reading a second would put
        // every later event out of step.
        if (kind == 0xC0 || kind == 0xD0) {
            if (kind == 0xC0) t.programChange = true;
            continue;
        }
        const int data2 = byte();
        // A note-on with velocity 0 counts as note-off, so only a positive velocity starts a note.
        // Keys run from 0 to 127, which makes channel * 128 + key unique.
        if (kind == 0x90 && data2 > 0) ++sounding[channel * 128 + data1];
        if (kind == 0x80 || (kind == 0x90 && data2 == 0)) {
            auto it = sounding.find(channel * 128 + data1);
            if (it == sounding.end() || it->second == 0) t.ok = false;  // off without on
            else --it->second;
        }
    }
    for (const auto& [key, count] : sounding) t.hangingNotes += count;
    t.endTick = tick;
    return t;
}

TEST_F(AssetsTest, TuneIsAFormat1MidiFileOfAboutAMinute) {
    const QByteArray d = Read(QStringLiteral(":/MIDI/201"));
    // The file header: a 4-byte tag, a 4-byte length and 6 bytes of content.
    ASSERT_GE(d.size(), 14);
    ASSERT_EQ(d.left(4), "MThd");
    auto be16 = [&](int at) { return static_cast<uint8_t>(d[at]) << 8 | static_cast<uint8_t>(d[at + 1]); };
    auto be32 = [&](int at) { return static_cast<uint32_t>(be16(at)) << 16 | static_cast<uint32_t>(be16(at + 2)); };
    ASSERT_EQ(be32(4), 6u);
    EXPECT_EQ(be16(8), 1) << "format";
    ASSERT_EQ(be16(10), 12) << "tracks";
    // Ticks per quarter note. It has to be right before going on, since the length below is
    // divided by it.
    const int division = be16(12);
    ASSERT_EQ(division, 240);

    std::vector<MidiTrack> tracks;
    int at = 14;
    for (int i = 0; i < 12; ++i) {
        ASSERT_LE(at + 8, d.size()) << "track " << i << " missing";
        ASSERT_EQ(d.mid(at, 4), "MTrk") << "track " << i;
        const uint32_t len = be32(at + 4);
        ASSERT_LE(at + 8 + static_cast<int64_t>(len), d.size()) << "track " << i << " overruns the file";
        // Safe to hand over only after the check above that the whole track lies in the file.
        tracks.push_back(ReadTrack(d, at + 8, at + 8 + static_cast<int>(len)));
        const MidiTrack& t = tracks.back();
        EXPECT_TRUE(t.ok) << "track " << i << " is malformed";
        EXPECT_TRUE(t.endsWithEndOfTrack) << "track " << i;
        EXPECT_EQ(t.hangingNotes, 0) << "track " << i << " leaves notes sounding";
        at += 8 + static_cast<int>(len);
    }
    EXPECT_EQ(at, d.size()) << "bytes after the last track";

    // Track 0 carries the tempo and no notes; each other track plays on a
    // channel of its own with its own instrument, one of them the drums.
    EXPECT_TRUE(tracks[0].channels.empty());
    ASSERT_FALSE(tracks[0].tempos.empty());
    std::set<int> channels;
    for (int i = 1; i < 12; ++i) {
        // Exactly one, so that begin() below is valid and stands for the whole track.
        ASSERT_EQ(tracks[i].channels.size(), 1u) << "track " << i;
        channels.insert(*tracks[i].channels.begin());
        EXPECT_TRUE(tracks[i].programChange) << "track " << i;
    }
    // Eleven tracks and eleven different channels: no two share one.
    EXPECT_EQ(channels.size(), 11u);
    // Counting from 0, channel 9 is the percussion channel of General MIDI.
    EXPECT_EQ(channels.count(9), 1u) << "no drum track";

    // Length through the tempo map, up to the last end of track.
    uint32_t endTick = 0;
    std::vector<std::pair<uint32_t, uint32_t>> tempos;
    for (const MidiTrack& t : tracks) {
        endTick = std::max(endTick, t.endTick);
        tempos.insert(tempos.end(), t.tempos.begin(), t.tempos.end());
    }
    // Stable, so that of several changes at one tick the last one read takes effect.
    std::stable_sort(tempos.begin(), tempos.end(), [](auto& a, auto& b) { return a.first < b.first; });
    double seconds = 0;
    uint32_t tick = 0, us = 500000;  // the default tempo before the first change
    for (const auto& [when, value] : tempos) {
        // A change after the end of the tune must not add time.
        const uint32_t upTo = std::min(when, endTick);
        // Ticks times microseconds per quarter, divided by ticks per quarter: 480 * 500000 / 240
        // is one second. The cast keeps the product out of 32 bits, which it would overflow from
        // 8590 ticks on at this tempo.
        seconds += static_cast<double>(upTo - tick) * us / division / 1e6;
        tick = upTo, us = value;
    }
    // The stretch from the last tempo change to the end, or the whole tune if there was none.
    seconds += static_cast<double>(endTick - tick) * us / division / 1e6;
    EXPECT_GE(seconds, 55.0);
    EXPECT_LE(seconds, 65.0);
}

}  // namespace
}  // namespace vorla
