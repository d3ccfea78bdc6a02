// The screen's resolution as the game sees it: twips per pixel (1440 twips to
// the inch), and the conversions that follow from it.
#pragma once

#include <QRect>
#include <cstdint>

namespace vorla::platform {

struct TwipsPerPixel {
    int x = 15;
    int y = 15;
};

// Call before the application object is made. Qt would turn a resolution
// above 96 dpi (Xft.dpi, QT_FONT_DPI or the screen's own) into a fractional
// scale of every picture and report 96 dpi; this keeps one screen pixel to
// one pixel of the game until the scale reaches a whole 2, and lets the
// resolution itself reach the game as twips per pixel.
void UseWholeScreenPixels();

// 1440 / dpi, rounded to the nearest integer, half to even; at least 1. A dpi
// that is not a positive number gives the usual 15.
int TwipsFromDpi(double logicalDpi);

// Of the primary screen, from its logical dots per inch; 15 and 15 when there
// is no screen.
TwipsPerPixel ScreenTwipsPerPixel();

// floor(tpp * n / 15), the product taken in integers: the point size, at tpp
// twips per pixel, of a font whose size is n points at 15 twips per pixel.
int ScaledPoints(int32_t tpp, int n);

// A design measure in twips as whole pixels at tpp twips per pixel, rounded
// to the nearest (design measures are never negative).
constexpr int TwipsToPixels(int twips, int tpp = 15) {
    return tpp > 0 ? (2 * twips + tpp) / (2 * tpp) : twips;
}

// The design measures of a window, in twips, as pixels at one twips per
// pixel: widths and lefts by the horizontal one, heights and tops by the
// vertical one. The secondary windows keep their design size in twips, so on
// a finer screen they take more pixels, as their fonts do.
class TwipsScale {
public:
    TwipsScale() = default;
    explicit TwipsScale(TwipsPerPixel tpp) : tpp_(tpp) {}

    int X(int twips) const { return TwipsToPixels(twips, tpp_.x); }
    int Y(int twips) const { return TwipsToPixels(twips, tpp_.y); }
    QRect Rect(int left, int top, int width, int height) const {
        return QRect(X(left), Y(top), X(width), Y(height));
    }
    TwipsPerPixel Tpp() const { return tpp_; }

private:
    TwipsPerPixel tpp_;
};

}  // namespace vorla::platform
