// The pictures of the game: sprite sheet (balls, masks, mode banners), the
// main window background, the seven board backgrounds, the announcement
// background and the program icon.
#include "assetgen.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace vorla::assetgen {
namespace {

constexpr int kTile = 24;
constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb Mix(Rgb a, Rgb b, double t) { return a * (1.0 - t) + b * t; }

int Clamp255(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }
QRgb ToQRgb(Rgb c) { return qRgb(Clamp255(c.r), Clamp255(c.g), Clamp255(c.b)); }

double Smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Ball colours in the order of the colour codes: red, blue, yellow, green,
// orange, cyan-blue, purple.
const std::array<Rgb, 7> kBallColours = {{
    {228, 34, 34},
    {40, 84, 236},
    {240, 210, 28},
    {42, 186, 56},
    {250, 128, 18},
    {30, 186, 228},
    {156, 58, 214},
}};

// Diameters of the five ball sizes; the largest fills its tile.
constexpr std::array<double, 5> kBallDiameters = {6.0, 11.0, 15.5, 20.0, 24.0};

// Colour of a glossy ball at (u, v), both in -1..1 across the ball (v down),
// lit from the upper left, with a sharp highlight, a soft sheen, a bounce
// light at the lower right and a darkened rim.
Rgb ShadeBall(double u, double v, Rgb base) {
    const double d2 = u * u + v * v;
    const double nz = std::sqrt(std::max(0.0, 1.0 - d2));
    const double lx = -0.45, ly = -0.62, lz = 0.64;
    const double ln = std::sqrt(lx * lx + ly * ly + lz * lz);
    const double diffuse = std::max(0.0, (u * lx + v * ly + nz * lz) / ln);
    // Blinn half vector between the light and the viewer (0, 0, 1).
    double hx = lx / ln, hy = ly / ln, hz = lz / ln + 1.0;
    const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= hn, hy /= hn, hz /= hn;
    const double nh = std::max(0.0, u * hx + v * hy + nz * hz);
    const double spec = std::pow(nh, 60.0) * 1.1 + std::pow(nh, 8.0) * 0.22;
    const double bounce = std::max(0.0, u * 0.45 + v * 0.6 + nz * 0.1);
    Rgb c = base * (0.16 + 0.92 * diffuse) + base * (0.30 * bounce * bounce);
    // Rim: the edge of the ball falls off towards a deep shade of its colour.
    const double rim = Smoothstep(0.0, 0.55, nz);
    c = Mix(base * 0.22, c, 0.35 + 0.65 * rim);
    c = c + Rgb{255, 255, 255} * spec;
    return c;
}

// Pixels of one ball tile: inside tells the silhouette, colour the pixel.
struct BallTile {
    std::array<bool, kTile * kTile> inside{};
    std::array<Rgb, kTile * kTile> colour{};
};

// A ball of the given diameter centred in a 24 x 24 tile. The silhouette is
// hard: a pixel belongs to the ball when at least 40 % of it is covered, and
// the soft edge is drawn inside the silhouette by darkening towards the rim
// colour, never by blending with what lies outside.
BallTile RenderBallTile(double diameter, Rgb base) {
    constexpr int kSub = 8;
    const double r = diameter / 2.0;
    const double centre = kTile / 2.0;
    BallTile tile;
    for (int py = 0; py < kTile; ++py) {
        for (int px = 0; px < kTile; ++px) {
            int hits = 0;
            Rgb sum;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const double x = px + (sx + 0.5) / kSub - centre;
                    const double y = py + (sy + 0.5) / kSub - centre;
                    const double u = x / r, v = y / r;
                    if (u * u + v * v > 1.0) continue;
                    ++hits;
                    sum = sum + ShadeBall(u, v, base);
                }
            }
            const double coverage = static_cast<double>(hits) / (kSub * kSub);
            const int i = py * kTile + px;
            if (coverage < 0.4) continue;
            tile.inside[i] = true;
            Rgb c = sum * (1.0 / hits);
            c = Mix(c, base * 0.2, (1.0 - coverage) * 0.9);
            c = {std::clamp(c.r, 0.0, 255.0), std::clamp(c.g, 0.0, 255.0), std::clamp(c.b, 0.0, 255.0)};
            // Never pure black (nor close to it) inside the ball: the game
            // tells ball from background by black alone.
            const double total = c.r + c.g + c.b;
            constexpr double kMinTotal = 60.0;
            if (total < kMinTotal) {
                const double lift = (kMinTotal - total) / 3.0 + 1.0;
                c = c + Rgb{lift, lift, lift};
            }
            tile.colour[i] = c;
        }
    }
    return tile;
}

// Text as a filled and slightly stroked outline, so the thin Ming face reads
// as a firm heading at small sizes.
void DrawHeavyText(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                   const QColor& fill, const QColor& shadow, double stroke) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    const QFontMetricsF metrics(font);
    const double x = box.center().x() - bounds.width() / 2.0 - bounds.left();
    const double y = box.center().y() + (metrics.ascent() - metrics.descent()) / 2.0;
    path.translate(x, y);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    if (shadow.alpha() > 0) {
        const QPainterPath shadowPath = path.translated(1.0, 1.0);
        p.setPen(QPen(shadow, stroke + 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(shadow);
        p.drawPath(shadowPath);
    }
    p.setPen(QPen(fill, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

QFont MingFont(double pixelSize) {
    QFont font(QStringLiteral("AR PL UMing TW"));
    font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont LatoBlack(int pixelSize) {
    QFont font(QStringLiteral("Lato"));
    font.setWeight(QFont::Black);
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// One mode banner: a glossy plate of the given colour with white words,
// filling every pixel of the 81 x 24 block (no black corners).
void DrawBanner(QImage& sheet, int top, Rgb light, Rgb dark, const QString& words) {
    constexpr int kW = 81, kH = 24;
    for (int y = 0; y < kH; ++y) {
        const double t = y / (kH - 1.0);
        // Glossy plate: a brighter upper half, a break, a deeper lower half.
        Rgb c = t < 0.48 ? Mix(light * 1.12, light, t / 0.48) : Mix(dark * 1.1, dark * 0.8, (t - 0.48) / 0.52);
        for (int x = 0; x < kW; ++x) {
            Rgb px = c;
            const bool edge = x == 0 || y == 0 || x == kW - 1 || y == kH - 1;
            if (edge) px = dark * 0.55;
            else if (y == 1 || x == 1) px = Mix(light, Rgb{255, 255, 255}, 0.45);
            else if (y == kH - 2 || x == kW - 2) px = dark * 0.7;
            sheet.setPixel(x, top + y, ToQRgb(px));
        }
    }
    QPainter p(&sheet);
    p.setClipRect(2, top + 2, kW - 4, kH - 4);
    DrawHeavyText(p, QRectF(0, top, kW, kH), words, MingFont(17), QColor(255, 255, 255),
                  QColor(dark.r * 0.4, dark.g * 0.4, dark.b * 0.4, 230), 0.7);
}

QImage MakeSprites() {
    QImage sheet(5 * kTile, 10 * kTile, QImage::Format_RGB32);
    sheet.fill(qRgb(0, 0, 0));
    for (int s = 0; s < 5; ++s) {
        std::array<bool, kTile * kTile> silhouette{};
        for (int c = 0; c < 7; ++c) {
            const BallTile tile = RenderBallTile(kBallDiameters[s], kBallColours[c]);
            if (c == 0) silhouette = tile.inside;
            for (int y = 0; y < kTile; ++y) {
                for (int x = 0; x < kTile; ++x) {
                    const int i = y * kTile + x;
                    if (tile.inside[i]) sheet.setPixel(s * kTile + x, c * kTile + y, ToQRgb(tile.colour[i]));
                }
            }
        }
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x) {
                const bool in = silhouette[y * kTile + x];
                sheet.setPixel(s * kTile + x, 7 * kTile + y, in ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            }
        }
    }
    DrawBanner(sheet, 8 * kTile, {70, 182, 74}, {22, 118, 40}, QStringLiteral("自由模式"));
    DrawBanner(sheet, 9 * kTile, {214, 58, 50}, {150, 18, 22}, QStringLiteral("闖關模式"));
    return sheet;
}

// Smooth value noise in 0..1 on a lattice of the given seed.
double Hash2(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}

double ValueNoise(double x, double y, uint32_t seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const double fx = x - ix, fy = y - iy;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = Hash2(ix, iy, seed), b = Hash2(ix + 1, iy, seed);
    const double c = Hash2(ix, iy + 1, seed), d = Hash2(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

double Fbm(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, amp = 0.5, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += ValueNoise(x, y, seed + o * 17u) * amp;
        total += amp;
        x *= 2.03, y *= 2.03, amp *= 0.5;
    }
    return sum / total;
}

// Composites a soft-edged glossy ball over an image (for icons and
// decoration), with alpha for the partly covered edge pixels.
void DrawSoftBall(QImage& img, double cx, double cy, double diameter, Rgb base) {
    constexpr int kSub = 6;
    const double r = diameter / 2.0;
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - r))), x1 = std::min(img.width() - 1, static_cast<int>(std::ceil(cx + r)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - r))), y1 = std::min(img.height() - 1, static_cast<int>(std::ceil(cy + r)));
    for (int py = y0; py <= y1; ++py) {
        for (int px = x0; px <= x1; ++px) {
            int hits = 0;
            Rgb sum;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const double u = (px + (sx + 0.5) / kSub - cx) / r;
                    const double v = (py + (sy + 0.5) / kSub - cy) / r;
                    if (u * u + v * v > 1.0) continue;
                    ++hits;
                    sum = sum + ShadeBall(u, v, base);
                }
            }
            if (hits == 0) continue;
            const double a = static_cast<double>(hits) / (kSub * kSub);
            Rgb c = sum * (1.0 / hits);
            c = Mix(c, base * 0.25, (1.0 - a) * 0.5);
            const QColor dst = QColor::fromRgba(img.pixel(px, py));
            const double da = dst.alphaF();
            const double oa = a + da * (1.0 - a);
            auto ch = [&](double src, int d) {
                return oa > 0 ? (std::clamp(src, 0.0, 255.0) * a + d * da * (1.0 - a)) / oa : 0.0;
            };
            img.setPixel(px, py, qRgba(Clamp255(ch(c.r, dst.red())), Clamp255(ch(c.g, dst.green())),
                                       Clamp255(ch(c.b, dst.blue())), Clamp255(oa * 255.0)));
        }
    }
}

// A sunken field: dark inside, shadow on top and left, light on bottom and
// right, one pixel outside the given rectangle.
void DrawSunkenField(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
    p.setPen(QColor(4, 6, 12));
    p.drawLine(r.left() - 1, r.top() - 1, r.right() + 1, r.top() - 1);
    p.drawLine(r.left() - 1, r.top() - 1, r.left() - 1, r.bottom() + 1);
    p.setPen(QColor(120, 142, 176));
    p.drawLine(r.left(), r.bottom() + 1, r.right() + 1, r.bottom() + 1);
    p.drawLine(r.right() + 1, r.top(), r.right() + 1, r.bottom() + 1);
    // A soft inner shadow along the top edge.
    p.setPen(QColor(0, 0, 0, 90));
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.restore();
}

// A caption centred over a field, with fine rules to either side.
void DrawCaption(QPainter& p, const QRect& field, const QString& text) {
    const QRect box(field.left(), field.top() - 21, field.width(), 19);
    const QFont font = MingFont(15);
    DrawHeavyText(p, box, text, font, QColor(214, 228, 248), QColor(0, 0, 0, 150), 0.45);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const double half = path.boundingRect().width() / 2.0 + 7.0;
    const double cy = box.center().y() + 1.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const int cx = box.center().x();
    const int l0 = box.left() + 4, r1 = box.right() - 4;
    const int l1 = static_cast<int>(cx - half), r0 = static_cast<int>(cx + half);
    p.setPen(QColor(96, 124, 168));
    p.drawLine(l0, static_cast<int>(cy), l1, static_cast<int>(cy));
    p.drawLine(r0, static_cast<int>(cy), r1, static_cast<int>(cy));
    p.setPen(QColor(16, 22, 36));
    p.drawLine(l0, static_cast<int>(cy) + 1, l1, static_cast<int>(cy) + 1);
    p.drawLine(r0, static_cast<int>(cy) + 1, r1, static_cast<int>(cy) + 1);
    p.restore();
}

// A metal frame of the given width just outside rectangle r.
void DrawMetalFrame(QPainter& p, const QRect& r, int width) {
    const QRect outer = r.adjusted(-width, -width, width, width);
    QLinearGradient g(outer.topLeft(), outer.bottomRight());
    g.setColorAt(0.0, QColor(170, 186, 210));
    g.setColorAt(0.45, QColor(104, 122, 150));
    g.setColorAt(0.55, QColor(122, 140, 168));
    g.setColorAt(1.0, QColor(58, 70, 92));
    QPainterPath ring;
    ring.addRect(outer);
    ring.addRect(r);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(ring, g);
    p.setPen(QColor(214, 226, 244));
    p.drawLine(outer.left(), outer.top(), outer.right(), outer.top());
    p.drawLine(outer.left(), outer.top(), outer.left(), outer.bottom());
    p.setPen(QColor(24, 30, 44));
    p.drawLine(outer.left(), outer.bottom(), outer.right(), outer.bottom());
    p.drawLine(outer.right(), outer.top(), outer.right(), outer.bottom());
    // Inner edge: dark above and left, light below and right (a recess).
    p.setPen(QColor(30, 38, 54));
    p.drawLine(r.left() - 1, r.top() - 1, r.right() + 1, r.top() - 1);
    p.drawLine(r.left() - 1, r.top() - 1, r.left() - 1, r.bottom() + 1);
    p.setPen(QColor(186, 200, 222));
    p.drawLine(r.left() - 1, r.bottom() + 1, r.right() + 1, r.bottom() + 1);
    p.drawLine(r.right() + 1, r.top() - 1, r.right() + 1, r.bottom() + 1);
    p.restore();
}

QImage MakeMain() {
    constexpr int kW = 630, kH = 530;
    QImage img(kW, kH, QImage::Format_RGB32);
    // Dark steel-blue ground: a vertical gradient, a soft glow behind the
    // right-hand column and a faint brushed grain.
    for (int y = 0; y < kH; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const double t = y / (kH - 1.0);
        const Rgb ground = Mix(Rgb{40, 56, 84}, Rgb{16, 22, 38}, t);
        for (int x = 0; x < kW; ++x) {
            const double dx = (x - 558) / 150.0, dy = (y - 230) / 300.0;
            const double glow = std::exp(-(dx * dx + dy * dy)) * 12.0;
            const double grain = (Fbm(x * 0.9, y * 0.05, 11u, 3) - 0.5) * 9.0 + (Fbm(x * 0.06, y * 0.06, 23u, 4) - 0.5) * 10.0;
            const double k = glow + grain;
            line[x] = ToQRgb(ground + Rgb{k * 0.8, k * 0.9, k * 1.1});
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // Board: frame around 480 x 480 at (10, 30); the inside is the board's.
    const QRect board(10, 30, 480, 480);
    DrawMetalFrame(p, board, 4);
    p.fillRect(board, QColor(0, 0, 0));

    // A thin title line above the board.
    {
        QFont title = LatoBlack(15);
        title.setLetterSpacing(QFont::AbsoluteSpacing, 2.0);
        p.setFont(title);
        p.setPen(QColor(0, 0, 0, 140));
        p.drawText(QRect(13, 3, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VORLA 2"));
        p.setPen(QColor(176, 198, 230));
        p.drawText(QRect(12, 2, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VORLA 2"));
    }

    // Slot of the mode banner.
    const QRect banner(518, 30, 81, 24);
    DrawSunkenField(p, banner, QColor(10, 14, 24), QColor(18, 24, 38));

    // The four status figures: caption above, dark value field under each
    // label, on which the yellow figures stand.
    const std::array<QString, 4> captions = {QStringLiteral("關卡"), QStringLiteral("積分"),
                                             QStringLiteral("可消組數"), QStringLiteral("剩餘球數")};
    for (int i = 0; i < 4; ++i) {
        const QRect field(498, 85 + 55 * i, 120, 22);
        DrawCaption(p, field, captions[i]);
        DrawSunkenField(p, field, QColor(6, 9, 18), QColor(20, 28, 46));
    }
    // The information box.
    const QRect info(501, 312, 114, 90);
    DrawCaption(p, info, QStringLiteral("資訊"));
    DrawSunkenField(p, info, QColor(4, 6, 12), QColor(12, 16, 28));

    // A small cluster of balls as the emblem under the information box.
    p.end();
    {
        QImage emblem(120, 70, QImage::Format_ARGB32);
        emblem.fill(Qt::transparent);
        DrawSoftBall(emblem, 40, 24, 22, kBallColours[0]);
        DrawSoftBall(emblem, 62, 24, 22, kBallColours[1]);
        DrawSoftBall(emblem, 84, 24, 22, kBallColours[2]);
        DrawSoftBall(emblem, 51, 44, 22, kBallColours[3]);
        DrawSoftBall(emblem, 73, 44, 22, kBallColours[6]);
        QPainter ep(&img);
        ep.drawImage(498 - 2, 418, emblem);
        ep.setRenderHint(QPainter::TextAntialiasing, true);
        QFont logo = LatoBlack(20);
        logo.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        ep.setFont(logo);
        const QRect logoBox(498, 482, 120, 26);
        ep.setPen(QColor(0, 0, 0, 150));
        ep.drawText(logoBox.translated(1, 1), Qt::AlignCenter, QStringLiteral("VORLA 2"));
        ep.setPen(QColor(222, 232, 248));
        ep.drawText(logoBox, Qt::AlignCenter, QStringLiteral("VORLA 2"));
    }
    return img;
}

// Seven calm, dark board backgrounds, each with its own hue and pattern.
QImage MakeBoard(int index) {
    constexpr int kSize = 480;
    QImage img(kSize, kSize, QImage::Format_RGB32);
    struct Look {
        Rgb deep, light;
    };
    const std::array<Look, 7> looks = {{
        {{14, 20, 30}, {44, 58, 78}},   // free mode: slate
        {{8, 14, 40}, {30, 50, 104}},   // 1: navy, diagonal stripes
        {{4, 28, 32}, {22, 84, 88}},    // 2: teal, ripples
        {{28, 10, 34}, {80, 38, 92}},   // 3: plum, diamonds
        {{8, 26, 14}, {34, 78, 42}},    // 4: forest, dots
        {{32, 20, 10}, {92, 62, 32}},   // 5: bronze, waves
        {{10, 8, 28}, {48, 34, 96}},    // 6: indigo, stars and haze
    }};
    const Look& look = looks[index];
    Rng rng(1000u + index);
    std::vector<std::array<double, 3>> stars;
    if (index == 6) {
        for (int i = 0; i < 260; ++i) stars.push_back({rng.uniform() * kSize, rng.uniform() * kSize, rng.uniform()});
    }
    for (int y = 0; y < kSize; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < kSize; ++x) {
            const double cx = (x - 240.0) / 240.0, cy = (y - 240.0) / 240.0;
            const double vignette = 1.0 - 0.45 * std::min(1.0, (cx * cx + cy * cy) * 0.6);
            const double haze = Fbm(x / 90.0, y / 90.0, 100u + index, 4);
            double pattern = 0.0;
            switch (index) {
            case 0: {  // a fine woven texture
                const double wx = std::sin(x * kPi / 6.0), wy = std::sin(y * kPi / 6.0);
                pattern = 0.10 * (wx * wy > 0 ? 1.0 : 0.0) + 0.06 * Fbm(x / 3.0, y / 3.0, 7u, 2);
                break;
            }
            case 1: {  // soft diagonal stripes
                const double s = std::sin((x + y) * 2.0 * kPi / 48.0);
                pattern = 0.16 * Smoothstep(0.2, 0.9, s);
                break;
            }
            case 2: {  // ripples from the lower left corner
                const double d = std::hypot(x + 60.0, y - 540.0);
                pattern = 0.17 * (0.5 + 0.5 * std::sin(d * 2.0 * kPi / 36.0)) * Smoothstep(0.0, 0.8, haze + 0.2);
                break;
            }
            case 3: {  // diamond lattice
                const double u = std::fmod(std::abs(x - 240.0 + 1000.0 * 40.0), 40.0) - 20.0;
                const double v = std::fmod(std::abs(y - 240.0 + 1000.0 * 40.0), 40.0) - 20.0;
                const double d = std::abs(u) + std::abs(v);
                pattern = 0.18 * (1.0 - Smoothstep(1.0, 3.0, std::abs(d - 18.0)));
                pattern += 0.05 * (d < 8 ? 1.0 : 0.0);
                break;
            }
            case 4: {  // staggered dots
                const double row = std::floor(y / 30.0);
                const double ox = std::fmod(row, 2.0) * 15.0;
                const double u = std::fmod(x + ox, 30.0) - 15.0, v = std::fmod(y, 30.0) - 15.0;
                const double d = std::sqrt(u * u + v * v);
                pattern = 0.20 * (1.0 - Smoothstep(4.0, 6.5, d)) + 0.06 * (1.0 - Smoothstep(9.0, 14.0, d));
                break;
            }
            case 5: {  // gentle waves
                const double w = y + 10.0 * std::sin(x * 2.0 * kPi / 120.0) + 4.0 * std::sin(x * 2.0 * kPi / 47.0);
                const double s = std::fmod(w + 1000.0, 26.0);
                pattern = 0.16 * (1.0 - Smoothstep(0.0, 3.5, std::abs(s - 13.0) - 7.0));
                break;
            }
            case 6: {  // deep haze
                pattern = 0.25 * Smoothstep(0.45, 0.85, Fbm(x / 140.0 + 3.0, y / 140.0, 77u, 5));
                break;
            }
            default: break;
            }
            const double t = std::clamp(0.18 + 0.45 * haze * 0.6 + pattern, 0.0, 1.0) * vignette;
            line[x] = ToQRgb(Mix(look.deep, look.light, t));
        }
    }
    for (const auto& s : stars) {
        const double b = 40.0 + 90.0 * s[2] * s[2];
        const int x = static_cast<int>(s[0]), y = static_cast<int>(s[1]);
        const QColor old = QColor::fromRgb(img.pixel(x, y));
        img.setPixel(x, y, qRgb(Clamp255(old.red() + b * 0.8), Clamp255(old.green() + b * 0.8), Clamp255(old.blue() + b)));
    }
    return img;
}

QImage MakeAlert() {
    constexpr int kW = 240, kH = 150;
    QImage img(kW, kH, QImage::Format_RGB32);
    // Brushed steel.
    for (int y = 0; y < kH; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const double t = y / (kH - 1.0);
        const double base = 176.0 - 62.0 * t;
        for (int x = 0; x < kW; ++x) {
            const double grain = (Fbm(x * 0.04, y * 1.3, 501u, 3) - 0.5) * 26.0;
            const double v = base + grain;
            line[x] = ToQRgb(Rgb{v * 0.94, v * 0.97, v * 1.04});
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Outer bevel.
    p.setPen(QColor(230, 236, 246));
    p.drawLine(0, 0, kW - 1, 0);
    p.drawLine(0, 0, 0, kH - 1);
    p.setPen(QColor(50, 54, 64));
    p.drawLine(0, kH - 1, kW - 1, kH - 1);
    p.drawLine(kW - 1, 0, kW - 1, kH - 1);
    // Title strip.
    const QRect strip(4, 3, 232, 20);
    QLinearGradient sg(strip.topLeft(), strip.bottomLeft());
    sg.setColorAt(0.0, QColor(196, 40, 34));
    sg.setColorAt(0.5, QColor(150, 20, 18));
    sg.setColorAt(1.0, QColor(96, 10, 10));
    p.fillRect(strip, sg);
    p.setPen(QColor(60, 6, 6));
    p.drawRect(strip.adjusted(-1, -1, 0, 0));
    // Hazard stripes at both ends of the strip.
    for (const int left : {strip.left() + 2, strip.right() - 35}) {
        const QRect hz(left, strip.top() + 3, 34, strip.height() - 6);
        p.save();
        p.setClipRect(hz);
        p.fillRect(hz, QColor(242, 196, 24));
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(24, 20, 16));
        for (int k = -20; k < 40; k += 8) {
            QPolygonF band;
            band << QPointF(hz.left() + k, hz.bottom() + 1) << QPointF(hz.left() + k + 4, hz.bottom() + 1)
                 << QPointF(hz.left() + k + 4 + 14, hz.top()) << QPointF(hz.left() + k + 14, hz.top());
            p.drawPolygon(band);
        }
        p.restore();
    }
    DrawHeavyText(p, QRectF(strip), QStringLiteral("警　告"), MingFont(15), QColor(255, 244, 230),
                  QColor(40, 0, 0, 200), 0.6);
    // Black panel for the message (the label lies at 7, 28, 226 x 104).
    const QRect panel(5, 26, 230, 108);
    p.fillRect(panel, QColor(0, 0, 0));
    p.setPen(QColor(60, 64, 74));
    p.drawLine(panel.left() - 1, panel.top() - 1, panel.right() + 1, panel.top() - 1);
    p.drawLine(panel.left() - 1, panel.top() - 1, panel.left() - 1, panel.bottom() + 1);
    p.setPen(QColor(226, 232, 242));
    p.drawLine(panel.left() - 1, panel.bottom() + 1, panel.right() + 1, panel.bottom() + 1);
    p.drawLine(panel.right() + 1, panel.top() - 1, panel.right() + 1, panel.bottom() + 1);
    // Rivets in the lower corners.
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const int x : {10, 229}) {
        QRadialGradient rg(QPointF(x - 1, 141), 4);
        rg.setColorAt(0, QColor(236, 240, 248));
        rg.setColorAt(1, QColor(70, 76, 90));
        p.setPen(QColor(50, 54, 64));
        p.setBrush(rg);
        p.drawEllipse(QPointF(x, 142), 3, 3);
    }
    return img;
}

// The program icon: four glossy balls in a square, as on the board.
QImage MakeIcon(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    const double d = size / 2.0;
    DrawSoftBall(img, d * 0.5, d * 0.5, d, kBallColours[0]);
    DrawSoftBall(img, d * 1.5, d * 0.5, d, kBallColours[2]);
    DrawSoftBall(img, d * 0.5, d * 1.5, d, kBallColours[1]);
    DrawSoftBall(img, d * 1.5, d * 1.5, d, kBallColours[3]);
    return img;
}

bool Save(const QImage& img, const QString& dir, const char* name) {
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    if (!img.save(path, "PNG", 9)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

bool WritePictures(const QString& dir) {
    bool ok = Save(MakeSprites(), dir, "sprites.png") && Save(MakeMain(), dir, "main.png") &&
              Save(MakeAlert(), dir, "alert.png") && Save(MakeIcon(32), dir, "icon32.png") &&
              Save(MakeIcon(16), dir, "icon16.png");
    for (int i = 0; ok && i < 7; ++i) {
        const QByteArray name = QStringLiteral("board%1.png").arg(i).toLatin1();
        ok = Save(MakeBoard(i), dir, name.constData());
    }
    return ok;
}

}  // namespace vorla::assetgen
