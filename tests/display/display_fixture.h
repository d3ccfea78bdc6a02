// A main window over a fake clock, with a made-up sprite sheet and background
// so that every pixel of a frame can be predicted.
#pragma once

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "display/form_main.h"
#include "shared/game_state.h"
#include "support/fake_pump.h"
#include "support/twips.h"

namespace vorla::test {

// Ball of size s: a disc of radius 3 + 2.5 s; colour c: a distinct, never
// black colour per size and colour. Masks: the same discs, black on white.
inline QImage MakeSheet() {
    QImage sheet(120, 240, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    for (int s = 0; s < 5; ++s) {
        const double r = 3 + 2.5 * s;
        for (int py = 0; py < 24; ++py) {
            for (int px = 0; px < 24; ++px) {
                const double dx = px + 0.5 - 12, dy = py + 0.5 - 12;
                const bool inside = dx * dx + dy * dy <= r * r;
                for (int c = 0; c < 7; ++c)
                    sheet.setPixel(s * 24 + px, c * 24 + py,
                                   inside ? qRgb(40 + 30 * c, 200 - 20 * s, 17 + 11 * (px % 7))
                                          : qRgb(0, 0, 0));
                sheet.setPixel(s * 24 + px, 7 * 24 + py,
                               inside ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            }
        }
    }
    for (int y = 192; y < 216; ++y)
        for (int x = 0; x < 81; ++x) sheet.setPixel(x, y, qRgb(0, 150 + (x % 50), 0));
    for (int y = 216; y < 240; ++y)
        for (int x = 0; x < 81; ++x) sheet.setPixel(x, y, qRgb(160 + (y % 40), 0, 10));
    return sheet;
}

inline QImage MakeBackground() {
    QImage bg(480, 480, QImage::Format_RGB32);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 480; ++x) bg.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) & 0x7f));
    return bg;
}

struct DisplayFixture {
    GameState state;
    platform::ManualTicks ticks{1000};
    FakePump pump{ticks};
    Form_Main form{state, ticks, pump, {.twipsSource = At96Dpi}};
    QImage sheet = MakeSheet();
    QImage background = MakeBackground();

    DisplayFixture() {
        form.InitLayout();
        form.Pic_Ball->setPicture(sheet);
        form.Pic_Buffer->setPicture(background);
    }

    // A used area of (maxX + 1) x (maxY + 1) cells, all empty.
    void UseArea(int32_t maxX, int32_t maxY, int32_t orgX = 0, int32_t orgY = 0) {
        state.game.MaxX = maxX;
        state.game.MaxY = maxY;
        state.game.OrgX = orgX;
        state.game.OrgY = orgY;
    }

    void PutBall(int x, int y, int16_t colour, int16_t stage = 4, int16_t anim = 0) {
        state.game.Board[x][y] = BoardCell{kTrue, 0, anim, stage, colour};
    }

    // The pixel the frame must show at (px, py) of a cell drawn with this tile.
    QRgb Composite(int px, int py, int tileX, int tileY, int16_t stage, int16_t colour) const {
        const QRgb mask = sheet.pixel(stage * 24 + px, 7 * 24 + py);
        const QRgb ball = sheet.pixel(stage * 24 + px, colour * 24 + py);
        const QRgb under = background.pixel(tileX + px, tileY + py);
        return (under & mask) | ball | 0xff000000u;
    }
};

}  // namespace vorla::test
